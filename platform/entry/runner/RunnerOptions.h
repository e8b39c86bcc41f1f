// The command line of bingo-headless:
// bingo-headless [--tick N] [--dpi N] [--script FILE] [--trace FILE] [--saved-game FILE [--continue]].
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace plat::runner {

inline constexpr std::string_view USAGE
    = "usage: bingo-headless [--tick N] [--dpi N] [--script FILE] [--trace FILE] [--saved-game FILE [--continue]]";

inline constexpr int MIN_DPI = 24;
inline constexpr int MAX_DPI = 960;

struct RunnerOptions {
    std::uint32_t tick = 0;  // the virtual clock's start, so the game's seed
    int dpi = 96;  // the desktop DPI the platform draws at
    std::optional<std::string> scriptPath;  // nullopt: standard input
    std::optional<std::string> tracePath;  // nullopt: no trace
    // Where the program keeps the game it plays, as the desktop program keeps the user's last
    // game; nullopt: nowhere (a replay never touches the user's own last game).
    std::optional<std::string> savedGamePath;
    bool continueGame = false;  // take up the game kept there, as bingo --continue does
};

struct OptionsResult {
    std::optional<RunnerOptions> options;  // nullopt: see help and error
    bool help = false;  // --help was asked for: print the help (RunnerHelp.h), exit 0
    bool version = false;  // --version was asked for: print the name and version, exit 0
    std::string error;  // what was wrong, when neither options nor help
};

// Parses the arguments after the program name. Each option but --continue takes its value as
// the next argument or after '=' ("--tick=5"); an option given twice, a missing or empty value,
// a tick that is not a decimal number in 0..4294967295, a DPI that is not one in
// MIN_DPI..MAX_DPI, --continue without --saved-game, and any other argument are errors.
OptionsResult ParseOptions(std::span<const std::string_view> args);

// A decimal number with nothing else around it, no sign, within 32 bits.
std::optional<std::uint32_t> ParseUnsigned(std::string_view text);

}  // namespace plat::runner
