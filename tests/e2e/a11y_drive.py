#!/usr/bin/python3
"""Drives the running korvanel program through the accessibility layer, as a
screen reader or a switch user does: under Wayland it needs no X server and
no input device. Objects are found by accessible name: buttons and check
boxes by caption, entries by widget name, the plot as "Graph"; only showing
objects count, and a command waits up to 5 s for its object to show.

Usage: a11y_drive.py [--width N] COMMAND [ARG...]
  --width N               looks only in the top-level windows whose contents
                          are N wide: the program's two windows have the
                          same title
  windows                 one line per top-level window: CX CY CW CH W H
                          TITLE: the rectangle of its contents within the
                          window, and the size of the whole window (title
                          bar included, shadows left out)
  wait-window REGEX SECS  waits until a top-level window's title matches;
                          prints the title
  wait-gone REGEX SECS    waits until no top-level window's title matches
  click NAME              the object's first action (a button's "click",
                          a check box's toggle, a menu item's activation)
  action NAME ACTION      the named action
  set-text NAME TEXT      replaces an entry's whole text (its "changed"
                          signal fires; no key is pressed)
  text NAME               an entry's or label's text
  description NAME        the object's description
  state NAME              its states: checked, sensitive, showing, ...
  list ROLE               the names of the showing objects of a role, such
                          as "menu item", one a line
  point NAME              "X Y W H TITLE": the middle of the object in its
                          window's coordinates (the window's top-left
                          corner, title bar included, is 0 0), the window's
                          size and title, to aim the pointer with
  box NAME                "X Y W H": the object's rectangle in its
                          window's coordinates
  tree                    the whole tree, for a look at what is there
Exits 1 when the object or window is not there, 2 on a wrong command."""
import os
import re
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# Atspi 2.46 marks get_action_name deprecated with no replacement in its
# introspection data.
warnings.filterwarnings("ignore", category=DeprecationWarning)
APP = os.environ.get("KORVANEL_A11Y_APP", "korvanel")
# Rows and cells of a file list or table can number thousands, and no test
# looks for one by name.
LEAF_ROLES = ("table", "tree table", "tree", "list")


def apps():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is not None and app.get_name() == APP:
                yield app
        except Exception:  # an application that went away
            continue


def children(node):
    try:
        for i in range(node.get_child_count()):
            child = node.get_child_at_index(i)
            if child is not None:
                yield child
    except Exception:  # an object that went away while we walked
        return


WIDTH = None  # --width


def toplevels():
    for app in apps():
        for win in children(app):
            if WIDTH is None or (showing(win) and window_frame(win)[1][2] == WIDTH):
                yield win


def walk(node, depth=0, hidden=False):
    """The node and all below it; without hidden, only what is showing: a
    dialog closed a moment ago can linger in the tree, and so can the items
    of a menu that is not up."""
    yield node, depth
    if depth > 40:
        return
    try:
        if node.get_role_name() in LEAF_ROLES:
            return
    except Exception:
        return
    for child in children(node):
        if hidden or showing(child):
            yield from walk(child, depth + 1, hidden)


def showing(node):
    try:
        return node.get_state_set().contains(Atspi.StateType.SHOWING)
    except Exception:
        return False


def find(name, seconds=5.0):
    """The showing object named so, and its top-level; waits up to seconds
    for it, since a window or dialog that was just asked for can take a
    moment on a loaded machine."""
    def look():
        for win in toplevels():
            if not showing(win):
                continue
            for node, _ in walk(win):
                try:
                    if node.get_name() == name:
                        return node, win
                except Exception:
                    continue
        return None
    return wait(look, seconds) or (None, None)


def extents(node):
    e = node.get_extents(Atspi.CoordType.WINDOW)
    return e.x, e.y, e.width, e.height


def is_titlebar(node, title):
    """GTK draws its own title bar under Wayland: a bar holding the title's
    label and a "Close" button, the top-level's first child."""
    has_close = has_title = False
    for n, depth in walk(node):
        if depth > 3:
            continue
        try:
            role, name = n.get_role_name(), n.get_name()
        except Exception:
            continue
        has_close |= role == "push button" and name == "Close"
        has_title |= role == "label" and name == title
    return has_close and has_title


