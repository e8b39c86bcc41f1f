#!/usr/bin/python3
"""The desktop caller as a screen reader's client sees it, over a real accessibility bus.

Run by ctest as `dbus-run-session -- /usr/bin/python3 desktop_a11y_test.py PROGRAM` (pyatspi is
Debian's module, so Debian's Python). It starts a private Xvfb and the AT-SPI bus launcher,
then the program, and plays: reads the tree, presses START through the action interface,
reads the popup, closes it the same way, sees the drawn number's button become available and
the remaining label's text change, and sees the focus move with Tab. The program must say
nothing, and must stay off the bus when NO_AT_BRIDGE=1 switches the bridge off or when it
finds no bus, and then map none of the accessibility libraries.
"""

import os
import subprocess
import sys
import time

from private_desktop import check, end_all, failures, start_xvfb

TIMEOUT_S = 60  # a whole first roulette, with room for a slow machine


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: desktop_a11y_test.py PROGRAM")
    program = sys.argv[1]
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        raise SystemExit("no session bus: run under dbus-run-session")
    server, display = start_xvfb()
    os.environ["DISPLAY"] = display
    os.environ.pop("NO_AT_BRIDGE", None)
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    children = [launcher, server]
    try:
        run(program, children)
    finally:
        end_all(children)
    if failures:
        print("%d check(s) failed" % len(failures), file=sys.stderr)
        sys.exit(1)
    print("ok")


# The libraries only the accessibility module brings: the program maps them only on a bus.
ACCESSIBILITY_LIBRARIES = ("/a11y-bridge.so", "/libatk-1.0.so", "/libatk-bridge-2.0.so", "/libglib-2.0.so",
                           "/libgobject-2.0.so")


def mapped_accessibility_libraries(pid):
    with open("/proc/%d/maps" % pid) as maps:
        paths = {line.split()[-1] for line in maps if "/" in line}
    return sorted(p for p in paths if any(lib in p for lib in ACCESSIBILITY_LIBRARIES))


