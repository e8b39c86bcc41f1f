/*
 * Checks a byte string that carries its own length: building, formatting, comparing and joining
 * it. Each test makes its own strings, so they can run in any order. Japanese text appears as
 * escaped code page 932 bytes, and every length and index counts those bytes.
 */
#include "platform/runtime/CString.h"

#include <gtest/gtest.h>

#include <string>

TEST(CString, ConstructionKeepsEveryByte)
{
    EXPECT_TRUE(CString().IsEmpty());
    EXPECT_TRUE(CString(static_cast<LPCSTR>(nullptr)).IsEmpty());
    EXPECT_TRUE(CString("abc", -1).IsEmpty());

    // The explicit length carries the string past its zero byte. Reading at the length or at -1
    // gives a zero byte.
    const CString embedded("a\0b\x81", 4);
    EXPECT_EQ(embedded.GetLength(), 4);
    EXPECT_EQ(embedded.GetAt(1), '\0');
    EXPECT_EQ(embedded.GetAt(3), '\x81');
    EXPECT_EQ(embedded.GetAt(4), '\0');
    EXPECT_EQ(embedded.GetAt(-1), '\0');
    EXPECT_NE(embedded, CString("a"));

    // Lengths are bytes: "残り" is four.
    EXPECT_EQ(CString("\x8E"
                      "c"
                      "\x82\xE8")
                  .GetLength(),
        4);

    CString source("xyz");
    CString moved(std::move(source));
    // Copied before the other is emptied, to show that emptying one leaves the other's text alone.
    CString copy = moved;
    moved.Empty();
    EXPECT_TRUE(moved.IsEmpty());
    EXPECT_EQ(copy, "xyz");
}

TEST(CString, FormatOfAnyLength)
{
    CString s;
    s.Format("%2d", 7);
    EXPECT_EQ(s, " 7");
    s.Format("%d-%s", 75, "x");
    EXPECT_EQ(s, "75-x");

    const std::string big(5000, 'q');
    s.Format("<%s>", big.c_str());
    // 5000 letters and the two brackets.
    EXPECT_EQ(s.GetLength(), 5002);
    EXPECT_EQ(s.GetAt(0), '<');
    EXPECT_EQ(s.GetAt(5001), '>');

    // An argument that points into the string being formatted.
    s = "self";
    // The old text must stay readable until the result is complete, since both arguments point
    // into it.
    s.Format("%s+%s", s.GetString(), s.GetString());
    EXPECT_EQ(s, "self+self");

    s.Format("%s", "");
    EXPECT_TRUE(s.IsEmpty());
}

// 0x81 is 129 and sorts above a, which is 97; as a signed char it would be -127 and sort below.
TEST(CString, ComparisonIsBytewiseUnsigned)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"abc", "abc", 0}, {"abc", "abd", -1}, {"abd", "abc", 1}, {"ab", "abc", -1}, {"", "", 0},
        {"\x81", "a", 1},  // lead bytes sort above ASCII
    };
    for (const Case& c : cases) {
        const CString a(c.a);
        EXPECT_EQ(a.Compare(c.b), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ(a.Compare(CString(c.b)), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ(a == c.b, c.sign == 0);
        EXPECT_EQ(c.b == a, c.sign == 0);
        EXPECT_EQ(a != CString(c.b), c.sign != 0);
    }
}

TEST(CString, Concatenation)
{
    CString s("\r\n");
    s += "\x83\x8A";
    s += CString("\x81\x5B");
    s += '!';
    EXPECT_EQ(s, "\r\n\x83\x8A\x81\x5B!");
    EXPECT_EQ(CString("a") + "b", "ab");
    EXPECT_EQ("a" + CString("b"), "ab");
    EXPECT_EQ(CString("a") + CString("b"), "ab");
    // Skips CR and LF; source and target overlap.
    s = s.GetString() + 2;  // assignment from a pointer into itself
    EXPECT_EQ(s, "\x83\x8A\x81\x5B!");
    EXPECT_STREQ(static_cast<LPCSTR>(s), "\x83\x8A\x81\x5B!");
}
