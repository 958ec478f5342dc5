#!/usr/bin/env bash
# Qt for 64-bit Windows, built once from Debian's own source package by the
# recipe in cmake/qt-windows/recipe.sh and kept outside the clone:
#   qt-windows.sh          builds it when the cache has none for this recipe,
#                          then prints the folder it is installed in
#   qt-windows.sh --path   only prints that folder (built or not)
# The cache is ${STAMPEL_QT_CACHE:-${XDG_CACHE_HOME:-~/.cache}/stampel}, one
# folder per recipe: qt6-windows-<first 16 digits of the recipe's SHA-256>.
# The build runs niced, with JOBS jobs (2), its output in a log beside it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
recipe="$root/cmake/qt-windows/recipe.sh"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
# shellcheck source=../cmake/qt-windows/recipe.sh
source "$recipe"

cache="${STAMPEL_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/stampel}"
key="$(cat "$recipe" "$toolchain" | sha256sum | cut -c1-16)"
prefix="$cache/qt6-windows-$key"

if [ "${1:-}" = "--path" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
# One build at a time, also when two make test-windows start together.
exec 9>"$cache/.qt6-windows.lock"
flock 9

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work="$cache/qt6-windows-$key.work"
log="$cache/qt6-windows-$key.log"
rm -rf "$work" "$prefix"
mkdir -p "$work"
jobs="${JOBS:-2}"
echo "Building Qt $qt_source_version for Windows once, into $prefix" >&2
echo "(about 35 minutes on 2 cores; the log is $log)" >&2
start=$(date +%s)

fail() {
  echo "Qt for Windows: $1 failed; the end of $log:" >&2
  tail -n 40 "$log" >&2
  exit 1
}

{
  # apt-get source needs a deb-src line for the release's main archive.
  if ! apt-cache showsrc "$qt_source_package" 2>/dev/null | grep -q "^Version: $qt_source_version\$"; then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$codename" | $sudo tee /etc/apt/sources.list.d/stampel-src.sources >/dev/null
    $sudo apt-get update -qq
  fi
  cd "$work"
  apt-get source --download-only "$qt_source_package=$qt_source_version"
  dpkg-source -x "${qt_source_package}_${qt_source_version}.dsc" source
} >"$log" 2>&1 || fail "fetching the source"

nice -n 10 cmake -S "$work/source" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
  "${qt_options[@]}" >>"$log" 2>&1 || fail "configuring"
nice -n 10 cmake --build "$work/build" -j "$jobs" >>"$log" 2>&1 || fail "building"
cmake --install "$work/build" >>"$log" 2>&1 || fail "installing"

cp "$recipe" "$prefix/recipe.sh"
touch "$prefix/.complete"
rm -rf "$work"
echo "Qt for Windows built in $(( ($(date +%s) - start) / 60 )) minutes" >&2
echo "$prefix"
