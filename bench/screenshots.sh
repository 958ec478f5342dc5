#!/bin/bash
# Screenshots of the main window under Xvfb with openbox, for comparing two
# builds of the program by eye (or with ImageMagick's compare):
#
#   bench/screenshots.sh build/stampel /tmp/shots-after
#
# Each case starts the program in a scratch home with a settings file of its
# own and a stored placement, waits until it is usable, takes a picture of the
# whole screen and ends it with SIGTERM. Needs Xvfb, openbox and ImageMagick.
set -euo pipefail
program=$(realpath "$1")
out=$(realpath -m "$2")
mkdir -p "$out"
scratch=$(mktemp -d /tmp/stampel-shots.XXXXXX)
trap 'kill $wm $xvfb 2>/dev/null || true; rm -rf "$scratch"' EXIT

Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$scratch/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$scratch/display")"
openbox >/dev/null 2>&1 &
wm=$!
sleep 1

sessions() {  # sessions FILE N STATE
    local file=$1 n=$2 state=$3
    {
        printf '[Stampel]\r\nNumSessions=%d\r\nWindowState=%d\r\n' "$n" "$state"
        for k in $(seq "$n"); do
            printf '[Session%d]\r\nInputFile=/data/report %d.txt\r\nFileExtension=log\r\n' "$k" "$k"
            printf 'Preamble=report%d-\r\nHour=%d\r\nMin=05\r\nAmPm=0\r\nFrequency=0\r\nAutoActivate=0\r\n' "$k" $((k % 12))
        done
    } >"$file"
}

shot() {  # shot NAME N STATE LIST [PLACEMENT]: no PLACEMENT, the first start's
    local name=$1 n=$2 state=$3 list=$4 placement=${5-MainLeft=1500 MainTop=1500 MainWidth=14000 MainHeight=10500}
    local home="$scratch/$1"
    mkdir -p "$home/config/Stampel" "$home/runtime"
    chmod 700 "$home/runtime"
    { echo '[Settings]'; for v in $placement; do echo "$v"; done; echo "SessionsList=$list"; } \
        >"$home/config/Stampel/Stampel.conf"
    sessions "$home/jobs.stj" "$n" "$state"
    cp "$program" "$home/stampel"
    HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/runtime \
        LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb STAMPEL_BENCH_PROBE=1 \
        "$home/stampel" "$home/jobs.stj" >"$home/probe" 2>>"${SHOTS_LOG:-/dev/null}" &
    local pid=$!
    for _ in $(seq 300); do grep -q '^usable' "$home/probe" 2>/dev/null && break; sleep 0.1; done
    sleep 1.5
    import -window root "$out/$name.png"
    kill -TERM $pid
    wait $pid || true
    echo "$out/$name.png"
}

shot three-sessions-list 3 0 1
shot twelve-sessions 12 0 0
shot three-sessions-maximised 3 2 0
shot three-sessions-maximised-first-start 3 2 0 ""
