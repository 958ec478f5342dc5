#!/usr/bin/env bash
# Installs Stampel from a build folder into a scratch root, as `cmake --install`
# would into /usr, and checks what a desktop needs from it: the layout, a
# desktop entry, metainfo and file type that their own validators accept and
# that agree with each other, and a manual page that groff reads cleanly.
#
# Usage: check-install.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail

build=${1:?build folder}
source=${2:?source folder}
version=${3:?project version}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/packaging/layout.sh
. "$here/layout.sh"

need_tool desktop-file-validate desktop-file-utils
need_tool appstreamcli appstream
need_tool update-mime-database shared-mime-info
need_tool python3 python3

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
root=$tmp/root

if ! DESTDIR=$root cmake --install "$build" --prefix /usr >"$tmp/install.log" 2>&1; then
  cat "$tmp/install.log" >&2
  echo "FAIL: cmake --install failed" >&2
  exit 1
fi

check_layout "$root" "$source"
usr=$root/usr
desktop=$usr/share/applications/stampel.desktop
metainfo=$usr/share/metainfo/org.stampel.Stampel.metainfo.xml
mimexml=$usr/share/mime/packages/stampel.xml

# Desktop entry: the validator reports errors with a non-zero status and
# warnings on its output; both count. Hints are advice only.
if [ -f "$desktop" ]; then
  if ! desktop-file-validate "$desktop" >"$tmp/dfv.log" 2>&1 || grep -qiE 'error|warning' "$tmp/dfv.log"; then
    cat "$tmp/dfv.log" >&2
    fail "desktop-file-validate rejects stampel.desktop"
  fi
  exec_line=$(desktop_value "$desktop" Exec)
  program=${exec_line%% *}
  [ -x "$usr/bin/$program" ] || fail "Exec= starts '$program', which is not installed in usr/bin"
  # The file manager hands over the settings file to open through %f or %F.
  case " $exec_line " in *" %f "* | *" %F "*) ;; *) fail "Exec= passes no file: '$exec_line'" ;; esac
  icon=$(desktop_value "$desktop" Icon)
  [ -f "$usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "Icon=$icon names no installed icon"
fi

# Metainfo: --no-net keeps the validator from checking web addresses.
if [ -f "$metainfo" ]; then
  if ! appstreamcli validate --no-net "$metainfo" >"$tmp/as.log" 2>&1; then
    cat "$tmp/as.log" >&2
    fail "appstreamcli validate rejects the metainfo file"
  fi
fi

# File type: well-formed, compiled by shared-mime-info into a glob for *.stj,
# and the same type that the desktop entry and the metainfo claim.
if [ -f "$mimexml" ] && [ -f "$desktop" ] && [ -f "$metainfo" ]; then
  if ! python3 - "$mimexml" "$metainfo" "$desktop" "$version" >"$tmp/xml.log" 2>&1 <<'EOF'
import sys
import xml.etree.ElementTree as ET

mime_path, metainfo_path, desktop_path, version = sys.argv[1:]
problems = []

ns = "{http://www.freedesktop.org/standards/shared-mime-info}"
mime = ET.parse(mime_path).getroot()
types = {t.get("type"): t for t in mime.iter(ns + "mime-type")}
settings = types.get("application/x-stampel-settings")
if settings is None:
    problems.append("the file type application/x-stampel-settings is not declared")
elif "*.stj" not in [g.get("pattern") for g in settings.iter(ns + "glob")]:
    problems.append("application/x-stampel-settings has no glob *.stj")

desktop_types = []
for line in open(desktop_path, encoding="utf-8"):
    if line.startswith("MimeType="):
        desktop_types = [t for t in line.strip()[len("MimeType="):].split(";") if t]
for t in desktop_types:
    if t not in types:
        problems.append(f"the desktop entry claims {t}, which the file type package does not declare")
if "application/x-stampel-settings" not in desktop_types:
    problems.append("the desktop entry does not open application/x-stampel-settings")

meta = ET.parse(metainfo_path).getroot()
launchable = meta.findtext("launchable")
desktop_name = desktop_path.rsplit("/", 1)[1]
if launchable != desktop_name:
    problems.append(f"the metainfo launches {launchable!r}, the desktop entry is {desktop_name!r}")
media = [m.text for m in meta.iter("mediatype")]
if "application/x-stampel-settings" not in media:
    problems.append("the metainfo does not provide the media type application/x-stampel-settings")
releases = [r.get("version") for r in meta.iter("release")]
if not releases or releases[0] != version:
    problems.append(f"the newest release in the metainfo is {releases[:1]}, the program is {version}")

for p in problems:
    print(p)
sys.exit(1 if problems else 0)
EOF
  then
    cat "$tmp/xml.log" >&2
    fail "the file type, desktop entry and metainfo do not agree"
  fi

  mkdir -p "$tmp/mime/packages"
  cp "$mimexml" "$tmp/mime/packages/"
  if ! update-mime-database "$tmp/mime" >"$tmp/umd.log" 2>&1; then
    cat "$tmp/umd.log" >&2
    fail "update-mime-database rejects stampel.xml"
  elif ! grep -qx '[0-9]*:application/x-stampel-settings:\*\.stj' "$tmp/mime/globs2"; then
    fail "update-mime-database made no glob *.stj for application/x-stampel-settings"
  fi
fi

# Manual page: groff is optional; -ww turns on every warning and -z skips the
# output, so anything on stderr is a fault in the page.
man=$usr/share/man/man1/stampel.1.gz
[ -f "$man" ] || man=$usr/share/man/man1/stampel.1
if [ -f "$man" ]; then
  if [ "${man%.gz}" != "$man" ]; then
    gzip -dc "$man" >"$tmp/stampel.1"
  else
    cp "$man" "$tmp/stampel.1"
  fi
  grep -q "^\.TH STAMPEL 1 .*\"Stampel $version\"" "$tmp/stampel.1" ||
    fail "the manual page does not carry the version $version"
  if command -v groff >/dev/null 2>&1; then
    groff -man -Tutf8 -ww -z "$tmp/stampel.1" >"$tmp/groff.log" 2>&1 || true
    if [ -s "$tmp/groff.log" ]; then
      cat "$tmp/groff.log" >&2
      fail "groff warns about the manual page"
    fi
  else
    echo "groff is not installed: the manual page's markup is not checked"
  fi
fi

finish
