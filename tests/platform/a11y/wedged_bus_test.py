#!/usr/bin/python3
"""A wedged bus never holds off the caller's window.

Run by ctest as `dbus-run-session -- /usr/bin/python3 wedged_bus_test.py PROGRAM`. On a private
Xvfb, the caller starts against a bus that never answers: the accessibility bus daemon stopped
(SIGSTOP) behind its launcher, an AT_SPI_BUS_ADDRESS socket that accepts and says nothing, and
the same socket as the session bus. Each time the window is shown at once (long before the
bridge's deadline), the bus is given up with one line on standard error, and the caller plays
on (Escape ends it, exit 0).
"""

import os
import signal
import socket
import subprocess
import sys
import tempfile
import time

from private_desktop import check, end_all, failures, start_xvfb

WINDOW_S = 3  # the window's start with room for a loaded machine; the bus's deadline is 5 s
LINE_S = 60


def child_named(parent, names):
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as stat:
                fields = stat.read()
        except OSError:
            continue
        name = fields[fields.index("(") + 1:fields.rindex(")")]
        ppid = int(fields[fields.rindex(")") + 2:].split()[1])
        if ppid == parent and name in names:
            return int(entry)
    return None


def window_shown(pid, timeout):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                               capture_output=True, text=True, timeout=30).stdout.split()
        if found:
            return True
        time.sleep(0.02)
    return False


def play(program, how, env, says="the accessibility bus does not answer"):
    err_path = os.path.join(tempfile.mkdtemp(dir=os.environ.get("HOME")), "stderr")
    with open(err_path, "wb") as err:
        started = time.monotonic()
        caller = subprocess.Popen([program], env=env, stdout=subprocess.PIPE, stderr=err)
        try:
            shown = window_shown(caller.pid, WINDOW_S)
            check(shown, "%s: the window within %d s" % (how, WINDOW_S))
            if shown:
                print("%s: window after %.0f ms" % (how, (time.monotonic() - started) * 1000))
            with open(err_path) as said:
                check(said.read() == "" or "session bus" in says, "%s: the window came before the bridge gave up" % how)
            end = time.monotonic() + LINE_S
            while time.monotonic() < end and os.path.getsize(err_path) == 0:
                time.sleep(0.05)
            time.sleep(0.5)
            with open(err_path) as said:
                lines = said.read().splitlines()
            check(len(lines) == 1 and says in lines[0], "%s: one line says %r: %r" % (how, says, lines))
            subprocess.run(["xdotool", "key", "Escape"], timeout=30)
            caller.wait(30)
            check(caller.returncode == 0, "%s: the caller plays on and exits 0: %r" % (how, caller.returncode))
        finally:
            if caller.poll() is None:
                caller.kill()
                caller.wait()


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: wedged_bus_test.py PROGRAM")
    program = sys.argv[1]
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        raise SystemExit("no session bus: run under dbus-run-session")
    for name in ("NO_AT_BRIDGE", "GTK_A11Y", "AT_SPI_BUS_ADDRESS"):
        os.environ.pop(name, None)
    server, display = start_xvfb()
    os.environ["DISPLAY"] = display
    children = [server]
    try:
        # A socket that takes connections and never answers one.
        path = os.path.join(tempfile.mkdtemp(dir=os.environ.get("HOME")), "silent-bus")
        silent = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        silent.bind(path)
        silent.listen(16)
        play(program, "silent AT_SPI_BUS_ADDRESS socket", dict(os.environ, AT_SPI_BUS_ADDRESS="unix:path=" + path))
        # The same for the session bus itself, where SDL would wait for it as it starts.
        play(program, "silent session bus socket", dict(os.environ, DBUS_SESSION_BUS_ADDRESS="unix:path=" + path),
             says="the session bus does not answer")
        silent.close()

        # The accessibility bus daemon, started by its launcher and then stopped.
        launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        children.insert(0, launcher)
        daemon = None
        end = time.monotonic() + 30
        while time.monotonic() < end and not daemon:
            daemon = child_named(launcher.pid, ("dbus-daemon", "dbus-broker"))
            time.sleep(0.05)
        if check(daemon is not None, "the accessibility bus daemon started"):
            os.kill(daemon, signal.SIGSTOP)
            try:
                play(program, "stopped accessibility bus daemon", dict(os.environ))
            finally:
                os.kill(daemon, signal.SIGCONT)
    finally:
        end_all(children)
    if failures:
        print("%d check(s) failed" % len(failures), file=sys.stderr)
        sys.exit(1)
    print("ok")


if __name__ == "__main__":
    main()
