#!/usr/bin/env bash
# Memory while ticking: Horalume showing its main screen for MINUTES (default 60) beside `xclock -update 1`,
# each on an X server of its own, nobody touching either. Every SAMPLE minutes (default 10) it prints the
# anonymous resident memory of both (the heap: what a leak grows; the rest is mapped files), and at the end
# the growth since the first sample, taken after a minute to settle. The aim: no growth.
#
# Usage: bench/tick-memory.sh [HORALUME]   (default: the build/bench program)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
app=${1:-$root/build/bench/horalume}
minutes=${MINUTES:-60}
sample=${SAMPLE:-10}
[ -x "$app" ] || { echo "tick-memory: $app is not built (make bench builds it)" >&2; exit 1; }

. "$here/lib.sh"
bench_need Xvfb:xvfb xclock:x11-apps xdotool:xdotool
trap bench_cleanup EXIT
bench_private_home
bench_xvfb
hx=$BENCH_X_DISPLAY
bench_xvfb
cx=$BENCH_X_DISPLAY

DISPLAY=$hx "$app" >/dev/null 2>&1 &
app_pid=$!
DISPLAY=$cx xclock -update 1 -geometry 760x900 >/dev/null 2>&1 &
clock_pid=$!
BENCH_PIDS="$app_pid $clock_pid"
DISPLAY=$hx timeout 30 xdotool search --sync --onlyvisible --name '^Horalume$' >/dev/null ||
    { echo "tick-memory: Horalume showed no window" >&2; exit 1; }
DISPLAY=$cx timeout 30 xdotool search --sync --onlyvisible --class '^XClock$' >/dev/null ||
    { echo "tick-memory: xclock showed no window" >&2; exit 1; }
sleep 60

anon_kb() { awk '/^RssAnon/ { print $2 }' "/proc/$1/status"; }
a0=$(anon_kb $app_pid) c0=$(anon_kb $clock_pid)
echo "anonymous resident memory (KB), first sample after a minute:"
printf '  %8s %10s %10s\n' minute horalume xclock
printf '  %8d %10d %10d\n' 0 "$a0" "$c0"
for ((m = sample; m <= minutes; m += sample)); do
    sleep $((sample * 60))
    printf '  %8d %10d %10d\n' "$m" "$(anon_kb $app_pid)" "$(anon_kb $clock_pid)"
done
echo "growth over $minutes minutes: horalume $(($(anon_kb $app_pid) - a0)) KB, xclock $(($(anon_kb $clock_pid) - c0)) KB"
