#!/usr/bin/env python3
"""Packs the files of a folder into a ZIP archive with paths relative to it.

Used at build time for the shipped templates; an empty folder gives an empty
archive. Files named README* and .gitkeep are documentation, not content.
"""
import os
import sys
import zipfile

source, target = sys.argv[1], sys.argv[2]
names = []
for root, dirs, files in os.walk(source):
    dirs.sort()
    for name in sorted(files):
        if name.startswith("README") or name == ".gitkeep":
            continue
        path = os.path.join(root, name)
        names.append((path, os.path.relpath(path, source).replace(os.sep, "/")))
tmp = target + ".tmp"
with zipfile.ZipFile(tmp, "w", zipfile.ZIP_DEFLATED) as z:
    for path, arc in names:
        info = zipfile.ZipInfo(arc, date_time=(2020, 1, 1, 0, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        with open(path, "rb") as f:
            z.writestr(info, f.read())
os.replace(tmp, target)
