// The runner's trace: one JSON object a line for every change a user could see, in order,
// with the virtual milliseconds since the run began in "t".
//
//   {"t":0,"ev":"create","win":102,"caption":"..."}       also "show", "hide", "destroy"
//   {"t":5,"ev":"text","win":102,"id":1075,"text":"42"}
//   {"t":5,"ev":"enable","win":102,"id":1003,"on":true}
//   {"t":5,"ev":"font","win":102,"id":1003,"face":"Arial","tenths":200}
//   {"t":5,"ev":"visible","win":102,"id":1080,"on":false}
//
// Texts arrive as code page 932 bytes and are written as UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/window/Trace.h"

namespace plat::runner {

// A JSON string literal with its quotes: '"' and '\' escaped, CR and LF as \r and \n, every
// other byte below 0x20 as \u00XX. The text must already be UTF-8; bytes from 0x20 up are kept.
std::string JsonString(std::string_view utf8);

// A change the trace shows (window::InTrace) as one line of it, without the line end.
std::string FormatTraceEvent(const window::WindowChange& change, std::uint32_t elapsedMs);

}  // namespace plat::runner
