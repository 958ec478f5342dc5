#!/bin/bash
# Builds the benchmarks of this tree against the program as it was at an
# earlier revision, for the "before" column of make bench:
#
#   bench/build_before.sh REVISION FOLDER
#
# The revision's sources go to FOLDER/src (the benchmarks' own sources are this
# tree's, so both columns measure the same cases), the Release build to
# FOLDER/build. Only the benchmark programs and the program are built.
set -euo pipefail
revision=$1
folder=$2
here=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$here" rev-parse --verify "$revision^{commit}")
mkdir -p "$folder"
if [ "$(cat "$folder/revision" 2>/dev/null)" != "$commit" ]; then
    rm -rf "$folder/src"
    mkdir -p "$folder/src"
    git -C "$here" archive "$commit" | tar -x -C "$folder/src"
    echo "$commit" >"$folder/revision"
fi
rm -rf "$folder/src/bench"
cp -r "$here/bench" "$folder/src/bench"
cmake -S "$folder/src" -B "$folder/build" -DSTAMPEL_BUILD_BENCH=ON -DSTAMPEL_BUILD_TESTS=OFF \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$folder/build" --target bench_all -j "${JOBS:-2}" >"$folder/build.log" 2>&1 || { tail -50 "$folder/build.log" >&2; exit 1; }
echo "$folder/build"
