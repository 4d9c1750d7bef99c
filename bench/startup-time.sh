#!/usr/bin/env bash
# Start-up time: from starting the program to its first frame on screen, Horalume against an empty Qt
# Widgets window of the same size, each started RUNS times (default 8) one after the other under one Xvfb.
# Prints every run, the medians and their ratio (the aim: Horalume at most 1.3 times the empty window).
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
app_ms=() empty_ms=()
for ((i = 1; i <= runs; i++)); do
    app_ms+=("$(probe "$app")")
    empty_ms+=("$(probe "$empty")")
done
app_median=$(bench_median "${app_ms[@]}")
empty_median=$(bench_median "${empty_ms[@]}")
echo "start to first frame, $runs runs each, one after the other (ms):"
echo "  horalume:        ${app_ms[*]}"
echo "  empty Qt window: ${empty_ms[*]}"
echo "  median: horalume $app_median ms, empty Qt window $empty_median ms"
awk -v a="$app_median" -v e="$empty_median" 'BEGIN { printf "  ratio: %.2f (aim: at most 1.30)\n", a / e }'