def run(program, children):
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import GLib
    import pyatspi

    context = GLib.MainContext.default()
    events = []

    def on_event(event):
        try:
            name = event.source.name
            role = event.source.getRole()
        except Exception:  # the object went meanwhile
            name, role = None, None
        events.append((event.type, event.detail1, event.any_data, name, role))

    for kind in ("object:state-changed:focused", "object:text-changed:insert", "window:create",
                 "window:activate"):
        pyatspi.Registry.registerEventListener(on_event, kind)

    def pump(seconds=0.05):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            while context.iteration(False):
                pass
            time.sleep(0.01)

    def wait_for(predicate, what, timeout=TIMEOUT_S):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            pump()
            value = predicate()
            if value:
                return value
        check(False, "timed out waiting for " + what)
        return None

    def find_apps(name):
        desktop = pyatspi.Registry.getDesktop(0)
        found = []
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                found.append(app)
        return found

    def states(obj):
        return obj.getState()

    def sensitive(obj):
        return states(obj).contains(pyatspi.STATE_SENSITIVE)

    caller = subprocess.Popen([program], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    children.insert(0, caller)
    name = os.path.basename(program)
    apps = wait_for(lambda: find_apps(name), "the caller on the bus")
    if not apps:
        return
    app = apps[0]
    frame = wait_for(lambda: app.childCount >= 1 and app.getChildAtIndex(0), "the caller's window")
    if not frame:
        return
    check(len(mapped_accessibility_libraries(caller.pid)) == len(ACCESSIBILITY_LIBRARIES),
          "on the bus the caller has its accessibility module and libraries: %r"
          % mapped_accessibility_libraries(caller.pid))
    check(frame.getRole() == pyatspi.ROLE_FRAME, "the main window is a frame")
    check(frame.name == "Orvel BINGO -Bridal Edition-", "the frame is named by its caption: %r" % frame.name)

    kids = [frame.getChildAtIndex(i) for i in range(frame.childCount)]
    buttons = {k.name: k for k in kids if k.getRole() == pyatspi.ROLE_PUSH_BUTTON}
    labels = [k for k in kids if k.getRole() == pyatspi.ROLE_LABEL]
    numbers = [buttons.get(str(n)) for n in range(1, 76)]
    check(all(numbers), "75 number buttons named 1 to 75")
    check(all(b is not None and not sensitive(b) for b in numbers), "every number unavailable at the start")
    for wanted in ("START", "\u30ea\u30fc\u30c1", "\u30d3\u30f3\u30b4", "\u8cea\u554f", "99"):
        check(wanted in buttons and sensitive(buttons[wanted]), "button %r there and available" % wanted)
    label_texts = [l.queryText().getText(0, -1) for l in labels]
    check("\u6b8b\u308a75\u679a" in label_texts, "the remaining label reads 残り75枚: %r" % label_texts)
    check("Orvel BINGO\n- Bridal Edition -\n2005/2/19" in label_texts, "the title label: %r" % label_texts)
    check(states(buttons["99"]).contains(pyatspi.STATE_IS_DEFAULT), "the big display is the default button")
    check(states(buttons["START"]).contains(pyatspi.STATE_FOCUSABLE), "START can take the focus")
    check(not states(numbers[0]).contains(pyatspi.STATE_FOCUSABLE), "a disabled number cannot")
    remaining = next((l for l in labels if l.queryText().getText(0, -1).startswith("\u6b8b")), None)

    start = buttons["START"]
    action = start.queryAction()
    check(action.nActions == 1 and action.getName(0) == "click", "START offers the click action")
    check(action.doAction(0), "START takes the press")

    popup = wait_for(lambda: app.childCount == 2 and app.getChildAtIndex(1), "the number popup")
    if not popup:
        return
    check(popup.getRole() == pyatspi.ROLE_ALERT, "the popup is an alert")
    wait_for(lambda: any(e[0] == "window:create" and e[4] == pyatspi.ROLE_ALERT for e in events),
             "the popup's window:create")
    wait_for(lambda: any(e[0] == "window:activate" and e[4] == pyatspi.ROLE_ALERT for e in events),
             "the popup activated")
    text = popup.getChildAtIndex(0)
    drawn = text.queryText().getText(0, -1)
    check(drawn.isdigit() and 1 <= int(drawn) <= 75, "the popup shows a drawn number: %r" % drawn)
    check(popup.name == drawn, "the popup is named by its number: %r" % popup.name)
    # The bridge answers a press before it makes it, so a refusal shows only in what follows:
    # START is inside the disabled owner of the popup, and no second draw may come of it.
    start.queryAction().doAction(0)

    check(text.queryAction().doAction(0), "the popup's text takes the click")
    wait_for(lambda: app.childCount == 1, "the popup closed")
    if not drawn.isdigit():
        return
    drawn_button = buttons.get(drawn.strip())
    wait_for(lambda: sensitive(drawn_button), "the button of %s available" % drawn)
    wait_for(lambda: any(e[0].startswith("object:text-changed:insert") and e[2] == "\u6b8b\u308a74\u679a"
                         for e in events), "the remaining label's text-changed event")
    check(remaining is not None and remaining.queryText().getText(0, -1) == "\u6b8b\u308a74\u679a",
          "the remaining label reads 残り74枚")
    wait_for(lambda: sensitive(start), "START available again")
    pump(0.5)
    check(app.childCount == 1 and remaining.queryText().getText(0, -1) == "\u6b8b\u308a74\u679a",
          "the press made while the popup was open drew nothing")

    # Tab moves the focus, twice, each time to a push button that says it is focused.
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(caller.pid)],
                            capture_output=True, text=True, timeout=20).stdout.split()
    check(bool(window), "the caller's X window")
    if window:
        subprocess.run(["xdotool", "mousemove", "--window", window[0], "5", "5"], timeout=20)
    for step in range(2):
        del events[:]
        subprocess.run(["xdotool", "key", "Tab"], timeout=20)
        got = wait_for(lambda: [e for e in events if e[0] == "object:state-changed:focused" and e[1] == 1],
                       "a focus event for Tab %d" % (step + 1), timeout=20)
        if got:
            check(got[-1][4] == pyatspi.ROLE_PUSH_BUTTON, "Tab %d focuses a push button" % (step + 1))
            focused = buttons.get(got[-1][3])
            check(focused is not None and states(focused).contains(pyatspi.STATE_FOCUSED),
                  "the focused button says so")

    subprocess.run(["xdotool", "key", "Escape"], timeout=20)
    try:
        out, err = caller.communicate(timeout=20)
    except subprocess.TimeoutExpired:
        caller.kill()
        out, err = caller.communicate()
        check(False, "Escape ends the caller")
    check(caller.returncode == 0, "the caller exits 0: %r" % caller.returncode)
    check(out == b"" and err == b"", "the caller says nothing: %r %r" % (out, err))

    # Switched off, or with no bus to find, the caller stays off the bus and says nothing.
    no_bus = {k: v for k, v in os.environ.items()
              if k not in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "XDG_RUNTIME_DIR")}
    for how, env in (("NO_AT_BRIDGE=1", dict(os.environ, NO_AT_BRIDGE="1")), ("no bus", no_bus)):
        quiet = subprocess.Popen([program], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        children.insert(0, quiet)
        shown = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(quiet.pid)],
                               capture_output=True, text=True, timeout=20).stdout.split()
        check(bool(shown), "the caller shows with %s" % how)
        pump(1.0)
        check(not find_apps(name), "with %s the caller is not on the bus" % how)
        check(not mapped_accessibility_libraries(quiet.pid),
              "with %s the caller maps no accessibility library: %r" % (how, mapped_accessibility_libraries(quiet.pid)))
        quiet.terminate()
        out, err = quiet.communicate(timeout=20)
        check(out == b"" and err == b"", "with %s the caller says nothing: %r %r" % (how, out, err))

if __name__ == "__main__":
    main()
