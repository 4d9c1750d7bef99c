#!/usr/bin/env bash
# Idle cost: what Horalume costs while it shows something and nobody touches it, beside `xclock -update 1`,
# a clock that ticks every second. Each program runs on an Xvfb of its own, so the work its X server does
# for it (xclock draws its hands there) is charged to it: the figure compared is program + X server, and the
# program alone is shown beside it.
#
# A third program is measured in the same seconds on an Xvfb of its own: bench/tick_window, a Qt window of
# Horalume's size that repaints a 10-px square on each whole second and draws nothing else. It is the least a
# ticking Qt Widgets window costs here (the timer's wake-up, Qt's repaint and flush into shared memory, the
# round trip Qt makes before painting again where it flushed, its X server's share), so the table tells that
# floor apart from what Horalume draws.
#
# Horalume is put in each STATE in turn (default: all of main sheet panel zoomed timer), left SETTLE seconds
# (default 3) for its animations to end, and measured for SHOWN seconds (default 60), REPEAT times (default
# 1; the median is shown); xclock is measured in the same seconds. CPU time counts every thread, from
# schedstat (see cpu_meter.py). The aim: every state at most the cost of xclock (ratio 1.0).
#   main    the main screen as it starts
#   sheet   the information sheet of the dial's face (a click on the face)
#   panel   the appearance panel (its button in the header)
#   zoomed  the dial zoomed in twice (Ctrl+=)
#   timer   a 30-minute prayer timer running (its button in the header, then the 30-minute card)
#   desk    desk mode: the dial alone on the desktop at 300 px, its first size (Ctrl+D; Escape leaves it)
# Then Horalume's window is minimised as a window manager does (HIDE=unmap only unmaps it), first with no
# prayer timer, then with one running, and its wake-ups are counted for HIDDEN seconds (default 10) each:
# a poll that ends by its timeout is a timer firing (the aim: none until the timer's end), the others are
# events on its sockets; context switches of all its threads are counted beforehand, apart from strace.
#
# The clicks follow the main screen's layout at the window's size: the header's buttons at its top right
# (settings, appearance, prayer timer from the right edge inward, 44 px apart), the dial in the middle.
# SHOTS=DIR saves a picture of the window in each state there, to see that each state was reached.
#
# Usage: bench/idle-cost.sh [HORALUME [TICK_WINDOW]]   (default: the build/bench programs)
#   SHOWN=120 REPEAT=3 bench/idle-cost.sh   measures as the figures in the issues were measured
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
app=${1:-$root/build/bench/horalume}
floor=${2:-$root/build/bench/bench/tick_window}
shown=${SHOWN:-60}
settle=${SETTLE:-3}
repeat=${REPEAT:-1}
hidden=${HIDDEN:-10}
states=${STATES:-main desk sheet panel zoomed timer}
[ -x "$app" ] || { echo "idle-cost: $app is not built (make bench builds it)" >&2; exit 1; }
[ -x "$floor" ] || { echo "idle-cost: $floor is not built (make bench builds it)" >&2; exit 1; }

. "$here/lib.sh"
bench_need Xvfb:xvfb xclock:x11-apps xdotool:xdotool strace:strace python3:python3
[ -z "${SHOTS:-}" ] || { bench_need xwd:x11-apps convert:imagemagick && mkdir -p "$SHOTS"; }
trap bench_cleanup EXIT
bench_tmp
bench_private_home

bench_xvfb
hx=$BENCH_X_DISPLAY hx_pid=$BENCH_X_PID
bench_xvfb
cx=$BENCH_X_DISPLAY cx_pid=$BENCH_X_PID
bench_xvfb
fx=$BENCH_X_DISPLAY fx_pid=$BENCH_X_PID

DISPLAY=$hx "$app" >/dev/null 2>&1 &
app_pid=$!
DISPLAY=$cx xclock -update 1 -geometry 760x900 >/dev/null 2>&1 &
clock_pid=$!
DISPLAY=$fx "$floor" >/dev/null 2>&1 &
floor_pid=$!
BENCH_PIDS="$app_pid $clock_pid $floor_pid"
on_app() { DISPLAY=$hx "$@"; }
win=$(on_app timeout 30 xdotool search --sync --onlyvisible --name '^Horalume$' | head -n 1) ||
    { echo "idle-cost: Horalume showed no window" >&2; exit 1; }
