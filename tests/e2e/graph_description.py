#!/usr/bin/python3
"""Prints the accessible description of the object named "Graph" in the
running korvanel program, as a screen reader would read it."""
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


desktop = Atspi.get_desktop(0)
for i in range(desktop.get_child_count()):
    app = desktop.get_child_at_index(i)
    if app is not None and app.get_name() == "korvanel":
        graph = find(app, "Graph")
        if graph is not None:
            print(graph.get_description() or "")
            sys.exit(0)
sys.exit(1)
