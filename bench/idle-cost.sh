#!/usr/bin/env bash
# Idle cost: what Horalume costs at rest, beside xclock -update 1 as the yardstick of a clock that ticks
# every second. Both run side by side at 760x900 under one Xvfb with the main screen showing for SHOWN
# seconds (default 60): user+system CPU of each (clock ticks from /proc/PID/stat, and the exact time on CPU
# from schedstat), their ratio (the aim: Horalume at most 5 times xclock) and the resident memory. Then
# Horalume's window is hidden, with no reminder due and no prayer timer running: for HIDDEN seconds
# (default 10) its threads' context switches are counted, then for as long again strace counts its
# wake-ups: a poll that ends by its timeout is a timer firing (the aim: none), the others are events on its
# sockets. HIDE=minimise (the default) minimises the window as a window manager does (WM_STATE Iconic,
# unmapped); HIDE=unmap only unmaps it.
#
# Usage: bench/idle-cost.sh [HORALUME]   (default: the build/bench program)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
app=${1:-$root/build/bench/horalume}
shown=${SHOWN:-60}
hidden=${HIDDEN:-10}
[ -x "$app" ] || { echo "idle-cost: $app is not built (make bench builds it)" >&2; exit 1; }

. "$here/lib.sh"
bench_need Xvfb:xvfb xclock:x11-apps xdotool:xdotool strace:strace
trap bench_cleanup EXIT
bench_start_x
bench_private_home

# user+system clock ticks of the whole process; the name in field 2 is skipped whatever it holds.
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
# Nanoseconds on a CPU, summed over the process's threads.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ s += $1 } END { printf "%d\n", s }'; }
rss_mb() { awk '/^VmRSS/ { printf "%.0f\n", $2 / 1024 }' "/proc/$1/status"; }
switches() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s }'; }
find_window() { timeout 30 xdotool search --sync --onlyvisible "$@" | head -n 1; }

"$app" >/dev/null 2>&1 &
app_pid=$!
xclock -update 1 -geometry 760x900 >/dev/null 2>&1 &
clock_pid=$!
BENCH_PIDS="$app_pid $clock_pid"
app_window=$(find_window --name '^Horalume$') || { echo "idle-cost: Horalume showed no window" >&2; exit 1; }
find_window --class '^XClock$' >/dev/null || { echo "idle-cost: xclock showed no window" >&2; exit 1; }
sleep 3 # start-up is not idle: let both settle first

hz=$(getconf CLK_TCK)
a0=$(cpu_ticks $app_pid) c0=$(cpu_ticks $clock_pid) an0=$(cpu_ns $app_pid) cn0=$(cpu_ns $clock_pid)
sleep "$shown"
a1=$(cpu_ticks $app_pid) c1=$(cpu_ticks $clock_pid) an1=$(cpu_ns $app_pid) cn1=$(cpu_ns $clock_pid)
at=$((a1 - a0)) ct=$((c1 - c0)) an=$((an1 - an0)) cn=$((cn1 - cn0))

echo "shown, $shown s side by side at 760x900 (user+system CPU):"
awk -v t=$ct -v hz=$hz -v ns=$cn -v rss="$(rss_mb $clock_pid)" \
    'BEGIN { printf "  xclock -update 1: %3d ticks (%4.0f ms), %7.1f ms on CPU, %4d MB resident\n", t, t * 1000 / hz, ns / 1e6, rss }'
awk -v t=$at -v hz=$hz -v ns=$an -v rss="$(rss_mb $app_pid)" \
    'BEGIN { printf "  horalume:         %3d ticks (%4.0f ms), %7.1f ms on CPU, %4d MB resident\n", t, t * 1000 / hz, ns / 1e6, rss }'
awk -v a=$at -v c=$ct -v an=$an -v cn=$cn 'BEGIN {
    by_ticks = (c > 0) ? sprintf("%.2f", a / c) : "n/a (xclock used no whole tick)"
    by_time = (cn > 0) ? sprintf("%.2f", an / cn) : "n/a"
    printf "  ratio horalume / xclock: %s by ticks, %s by time on CPU (aim: at most 5)\n", by_ticks, by_time }'

if [ "${HIDE:-minimise}" = unmap ]; then
    hidden_as=unmapped
    xdotool windowunmap "$app_window"
else
    hidden_as=minimised
    python3 "$here/x11_iconify.py" "$app_window"
fi
sleep 1
# First the context switches alone (strace's own stops would count), then the wake-ups under strace.
s0=$(switches $app_pid)
sleep "$hidden"
s1=$(switches $app_pid)
trace="$BENCH_TMP/strace.txt"
strace -f -q -p $app_pid -e trace=poll,ppoll,select,pselect6,epoll_wait,epoll_pwait -o "$trace" &
strace_pid=$!
sleep "$hidden"
kill -INT $strace_pid 2>/dev/null || true
wait $strace_pid 2>/dev/null || true
timeouts=$(grep -c '= 0 (Timeout)$' "$trace" || true)
events=$(grep -cE '= [1-9][0-9]*( |$)' "$trace" || true)
echo "hidden, $hidden s (window $hidden_as, no reminder due, no prayer timer):"
awk -v t=$timeouts -v e=$events -v s=$((s1 - s0)) -v d=$hidden 'BEGIN {
    printf "  timer wake-ups: %d (%.1f per second; aim: 0)\n", t, t / d
    printf "  wake-ups on events: %d; voluntary context switches of all threads: %d (%.1f per second)\n", e, s, s / d }'
python3 "$here/x11_iconify.py" "$app_window" --restore