DISPLAY=$cx timeout 30 xdotool search --sync --onlyvisible --class '^XClock$' >/dev/null ||
    { echo "idle-cost: xclock showed no window" >&2; exit 1; }
DISPLAY=$fx timeout 30 xdotool search --sync --onlyvisible --name '^tick$' >/dev/null ||
    { echo "idle-cost: the tick window showed no window" >&2; exit 1; }
eval "$(on_app xdotool getwindowgeometry --shell "$win")" # WIDTH and HEIGHT of Horalume's window
# Start-up is not idle, nor is the first turn of a minute after it: the dial's still picture is then drawn
# through its shape cache for the first time, which fills the cache (a one-off of some 20 ms at 760 px; the
# later turns draw from it). The measuring starts once that is past.
sleep 3
s=$(date +%-S)
sleep $(((62 - s) % 60 + 1))

# Clicks at a point of Horalume's window; keys to it (a bare X server has no window manager to focus it).
click() { on_app xdotool mousemove --window "$win" "$1" "$2" click 1; sleep 1; }
keys() {
    on_app xdotool windowfocus --sync "$win"
    local k
    for k in "$@"; do on_app xdotool key "$k"; sleep 0.5; done
}
enter_state() {
    case "$1" in
    main) ;;
    sheet) click $((WIDTH / 2)) $((HEIGHT / 2 + 60)) ;;
    panel) click $((WIDTH - 78)) 24 ;;
    zoomed) keys ctrl+equal ctrl+equal ;;
    timer) click $((WIDTH - 122)) 24 && click $((WIDTH / 2 + 60)) $((HEIGHT / 2 + 79)) ;;
    desk)
        keys ctrl+d
        # The window is unmapped; the round one is the program's only window on screen.
        desk_win=$(on_app timeout 10 xdotool search --sync --onlyvisible --name '^Horalume$' | head -n 1) ||
            { echo "idle-cost: no desk window" >&2; exit 1; }
        ;;
    *) echo "idle-cost: no state $1" >&2; exit 2 ;;
    esac
}
leave_state() {
    case "$1" in
    sheet | panel) keys Escape ;;
    zoomed) keys ctrl+0 ;;
    desk)
        on_app xdotool windowfocus --sync "$desk_win"
        on_app xdotool key Escape
        sleep 1
        ;;
    *) ;; # the timer goes on running for the hidden measurement
    esac
}
describe() {
    case "$1" in
    main) echo "main screen" ;; sheet) echo "information sheet" ;; panel) echo "appearance panel" ;;
    zoomed) echo "zoomed in" ;; timer) echo "prayer timer running" ;; desk) echo "desk mode, 300 px" ;;
    esac
}
# Milliseconds with one decimal.
ms() { awk -v ns="$1" 'BEGIN { printf "%.1f", ns / 1e6 }'; }
# One figure over another, two decimals.
ratio() { awk -v a="$1" -v c="$2" 'BEGIN { if (c > 0) printf "%.2f", a / c; else print "n/a" }'; }

