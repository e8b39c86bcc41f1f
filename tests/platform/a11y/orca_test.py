#!/usr/bin/python3
"""A whole game played by ear: the real Orca screen reader, its speech read from its debug log.

Run by ctest as `dbus-run-session -- /usr/bin/python3 orca_test.py PROGRAM...` (Debian's Python,
for Debian's Orca). It starts a private desktop: Xvfb, openbox, the AT-SPI bus launcher,
speech-dispatcher speaking through espeak-ng to ALSA's null device, and Orca with its debug
log, then the program, and plays the game with keys as a blind host would, reading every
"SPEECH OUTPUT" line Orca logs:

- at start the window's caption is spoken;
- Tab is echoed and names START;
- each of the 75 draws speaks its number exactly once and no other number (the roulette
  before it is quiet), and closing the popup speaks START;
- the review reads the remaining count after the first draw;
- another program taking the desktop's focus and giving it back is told to Orca (the
  window's deactivation and activation, START's focus lost and back);
- after the last draw the review can read the end-of-game title.

PROGRAM is the caller, or `gtk_caller.py` run the same way: a GTK window of the caller's
shape written for this test, which shows that the harness itself hears what a toolkit says.
"""

import os
import re
import subprocess
import sys
import tempfile
import time

from private_desktop import check, end_all, failures, start_xvfb

CAPTION = "Orvel BINGO -Bridal Edition-"
REMAINING_74 = "\u6b8b\u308a74\u679a"  # 残り74枚
GAME_OVER = "\u304a\u3064\u304b\u308c\uff5e"  # おつかれ～
WAIT_S = 90  # one step on a loaded two-core machine, Orca included
NUMBER = re.compile(r"(?<!\d)\d+(?!\d)")


# Orca refuses to start while any other Orca of the same user runs anywhere on the machine
# (it asks pgrep, whatever the bus), and tests of other build trees may run theirs meanwhile.
# Its debug log is written through a buffer; line-buffered, it can be read as it is written.
# Its calls to programs give up after 0.8 s and then take the program for dead: on a loaded
# two-core machine any program may be starved that long, so they wait longer here.
ORCA_LAUNCHER = """
import builtins, sys
import gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi
Atspi.set_timeout(10000, 30000)
script = {"__name__": "orca_launcher", "__file__": "/usr/bin/orca"}
with open("/usr/bin/orca") as source:
    exec(compile(source.read(), "/usr/bin/orca", "exec"), script)
script["otherOrcas"] = lambda: []
log = sys.argv[sys.argv.index("--debug-file") + 1]
real_open = builtins.open
def line_buffered_log(file, mode="r", *args, **kwargs):
    if file == log and "w" in mode:
        return real_open(file, mode, buffering=1, encoding="utf-8", errors="replace")
    return real_open(file, mode, *args, **kwargs)
builtins.open = line_buffered_log
sys.exit(script["main"]())
"""

SPEECHD_CONF = """AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
LanguageDefaultModule "en" "espeak-ng"
"""


