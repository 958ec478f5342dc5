#!/usr/bin/env bash
# Makes the build's own Wine prefix (once), or ends its Wine server:
#   wine-prefix.sh PREFIX init | stop
# Starting Wine for the first time in a prefix writes the prefix; done here
# once, before the tests run in parallel, rather than by all of them at once.
set -euo pipefail
prefix="$1"
here="$(cd "$(dirname "$0")" && pwd)"
server="$(command -v wineserver || true)"
if [ -z "$server" ] && [ -x /usr/lib/wine/wineserver ]; then server=/usr/lib/wine/wineserver; fi
case "$2" in
  init)
    if [ ! -f "$prefix/system.reg" ]; then
      mkdir -p "$prefix"
      bash "$here/wine-run.sh" "$prefix" wineboot --init >/dev/null 2>&1 || true
    fi
    WINEPREFIX="$prefix" "$server" -w
    test -f "$prefix/system.reg"
    ;;
  stop)
    WINEPREFIX="$prefix" "$server" -k 2>/dev/null || true
    ;;
esac
