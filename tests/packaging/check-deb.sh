#!/usr/bin/env bash
# Builds the Debian package from a build folder with CPack, reads its control
# fields, unpacks it into a scratch root and checks its layout, then starts
# the packaged program with --version.
#
# Usage: check-deb.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail

build=${1:?build folder}
source=${2:?source folder}
version=${3:?project version}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/packaging/layout.sh
. "$here/layout.sh"

need_tool cpack cmake
need_tool dpkg-deb dpkg
need_tool dpkg-shlibdeps dpkg-dev
need_tool file file

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

if ! cpack --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1; then
  cat "$tmp/cpack.log" >&2
  echo "FAIL: cpack could not build the package" >&2
  exit 1
fi
shopt -s nullglob
debs=("$tmp/out/stampel_${version}_"*.deb)
shopt -u nullglob
if [ ${#debs[@]} -ne 1 ]; then
  ls -l "$tmp/out" >&2
  echo "FAIL: expected one stampel_${version}_<arch>.deb, found ${#debs[@]}" >&2
  exit 1
fi
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = stampel ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Section)" = utils ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "the package names no maintainer"
[ -n "$(field Description)" ] || fail "the package has no description"
depends=$(field Depends)
# Libraries found by dpkg-shlibdeps, and what Qt loads out of its sight: the
# window-system plugins, and its own texts in the user's language.
for dep in libc6 libqt6core6 libqt6widgets6 qt6-qpa-plugins qt6-translations-l10n; do
  case ", $depends," in *", $dep "* | *", $dep,"*) ;; *) fail "Depends lacks $dep: $depends" ;; esac
done

root=$tmp/root
dpkg-deb -x "$deb" "$root"
check_layout "$root" "$source"

# Lintian, as Debian checks its own packages: no error, no warning and no
# hardening tag. Only a hardened, optimised build is judged so: a debug or
# sanitizer build has no checked buffer functions by design.
cache=$build/CMakeCache.txt
if grep -qE '^(STAMPEL_SANITIZE:BOOL=ON|STAMPEL_HARDEN:BOOL=OFF|CMAKE_BUILD_TYPE:STRING=Debug)$' "$cache"; then
  echo "lintian not run: $build is not a hardened build"
else
  need_tool lintian lintian
  lintian -I --pedantic --show-overrides "$deb" >"$tmp/lintian.out" 2>"$tmp/lintian.err" || true
  if grep -q '^E: ' "$tmp/lintian.err"; then
    cat "$tmp/lintian.err" >&2
    fail "lintian could not check the package"
  fi
  while IFS= read -r line; do
    case "$line" in
      E:* | W:*) fail "lintian: $line" ;;
      *unused-override* | *malformed-override* | *mismatched-override*) fail "lintian: $line" ;;
      *hardening-*) fail "lintian: $line" ;;
    esac
  done <"$tmp/lintian.out"
  # Every compile of the program's own sources had the checked functions on,
  # with the optimiser they need.
  unfortified=$(python3 - "$build/compile_commands.json" "$source/src/" <<'PY'
import json, re, sys
for entry in json.load(open(sys.argv[1])):
    command = entry.get("command", " ".join(entry.get("arguments", [])))
    if entry["file"].startswith(sys.argv[2]) and not (
            "-D_FORTIFY_SOURCE=2" in command and re.search(r"(^| )-O[1-3s]( |$)", command)):
        print(entry["file"])
PY
  )
  [ -z "$unfortified" ] || fail "compiled without -D_FORTIFY_SOURCE=2 and optimisation: $unfortified"
fi
changelog=$root/usr/share/doc/stampel/changelog.gz
if [ -f "$changelog" ]; then
  head=$(gzip -dc "$changelog" | head -n 1)
  case "$head" in "stampel ($version) "*) ;; *) fail "the change log starts '$head', not with the version $version" ;; esac
fi
stray=$(find "$root" -mindepth 1 -maxdepth 1 ! -name usr; find "$root/usr" -mindepth 1 -maxdepth 1 ! -name bin ! -name share ! -name lib
  [ ! -d "$root/usr/lib" ] || find "$root/usr/lib" -mindepth 1 -maxdepth 1 ! -name systemd)
[ -z "$stray" ] || fail "the package installs outside /usr/bin, /usr/share and the systemd user units: $stray"

# The packaged program answers --version from its installed place. Until its
# start-up code reads that option, starting it would open the main window, so
# then only its loading is checked: an executable whose libraries all resolve.
program=$root/usr/bin/stampel
if [ -x "$program" ]; then
  if grep -rqE -- '--version|addVersionOption' "$source/src/app"; then
    # Folders of its own, so a stray settings write could touch nothing real.
    mkdir -p "$tmp/home/config" "$tmp/home/data" "$tmp/home/runtime"
    chmod 700 "$tmp/home/runtime"
    status=0
    (
      cd "$tmp/home"
      HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/config XDG_DATA_HOME=$tmp/home/data \
        XDG_RUNTIME_DIR=$tmp/home/runtime QT_QPA_PLATFORM=offscreen \
        timeout 60 "$program" --version
    ) >"$tmp/version.out" 2>"$tmp/version.err" </dev/null || status=$?
    if [ "$status" -ne 0 ]; then
      cat "$tmp/version.err" >&2
      fail "stampel --version exited with $status"
    elif ! grep -qi "stampel $version" "$tmp/version.out"; then
      fail "stampel --version printed '$(cat "$tmp/version.out")', not the version $version"
    fi
  else
    echo "the program does not read --version yet: its libraries are checked instead"
    file "$program" | grep -q 'ELF.*executable' || fail "usr/bin/stampel is no executable: $(file "$program")"
    if ldd "$program" | grep -q 'not found'; then
      ldd "$program" >&2
      fail "usr/bin/stampel needs libraries that are not installed"
    fi
  fi
fi

finish
