# shellcheck shell=bash
# Shared by the packaging checks (sourced, not run): what an installed Stampel
# must hold, under a root folder that stands for /.

icon_sizes=(16 22 24 32 48 64 128 256)
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

need_tool() {
  command -v "$1" >/dev/null 2>&1 || {
    echo "FAIL: $1 is not installed (Debian package $2; scripts/install-deps.sh installs it)" >&2
    exit 1
  }
}

# PNG width and height, read from the IHDR chunk (bytes 16 to 23).
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d\n", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}

# check_layout ROOT SOURCE: every file of the installed layout is in place
# under ROOT/usr; the help pages once the source tree has them.
check_layout() {
  local usr=$1/usr source=$2
  [ -x "$usr/bin/stampel" ] || fail "usr/bin/stampel is missing or not executable"
  [ -f "$usr/share/applications/stampel.desktop" ] || fail "the desktop entry usr/share/applications/stampel.desktop is missing"
  [ -f "$usr/share/mime/packages/stampel.xml" ] || fail "the file type usr/share/mime/packages/stampel.xml is missing"
  [ -f "$usr/share/metainfo/org.stampel.Stampel.metainfo.xml" ] || fail "the metainfo file is missing"
  [ -f "$usr/share/man/man1/stampel.1.gz" ] || [ -f "$usr/share/man/man1/stampel.1" ] || fail "the manual page stampel.1 is missing"
  [ -f "$usr/share/doc/stampel/copyright" ] || fail "usr/share/doc/stampel/copyright is missing"
  [ -f "$usr/share/doc/stampel/changelog.gz" ] || [ -f "$usr/share/doc/stampel/changelog" ] ||
    fail "usr/share/doc/stampel/changelog is missing"

  local unit=$usr/lib/systemd/user/stampel-headless.service
  if [ -f "$unit" ]; then
    grep -q '^ExecStart=/usr/bin/stampel --headless ' "$unit" || fail "$unit does not start stampel --headless"
  else
    fail "the systemd user unit usr/lib/systemd/user/stampel-headless.service is missing"
  fi
  # Installed, never enabled: no unit is linked into a target by the package.
  if [ -d "$1/etc/systemd" ] || [ -d "$usr/lib/systemd/user/default.target.wants" ]; then
    fail "the package enables a systemd unit"
  fi

  if [ -f "$source/help/index.html" ] && [ ! -f "$usr/share/stampel/help/index.html" ]; then
    fail "the help pages are not installed in usr/share/stampel/help"
  fi

  local svg=$usr/share/icons/hicolor/scalable/apps/stampel.svg
  if [ -f "$svg" ]; then
    grep -q '<svg' "$svg" || fail "$svg is no SVG drawing"
  else
    fail "the scalable icon is missing"
  fi
  local size png
  for size in "${icon_sizes[@]}"; do
    png=$usr/share/icons/hicolor/${size}x${size}/apps/stampel.png
    if [ ! -f "$png" ]; then
      fail "the ${size}x${size} icon is missing"
    elif [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" != 89504e470d0a1a0a ]; then
      fail "$png is no PNG picture"
    elif [ "$(png_size "$png")" != "${size}x${size}" ]; then
      fail "$png is $(png_size "$png"), not ${size}x${size}"
    fi
  done
}

# The value of KEY in the [Desktop Entry] group of a desktop file.
desktop_value() {
  awk -F= -v key="$2" '
    /^\[/ { group = $0 }
    group == "[Desktop Entry]" && $1 == key { sub(/^[^=]*=/, ""); print; exit }' "$1"
}

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures packaging check(s) failed" >&2
    exit 1
  fi
  echo "all packaging checks passed"
}
