#include "platform/entry/runner/Quote.h"

namespace plat::runner {

std::string Quote(std::string_view bytes, std::size_t limit)
{
    constexpr char HEX[] = "0123456789ABCDEF";
    const std::string_view shown = bytes.substr(0, limit);
    std::string quoted;
    quoted.reserve(shown.size() + 2);
    quoted += '\'';
    for (const char c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) {
            quoted += "\\x";
            quoted += HEX[byte >> 4];
            quoted += HEX[byte & 0xF];
        } else {
            if (c == '\\')
                quoted += '\\';
            quoted += c;
        }
    }
    quoted += '\'';
    if (shown.size() < bytes.size())
        quoted += "... (" + std::to_string(bytes.size()) + " bytes)";
    return quoted;
}

}  // namespace plat::runner
