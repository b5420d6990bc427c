#!/usr/bin/python3
"""Reads a list of the running program through AT-SPI, as a screen reader does.

    atspi_lists.py PID LIST_NAME [--checkable] [--toggle ROW --ticked-label TEXT] ITEM...

Finds, in the program with process id PID, the list named LIST_NAME and checks
that it is a "list" whose children are "list item"s named ITEM... in order,
selectable, unchecked, and with a Toggle action when --checkable is given. With
--toggle it runs the "Toggle" action of that row (0-based) and waits until
the row reads as checked and a label named TEXT is shown. Waits for the
program to show the list for up to 10 seconds; exits 1 with the reason when
something differs.
"""

import argparse
import sys
import time

import pyatspi

TIMEOUT = 10.0


class Mismatch(Exception):
    pass


def poll(what, probe):
    """Calls probe() until it returns something true; fails after TIMEOUT."""
    deadline = time.monotonic() + TIMEOUT
    last_error = None
    while time.monotonic() < deadline:
        try:
            found = probe()
            if found:
                return found
        except (Mismatch, RuntimeError) as error:  # RuntimeError: a stale D-Bus object
            last_error = error
        time.sleep(0.1)
    raise Mismatch(f"timed out waiting for {what}" + (f": {last_error}" if last_error else ""))


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def find(root, role, name):
    return pyatspi.findDescendant(
        root, lambda node: node is not None and node.getRoleName() == role and node.name == name,
        breadth_first=True)


def shown_list(app, name):
    node = find(app, "list", name)
    return node if node is not None and node.getState().contains(pyatspi.STATE_SHOWING) else None


def check_items(the_list, names, checkable):
    if the_list.childCount != len(names):
        raise Mismatch(f"the list has {the_list.childCount} children, not {len(names)}")
    for row, name in enumerate(names):
        item = the_list.getChildAtIndex(row)
        if item.getRoleName() != "list item":
            raise Mismatch(f"row {row} has the role {item.getRoleName()!r}, not 'list item'")
        if item.name != name:
            raise Mismatch(f"row {row} is named {item.name!r}, not {name!r}")
        if item.getIndexInParent() != row:
            raise Mismatch(f"row {row} says it is child {item.getIndexInParent()}")
        state = item.getState()
        if not state.contains(pyatspi.STATE_SELECTABLE):
            raise Mismatch(f"row {row} is not selectable")
        # Qt 6.4 hands AT-SPI a row's "checked" state but not "checkable":
        # a row that can be ticked shows it by its Toggle action.
        if ("Toggle" in action_names(item)) != checkable:
            raise Mismatch(f"row {row} {'lacks' if checkable else 'has'} the Toggle action")
        if state.contains(pyatspi.STATE_CHECKED):
            raise Mismatch(f"row {row} is checked before anything was ticked")
    return True


def action_names(node):
    action = node.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


def toggle(the_list, row, ticked_label, app):
    item = the_list.getChildAtIndex(row)
    item.queryAction().doAction(action_names(item).index("Toggle"))
    poll(f"row {row} to read as checked",
         lambda: the_list.getChildAtIndex(row).getState().contains(pyatspi.STATE_CHECKED))
    poll(f"the label {ticked_label!r}", lambda: find(app, "label", ticked_label))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("pid", type=int)
    parser.add_argument("list_name")
    parser.add_argument("--checkable", action="store_true")
    parser.add_argument("--toggle", type=int)
    parser.add_argument("--ticked-label")
    parser.add_argument("items", nargs="+")
    args = parser.parse_args()
    try:
        app = poll(f"the program (pid {args.pid}) on the accessibility bus", lambda: application(args.pid))
        the_list = poll(f"a shown list named {args.list_name!r}", lambda: shown_list(app, args.list_name))
        poll("the list's items", lambda: check_items(the_list, args.items, args.checkable))
        if args.toggle is not None:
            toggle(the_list, args.toggle, args.ticked_label, app)
    except Mismatch as error:
        print(f"AT-SPI: {error}", file=sys.stderr)
        return 1
    print(f"AT-SPI: the list {args.list_name!r} holds {len(args.items)} items as named"
          + (", checkable" if args.checkable else "")
          + (f"; row {args.toggle} ticked by its Toggle action" if args.toggle is not None else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