rss() { awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
anon() { awk '/^RssAnon/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
switches() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s }'; }

# One line: the wake-ups of the hidden window over HIDDEN seconds. Context switches are counted first,
# apart from strace (its own stops would count), then the polls under strace.
hidden_wakeups() {
    if [ "${HIDE:-minimise}" = unmap ]; then
        on_app xdotool windowunmap "$win"
    else
        on_app python3 "$here/x11_iconify.py" "$win"
    fi
    sleep 1
    local s0 s1 trace="$BENCH_TMP/strace.txt"
    s0=$(switches $app_pid)
    sleep "$hidden"
    s1=$(switches $app_pid)
    strace -f -q -p $app_pid -e trace=poll,ppoll,select,pselect6,epoll_wait,epoll_pwait -o "$trace" &
    local strace_pid=$!
    sleep "$hidden"
    kill -INT $strace_pid 2>/dev/null || true
    wait $strace_pid 2>/dev/null || true
    local timeouts events
    timeouts=$(grep -c '= 0 (Timeout)$' "$trace" || true)
    events=$(grep -cE '= [1-9][0-9]*( |$)' "$trace" || true)
    awk -v l="$1" -v t="$timeouts" -v e="$events" -v s=$((s1 - s0)) -v d="$hidden" 'BEGIN {
        printf "  %-24s %5.1f timer wake-ups a second (aim: 0), %d on events, %.1f context switches a second\n",
            l, t / d, e, s / d }'
    if [ "${HIDE:-minimise}" = unmap ]; then
        on_app xdotool windowmap "$win"
    else
        on_app python3 "$here/x11_iconify.py" "$win" --restore
    fi
    sleep 1
}

table=() hidden_lines=()
for state in $states; do
    # Hidden without a timer is measured before one starts.
    [ "$state" = timer ] && hidden_lines+=("$(hidden_wakeups "no prayer timer")")
    enter_state "$state"
    sleep "$settle"
    [ -z "${SHOTS:-}" ] || on_app xwd -silent -id "$([ "$state" = desk ] && echo "$desk_win" || echo "$win")" |
        convert xwd:- "$SHOTS/$state.png"
    a=() ax=() c=() cx_ns=() f=() fx_ns=() sums_a=() sums_c=() sums_f=()
    for ((run = 0; run < repeat; run++)); do
        while read -r name ns; do
            case $name in
            app) a+=("$ns") ;; appx) ax+=("$ns") ;; clock) c+=("$ns") ;; clockx) cx_ns+=("$ns") ;;
            floor) f+=("$ns") ;; floorx) fx_ns+=("$ns") ;;
            esac
        done < <(python3 "$here/cpu_meter.py" "$shown" app="$app_pid" appx="$hx_pid" clock="$clock_pid" \
            clockx="$cx_pid" floor="$floor_pid" floorx="$fx_pid")
        sums_a+=("$((a[run] + ax[run]))")
        sums_c+=("$((c[run] + cx_ns[run]))")
        sums_f+=("$((f[run] + fx_ns[run]))")
    done
    total_a=$(bench_median "${sums_a[@]}") total_c=$(bench_median "${sums_c[@]}") total_f=$(bench_median "${sums_f[@]}")
    table+=("$(printf '  %-22s %12s %10s %12s %10s %9s %7s %7s' "$(describe "$state")" "$(ms "$total_a")" \
        "$(ms "$(bench_median "${a[@]}")")" "$(ms "$total_c")" "$(ms "$(bench_median "${c[@]}")")" \
        "$(ms "$total_f")" "$(ratio "$total_a" "$total_c")" "$(ratio "$total_f" "$total_c")")")
    [ "$state" = main ] && memory="horalume $(rss $app_pid) MB ($(anon $app_pid) MB anonymous), xclock $(rss $clock_pid) MB"
    leave_state "$state" # a timer goes on running
done
if [[ " $states " != *" timer "* ]]; then
    hidden_lines+=("$(hidden_wakeups "no prayer timer")")
    enter_state timer
    sleep "$settle"
fi
hidden_lines+=("$(hidden_wakeups "a prayer timer running")")

echo "idle cost, each program on an Xvfb of its own: CPU time of all threads over ${shown} s (median of $repeat), in ms"
printf '  %-22s %12s %10s %12s %10s %9s %7s %7s\n' state "horalume+X" horalume "xclock+X" xclock "tick+X" ratio floor
printf '%s\n' "${table[@]}"
echo "  (ratio: horalume and its X server over xclock and its X server; the aim is at most 1.0."
echo "   tick+X: the tick window and its X server; floor: that over xclock and its X server, the least a ticking"
echo "   Qt window costs beside it)"
[ -n "${memory:-}" ] && echo "resident on the main screen: $memory"
echo "hidden (window ${HIDE:-minimised}), ${hidden} s each:"
printf '%s\n' "${hidden_lines[@]}"
