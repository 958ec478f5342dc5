#!/usr/bin/env bash
# The program in its build folder keeps its sessions in the per-user data
# folder, so cleaning the build never takes them with it.
#   build_tree_sessions.sh <the program in its build folder>
set -euo pipefail
program=$1
build=$(dirname "$program")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/config" "$tmp/data" "$tmp/runtime"
chmod 700 "$tmp/runtime"

before=$(stat -c %Y "$build/default.stj" 2>/dev/null || echo none)
# The start-up timing switch ends the program through its closing steps right
# after the window shows, so it writes its default settings file.
HOME=$tmp XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data XDG_RUNTIME_DIR=$tmp/runtime \
  QT_QPA_PLATFORM=offscreen STAMPEL_BENCH_EXIT_AFTER_SHOW=1 timeout 60 "$program"

if [ ! -f "$tmp/data/Stampel/default.stj" ]; then
  echo "FAIL: no default.stj in the per-user data folder" >&2
  exit 1
fi
after=$(stat -c %Y "$build/default.stj" 2>/dev/null || echo none)
if [ "$before" != "$after" ]; then
  echo "FAIL: the program wrote default.stj into its build folder $build" >&2
  exit 1
fi
echo "default.stj written to the per-user data folder, not to $build"
