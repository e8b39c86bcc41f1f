#include "platform/entry/runner/RunnerHelp.h"

#include "platform/entry/HelpText.h"
#include "platform/entry/runner/RunnerOptions.h"

namespace plat::runner {

namespace {

constexpr entry::HelpRow kOptions[] = {
    {"--tick N", "the tick count at start, and so the game (0 when not given)"},
    {"--dpi N", "the desktop DPI to draw at, from 24 to 960 (96 when not given)"},
    {"--script FILE", "the script of clicks and keys (standard input when not given)"},
    {"--trace FILE", "write every change a user could see, one JSON object a line"},
    {"--saved-game FILE", "keep the game in FILE as bingo keeps the last game"},
    {"--continue", "take up the game kept in the --saved-game FILE"},
    {"--version", "print the program's name and version, and exit"},
    {"--help", "print this help, and exit"},
};

constexpr entry::HelpSection kSections[] = {{"Options", kOptions}};

}  // namespace

std::string RunnerHelp()
{
    return entry::FormatHelp(USAGE, kSections, "Script lines and the rest: man bingo-headless");
}

std::string RunnerVersion()
{
    return entry::FormatVersion("bingo-headless", "Orvel BINGO", BINGO_VERSION_TEXT);
}

}  // namespace plat::runner
