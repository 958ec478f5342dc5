#!/usr/bin/env bash
# Installs the Debian packages Stampel needs, and only those that are missing,
# so a second run costs a few milliseconds.
#   install-deps.sh run       what building and running the program needs
#   install-deps.sh all       that, and what the tests, benchmarks, fuzzers and
#                             the Debian package need besides (the default)
#   install-deps.sh windows   what make test-windows needs: MinGW-w64, Wine,
#                             GoogleTest's sources, what building Qt for Windows
#                             from Debian's source package takes (Ninja,
#                             dpkg-source, Debian's moc, rcc and uic), the
#                             translation tools, Xvfb and xdotool, the
#                             faked clock, zip, the fonts the window tests lay
#                             out in (so make run never pulls in Wine)
#   install-deps.sh format    clang-format, for make format-check
set -euo pipefail

run_packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # The font configuration, read while the program starts (Qt reads it too).
  libfontconfig-dev
  # The translations: lupdate and lrelease, their CMake functions, and Qt's
  # own texts in the user's language.
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
)
other_packages=(
  qt6-qpa-plugins
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  desktop-file-utils appstream dpkg-dev file lintian
  xvfb xauth python3 faketime strace xdotool openbox x11-utils
  dbus-daemon at-spi2-core python3-pyatspi
  weston qt6-wayland
)

case "${1:-all}" in
  run) packages=("${run_packages[@]}") ;;
  all) packages=("${run_packages[@]}" "${other_packages[@]}") ;;
  format) packages=(clang-format) ;;
  windows) packages=(cmake g++-mingw-w64-x86-64-posix wine wine64 googletest
                    ninja-build dpkg-dev xz-utils qt6-base-dev qt6-base-dev-tools
                    qt6-tools-dev qt6-l10n-tools
                    xvfb xauth xdotool python3 faketime zip fonts-dejavu-core) ;;
  *) echo "usage: $0 [run|all|windows|format]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
