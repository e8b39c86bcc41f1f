#!/usr/bin/python3
"""A GTK window of the caller's shape, for orca_test.py: what a toolkit tells Orca, to hold the
harness against. The caption, the title label, 75 unavailable number buttons, the big display
(the default button, with the focus at start), the remaining label and START. Space on START
runs a short roulette on the display, then a popup alert shows the number; Return closes it, the
number becomes available, the remaining count drops and START has the focus again. After the
75th draw the title says the game is over and START stays unavailable. Escape ends it.

`--other` is another program instead: a plain window that takes the desktop's focus.
"""

import random
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Atk", "1.0")
from gi.repository import Atk, GLib, Gtk  # noqa: E402

CAPTION = "Orvel BINGO -Bridal Edition-"
TITLE = "Orvel BINGO\n- Bridal Edition -\n2005/2/19"
GAME_OVER = "\u304a\u3064\u304b\u308c\uff5e"


def remaining_text(left):
    return "\u6b8b\u308a%2d\u679a" % left


class Caller:
    def __init__(self):
        self.order = random.sample(range(1, 76), 75)
        self.drawn = 0
        self.window = Gtk.Window(title=CAPTION)
        self.window.connect("destroy", Gtk.main_quit)
        self.window.connect("key-press-event", self.on_key)
        grid = Gtk.Grid()
        self.window.add(grid)
        self.title = Gtk.Label(label=TITLE)
        grid.attach(self.title, 0, 0, 11, 1)
        self.numbers = {}
        for n in range(1, 76):
            button = Gtk.Button(label=str(n))
            button.set_sensitive(False)
            grid.attach(button, (n - 1) % 10, 1 + (n - 1) // 10, 1, 1)
            self.numbers[n] = button
        self.big = Gtk.Button(label="99")
        self.big.set_can_default(True)
        grid.attach(self.big, 10, 1, 1, 4)
        self.remaining = Gtk.Label(label=remaining_text(75))
        grid.attach(self.remaining, 10, 5, 1, 2)
        self.start = Gtk.Button(label="START")
        self.start.connect("clicked", self.on_start)
        grid.attach(self.start, 10, 7, 1, 2)
        self.window.set_default(self.big)
        self.window.show_all()
        self.big.grab_focus()

    def on_key(self, _widget, event):
        if event.keyval == Gtk.accelerator_parse("Escape")[0]:
            self.window.destroy()
            return True
        return False

    def on_start(self, _button):
        self.start.set_sensitive(False)
        frames = [random.randint(1, 75) for _ in range(5)]

        def frame():
            if frames:
                self.big.set_label("%2d" % frames.pop())
                return True
            self.announce()
            return False

        GLib.timeout_add(40, frame)

    def announce(self):
        number = self.order[self.drawn]
        popup = Gtk.Window(title=CAPTION)
        popup.set_transient_for(self.window)
        popup.set_modal(True)
        label = Gtk.Label(label=str(number))
        popup.add(label)
        accessible = popup.get_accessible()
        accessible.set_role(Atk.Role.ALERT)
        accessible.set_name(str(number))

        def close(_widget, event):
            name = Gtk.accelerator_name(event.keyval, 0)
            if name not in ("Return", "Escape", "KP_Enter"):
                return False
            popup.destroy()
            self.drawn_number(number)
            return True

        popup.connect("key-press-event", close)
        popup.show_all()
        popup.present()

    def drawn_number(self, number):
        self.big.set_label("%2d" % number)
        self.numbers[number].set_sensitive(True)
        self.drawn += 1
        if self.drawn == 75:
            self.title.set_label(GAME_OVER)
        self.remaining.set_label(remaining_text(75 - self.drawn))
        if self.drawn < 75:
            self.start.set_sensitive(True)
            self.start.grab_focus()


def other():
    window = Gtk.Window(title="Another program")
    window.connect("destroy", Gtk.main_quit)
    window.add(Gtk.Label(label="Another program"))
    window.show_all()


def main():
    if sys.argv[1:] == ["--other"]:
        other()
    else:
        Caller()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, 15, Gtk.main_quit)
    Gtk.main()


if __name__ == "__main__":
    main()
