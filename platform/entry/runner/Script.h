// The runner's script: one action a line, taken whenever the program waits for input.
//
//   click ID          the centre of the control with that ID in the active window
//   click X Y         a client pixel of the active window
//   key NAME          Escape, Return, Space, Tab, Shift+Tab, PageDown, PageUp, F5, F11, Period
//                     or B, pressed and released
//   close             the active window's close box
//   wait MS           virtual time passes
//   capture PATH      the active window's presented client area as a PNG file
//   +MS ACTION        ACTION arrives MS virtual milliseconds after the previous line was taken,
//                     even while the program is inside Sleep
//
// Blank lines and lines whose first non-blank character is '#' are skipped. Words are
// separated by spaces or tabs; a trailing carriage return is ignored, so scripts written with
// CRLF line ends read the same. The whole script is parsed before the program starts, so a line
// that cannot be read stops the run before anything happens; what can only be checked when a
// line is taken (that the control exists, that a capture can be written) is checked then.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/api/Types.h"

namespace plat::runner {

enum class ActionKind { ClickControl, ClickPoint, Key, Close, Wait, Capture };

struct ScriptAction {
    ActionKind kind = ActionKind::Close;
    int controlId = 0;  // ClickControl
    POINT point {};  // ClickPoint, client pixels
    UINT vk = 0;  // Key
    bool shift = false;  // Key: Shift+Tab
    std::uint32_t ms = 0;  // Wait
    std::string path;  // Capture
};

struct ScriptLine {
    int line = 0;  // 1-based line number in the script
    std::optional<std::uint32_t> delay;  // "+MS": arrives this long after the previous line
    ScriptAction action;
};

enum class ScriptErrorKind {
    BadLine,  // the line cannot be read or carried out: the script is wrong
    Io,  // the line asked for a file the system would not write: the machine is
};

struct ScriptError {
    int line = 0;
    std::string message;
    ScriptErrorKind kind = ScriptErrorKind::BadLine;
};

struct ParsedScript {
    std::vector<ScriptLine> lines;
    std::optional<ScriptError> error;  // the first line that cannot be read; lines is then empty
};

// One line's text without its number. nullopt with an empty message: a blank or comment line.
struct LineResult {
    std::optional<ScriptLine> line;
    std::string error;
};
LineResult ParseScriptLine(std::string_view text);

ParsedScript ParseScript(std::string_view text);

// "script:LINE: message", as the runner prints it.
std::string FormatScriptError(const ScriptError& error);

}  // namespace plat::runner
