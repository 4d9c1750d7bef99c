#!/usr/bin/env python3
"""Writes the fuzzers' seed corpora: path data and stored values taken from the tests' own strings, and the
path data of the shared SVG conformance files when they are present."""
import os, re, sys, glob, hashlib

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
out = sys.argv[1]

def put(folder, text):
    os.makedirs(folder, exist_ok=True)
    data = text.encode()
    open(os.path.join(folder, hashlib.sha1(data).hexdigest()[:16]), "wb").write(data)

paths = os.path.join(out, "svg_path")
for src in glob.glob(os.path.join(root, "tests/scene/*.cpp")):
    for m in re.finditer(r'Case\{"([^"]*)"', open(src).read()):
        put(paths, m.group(1))
shared = os.path.join(root, "..", "shared", "testdata", "svg-paths")
for svg in glob.glob(os.path.join(shared, "**", "*.svg"), recursive=True):
    for m in re.finditer(r'\sd="([^"]*)"', open(svg, errors="replace").read()):
        put(paths, m.group(1))

# Values in the store's table order: theme, face, layers, artXforms, randomFace, randomFaceDate, reminders.
stored = os.path.join(out, "stored_settings")
src = open(os.path.join(root, "tests/settings/settings_store_test.cpp")).read()
raws = [m.group(1) for m in re.finditer(r'R"\((.*?)\)"', src, re.S)]
objects = [r for r in raws if r.startswith("{")]
lists = [r for r in raws if r.startswith("[")]
for i in range(max(len(objects), len(lists))):
    layers = objects[i % len(objects)] if objects else "{}"
    xforms = objects[(i + 1) % len(objects)] if objects else "{}"
    reminders = lists[i % len(lists)] if lists else "[]"
    put(stored, "\0".join(["ivory", "animal-lamb", layers, xforms, "1", "2025-03-09", reminders]))
print(out)
