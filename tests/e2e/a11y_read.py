#!/usr/bin/python3
"""Reads, through the accessibility layer as a screen reader does, the object
of the running korvanel program with the given name: its description, or
its text (an entry's contents).
Usage: a11y_read.py NAME description|text"""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def find(node, name, depth=0):
    if node is None or depth > 30:
        return None
    try:
        if node.get_name() == name:
            return node
        for i in range(node.get_child_count()):
            hit = find(node.get_child_at_index(i), name, depth + 1)
            if hit is not None:
                return hit
    except Exception:  # an object that went away while we walked
        return None
    return None


name, what = sys.argv[1], sys.argv[2]
desktop = Atspi.get_desktop(0)
for i in range(desktop.get_child_count()):
    app = desktop.get_child_at_index(i)
    if app is not None and app.get_name() == "korvanel":
        node = find(app, name)
        if node is None:
            continue
        if what == "text":
            text = node.get_text_iface()
            print(text.get_text(0, text.get_character_count()) if text else "")
        else:
            print(node.get_description() or "")
        sys.exit(0)
sys.exit(1)
