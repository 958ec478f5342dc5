#!/usr/bin/env bash
# stampel-<version>-win64.zip from a Windows build: the program (stripped), its
# help pages beside it in help\, where it looks for them, and a README for
# Windows, all in one folder stampel-<version>-win64.
#   windows-package.sh BUILD-DIR SOURCE-DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
src="$(cd "$2" && pwd)"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
name="stampel-$version-win64"
stage="$build/package/$name"
rm -rf "$build/package"
mkdir -p "$stage/help"
x86_64-w64-mingw32-strip -o "$stage/stampel.exe" "$build/stampel.exe"
cp "$src"/help/*.html "$src/help/keywords.txt" "$stage/help/"
# Line ends as Notepad writes them.
sed 's/$/\r/' "$src/packaging/windows/README.txt" >"$stage/README.txt"
rm -f "$build/$name.zip"
(cd "$build/package" && zip -q -r -X "../$name.zip" "$name")
rm -rf "$build/package"
echo "$build/$name.zip"
