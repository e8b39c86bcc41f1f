#include "platform/entry/DesktopHelp.h"

#include "platform/entry/HelpText.h"
#include "platform/entry/ScaleOption.h"

namespace plat::entry {

namespace {

constexpr HelpRow kOptions[] = {
    {"--scale FACTOR", "draw the window FACTOR times the desktop's size, from 0.5 to 8"},
    {"--scale fit", "as large as the screen takes, title bar included"},
    {"--fullscreen", "cover the whole screen, no frame (for a projector); F11 leaves it and comes back"},
    {"--continue", "take up the last game where it stood"},
    {"--version", "print the program's name and version, and exit"},
    {"--help", "print this help, and exit"},
};

constexpr HelpRow kKeys[] = {
    {"Tab", "move the focus to START"},
    {"Shift+Tab", "move the focus the other way"},
    {"Space, Enter", "press the focused button (on START: draw a number)"},
    {"Enter, Escape", "close the drawn number or an announcement"},
    {"Escape", "on the main window: end the program (the game is kept)"},
    {"Page Down", "the next step, wherever the focus is: START, or close the number (a remote's \"next\")"},
    {"Page Up, F5, ., B", "nothing (a remote's other buttons)"},
    {"F11", "full screen, or back to the window"},
};

constexpr HelpRow kFiles[] = {
    {"PREFIX/share/bingo/fonts.conf", "the font rules, found from where the program lies"},
    {"$XDG_STATE_HOME/bingo/last-game", "the last game (~/.local/state/bingo/last-game when unset)"},
    {"$XDG_CACHE_HOME/bingo/font-answers", "fontconfig's answers (~/.cache/bingo/font-answers when unset)"},
};

constexpr HelpRow kEnvironment[] = {
    {"XDG_STATE_HOME", "where the last game is kept"},
    {"XDG_CACHE_HOME", "where fontconfig's answers are kept"},
    {"NO_AT_BRIDGE", "1: keep the windows off the accessibility bus"},
    {"SDL_VIDEODRIVER", "x11 or wayland: the kind of display to open"},
    {"Xft.dpi", "(an X resource) the desktop's DPI, which the window is drawn at (96 without it)"},
};

constexpr HelpSection kSections[] = {
    {"Options", kOptions},
    {"Keys", kKeys},
    {"Files", kFiles},
    {"Environment", kEnvironment},
};

}  // namespace

std::string DesktopHelp()
{
    return FormatHelp(SCALE_USAGE, kSections, "The rest is in the manual page: man bingo");
}

std::string DesktopVersion()
{
    return FormatVersion("bingo", "Orvel BINGO", BINGO_VERSION_TEXT);
}

}  // namespace plat::entry
