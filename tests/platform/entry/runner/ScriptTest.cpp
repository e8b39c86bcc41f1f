/*
 * Checks the script parser at three levels: one line, a whole text, and the quoting of bad words
 * in messages. A line gives an action, an error, or neither when it is blank or a comment; a whole
 * text gives numbered lines or the first error with no lines at all. The small builders below make
 * the expected actions that the tables are compared with.
 */
#include "platform/entry/runner/Script.h"
#include "platform/entry/runner/Quote.h"

#include <gtest/gtest.h>

namespace bingo::test {
using namespace plat;
using namespace plat::runner;
namespace {

// Fields other than the kind keep their defaults. The builders below start from here and set just
// what their action uses, so the defaults are part of what is expected.
ScriptAction Act(ActionKind kind)
{
    ScriptAction a;
    a.kind = kind;
    return a;
}
ScriptAction ClickId(int id)
{
    ScriptAction a = Act(ActionKind::ClickControl);
    a.controlId = id;
    return a;
}
ScriptAction ClickAt(LONG x, LONG y)
{
    ScriptAction a = Act(ActionKind::ClickPoint);
    a.point = {x, y};
    return a;
}
ScriptAction Press(UINT vk, bool shift = false)
{
    ScriptAction a = Act(ActionKind::Key);
    a.vk = vk;
    a.shift = shift;
    return a;
}
ScriptAction Wait(std::uint32_t ms)
{
    ScriptAction a = Act(ActionKind::Wait);
    a.ms = ms;
    return a;
}
ScriptAction Capture(std::string path)
{
    ScriptAction a = Act(ActionKind::Capture);
    a.path = std::move(path);
    return a;
}

TEST(Script, ReadsEveryAction)
{
    struct Case {
        std::string_view text;
        ScriptAction action;
        // Empty means the line had no "+N" in front, which differs from "+0", a delay of zero.
        std::optional<std::uint32_t> delay = std::nullopt;
    };
    // 65535 is the largest control ID and 2147483647 the longest wait. One number after click is a
    // control ID, two are a point. A capture path runs to the end of the line: the space inside
    // "out/a b.png" stays, while trailing blanks and a carriage return go.
    const Case cases[] = {
        {"click 1003", ClickId(1003)},
        {"click 0", ClickId(0)},
        {"click 65535", ClickId(65535)},
        {"click 10 20", ClickAt(10, 20)},
        {"  click\t5   6  ", ClickAt(5, 6)},
        {"key Escape", Press(VK_ESCAPE)},
        {"key Return", Press(VK_RETURN)},
        {"key Space", Press(VK_SPACE)},
        {"key Tab", Press(VK_TAB)},
        {"key Shift+Tab", Press(VK_TAB, true)},
        {"close", Act(ActionKind::Close)},
        {"close\r", Act(ActionKind::Close)},
        {"wait 0", Wait(0)},
        {"wait 2147483647", Wait(2147483647u)},
        {"capture out/a b.png", Capture("out/a b.png")},
        {"capture x.png  \r", Capture("x.png")},
        {"+300 click 1077", ClickId(1077), 300u},
        {"+0 key Space", Press(VK_SPACE), 0u},
        {"+50\tcapture f.png", Capture("f.png"), 50u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const LineResult r = ParseScriptLine(c.text);
        // The checks below read through r.line, so a refused line has to end the test here.
        ASSERT_TRUE(r.line) << r.error;
        const ScriptAction& a = r.line->action;
        EXPECT_EQ(r.line->delay, c.delay);
        // Every field is compared, not just the ones the action uses, so "click 1003" also fails
        // if the parser leaves something in the key, the milliseconds or the path.
        EXPECT_EQ(a.kind, c.action.kind);
        EXPECT_EQ(a.controlId, c.action.controlId);
        EXPECT_EQ(a.point.x, c.action.point.x);
        EXPECT_EQ(a.point.y, c.action.point.y);
        EXPECT_EQ(a.vk, c.action.vk);
        EXPECT_EQ(a.shift, c.action.shift);
        EXPECT_EQ(a.ms, c.action.ms);
        EXPECT_EQ(a.path, c.action.path);
    }
}

TEST(Script, SkipsBlankAndCommentLines)
{
    for (std::string_view text : {"", "   ", "\t", "\r", "# a comment", "   # indented", "#click 5"}) {
        // No line together with an empty error is how a skipped line is told from a bad one, so
        // both have to be checked.
        const LineResult r = ParseScriptLine(text);
        EXPECT_FALSE(r.line) << text;
        EXPECT_EQ(r.error, "") << text;
    }
}

TEST(Script, RejectsLinesItCannotCarryOut)
{
    struct Case {
        std::string_view text;
        std::string_view saying;
    };
    // Words are case-sensitive: "Click" and "escape" are refused. 40000 is refused as a coordinate
    // though it would pass as a control ID. Blanks split words, so "Shift + Tab" is three words
    // and "+ 300" has a delay with no digits. After a good delay the rest of the line meets the
    // same checks, as "+300 jump" shows.
    const Case cases[] = {
        {"clack 5", "unknown action 'clack'"},
        {"Click 5", "unknown action 'Click'"},
        {"click", "click takes"},
        {"click 1 2 3", "click takes"},
        {"click -1", "bad control ID '-1'"},
        {"click 65536", "bad control ID '65536'"},
        {"click 12a", "bad control ID '12a'"},
        {"click 10 -2", "bad point"},
        {"click 1.5 2", "bad point"},
        {"click 40000 2", "bad point"},
        {"key", "key takes"},
        {"key escape", "unknown key 'escape'"},
        {"key Enter", "unknown key 'Enter'"},
        {"key Shift + Tab", "key takes"},
        {"close now", "close takes nothing"},
        {"wait", "wait takes"},
        {"wait 5 6", "wait takes"},
        {"wait -5", "bad milliseconds '-5'"},
        {"wait 4294967296", "bad milliseconds"},
        {"wait 2147483648", "bad milliseconds"},  // half the clock: later would read as earlier
        {"+2147483648 close", "bad delay"},
        {"wait 1e3", "bad milliseconds"},
        {"capture", "capture needs"},
        {"capture   ", "capture needs"},
        {"+", "bad delay '+'"},
        {"+x click 5", "bad delay '+x'"},
        {"+-5 click 5", "bad delay"},
        {"+300", "needs an action"},
        {"+ 300 click 5", "bad delay"},
        {"+300 jump", "unknown action 'jump'"},
        {"+300 click 99999", "bad control ID"},
        {"+10 wait 5", "wait cannot be delayed"},
    };
    for (const Case& c : cases) {
        const LineResult r = ParseScriptLine(c.text);
        EXPECT_FALSE(r.line) << c.text;
        EXPECT_NE(r.error.find(c.saying), std::string::npos) << c.text << " -> " << r.error;
    }
}

TEST(Script, NumbersLinesFromOneCountingSkippedOnes)
{
    const ParsedScript s = ParseScript("# opening\n\nclick 1003\r\n+300 key Space\nwait 10");
    ASSERT_FALSE(s.error);
    ASSERT_EQ(s.lines.size(), 3u);
    EXPECT_EQ(s.lines[0].line, 3);
    EXPECT_EQ(s.lines[1].line, 4);
    EXPECT_EQ(s.lines[2].line, 5);
    EXPECT_TRUE(ParseScript("").lines.empty());
    EXPECT_FALSE(ParseScript("\n\n").error);
}

TEST(Script, FirstBadLineIsNamedAndNothingIsKept)
{
    const ParsedScript s = ParseScript("click 1003\n\nkey Space\nfly away\nbogus\n");
    ASSERT_TRUE(s.error);
    EXPECT_EQ(s.error->line, 4);
    EXPECT_TRUE(s.lines.empty());
    EXPECT_EQ(FormatScriptError(*s.error), "script:4: unknown action 'fly'");

    // The length of 17 is given because a view made from the literal alone would end at the NUL,
    // after "click 1", and that is a good line.
    const ParsedScript nul = ParseScript(std::string_view("close\nclick 1\0 2\n", 17));
    ASSERT_TRUE(nul.error);
    EXPECT_EQ(nul.error->line, 2);
}

TEST(Script, QuotesAShortEscapedPartOfAWord)
{
    struct Case {
        std::string_view bytes;
        // Counts bytes of the word before escaping, so the quoted text can be longer than this.
        std::size_t limit;
        std::string_view quoted;
    };
    // A word of exactly the limit is shown whole; one byte more brings the cut mark and the full
    // size. The literal with \x8E is split because a hex escape would take the "c" after it as
    // another digit.
    const Case cases[] = {
        {"clack", WORD_LIMIT, "'clack'"},
        {"", WORD_LIMIT, "''"},
        {"a\tb\x7F\x1B[2J", WORD_LIMIT, "'a\\x09b\\x7F\\x1B[2J'"},
        {"\x8E"
         "c"
         "\x82\xE8",
            WORD_LIMIT, "'\\x8Ec\\x82\\xE8'"},  // code page 932 bytes, not a terminal's business
        {"C:\\x", WORD_LIMIT, "'C:\\\\x'"},  // a backslash cannot pass for an escape
        {"abcdefgh", 5, "'abcde'... (8 bytes)"},
        {"abcde", 5, "'abcde'"},
        {std::string_view("\0\n", 2), WORD_LIMIT, "'\\x00\\x0A'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Quote(c.bytes, c.limit), c.quoted) << c.quoted;

    // A bad word of a megabyte is named in a message of about a line's length.
    const std::string huge = "+5 " + std::string(1 << 20, '\x01');
    // Each \x01 byte is quoted as four characters, which gives the 4 * WORD_LIMIT below; the 80
    // leaves room for the words around the quote.
    const LineResult r = ParseScriptLine(huge);
    EXPECT_LT(r.error.size(), 4 * WORD_LIMIT + 80) << r.error.substr(0, 200);
}

}  // namespace
}  // namespace bingo::test
