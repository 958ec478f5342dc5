#!/usr/bin/env bash
# Runs a Windows program under Wine in the build's own Wine prefix, quietly:
#   wine-run.sh PREFIX PROGRAM.exe ARGS...
# CTest calls it as the cross-compiling emulator of every test program.
set -euo pipefail
export WINEPREFIX="$1"
shift
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko: nothing here needs them, and there is no network to fetch them.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
wine="$(command -v wine64 || true)"
if [ -z "$wine" ] && [ -x /usr/lib/wine/wine64 ]; then wine=/usr/lib/wine/wine64; fi
if [ -z "$wine" ]; then wine="$(command -v wine)"; fi
exec "$wine" "$@"
