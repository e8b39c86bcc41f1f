// The desktop program's command line: bingo [--scale FACTOR|fit] [--continue]. --scale is for a
// projector or a large screen across a room: FACTOR multiplies the desktop's DPI; fit picks the
// largest scale at which the windows and their frames fit the screen they open on. Without it
// the desktop's DPI is used as it is. --continue takes up the last game (the program's own).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/display/DisplayBackend.h"

namespace plat::entry {

inline constexpr std::string_view SCALE_USAGE = "usage: bingo [--scale FACTOR|fit] [--fullscreen] [--continue]";
// The factors --scale takes, and the range --scale fit chooses from.
inline constexpr double MIN_SCALE = 0.5;
inline constexpr double MAX_SCALE = 8.0;

struct Scale {
    bool fit = false;
    double factor = 1.0;  // when not fit
};

struct ScaleParse {
    std::optional<Scale> scale;  // nullopt: no --scale (or help, or an error)
    bool continueGame = false;  // --continue
    bool help = false;  // --help: print the help (DesktopHelp.h), exit 0
    bool version = false;  // --version: print the name and version, exit 0
    bool fullScreen = false;  // --fullscreen: the windows cover the screen, at fit unless --scale says
    std::string error;  // one line saying what was wrong; empty when nothing was
};

// Parses the arguments after the program name: "--scale VALUE" or "--scale=VALUE", where VALUE
// is "fit" or a decimal factor (digits with at most one point, "2", "1.5", ".75") from
// MIN_SCALE to MAX_SCALE; "--continue"; and "--help" or "--version", which end the parse. Anything else, an option
// twice, or no value is an error.
ScaleParse ParseScaleOption(std::span<const std::string_view> args);

// The DPI to draw at on that backend: its desktop DPI times the factor, rounded; for fit, the
// largest DPI within MIN_SCALE to MAX_SCALE times the desktop's at which every dialog of the
// program fits the backend's work area with its frame (the smallest when none does). In full
// screen the dialogs fit the whole screen, with no frame. A factor that would put part of a
// dialog off the screen is clamped to the largest that fits, and *clamped (when given) says so
// in one line.
int ScaledDpi(
    const Scale& scale, display::DisplayBackend& backend, bool fullScreen = false, std::string* clamped = nullptr);

}  // namespace plat::entry
