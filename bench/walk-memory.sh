#!/usr/bin/env bash
# Memory of a day's use: Horalume started on an Xvfb of its own and walked through its screens as a user
# would (the sheet of the dial's centre, the appearance panel, the prayer timer, the calendar, the settings,
# the guide; each opened, left a moment, then left again), WALKS times (default 8). Prints the resident and
# the anonymous resident memory (the heap; the rest is mapped files) after the start, after the first walk
# and after the last. The aim: the first walk keeps little once its screens are left, and later walks add
# nothing more.
#
# The clicks follow the main screen's layout at the window's size, as bench/idle-cost.sh's do; SHOTS=DIR
# saves a picture of each screen of the first walk there, to see that each was reached.
#
# Usage: bench/walk-memory.sh [HORALUME]   (default: the build/bench program)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
app=${1:-$root/build/bench/horalume}
walks=${WALKS:-8}
[ -x "$app" ] || { echo "walk-memory: $app is not built (make bench builds it)" >&2; exit 1; }

. "$here/lib.sh"
bench_need Xvfb:xvfb xdotool:xdotool
[ -z "${SHOTS:-}" ] || { bench_need xwd:x11-apps convert:imagemagick && mkdir -p "$SHOTS"; }
trap bench_cleanup EXIT
bench_private_home
bench_start_x

"$app" >/dev/null 2>&1 &
app_pid=$!
BENCH_PIDS=$app_pid
win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Horalume$' | head -n 1) ||
    { echo "walk-memory: Horalume showed no window" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$win")" # WIDTH and HEIGHT of Horalume's window
sleep 3

shot() { [ -z "${SHOTS:-}" ] || [ "$walk" -ne 1 ] || xwd -silent -id "$win" | convert xwd:- "$SHOTS/$1.png"; }
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep 1; }
keys() {
    xdotool windowfocus --sync "$win"
    local k
    for k in "$@"; do xdotool key "$k"; sleep 0.6; done
}
# The calendar opens from a long press on the dock's date, which the strip along the bottom edge brings in.
calendar() {
    click $((WIDTH / 2)) $((HEIGHT - 8))
    xdotool mousemove --window "$win" $((WIDTH / 2)) $((HEIGHT - 20)) mousedown 1
    sleep 0.9
    xdotool mouseup 1
    sleep 1
}
walk_once() {
    click $((WIDTH / 2)) $((HEIGHT / 2 + 60)) && shot sheet && keys Escape
    click $((WIDTH - 78)) 24 && sleep 1 && shot panel && keys Escape
    click $((WIDTH - 122)) 24 && shot timer && keys Escape
    calendar && shot calendar && keys Escape Escape
    keys ctrl+comma && shot settings && keys Escape
    keys F1 && shot guide && keys Escape
    sleep 2 # the last fades end, what was left is deleted
}

mem() { awk '/^VmRSS/ { r = $2 } /^RssAnon/ { a = $2 } END { printf "%.1f MB resident, %.1f MB anonymous", r / 1024, a / 1024 }' "/proc/$app_pid/status"; }
echo "memory of Horalume walked through its screens"
echo "  after start:        $(mem)"
for ((walk = 1; walk <= walks; walk++)); do
    walk_once
    [ "$walk" -eq 1 ] && echo "  after one walk:     $(mem)"
done
echo "  after $walks walks:      $(mem)"
