#include "platform/entry/runner/Script.h"

#include <array>

#include "platform/entry/runner/Quote.h"
#include "platform/entry/runner/RunnerOptions.h"

namespace plat::runner {

namespace {

constexpr std::string_view BLANKS = " \t";

std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(BLANKS);
    return text.substr(first, last - first + 1);
}

// Splits off the first word; text keeps the rest, its leading blanks removed.
std::string_view NextWord(std::string_view& text)
{
    const auto end = text.find_first_of(BLANKS);
    const std::string_view word = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view {} : Trim(text.substr(end));
    return word;
}

struct KeyName {
    std::string_view name;
    UINT vk;
    bool shift;
};
constexpr std::array<KeyName, 11> KEY_NAMES {{
    {"Escape", VK_ESCAPE, false},
    {"Return", VK_RETURN, false},
    {"Space", VK_SPACE, false},
    {"Tab", VK_TAB, false},
    {"Shift+Tab", VK_TAB, true},
    {"PageDown", VK_NEXT, false},
    {"PageUp", VK_PRIOR, false},
    {"F5", VK_F5, false},
    {"F11", VK_F11, false},
    {"Period", VK_OEM_PERIOD, false},
    {"B", 'B', false},
}};
constexpr std::string_view KEY_LIST = "Escape, Return, Space, Tab, Shift+Tab, PageDown, PageUp, F5, F11, Period or B";

LineResult Fail(std::string message)
{
    return {std::nullopt, std::move(message)};
}

// Control IDs are 16-bit in dialog templates.
std::optional<int> ParseControlId(std::string_view word)
{
    const auto value = ParseUnsigned(word);
    if (!value || *value > 0xFFFF)
        return std::nullopt;
    return static_cast<int>(*value);
}

// Virtual times are ordered by their signed distance on a 32-bit clock, so no span of time in a
// script may reach half of it.
constexpr std::uint32_t MAX_MS = 0x7FFFFFFF;

std::optional<std::uint32_t> ParseMilliseconds(std::string_view word)
{
    const auto value = ParseUnsigned(word);
    if (!value || *value > MAX_MS)
        return std::nullopt;
    return value;
}

std::optional<LONG> ParseCoordinate(std::string_view word)
{
    const auto value = ParseUnsigned(word);
    if (!value || *value > 0x7FFF)
        return std::nullopt;
    return static_cast<LONG>(*value);
}

}  // namespace

LineResult ParseScriptLine(std::string_view text)
{
    if (text.ends_with('\r'))
        text.remove_suffix(1);
    text = Trim(text);
    if (text.empty() || text.front() == '#')
        return {};

    ScriptLine line;
    std::string_view rest = text;
    std::string_view verb = NextWord(rest);

    if (verb.starts_with('+')) {
        const auto delay = ParseMilliseconds(verb.substr(1));
        if (!delay)
            return Fail("bad delay " + Quote(verb) + ": '+' takes milliseconds up to 2147483647, as in +300");
        line.delay = delay;
        if (rest.empty())
            return Fail(Quote(verb) + " needs an action after it");
        verb = NextWord(rest);
    }

    ScriptAction& action = line.action;
    if (verb == "click") {
        const std::string_view first = NextWord(rest);
        const std::string_view second = NextWord(rest);
        if (first.empty() || !rest.empty())
            return Fail("click takes a control ID or X Y");
        if (second.empty()) {
            const auto id = ParseControlId(first);
            if (!id)
                return Fail("bad control ID " + Quote(first) + " (0 to 65535)");
            action.kind = ActionKind::ClickControl;
            action.controlId = *id;
        } else {
            const auto x = ParseCoordinate(first);
            const auto y = ParseCoordinate(second);
            if (!x || !y)
                return Fail("bad point " + Quote(first) + " " + Quote(second) + " (client pixels from 0 to 32767)");
            action.kind = ActionKind::ClickPoint;
            action.point = {*x, *y};
        }
    } else if (verb == "key") {
        const std::string_view name = NextWord(rest);
        if (name.empty() || !rest.empty())
            return Fail("key takes one name: " + std::string(KEY_LIST));
        const KeyName* found = nullptr;
        for (const KeyName& k : KEY_NAMES)
            if (k.name == name)
                found = &k;
        if (!found)
            return Fail("unknown key " + Quote(name) + " (" + std::string(KEY_LIST) + ")");
        action.kind = ActionKind::Key;
        action.vk = found->vk;
        action.shift = found->shift;
    } else if (verb == "close") {
        if (!rest.empty())
            return Fail("close takes nothing after it");
        action.kind = ActionKind::Close;
    } else if (verb == "wait") {
        const std::string_view word = NextWord(rest);
        if (word.empty() || !rest.empty())
            return Fail("wait takes milliseconds");
        const auto ms = ParseMilliseconds(word);
        if (!ms)
            return Fail("bad milliseconds " + Quote(word) + " (0 to 2147483647)");
        // Inside Sleep only the program moves the clock; a delayed wait would have to jump it.
        if (line.delay)
            return Fail("wait cannot be delayed with '+': the '+' alone already waits");
        action.kind = ActionKind::Wait;
        action.ms = *ms;
    } else if (verb == "capture") {
        // The path is the rest of the line, so it may hold spaces.
        if (rest.empty())
            return Fail("capture needs a file path");
        action.kind = ActionKind::Capture;
        action.path = std::string(rest);
    } else {
        return Fail("unknown action " + Quote(verb));
    }
    return {std::move(line), {}};
}

ParsedScript ParseScript(std::string_view text)
{
    ParsedScript script;
    int number = 0;
    while (!text.empty()) {
        ++number;
        const auto end = text.find('\n');
        const std::string_view lineText = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view {} : text.substr(end + 1);

        if (lineText.find('\0') != std::string_view::npos) {
            script.lines.clear();
            script.error = ScriptError {number, "the line holds a NUL byte"};
            return script;
        }
        LineResult result = ParseScriptLine(lineText);
        if (!result.error.empty()) {
            script.lines.clear();
            script.error = ScriptError {number, std::move(result.error)};
            return script;
        }
        if (result.line) {
            result.line->line = number;
            script.lines.push_back(std::move(*result.line));
        }
    }
    return script;
}

std::string FormatScriptError(const ScriptError& error)
{
    return "script:" + std::to_string(error.line) + ": " + error.message;
}

}  // namespace plat::runner
