#!/usr/bin/env python3
"""Fails, printing file:line, when a source includes a file of a layer it may not reach.

Layers, lowest first: the platform (src/platform), the core (shared records,
lockedFiles, theme), the two editions' screens and states (v2: modules and
dynamicFiles; v1: everything under v1/), and the program's top (routes, start-up).
A layer includes only its own files and lower layers; the editions never include
each other.
"""
import os
import re
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
SRC = os.path.join(ROOT, "src")
APP = os.path.join(SRC, "app")

# What each layer may include, besides itself.
ALLOWED = {
    "platform": {"platform"},
    "core": {"platform", "core"},
    "v2": {"platform", "core", "v2"},
    "v1": {"platform", "core", "v1"},
    "top": {"platform", "core", "v2", "v1", "top"},
}


def layer_of(path):
    rel = os.path.relpath(path, SRC).replace(os.sep, "/")
    if rel.startswith("platform/") or rel.startswith("loadable/"):
        return "platform"
    if not rel.startswith("app/"):
        return None
    rel = rel[len("app/"):]
    first = rel.split("/", 1)[0]
    if first == "v1":
        return "v1"
    if first in ("modules", "dynamicFiles"):
        return "v2"
    if first in ("lockedFiles", "dataModels", "theme"):
        return "core"
    return "top"


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def resolve(including, name):
    """The file a quoted include names, looked up as the compiler does: beside the
    including file, then on the include paths (src/app, src/platform)."""
    for base in (os.path.dirname(including), APP, os.path.join(SRC, "platform")):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate):
            return candidate
    return None


def main():
    faults = []
    for dirpath, _, files in os.walk(SRC):
        for f in sorted(files):
            if not f.endswith((".h", ".cpp", ".hpp")):
                continue
            path = os.path.join(dirpath, f)
            own = layer_of(path)
            if own is None:
                continue
            with open(path, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = resolve(path, m.group(1))
                    if target is None:
                        continue
                    other = layer_of(target)
                    if other is not None and other not in ALLOWED[own]:
                        faults.append("%s:%d: %s file includes %s file %s" % (
                            os.path.relpath(path, ROOT), number, own, other,
                            os.path.relpath(target, ROOT)))
    for fault in faults:
        print(fault)
    if faults:
        print("%d include(s) reach a layer they may not" % len(faults))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
