#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz and runs each for
# FUZZ_SECONDS (60 unless set). The seed corpus is copied to a temporary folder
# first, so the repository stays as it is; a crash leaves its input in
# build-fuzz/artifacts/<target>/ and makes the script fail.
#
#   fuzz/run.sh                     every target
#   FUZZ_SECONDS=30 fuzz/run.sh     shorter
#   fuzz/run.sh fuzz_profile        one target
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
seconds="${FUZZ_SECONDS:-60}"
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

declare -A corpus_of=([fuzz_profile]=profile [fuzz_settings]=settings)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_profile fuzz_settings)
fi

# CI turns warnings into errors here too: clang warns about things gcc does not.
werror=OFF
if [ "${CI:-}" = true ]; then werror=ON; fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" \
  -DSTAMPEL_BUILD_FUZZ=ON -DSTAMPEL_BUILD_TESTS=OFF -DSTAMPEL_WERROR=$werror \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target "${targets[@]}" -j "$jobs"

work="$(mktemp -d "${TMPDIR:-/tmp}/stampel-fuzz.XXXXXX")"
trap 'rm -rf "$work"' EXIT

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

status=0
for target in "${targets[@]}"; do
  name="${corpus_of[$target]:-}"
  if [ -z "$name" ]; then
    echo "unknown fuzz target: $target" >&2
    exit 2
  fi
  mkdir -p "$work/$name" "$build/artifacts/$target"
  cp -R "$root/tests/fuzz/corpus/$name/." "$work/$name/"
  echo "== $target: ${seconds}s"
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 -dict="$root/fuzz/stj.dict" \
      -artifact_prefix="$build/artifacts/$target/" "$work/$name"; then
    echo "== $target found a failure: see $build/artifacts/$target/" >&2
    status=1
  fi
done
exit $status
