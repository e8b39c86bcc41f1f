// Bytes from the script or the command line, quoted for a one-line message on standard error.
// A script line may be megabytes long and hold any byte; what a message shows of it must stay
// short, on one line, and harmless to a terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat::runner {

// Enough of a word to recognise it.
inline constexpr std::size_t WORD_LIMIT = 40;
// Enough of a path to find the file; a longer one is refused by the system anyway.
inline constexpr std::size_t PATH_LIMIT = 200;

// The bytes between single quotes: at most `limit` of them, each byte below 0x20, 0x7F and
// every byte from 0x80 up as \xNN, a backslash as \\. When the bytes were cut, "..." and the
// whole length follow the closing quote: 'clickclick'... (10485760 bytes).
std::string Quote(std::string_view bytes, std::size_t limit = WORD_LIMIT);

}  // namespace plat::runner
