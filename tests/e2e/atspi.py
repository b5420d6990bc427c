#!/usr/bin/python3
"""Reads and drives the running program through AT-SPI, as a screen reader does.

    atspi.py PID wait ROLE NAME
    atspi.py PID press BUTTON
    atspi.py PID list LIST_NAME [--checkable] [--action NAME --row ROW --label TEXT] ITEM...

"wait" waits until a node of that role and name is shown in the program with
process id PID.

"press" waits for a shown push button named BUTTON and runs its Press action.

"list" finds the shown list named LIST_NAME and checks that it is a "list"
whose children are "list item"s named ITEM... in order, selectable,
unchecked, and with a Toggle action exactly when --checkable is given. With
--action it runs that action ("Press", "Toggle") of the row ROW (0-based) and
waits until the row reads as checked (after "Toggle") or selected (after
"Press") and a label named TEXT is shown.

Everything is waited for up to 10 seconds; a difference ends the script with
status 1 and the reason.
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
        except (Mismatch, RuntimeError) as error:  # RuntimeError: a D-Bus object gone meanwhile
            last_error = error
        time.sleep(0.1)
    raise Mismatch(f"timed out waiting for {what}" + (f": {last_error}" if last_error else ""))


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def find_shown(root, role, name):
    """The first node of that role and name that is on screen: a page or a
    dialog not shown may hold one of the same name."""
    return pyatspi.findDescendant(
        root, lambda node: (node is not None and node.getRoleName() == role and node.name == name
                            and node.getState().contains(pyatspi.STATE_SHOWING)),
        breadth_first=True)


def action_names(node):
    action = node.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


def run_action(node, name, what):
    names = action_names(node)
    if name not in names:
        raise Mismatch(f"{what} offers the actions {names}, not {name!r}")
    node.queryAction().doAction(names.index(name))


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


def wait(app, args):
    poll(f"a shown {args.role} {args.name!r}", lambda: find_shown(app, args.role, args.name))
    return f"a {args.role} {args.name!r} is shown"


def press(app, args):
    button = poll(f"a shown button {args.button!r}", lambda: find_shown(app, "push button", args.button))
    run_action(button, "Press", f"the button {args.button!r}")
    return f"pressed {args.button!r}"


def read_list(app, args):
    the_list = poll(f"a shown list named {args.list_name!r}", lambda: find_shown(app, "list", args.list_name))
    poll("the list's items", lambda: check_items(the_list, args.items, args.checkable))
    done = f"the list {args.list_name!r} holds {len(args.items)} items as named"
    if not args.action:
        return done
    run_action(the_list.getChildAtIndex(args.row), args.action, f"row {args.row}")
    state = pyatspi.STATE_CHECKED if args.action == "Toggle" else pyatspi.STATE_SELECTED
    poll(f"row {args.row} to read as {pyatspi.stateToString(state)}",
         lambda: the_list.getChildAtIndex(args.row).getState().contains(state))
    poll(f"the label {args.label!r}", lambda: find_shown(app, "label", args.label))
    return f"{done}; its {args.action} action on row {args.row} shows {args.label!r}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("pid", type=int)
    commands = parser.add_subparsers(dest="command", required=True)
    wait_command = commands.add_parser("wait")
    wait_command.add_argument("role")
    wait_command.add_argument("name")
    wait_command.set_defaults(run=wait)
    press_command = commands.add_parser("press")
    press_command.add_argument("button")
    press_command.set_defaults(run=press)
    list_command = commands.add_parser("list")
    list_command.add_argument("list_name")
    list_command.add_argument("--checkable", action="store_true")
    list_command.add_argument("--action", choices=["Press", "Toggle"])
    list_command.add_argument("--row", type=int, default=0)
    list_command.add_argument("--label")
    list_command.add_argument("items", nargs="+")
    list_command.set_defaults(run=read_list)
    args = parser.parse_args()
    try:
        app = poll(f"the program (pid {args.pid}) on the accessibility bus", lambda: application(args.pid))
        print(f"AT-SPI: {args.run(app, args)}")
    except Mismatch as error:
        print(f"AT-SPI: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
