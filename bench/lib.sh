# Shared by the whole-application benchmarks: their tools, a private X server and a private home.
# Sourced, not run.

# Installs the given Debian packages with apt, as scripts/setup-deps does for the build.
bench_install() {
    if ! command -v apt-get >/dev/null; then
        echo "bench: install by hand (Debian names): $*" >&2
        exit 1
    fi
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "bench: installing $* with apt" >&2
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$@" \
        >/dev/null 2>&1 || { "${sudo[@]}" apt-get update -q >/dev/null 2>&1 &&
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$@" >/dev/null; }
}

# Installs the packages of the commands that are missing, given as "command:package" pairs.
bench_need() {
    local missing=() pair
    for pair in "$@"; do
        command -v "${pair%%:*}" >/dev/null || missing+=("${pair#*:}")
    done
    [ ${#missing[@]} -eq 0 ] || bench_install "${missing[@]}"
}

# A scratch folder of the benchmark's own, BENCH_TMP; bench_cleanup removes it.
bench_tmp() {
    [ -n "${BENCH_TMP:-}" ] || BENCH_TMP=$(mktemp -d)
}

# Starts one more Xvfb (on a display number it picks): BENCH_X_DISPLAY names it (":N") and BENCH_X_PID is its
# process; bench_cleanup stops it. A program measured with its X server gets one of its own, so that the
# server's work is the program's alone.
bench_xvfb() {
    bench_tmp
    local fifo="$BENCH_TMP/displayfd.$RANDOM"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1000x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    BENCH_X_PID=$!
    BENCH_XVFBS="${BENCH_XVFBS:-} $BENCH_X_PID"
    local number
    read -r -t 10 number <"$fifo" || { echo "bench: Xvfb did not start" >&2; exit 1; }
    rm -f "$fifo"
    BENCH_X_DISPLAY=":$number"
}

# Starts an Xvfb of its own and exports DISPLAY for it.
bench_start_x() {
    bench_xvfb
    BENCH_XVFB=$BENCH_X_PID
    export DISPLAY=$BENCH_X_DISPLAY
}

# A home, config, data and runtime folder of its own, so that a benchmark neither reads nor changes the
# user's settings and does not find a Horalume the user has running.
bench_private_home() {
    bench_tmp
    export HOME="$BENCH_TMP/home" XDG_CONFIG_HOME="$BENCH_TMP/home/.config" XDG_DATA_HOME="$BENCH_TMP/home/.local/share"
    export XDG_CACHE_HOME="$BENCH_TMP/home/.cache" XDG_RUNTIME_DIR="$BENCH_TMP/run"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    # No session bus: notifications fall back to the silent service, the same on every machine.
    unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
}

bench_cleanup() {
    local pid
    for pid in ${BENCH_PIDS:-}; do kill "$pid" 2>/dev/null || true; done
    for pid in ${BENCH_PIDS:-}; do wait "$pid" 2>/dev/null || true; done
    for pid in ${BENCH_XVFBS:-}; do kill "$pid" 2>/dev/null || true; done
    for pid in ${BENCH_XVFBS:-}; do wait "$pid" 2>/dev/null || true; done
    [ -n "${BENCH_TMP:-}" ] && rm -rf "$BENCH_TMP"
}

# The median of the numbers given.
bench_median() {
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
