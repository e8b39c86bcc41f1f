#include "platform/runtime/CodePage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

std::string Utf8(const char8_t* s)
{
    return std::string(reinterpret_cast<const char*>(s));
}

struct Text {
    const char* cp932;
    const char8_t* utf8;
};

// Every Japanese text of the program.
const Text kProgramTexts[] = {
    {"\x8E"
     "c"
     "\x82\xE8"
     "75"
     "\x96\x87",
        u8"残り75枚"},
    {"\x8E"
     "c"
     "\x82\xE8"
     "%2d"
     "\x96\x87",
        u8"残り%2d枚"},
    {"\x83\x8A\x81\x5B\x83\x60", u8"リーチ"},
    {"\x83\x72\x83\x93\x83\x53", u8"ビンゴ"},
    {"\x8E\xBF\x96\xE2", u8"質問"},
    {"\x82\xE8\x81\x60\x81\x60\x82\xBF", u8"り～～ち"},
    {"\x82\xD1\x82\xF1\x82\xB2\x81\x60", u8"びんご～"},
    {"\x8E\xBF\x96\xE2\x83\x5E\x83\x43\x83\x80", u8"質問タイム"},
    {"\x82\xA8\x82\xC2\x82\xA9\x82\xEA\x81\x60", u8"おつかれ～"},
    {"\r\n\x83\x8A\x81\x5B\x83\x60", u8"\r\nリーチ"},
    {"\r\n\x83\x72\x83\x93\x83\x53", u8"\r\nビンゴ"},
    {"\r\n\x8E\xBF\x96\xE2", u8"\r\n質問"},
    {"HG\x91\x6E\x89\x70\x8A\x70\xCE\xDF\xAF\xCC\xDF\x91\xCC", u8"HG創英角ﾎﾟｯﾌﾟ体"},
};

}  // namespace

TEST(CodePage, ProgramTextsBothWays)
{
    for (const Text& t : kProgramTexts) {
        EXPECT_EQ(plat::Cp932ToUtf8(t.cp932), Utf8(t.utf8)) << Utf8(t.utf8);
        EXPECT_EQ(plat::Utf8ToCp932(Utf8(t.utf8)), t.cp932) << Utf8(t.utf8);
    }
}

// Where code page 932 and plain Shift_JIS part ways, the code page's own mapping holds.
TEST(CodePage, CodePageNotShiftJis)
{
    EXPECT_EQ(plat::Cp932ToUnicode("\x81\x60"), U"\uFF5E");
    EXPECT_EQ(plat::Cp932ToUnicode("\x5C\x7E"), U"\\~");
    EXPECT_EQ(plat::Cp932ToUnicode("\x87\x40"), U"\u2460");  // a vendor row: circled one
}

TEST(CodePage, BrokenBytesBecomeReplacementAndConversionGoesOn)
{
    struct Case {
        std::string cp932;
        std::u32string unicode;
    };
    const Case cases[] = {
        {"", U""},
        {"a\x81", U"a\uFFFD"},  // lead byte cut off at the end
        {"\x83", U"\uFFFD"},  // nothing but a lead byte
        {"\x81\x20"
         "b",
            U"\uFFFD b"},  // bad trail: the trail byte is kept
        {"\xA0"
         "x\xFD\xFE\xFF",
            U"\uFFFDx\uFFFD\uFFFD\uFFFD"},  // bytes that are no character
        {std::string("\x83\x8A\0\x83\x60", 5), std::u32string(U"\u30EA\0\u30C1", 3)},
        {"\x80\x83\x8A", U"\uFFFD\u30EA"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plat::Cp932ToUnicode(c.cp932), c.unicode);
        EXPECT_EQ(plat::Cp932ToUtf8(c.cp932), plat::UnicodeToUtf8(c.unicode));
    }
}

// Each single byte and each lead/trail pair: never more code points than bytes, and no crash.
TEST(CodePage, EveryByteAndPairConverts)
{
    for (int a = 0; a < 256; ++a) {
        const std::string one(1, static_cast<char>(a));
        EXPECT_EQ(plat::Cp932ToUnicode(one).size(), 1u) << a;
        for (int b = 0; b < 256; ++b) {
            const std::string two {static_cast<char>(a), static_cast<char>(b)};
            const std::u32string u = plat::Cp932ToUnicode(two);
            ASSERT_GE(u.size(), 1u);
            ASSERT_LE(u.size(), 2u);
        }
    }
}

TEST(CodePage, Utf8ThatDoesNotMapBecomesQuestionMark)
{
    struct Case {
        std::string utf8;
        std::string cp932;
    };
    const Case cases[] = {
        {Utf8(u8"a😀b"), "a?b"},  // no such character in the code page
        {Utf8(u8"é"), "?"}, {"\xC3", "?"},  // cut off
        {"\xC0\xAF"
         "z",
            "??z"},  // overlong
        {"\xED\xA0\x80", "???"},  // a surrogate
        {Utf8(u8"ｱ"), "\xB1"},  // half-width katakana is one byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::Utf8ToCp932(c.utf8), c.cp932);
}

// A C library without the CP932 converter used to throw from the converter's first use, inside
// whatever drew the first text. Now the reason is there to ask for, and conversion gives
// replacement characters. In a child process, whose converters open for the first time after
// GCONV_PATH names a configuration without a usable CP932 module.
TEST(CodePageDeathTest, WithoutAConverterTheReasonIsGivenAndTextsBecomeReplacements)
{
    const char* source = std::getenv("BINGO_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string gconv = std::string(source) + "/tests/app/no-cp932";
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            setenv("GCONV_PATH", gconv.c_str(), 1);
            const std::optional<std::string> why = plat::CodePageUnavailable();
            const bool ok = why && why->find("CP932") != std::string::npos
                && plat::Cp932ToUnicode("a\x82\xA0") == U"\uFFFD\uFFFD\uFFFD" && plat::Utf8ToCp932("ab") == "??";
            std::fprintf(stderr, "%s\n", why ? why->c_str() : "converter opened");
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "CP932");
    EXPECT_EQ(plat::CodePageUnavailable(), std::nullopt);
}
