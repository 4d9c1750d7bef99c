#!/usr/bin/env bash
# Start-up time: from starting the program to its first frame on screen, Horalume against an empty Qt
# Widgets window of the same size, each started RUNS times (default 8) one after the other under one Xvfb.
# Prints every run, the medians and their ratio (the aim: Horalume at most 1.3 times the empty window), by
# the wall clock and by the time the program spent on a CPU until its first frame, which other work on a
# busy machine disturbs less.
#
# Usage: bench/startup-time.sh [HORALUME [EMPTY_WINDOW]]   (defaults: the build/bench programs)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
app=${1:-$root/build/bench/horalume}
empty=${2:-$root/build/bench/bench/empty_window}
runs=${RUNS:-8}
for p in "$app" "$empty"; do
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
# One unmeasured start of each first, so that both find their libraries in the page cache.
probe "$app" >/dev/null
probe "$empty" >/dev/null
app_ms=() empty_ms=() app_cpu=() empty_cpu=()
for ((i = 1; i <= runs; i++)); do
    read -r wall cpu < <(probe "$app")
    app_ms+=("$wall") app_cpu+=("$cpu")
    read -r wall cpu < <(probe "$empty")
    empty_ms+=("$wall") empty_cpu+=("$cpu")
done
report() { # label, Horalume's figures, then the empty window's, as two space-separated lists
    local a e
    a=$(bench_median $2) e=$(bench_median $3)
    echo "$1:"
    echo "  horalume:        $2"
    echo "  empty Qt window: $3"
    awk -v a="$a" -v e="$e" 'BEGIN { printf "  median: horalume %.1f ms, empty Qt window %.1f ms, ratio %.2f (aim: at most 1.30)\n", a, e, a / e }'
}
echo "start to first frame, $runs runs each, one after the other (ms)"
report "wall clock" "${app_ms[*]}" "${empty_ms[*]}"
report "time on CPU until then" "${app_cpu[*]}" "${empty_cpu[*]}"