class Speech:
    """What Orca said, read from its debug log as it grows."""

    LINE = re.compile(r"SPEECH OUTPUT: '(.*?)'\s*[\[{]", re.DOTALL)

    def __init__(self, path):
        self.path = path
        self.said = []

    def read(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as log:
                text = log.read()
        except FileNotFoundError:
            return self.said
        self.said = [m.group(1) for m in self.LINE.finditer(text)]
        return self.said

    def log(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as log:
                return log.read()
        except FileNotFoundError:
            return ""

    def log_mark(self):
        return len(self.log())

    def wait_for_log(self, lines, since, what, timeout=WAIT_S):
        """Until Orca's log has, past `since`, a line with each of those texts in it (what Orca
        heard, said or not)."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            logged = self.log()[since:]
            if all(line in logged for line in lines):
                return True
            time.sleep(0.05)
        return check(False, "timed out waiting for %s" % what)

    def mark(self):
        return len(self.read())

    def since(self, mark):
        return self.read()[mark:]

    def wait_for(self, predicate, mark, what, timeout=WAIT_S, quiet=False):
        """The utterances since mark once one of them satisfies predicate; None on time out
        (a failure, unless quiet)."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            said = self.since(mark)
            if any(predicate(u) for u in said):
                return said
            time.sleep(0.05)
        if not quiet:
            check(False, "timed out waiting for %s; Orca said %r" % (what, self.since(mark)[-8:]))
        return None


def key(name):
    subprocess.run(["xdotool", "key", name], timeout=30, check=False)


def start_desktop(scratch, children):
    server, display = start_xvfb()
    children.append(server)
    os.environ["DISPLAY"] = display
    runtime = os.path.join(scratch, "run")
    os.mkdir(runtime, 0o700)
    os.environ.update({
        "XDG_RUNTIME_DIR": runtime,
        "XDG_CONFIG_HOME": os.path.join(scratch, "config"),
        "XDG_DATA_HOME": os.path.join(scratch, "data"),
        "GSETTINGS_BACKEND": "memory",
        "LC_ALL": "C.UTF-8",
        "SPEECHD_ADDRESS": "unix_socket:" + os.path.join(runtime, "speechd.sock"),
    })
    for name in ("NO_AT_BRIDGE", "GTK_A11Y", "AT_SPI_BUS_ADDRESS"):
        os.environ.pop(name, None)
    children.append(subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL))
    children.append(subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
    config = os.path.join(scratch, "speechd")
    os.mkdir(config)
    with open(os.path.join(config, "speechd.conf"), "w") as conf:
        conf.write(SPEECHD_CONF)
    children.append(subprocess.Popen(
        ["speech-dispatcher", "--run-single", "--timeout", "0", "--communication-method", "unix_socket",
         "--socket-path", os.path.join(runtime, "speechd.sock"), "--config-dir", config,
         "--log-dir", scratch, "--pid-file", os.path.join(scratch, "speechd.pid")],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
    # Orca would start a speech server of its own if it found none listening yet.
    end = time.monotonic() + WAIT_S
    while time.monotonic() < end and not os.path.exists(os.path.join(runtime, "speechd.sock")):
        time.sleep(0.05)
    check(os.path.exists(os.path.join(runtime, "speechd.sock")), "speech-dispatcher listens")
    log = os.path.join(scratch, "orca-debug.log")
    with open(os.path.join(scratch, "orca.out"), "w") as out:
        # No braille display here: Orca would look for one again and again.
        children.append(subprocess.Popen(
            ["/usr/bin/python3", "-c", ORCA_LAUNCHER, "--disable", "braille", "--debug-file", log],
            stdout=out, stderr=subprocess.STDOUT))
    speech = Speech(log)
    if not speech.wait_for(lambda u: u.startswith("Screen reader on"), 0, "Orca to start"):
        raise SystemExit("Orca did not start; its output is in %s" % scratch)
    return speech


def numbers_in(utterances):
    return [int(n) for u in utterances for n in NUMBER.findall(u)]


def play(program, speech, children):
    mark = speech.mark()
    caller = subprocess.Popen(program, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    children.insert(0, caller)
    if not speech.wait_for(lambda u: CAPTION in u, mark, "the caption at start"):
        return caller

    mark = speech.mark()
    key("Tab")
    said = speech.wait_for(lambda u: "START" in u, mark, "Tab to name START")
    check(said is not None and any(u.strip().lower() == "tab" for u in said), "Tab is echoed: %r" % said)

    drawn = []
    for draw in range(1, 76):
        mark = speech.mark()
        key("space")
        said = speech.wait_for(lambda u: u.startswith("alert"), mark, "draw %d's popup" % draw)
        if said is None:
            return caller
        # Anything still on its way from the roulette comes before the popup is closed.
        time.sleep(0.2)
        said = speech.since(mark)
        spoken = numbers_in(said)
        check(len(spoken) == 1 and spoken[0] not in drawn and 1 <= spoken[0] <= 75,
              "draw %d speaks its number once and no other: %r" % (draw, said))
        drawn.extend(spoken[:1])
        mark = speech.mark()
        key("Return")
        if draw == 75:
            break
        if not speech.wait_for(lambda u: "START" in u, mark, "closing draw %d's popup to speak START" % draw):
            return caller

        if draw == 1:
            review(speech, REMAINING_74, "the remaining count after the first draw")
            leave_and_come_back(speech)
    check(sorted(drawn) == list(range(1, 76)), "the 75 numbers were each spoken once: %r" % sorted(drawn))
    speech.wait_for(lambda u: CAPTION in u, mark, "the window again after the last popup")
    review(speech, GAME_OVER, "the end-of-game title")
    return caller


def review(speech, wanted, what):
    """Orca's flat review, a line at a time from the focus, up and then down, until it reads `wanted`."""
    mark = speech.mark()
    key("KP_Up")  # the current line
    for step in ("KP_Home", "KP_Page_Up"):  # the line above, the line below
        for _ in range(24):
            if any(wanted in u for u in speech.since(mark)):
                break
            before = speech.mark()
            key(step)
            if speech.wait_for(lambda u: True, before, "a line", timeout=5, quiet=True) is None:
                break  # the first or the last line: Orca says nothing more

    check(any(wanted in u for u in speech.since(mark)), "the review reads %s: %r" % (what, speech.since(mark)))


def leave_and_come_back(speech):
    """Another program takes the desktop's focus, then closes: the window tells the loss and the
    return (a screen reader that finds its focus where it left it says nothing again)."""
    frame = "for [frame | %s]" % CAPTION
    since = speech.log_mark()
    other = subprocess.Popen(["/usr/bin/python3", os.path.join(os.path.dirname(__file__), "gtk_caller.py"),
                              "--other"])
    speech.wait_for_log(["window:activate for [frame | Another program]", "window:deactivate " + frame,
                         "object:state-changed:focused for [push button | START]"], since,
                        "the other program's window to take the focus")
    since = speech.log_mark()
    other.terminate()
    other.wait(30)
    speech.wait_for_log(["window:activate " + frame, "object:state-changed:focused for [push button | START]"],
                        since, "the window and START to tell the focus back")


def main():
    if len(sys.argv) < 2:
        raise SystemExit("usage: orca_test.py PROGRAM [ARGUMENT...]")
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        raise SystemExit("no session bus: run under dbus-run-session")
    scratch = tempfile.mkdtemp(prefix="orca-", dir=os.environ.get("HOME"))
    children = []
    caller = None
    try:
        speech = start_desktop(scratch, children)
        caller = play(sys.argv[1:], speech, children)
        if caller.poll() is None:
            key("Escape")
        try:
            out, err = caller.communicate(timeout=30)
            check(caller.returncode == 0, "the program exits 0: %r" % caller.returncode)
            check(out == b"" and err == b"", "the program says nothing: %r %r" % (out, err))
        except subprocess.TimeoutExpired:
            check(False, "Escape ends the program")
    finally:
        end_all(children)
    if failures:
        print("%d check(s) failed; Orca's log: %s" % (len(failures), speech.path if caller else scratch),
              file=sys.stderr)
        sys.exit(1)
    print("ok")


if __name__ == "__main__":
    main()
