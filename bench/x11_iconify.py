#!/usr/bin/env python3
"""Minimises or restores an X window the way a window manager does, for a bare Xvfb that has none.

Usage: x11_iconify.py WINDOW [--restore]   (WINDOW as a decimal or 0x number; DISPLAY names the server)

Minimising sets the window's WM_STATE to Iconic and unmaps it; restoring sets Normal and maps it again. The
program sees what it sees under a real window manager: its window minimised and no longer exposed.
"""
import ctypes
import ctypes.util
import sys

ICONIC_STATE, NORMAL_STATE = 3, 1
PROP_MODE_REPLACE = 0


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__.strip().splitlines()[2])
    window = int(sys.argv[1], 0)
    restore = "--restore" in sys.argv[2:]
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                    ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    x11.XMapWindow.argtypes = x11.XUnmapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("x11_iconify: cannot open the X display")
    wm_state = x11.XInternAtom(display, b"WM_STATE", 0)
    # WM_STATE is two 32-bit items, the state and the icon window; Xlib takes format-32 data as C longs.
    data = (ctypes.c_long * 2)(NORMAL_STATE if restore else ICONIC_STATE, 0)
    x11.XChangeProperty(display, window, wm_state, wm_state, 32, PROP_MODE_REPLACE, data, 2)
    (x11.XMapWindow if restore else x11.XUnmapWindow)(display, window)
    x11.XCloseDisplay(display)


if __name__ == "__main__":
    main()
