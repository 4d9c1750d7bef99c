#!/usr/bin/env python3
"""The CPU time of whole processes over the next few seconds, every thread counted.

Usage: cpu_meter.py SECONDS NAME=PID [NAME=PID ...]
Prints one line per process: NAME and the nanoseconds its threads spent on a CPU.

Each thread's time comes from /proc/PID/task/TID/schedstat, read twice a second: exact to the nanosecond,
unlike the clock ticks of /proc/PID/stat (10 ms each, a tenth of a quiet minute). Threads that start during
the window count from their start; threads that end during it (Qt's pooled threads end after 30 idle
seconds) count up to their last reading, so at most half a second of an idle thread's life is missed.
"""
import os
import sys
import time


def thread_times(pid):
    times = {}
    try:
        tids = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return times
    for tid in tids:
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                times[tid] = int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return times


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__.strip().splitlines()[2])
    seconds = float(sys.argv[1])
    procs = [arg.split("=", 1) for arg in sys.argv[2:]]
    start = {name: thread_times(pid) for name, pid in procs}
    last = {name: dict(times) for name, times in start.items()}
    end = time.monotonic() + seconds
    while True:
        left = end - time.monotonic()
        if left <= 0:
            break
        time.sleep(min(0.5, left))
        for name, pid in procs:
            last[name].update(thread_times(pid))
    for name, _ in procs:
        total = sum(ns - start[name].get(tid, 0) for tid, ns in last[name].items())
        print(name, total)


if __name__ == "__main__":
    main()
