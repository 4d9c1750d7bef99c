#!/usr/bin/env bash
# Start-up time: from starting the program to its first frame on screen, Horalume against two Qt Widgets
# windows of the same size, an empty one and one that shows a line of text, each started RUNS times
# (default 8) in turn under one Xvfb. The window with the text pays what every program that shows text
# pays (finding and loading a font, shaping); Horalume's ratio to it is what its own start costs (the aim:
# at most 1.5 times). Prints every run, the medians and both ratios, by the wall clock and by the time the
# program spent on a CPU until its first frame, which other work on a busy machine disturbs less.
#
# Usage: bench/startup-time.sh [HORALUME [EMPTY_WINDOW [LABEL_WINDOW]]]   (defaults: the build/bench programs)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
app=${1:-$root/build/bench/horalume}
empty=${2:-$root/build/bench/bench/empty_window}
label=${3:-$(dirname "$empty")/label_window}
runs=${RUNS:-8}
for p in "$app" "$empty" "$label"; do
    [ -x "$p" ] || { echo "startup-time: $p is not built (make bench builds it)" >&2; exit 1; }
done

. "$here/lib.sh"
bench_need Xvfb:xvfb python3:python3
python3 -c 'import ctypes.util as u, sys; sys.exit(not (u.find_library("X11") and u.find_library("Xdamage")))' ||
    bench_install libx11-6 libxdamage1
trap bench_cleanup EXIT
bench_start_x
bench_private_home

probe() { python3 "$here/first_frame.py" "$@"; }
# One unmeasured start of each first, so that all find their libraries in the page cache.
for p in "$app" "$empty" "$label"; do probe "$p" >/dev/null; done
app_ms=() empty_ms=() label_ms=() app_cpu=() empty_cpu=() label_cpu=()
for ((i = 1; i <= runs; i++)); do
    read -r wall cpu < <(probe "$app")
    app_ms+=("$wall") app_cpu+=("$cpu")
    read -r wall cpu < <(probe "$empty")
    empty_ms+=("$wall") empty_cpu+=("$cpu")
    read -r wall cpu < <(probe "$label")
    label_ms+=("$wall") label_cpu+=("$cpu")
done
report() { # label, then Horalume's, the empty window's and the text window's figures as space-separated lists
    local a e l
    a=$(bench_median $2) e=$(bench_median $3) l=$(bench_median $4)
    echo "$1:"
    echo "  horalume:           $2"
    echo "  empty Qt window:    $3"
    echo "  one line of text:   $4"
    awk -v a="$a" -v e="$e" -v l="$l" 'BEGIN {
        printf "  median: horalume %.1f ms, empty Qt window %.1f ms, one line of text %.1f ms\n", a, e, l
        printf "  ratio to the empty window %.2f; to the one line of text %.2f (aim: at most 1.50)\n", a / e, a / l }'
}
echo "start to first frame, $runs runs each, in turn (ms)"
report "wall clock" "${app_ms[*]}" "${empty_ms[*]}" "${label_ms[*]}"
report "time on CPU until then" "${app_cpu[*]}" "${empty_cpu[*]}" "${label_cpu[*]}"
