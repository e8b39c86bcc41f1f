// The headless runner's script parser on arbitrary bytes. A script is read whole or refused at
// one line; what it reads, written back in the script's own words, reads the same again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/entry/runner/Script.h"

namespace {

using namespace plat::runner;

std::string KeyName(const ScriptAction& a)
{
    switch (a.vk) {
    case VK_TAB:
        return a.shift ? "Shift+Tab" : "Tab";
    case VK_ESCAPE:
        return "Escape";
    case VK_RETURN:
        return "Return";
    case VK_NEXT:
        return "PageDown";
    case VK_PRIOR:
        return "PageUp";
    case VK_F5:
        return "F5";
    case VK_F11:
        return "F11";
    case VK_OEM_PERIOD:
        return "Period";
    case 'B':
        return "B";
    default:
        return "Space";
    }
}

// One line as a script would say it.
std::string Written(const ScriptLine& line)
{
    std::string out = line.delay ? "+" + std::to_string(*line.delay) + " " : "";
    const ScriptAction& a = line.action;
    switch (a.kind) {
    case ActionKind::ClickControl:
        out += "click " + std::to_string(a.controlId);
        break;
    case ActionKind::ClickPoint:
        out += "click " + std::to_string(a.point.x) + " " + std::to_string(a.point.y);
        break;
    case ActionKind::Key:
        out += "key " + KeyName(a);
        break;
    case ActionKind::Close:
        out += "close";
        break;
    case ActionKind::Wait:
        out += "wait " + std::to_string(a.ms);
        break;
    case ActionKind::Capture:
        // A path that ends in a carriage return keeps it only with one more after it.
        out += "capture " + a.path + (a.path.ends_with('\r') ? "\r" : "");
        break;
    }
    return out;
}

bool Same(const ScriptLine& a, const ScriptLine& b)
{
    const ScriptAction &x = a.action, &y = b.action;
    return a.delay == b.delay && x.kind == y.kind && x.controlId == y.controlId && x.point.x == y.point.x
        && x.point.y == y.point.y && x.vk == y.vk && x.shift == y.shift && x.ms == y.ms && x.path == y.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParsedScript script = ParseScript(text);
    std::size_t lineCount = 0;
    for (std::size_t i = 0; i < size; ++i)
        lineCount += data[i] == '\n';
    lineCount += size > 0 && data[size - 1] != '\n';

    if (script.error) {
        FUZZ_CHECK(script.lines.empty());
        FUZZ_CHECK(script.error->line >= 1 && static_cast<std::size_t>(script.error->line) <= lineCount);
        FUZZ_CHECK(!script.error->message.empty());
        FUZZ_CHECK(FormatScriptError(*script.error).starts_with("script:" + std::to_string(script.error->line) + ": "));
        return 0;
    }
    std::string again;
    int previous = 0;
    for (const ScriptLine& line : script.lines) {
        FUZZ_CHECK(line.line > previous && static_cast<std::size_t>(line.line) <= lineCount);
        previous = line.line;
        if (line.delay)
            FUZZ_CHECK(*line.delay <= 0x7FFFFFFF && line.action.kind != ActionKind::Wait);
        const LineResult one = ParseScriptLine(Written(line));
        FUZZ_CHECK(one.error.empty() && one.line && Same(*one.line, line));
        again += Written(line) + "\n";
    }
    const ParsedScript reread = ParseScript(again);
    FUZZ_CHECK(!reread.error && reread.lines.size() == script.lines.size());
    for (std::size_t i = 0; i < reread.lines.size(); ++i)
        FUZZ_CHECK(reread.lines[i].line == static_cast<int>(i + 1) && Same(reread.lines[i], script.lines[i]));
    return 0;
}
