// Line breaking and word wrap, over a fixed advance: Latin characters and digits 10 pixels,
// Japanese 20, control characters nothing.
#include "platform/graphics/TextLayout.h"
#include "platform/api/Gdi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plat::gfx::LayoutText;

// The test's whole font. Because CR and LF count 0, the single-line case that keeps them as text
// still gets a width of a + b = 20. Everything from 0x2E80 up is wide, so the closing mark in 質問。
// takes 20 like the kanji before it.
int FakeAdvance(char32_t c)
{
    if (c < 0x20) {
        return 0;
    }
    return c >= 0x2E80 ? 20 : 10;
}

// Cuts each line out of the text by its begin and end, end being one past the last character.
// Spaces and line breaks swallowed at a break lie in no line's range, so they are missing from the
// result as well.
std::vector<std::u32string> Lines(std::u32string_view text, UINT format, int width)
{
    std::vector<std::u32string> out;
    for (const auto& line : LayoutText(text, format, width, FakeAdvance)) {
        std::u32string s(text.substr(line.begin, line.end - line.begin));
        int w = 0;
        for (char32_t c : s) {
            w += FakeAdvance(c);
        }
        EXPECT_EQ(line.width, w) << "width of a line is the sum of its advances";
        out.push_back(s);
    }
    return out;
}

struct WrapCase {
    const char* name;
    std::u32string text;
    UINT format;
    int width;
    std::vector<std::u32string> lines;
};

TEST(TextLayout, BreaksAndWraps)
{
    const UINT wrap = DT_WORDBREAK;
    // The kanji cases show how a width decides. 残り75枚 at 40: 残り fills 40, then 75枚 is 10 + 10 + 20
    // = 40. At 60 the digits still fit after 残り, and 枚 goes down alone. 質問。 at 40 could hold 質問,
    // but the mark would then open the next line, so 問 moves down with it.
    const std::vector<WrapCase> cases = {
        {"fits on one line", U"hello world", wrap, 200, {U"hello world"}},
        {"breaks at the space", U"hello world", wrap, 60, {U"hello", U"world"}},
        {"a space may hang past the edge", U"hello world", wrap, 50, {U"hello", U"world"}},
        {"runs of spaces vanish at the break", U"ab   cd", wrap, 30, {U"ab", U"cd"}},
        {"a word wider than the line breaks inside", U"abcdefgh", wrap, 30, {U"abc", U"def", U"gh"}},
        {"a zero width still advances", U"abc", wrap, 0, {U"a", U"b", U"c"}},
        {"kanji break between characters", U"残り75枚", wrap, 40, {U"残り", U"75枚"}},
        {"digits stay together", U"残り75枚", wrap, 60, {U"残り75", U"枚"}},
        {"no line starts with the long-vowel mark", U"リーチ", wrap, 40, {U"リー", U"チ"}},
        {"no line starts with a closing mark", U"質問。", wrap, 40, {U"質", U"問。"}},
        {"CR LF breaks lines", U"a\r\nb", 0, 100, {U"a", U"b"}},
        {"LF alone breaks lines", U"a\nb", 0, 100, {U"a", U"b"}},
        {"CR alone breaks lines", U"a\rb", 0, 100, {U"a", U"b"}},
        {"a leading CR LF opens an empty line", U"\r\nリーチ", 0, 100, {U"", U"リーチ"}},
        {"an empty line between two", U"a\r\n\r\nb", 0, 100, {U"a", U"", U"b"}},
        {"a final CR LF opens nothing", U"a\r\n", 0, 100, {U"a"}},
        {"without word break nothing wraps", U"hello world", 0, 20, {U"hello world"}},
        {"wrapping applies per line", U"aa bb\r\ncc", wrap, 30, {U"aa", U"bb", U"cc"}},
        {"single line keeps line breaks as text", U"a\r\nb", DT_SINGLELINE | wrap, 10, {U"a\r\nb"}},
        {"empty text is one empty line", U"", wrap, 10, {U""}},
        {"the title label's three lines", U"Orvel BINGO\r\n- Bridal Edition -\r\n2005/2/19", DT_CENTER, 500,
            {U"Orvel BINGO", U"- Bridal Edition -", U"2005/2/19"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Lines(c.text, c.format, c.width), c.lines) << c.name;
    }
}

// The underlined index counts in the stripped text, not in the source. In a&&&b the first pair
// becomes one & at index 1, and the third marks b, which ends up at index 2.
TEST(TextLayout, PrefixesAreRemoved)
{
    struct Case {
        std::u32string text;
        std::u32string shown;
        std::size_t underlined;
    };
    const std::size_t none = std::u32string::npos;
    for (const Case& c : {Case {U"&Start", U"Start", 0}, Case {U"A&&B", U"A&B", none}, Case {U"end&", U"end", none},
             Case {U"a&&&b", U"a&b", 2}, Case {U"", U"", none}}) {
        // A start value that no case expects, so a call that leaves the index unwritten fails even
        // where the answer is none.
        std::size_t underlined = 7;
        EXPECT_EQ(plat::gfx::StripPrefixes(c.text, &underlined), c.shown);
        EXPECT_EQ(underlined, c.underlined);
    }
}

}  // namespace
