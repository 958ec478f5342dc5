# The recipe of Qt for Windows that make test-windows builds once and keeps in
# a cache outside the clone (see scripts/qt-windows.sh). Any change to this
# file or to cmake/mingw-w64-x86_64.cmake gives a new cache key, so a new build.
#
# The source: Debian's own source package, fetched with apt-get source.
qt_source_package=qt6-base
qt_source_version=6.4.2+dfsg-10
#
# Static libraries for 64-bit Windows, built with Debian's MinGW-w64 (posix
# threads) through our toolchain file, the host tools (moc, rcc, uic) being
# Debian's own under /usr. Only what Stampel links: Core, Gui, Widgets,
# Network and Test, the Windows and offscreen platform plugins, the styles.
qt_options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=OFF
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_pkg_config=OFF
  # Modules and features Stampel does not use.
  -DFEATURE_sql=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF
  # No TLS: Schannel, Windows's own, is the one Qt would build; with it off,
  # SSL is off as well (FEATURE_ssl alone leaves the Schannel plugin on, and
  # that plugin does not build without SSL).
  -DFEATURE_schannel=OFF
  -DFEATURE_ssl=OFF
  -DFEATURE_vulkan=OFF
  -DFEATURE_jpeg=OFF
  # Direct2D stays on: the Windows platform plugin takes its DirectWrite font
  # database from QtGui, which builds it only with Direct2D.
  -DFEATURE_zstd=OFF
  -DFEATURE_glib=OFF
  -DFEATURE_icu=OFF
  # Debian's source has no src/3rdparty/wintab, which tablet events need.
  -DFEATURE_tabletevent=OFF
  # The Windows platform plugin of 6.4.2 does not build without OpenGL: it
  # stays on, loaded at run time (dynamic), so nothing links opengl32.
  -DINPUT_opengl=dynamic
  # The offscreen platform plugin, which the tests run with, needs FreeType.
  -DFEATURE_freetype=ON
  # Everything else from the sources Qt carries, none from the build machine.
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_png=OFF
  -DFEATURE_system_freetype=OFF
  -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_system_libb2=OFF
)
