#include "platform/entry/HelpText.h"

#include <errno.h>

#include <algorithm>
#include <cstdio>

namespace plat::entry {

std::string FormatHelp(std::string_view usage, std::span<const HelpSection> sections, std::string_view closing)
{
    std::string text(usage);
    text += '\n';
    for (const HelpSection& section : sections) {
        std::size_t width = 0;
        for (const HelpRow& row : section.rows)
            width = std::max(width, row.term.size());
        text += '\n';
        text += section.title;
        text += ":\n";
        for (const HelpRow& row : section.rows) {
            text += "  ";
            text += row.term;
            // At least two spaces between the columns: a term may hold single spaces.
            text.append(width - row.term.size() + 2, ' ');
            text += row.text;
            text += '\n';
        }
    }
    if (!closing.empty()) {
        text += '\n';
        text += closing;
        text += '\n';
    }
    return text;
}

std::string FormatVersion(std::string_view name, std::string_view fullName, std::string_view version)
{
    return std::string(name) + " (" + std::string(fullName) + ") " + std::string(version) + "\n";
}

bool PrintWhole(std::string_view text)
{
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (std::fflush(stdout) != 0 || std::ferror(stdout) || !written) {
        if (errno == 0)
            errno = EIO;
        return false;
    }
    return true;
}

}  // namespace plat::entry
