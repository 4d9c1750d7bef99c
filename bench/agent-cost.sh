#!/usr/bin/env bash
# What the reminder agent costs at rest: its resident memory and its wake-ups over SECONDS (default 60) with
# three reminders due within the next day and none in the measured time (the aims: under 12 MB resident, no
# wake-up). It runs with a home, a runtime folder and a session bus of its own, so it neither reads the
# user's reminders nor meets a running agent. Wake-ups are counted as idle-cost.sh counts them: strace sees
# every return from the event loop's poll, a poll that ends by its timeout being a timer firing.
#
# Beside it, as the yardstick, runs a Qt Core program that only connects to the bus and waits: the part of
# the memory that any such program has. Resident memory counts the pages of the shared libraries a process
# has mapped, which depends on what else the machine runs; its own memory (RssAnon) is what it adds.
#
# Usage: bench/agent-cost.sh [HORALUME-REMINDERS [EMPTY_AGENT]]   (default: the build/bench programs)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
agent=${1:-$root/build/bench/horalume-reminders}
yardstick=${2:-$(dirname "$agent")/bench/empty_agent}
seconds=${SECONDS_MEASURED:-60}
for p in "$agent" "$yardstick"; do
    [ -x "$p" ] || { echo "agent-cost: $p is not built (make bench-build builds it)" >&2; exit 1; }
done

. "$here/lib.sh"
bench_need strace:strace dbus-daemon:dbus
trap bench_cleanup EXIT
BENCH_TMP=$(mktemp -d)
bench_private_home

# A session bus of its own: the machine's session configuration would start the desktop's services.
cat >"$BENCH_TMP/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$XDG_RUNTIME_DIR/bus</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$BENCH_TMP/bus.conf" --nofork --print-address=1 >"$BENCH_TMP/bus.address" 2>/dev/null &
BENCH_PIDS="$!"
for _ in $(seq 50); do [ -s "$BENCH_TMP/bus.address" ] && break; sleep 0.1; done
export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"

# Three reminders, due in 2, 7 and 20 hours: a one-off, a daily and a weekly one.
at() { date -d "+$1 hours" "$2"; }
# Reminder ids are the moment they were made, in base 36: a day ago, a millisecond apart.
base36() { local n=$1 digits=0123456789abcdefghijklmnopqrstuvwxyz out=""; while [ "$n" -gt 0 ]; do out=${digits:$((n % 36)):1}$out; n=$((n / 36)); done; echo "$out"; }
made=$(($(date +%s) * 1000 - 86400000))
mkdir -p "$XDG_CONFIG_HOME/Horalume"
cat >"$XDG_CONFIG_HOME/Horalume/Horalume.conf" <<CONF
[General]
reminders="[{\"id\":\"$(base36 $made)\",\"title\":\"Lauds\",\"date\":\"$(at 2 +%F)\",\"time\":\"$(at 2 +%H:%M)\",\"repeat\":\"none\",\"notify\":true},{\"id\":\"$(base36 $((made + 1)))\",\"title\":\"Vespers\",\"date\":\"$(at 7 +%F)\",\"time\":\"$(at 7 +%H:%M)\",\"repeat\":\"daily\",\"notify\":true},{\"id\":\"$(base36 $((made + 2)))\",\"title\":\"Compline\",\"date\":\"$(at 20 +%F)\",\"time\":\"$(at 20 +%H:%M)\",\"repeat\":\"weekly\",\"notify\":true}]"
CONF

# The state it is in all day: started at login, after a run that wrote its autostart entry and state file.
"$agent" &
first_pid=$!
sleep 2
kill -TERM "$first_pid" 2>/dev/null || true
wait "$first_pid" 2>/dev/null || true
"$agent" &
agent_pid=$!
"$yardstick" &
yardstick_pid=$!
BENCH_PIDS="$BENCH_PIDS $agent_pid $yardstick_pid"
sleep 3 # start-up is not rest
if [ -n "${AGENT_COST_DEBUG:-}" ]; then
    awk '/^[0-9a-f]/ { name = $6 } /^Rss/ { rss[name] += $2 } END { for (n in rss) if (rss[n] > 100) print rss[n], n }' \
        "/proc/$agent_pid/smaps" | sort -rn | head -20
fi
kill -0 "$agent_pid" 2>/dev/null || { echo "agent-cost: the agent ended (nothing to ring?)" >&2; exit 1; }
[ -f "$XDG_CONFIG_HOME/autostart/horalume-reminders.desktop" ] ||
    { echo "agent-cost: no autostart entry in $XDG_CONFIG_HOME/autostart" >&2; ls -R "$BENCH_TMP" >&2; exit 1; }

switches() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s }'; }
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ s += $1 } END { printf "%d\n", s }'; }
trace="$BENCH_TMP/strace.txt"
s0=$(switches $agent_pid) n0=$(cpu_ns $agent_pid)
strace -f -q -p $agent_pid -e trace=poll,ppoll,select,pselect6,epoll_wait,epoll_pwait -o "$trace" &
strace_pid=$!
sleep "$seconds"
kill -INT $strace_pid 2>/dev/null || true
wait $strace_pid 2>/dev/null || true
s1=$(switches $agent_pid) n1=$(cpu_ns $agent_pid)
timeouts=$(grep -c '= 0 (Timeout)$' "$trace" || true)
events=$(grep -cE '= [1-9][0-9]*( |$)' "$trace" || true)
memory() {
    local rss anon file pss
    rss=$(awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status")
    anon=$(awk '/^RssAnon/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status")
    file=$(awk '/^RssFile/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status")
    pss=$(awk '/^Pss:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/smaps_rollup")
    echo "$rss MB resident: $anon MB its own, $file MB of mapped library pages; proportional share $pss MB"
}
threads=$(ls /proc/$agent_pid/task | wc -l)

echo "horalume-reminders at rest for $seconds s, three reminders due in 2, 7 and 20 hours:"
echo "  horalume-reminders: $(memory $agent_pid) (aim: under 12 MB resident); $threads threads"
echo "  an empty Qt Core program on the bus: $(memory $yardstick_pid)"
awk -v t=$timeouts -v e=$events -v s=$((s1 - s0)) -v ns=$((n1 - n0)) -v d=$seconds 'BEGIN {
    printf "  timer wake-ups: %d (aim: 0); wake-ups on events: %d\n", t, e
    printf "  voluntary context switches of all threads: %d (strace'"'"'s stops included); %.2f ms on CPU\n", s, ns / 1e6 }'
