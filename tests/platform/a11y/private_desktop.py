"""What the desktop tests of this folder share: their checks, and a private X server."""

import os
import subprocess
import sys

failures = []


def check(condition, what):
    """Records a failed check and says so at once; the test goes on."""
    if not condition:
        failures.append(what)
        print("FAIL: " + what, file=sys.stderr, flush=True)
    return condition


def start_xvfb():
    """A private X server on the first free display: the server and its display's name."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            raise SystemExit("Xvfb did not report a display")
        number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


def end_all(children):
    """Ends each child still running, the first first, politely and then not."""
    for child in children:
        if child.poll() is None:
            child.terminate()
            try:
                child.wait(10)
            except subprocess.TimeoutExpired:
                child.kill()
                child.wait()
