// The programs' --help and --version texts, laid out from tables: every option, key, file and
// variable is one row, and the manual pages list the same rows (a test holds them together).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace plat::entry {

struct HelpRow {
    std::string_view term;  // as the manual page's item has it: "--scale FACTOR", "Space, Enter"
    std::string_view text;  // one line
};

struct HelpSection {
    std::string_view title;  // "Options", "Keys", ...
    std::span<const HelpRow> rows;
};

// usage, a blank line, each section as its title and its rows, the texts in a column of the section's own,
// and the closing line when there is one; ends with a newline.
std::string FormatHelp(std::string_view usage, std::span<const HelpSection> sections, std::string_view closing);

// "NAME (FULL NAME) VERSION" and a newline, as GNU programs print it.
std::string FormatVersion(std::string_view name, std::string_view fullName, std::string_view version);

// Writes text to standard output whole: false (errno set) when it could not be, such as on a
// full device or a closed pipe.
bool PrintWhole(std::string_view text);

}  // namespace plat::entry
