#!/usr/bin/env python3
"""Times a program from its start to its first frame on an X display.

Usage: first_frame.py [--timeout S] PROGRAM [ARGS...]   (DISPLAY names the X server, for example an Xvfb)

Prints one line: the milliseconds from starting PROGRAM until the first drawing into its first top-level
window after that window was mapped, and the milliseconds PROGRAM's threads had spent on a CPU by then
(from /proc, which a busy machine disturbs less than the first figure); then ends PROGRAM. The clock starts just before the program is started,
after this probe is ready, so the probe's own start costs nothing. It watches the X server, not the program:
new top-level windows through SubstructureNotify on the root window, and what is drawn into them through the
DAMAGE extension, so any X program is measured the same way. Needs libX11 and libXdamage, nothing else.
"""
import ctypes
import ctypes.util
import glob
import select
import signal
import subprocess
import sys
import time

c_int, c_uint, c_long, c_ulong, c_short, c_ushort, c_void_p = (
    ctypes.c_int, ctypes.c_uint, ctypes.c_long, ctypes.c_ulong, ctypes.c_short, ctypes.c_ushort, ctypes.c_void_p)

CREATE_NOTIFY = 16
MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
DAMAGE_REPORT_NON_EMPTY = 3


class XCreateWindowEvent(ctypes.Structure):
    _fields_ = [("type", c_int), ("serial", c_ulong), ("send_event", c_int), ("display", c_void_p),
                ("parent", c_ulong), ("window", c_ulong), ("x", c_int), ("y", c_int), ("width", c_int),
                ("height", c_int), ("border_width", c_int), ("override_redirect", c_int)]


class XMapEvent(ctypes.Structure):
    _fields_ = [("type", c_int), ("serial", c_ulong), ("send_event", c_int), ("display", c_void_p),
                ("event", c_ulong), ("window", c_ulong), ("override_redirect", c_int)]


class XRectangle(ctypes.Structure):
    _fields_ = [("x", c_short), ("y", c_short), ("width", c_ushort), ("height", c_ushort)]


class XDamageNotifyEvent(ctypes.Structure):
    _fields_ = [("type", c_int), ("serial", c_ulong), ("send_event", c_int), ("display", c_void_p),
                ("drawable", c_ulong), ("damage", c_ulong), ("level", c_int), ("more", c_int),
                ("timestamp", c_ulong), ("area", XRectangle), ("geometry", XRectangle)]


class XEvent(ctypes.Union):
    _fields_ = [("type", c_int), ("xcreatewindow", XCreateWindowEvent), ("xmap", XMapEvent),
                ("xdamage", XDamageNotifyEvent), ("pad", c_long * 24)]


def load(name):
    path = ctypes.util.find_library(name)
    if not path:
        sys.exit(f"first_frame: lib{name} is missing (apt install lib{name.lower()}-6 or similar)")
    return ctypes.CDLL(path)


def cpu_time_ms(pid):
    total = 0
    for stat in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(stat) as f:
                total += int(f.read().split()[0])
        except OSError:
            pass  # a thread that has just ended
    return total / 1e6


def main():
    args = sys.argv[1:]
    timeout = 30.0
    if len(args) >= 2 and args[0] == "--timeout":
        timeout = float(args[1])
        args = args[2:]
    if not args:
        sys.exit(__doc__.strip().splitlines()[2])

    x11 = load("X11")
    xdamage = load("Xdamage")
    x11.XOpenDisplay.restype = c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = c_ulong
    x11.XDefaultRootWindow.argtypes = [c_void_p]
    x11.XSelectInput.argtypes = [c_void_p, c_ulong, c_long]
    x11.XSync.argtypes = [c_void_p, c_int]
    x11.XPending.argtypes = [c_void_p]
    x11.XNextEvent.argtypes = [c_void_p, ctypes.POINTER(XEvent)]
    x11.XConnectionNumber.argtypes = [c_void_p]
    x11.XSetErrorHandler.argtypes = [c_void_p]
    xdamage.XDamageQueryExtension.argtypes = [c_void_p, ctypes.POINTER(c_int), ctypes.POINTER(c_int)]
    xdamage.XDamageCreate.restype = c_ulong
    xdamage.XDamageCreate.argtypes = [c_void_p, c_ulong, c_int]

    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("first_frame: cannot open the X display (is DISPLAY set?)")
    # A window that is gone before its damage object is made raises an X error: not ours to report.
    handler_type = ctypes.CFUNCTYPE(c_int, c_void_p, c_void_p)
    ignore_errors = handler_type(lambda _d, _e: 0)
    x11.XSetErrorHandler(ctypes.cast(ignore_errors, c_void_p))
    event_base, error_base = c_int(), c_int()
    if not xdamage.XDamageQueryExtension(display, ctypes.byref(event_base), ctypes.byref(error_base)):
        sys.exit("first_frame: the X server has no DAMAGE extension")
    damage_notify = event_base.value
    root = x11.XDefaultRootWindow(display)
    x11.XSelectInput(display, root, SUBSTRUCTURE_NOTIFY_MASK)
    x11.XSync(display, 0)
    fd = x11.XConnectionNumber(display)

    start = time.monotonic()
    program = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    watched, mapped = set(), set()
    frame_ms = None
    event = XEvent()
    try:
        while frame_ms is None:
            if time.monotonic() - start > timeout:
                sys.exit(f"first_frame: no frame within {timeout:g} s")
            if program.poll() is not None:
                sys.exit(f"first_frame: the program ended with status {program.returncode} before its first frame")
            if not x11.XPending(display):
                select.select([fd], [], [], 0.05)
                continue
            x11.XNextEvent(display, ctypes.byref(event))
            now = time.monotonic()
            if event.type == CREATE_NOTIFY:
                e = event.xcreatewindow
                if e.parent == root and not e.override_redirect:
                    xdamage.XDamageCreate(display, e.window, DAMAGE_REPORT_NON_EMPTY)
                    watched.add(e.window)
            elif event.type == MAP_NOTIFY:
                if event.xmap.window in watched:
                    mapped.add(event.xmap.window)
            elif event.type == damage_notify:
                if event.xdamage.drawable in mapped:
                    frame_ms = (now - start) * 1000.0
                    cpu_ms = cpu_time_ms(program.pid)
    finally:
        if program.poll() is None:
            program.send_signal(signal.SIGTERM)
            try:
                program.wait(5)
            except subprocess.TimeoutExpired:
                program.kill()
                program.wait()
    print(f"{frame_ms:.1f} {cpu_ms:.1f}")


if __name__ == "__main__":
    main()