def window_frame(win):
    """The window's rectangle without its shadows (what the compositor
    calls its geometry) and the rectangle of its contents, in the window's
    coordinates. Where the toolkit draws no title bar of its own (under X,
    with a window manager's frame), both are the window itself."""
    title = win.get_name()
    kids = [c for c in children(win) if showing(c)]
    if not kids:
        x, y, w, h = extents(win)
        return (0, 0, w, h), (0, 0, w, h)
    boxes = [extents(c) for c in kids]
    x0 = min(b[0] for b in boxes)
    y0 = min(b[1] for b in boxes)
    x1 = max(b[0] + b[2] for b in boxes)
    y1 = max(b[1] + b[3] for b in boxes)
    content = [b for c, b in zip(kids, boxes) if not is_titlebar(c, title)] or boxes
    cx0 = min(b[0] for b in content)
    cy0 = min(b[1] for b in content)
    cx1 = max(b[0] + b[2] for b in content)
    cy1 = max(b[1] + b[3] for b in content)
    return (x0, y0, x1 - x0, y1 - y0), (cx0, cy0, cx1 - cx0, cy1 - cy0)


def wait(predicate, seconds):
    deadline = time.monotonic() + float(seconds)
    while True:
        hit = predicate()
        if hit is not None or time.monotonic() > deadline:
            return hit
        time.sleep(0.2)


def showing_toplevel(pattern):
    for win in toplevels():
        try:
            if showing(win) and re.search(pattern, win.get_name() or ""):
                return win.get_name()
        except Exception:
            continue
    return None


def need(node, what):
    if node is None:
        print("no object named %r" % what, file=sys.stderr)
        sys.exit(1)
    return node


def has(node, interface):
    try:
        return interface in node.get_interfaces()
    except Exception:
        return False


def do_action(node, wanted=None):
    names = []
    if has(node, "Action"):
        names = [Atspi.Action.get_action_name(node, i) for i in range(Atspi.Action.get_n_actions(node))]
    for i, name in enumerate(names):
        if wanted is None or name == wanted:
            return Atspi.Action.do_action(node, i)
    print("no action %r (has %s)" % (wanted, names), file=sys.stderr)
    sys.exit(1)


def main(argv):
    global WIDTH
    if len(argv) >= 2 and argv[0] == "--width":
        WIDTH = int(argv[1])
        argv = argv[2:]
    if not argv:
        print(__doc__, file=sys.stderr)
        return 2
    cmd, args = argv[0], argv[1:]
    if cmd == "windows":
        for win in toplevels():
            if not showing(win):
                continue
            (gx, gy, w, h), (cx, cy, cw, ch) = window_frame(win)
            print(cx - gx, cy - gy, cw, ch, w, h, win.get_name())
        return 0
    if cmd == "wait-window" and len(args) == 2:
        title = wait(lambda: showing_toplevel(args[0]), args[1])
        if title is None:
            return 1
        print(title)
        return 0
    if cmd == "wait-gone" and len(args) == 2:
        gone = wait(lambda: True if showing_toplevel(args[0]) is None else None, args[1])
        return 0 if gone else 1
    if cmd == "tree":
        for win in toplevels():
            for node, depth in walk(win, hidden=True):
                try:
                    print("  " * depth + "%s %r%s" % (node.get_role_name(), node.get_name(),
                                                      "" if showing(node) else " (hidden)"))
                except Exception:
                    continue
        return 0
    if cmd == "list" and len(args) == 1:
        for win in toplevels():
            for node, _ in walk(win):
                try:
                    if node.get_role_name() == args[0] and showing(node):
                        print(node.get_name())
                except Exception:
                    continue
        return 0
    if len(args) < 1:
        print(__doc__, file=sys.stderr)
        return 2
    node, win = find(args[0])
    need(node, args[0])
    if cmd == "click" and len(args) == 1:
        return 0 if do_action(node) else 1
    if cmd == "action" and len(args) == 2:
        return 0 if do_action(node, args[1]) else 1
    if cmd == "set-text" and len(args) == 2:
        if not has(node, "EditableText"):
            print("%r takes no text" % args[0], file=sys.stderr)
            return 1
        return 0 if Atspi.EditableText.set_text_contents(node, args[1]) else 1
    if cmd == "text" and len(args) == 1:
        if has(node, "Text"):
            print(Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node)))
        else:
            print(node.get_name())
        return 0
    if cmd == "description" and len(args) == 1:
        print(node.get_description() or "")
        return 0
    if cmd == "state" and len(args) == 1:
        states = node.get_state_set().get_states()
        print(" ".join(sorted(Atspi.StateType(s).value_nick for s in states)))
        return 0
    if cmd == "point" and len(args) == 1:
        (gx, gy, gw, gh), _ = window_frame(win)
        x, y, w, h = extents(node)
        print(x + w // 2 - gx, y + h // 2 - gy, gw, gh, win.get_name())
        return 0
    if cmd == "box" and len(args) == 1:
        (gx, gy, _, _), _ = window_frame(win)
        x, y, w, h = extents(node)
        print(x - gx, y - gy, w, h)
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
