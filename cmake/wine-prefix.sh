#!/usr/bin/env bash
# Makes the build's own Wine prefix (once), or ends its Wine server:
#   wine-prefix.sh PREFIX init | stop
# Starting Wine for the first time in a prefix writes the prefix; done here
# once, before the tests run in parallel, rather than by all of them at once.
# Wine hands no QT_* variable of the Unix environment on to a Windows program,
# so the two the Qt test programs need are set in the prefix's own user
# environment (HKCU\Environment), which every program started in it reads:
# - QT_QPA_FONTDIR: the offscreen platform of Qt for Windows reads its fonts
#   from a folder (Qt's own lib/fonts, which Qt no longer ships); without one
#   every text is laid out in no font at all. Debian's DejaVu fonts, the ones
#   the Linux tests lay out in through fontconfig.
# - QT_FORCE_STDERR_LOGGING: without a console window a Qt program on Windows
#   writes its messages, and QtTest its results, to the debugger alone
#   (OutputDebugString); this sends them to the standard streams CTest reads.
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
    fonts=/usr/share/fonts/truetype/dejavu
    if [ ! -f "$fonts/DejaVuSans.ttf" ]; then
      echo "wine-prefix.sh: no $fonts/DejaVuSans.ttf (the package fonts-dejavu-core)" >&2
      exit 1
    fi
    reg="$prefix/stampel-environment.reg"
    printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Environment]\r\n"QT_QPA_FONTDIR"="Z:%s"\r\n"QT_FORCE_STDERR_LOGGING"="1"\r\n' \
      "${fonts//\//\\\\}" >"$reg"
    bash "$here/wine-run.sh" "$prefix" regedit /S "Z:${reg//\//\\}" >/dev/null 2>&1
    WINEPREFIX="$prefix" "$server" -w
    test -f "$prefix/system.reg"
    ;;
  stop)
    WINEPREFIX="$prefix" "$server" -k 2>/dev/null || true
    ;;
esac
