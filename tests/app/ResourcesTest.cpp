// The resource bytes are real files of their formats: each is parsed here field by field.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <span>
#include <string>

#include "app/res/EmbeddedFiles.h"
#include "app/res/Templates.h"
#include "app/res/VersionInfo.h"
#include "app/res/resource.h"

namespace {

std::uint16_t U16(std::span<const unsigned char> b, std::size_t at)
{
    EXPECT_LE(at + 2, b.size());
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t U32(std::span<const unsigned char> b, std::size_t at)
{
    return U16(b, at) | (static_cast<std::uint32_t>(U16(b, at + 2)) << 16);
}
std::int32_t I32(std::span<const unsigned char> b, std::size_t at) { return static_cast<std::int32_t>(U32(b, at)); }

TEST(Resources, BackgroundIsAStriped48x24EightBitBmp)
{
    std::span<const unsigned char> bmp(g_backgroundBmp, g_backgroundBmp_size);
    ASSERT_GE(bmp.size(), 14u + 40u + 1024u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(U32(bmp, 2), bmp.size());
    const std::uint32_t bitsAt = U32(bmp, 10);
    EXPECT_EQ(U32(bmp, 14), 40u);
    EXPECT_EQ(I32(bmp, 18), 48);
    EXPECT_EQ(I32(bmp, 22), 24);  // bottom-up
    EXPECT_EQ(U16(bmp, 28), 8);
    EXPECT_EQ(U32(bmp, 30), 0u);  // BI_RGB
    EXPECT_EQ(U32(bmp, 46), 256u);
    EXPECT_EQ(bitsAt, 14u + 40u + 256u * 4u);
    ASSERT_EQ(bmp.size(), bitsAt + 48u * 24u);
    for (int y = 0; y < 24; ++y) {
        const std::uint32_t want = (y % 3 == 0) ? 0xFFFFFFu : 0xE7E7E7u;
        for (int x = 0; x < 48; ++x) {
            const unsigned index = bmp[bitsAt + (23 - y) * 48 + x];
            const std::size_t entry = 54 + index * 4;
            const std::uint32_t rgb = bmp[entry] | (bmp[entry + 1] << 8) | (bmp[entry + 2] << 16);
            ASSERT_EQ(rgb, want) << "pixel " << x << "," << y;
        }
    }
}

TEST(Resources, IconHoldsA32And16SixteenColourImageWithMasks)
{
    std::span<const unsigned char> ico(g_bingoIco, g_bingoIco_size);
    ASSERT_GE(ico.size(), 6u + 32u);
    EXPECT_EQ(U16(ico, 0), 0);
    EXPECT_EQ(U16(ico, 2), 1);  // icon
    ASSERT_EQ(U16(ico, 4), 2);
    const int sizes[2] = {32, 16};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(sizes[i]);
        const std::size_t entry = 6 + 16 * i;
        const int size = sizes[i];
        EXPECT_EQ(ico[entry], size);
        EXPECT_EQ(ico[entry + 1], size);
        EXPECT_EQ(ico[entry + 2], 16);
        EXPECT_EQ(U16(ico, entry + 6), 4);
        const std::uint32_t length = U32(ico, entry + 8);
        const std::uint32_t at = U32(ico, entry + 12);
        ASSERT_LE(at + length, ico.size());
        EXPECT_EQ(U32(ico, at), 40u);
        EXPECT_EQ(I32(ico, at + 4), size);
        EXPECT_EQ(I32(ico, at + 8), 2 * size);  // colour image and AND mask
        EXPECT_EQ(U16(ico, at + 14), 4);
        const std::size_t xorBytes = static_cast<std::size_t>(size) * size / 2;
        const std::size_t andBytes = static_cast<std::size_t>((size + 31) / 32 * 4) * size;
        EXPECT_EQ(length, 40u + 16u * 4u + xorBytes + andBytes);
    }
}

// The 32 x 32 image: yellow (index 11) only in the upper half, red (index 9) only in the lower,
// on black; the 16 x 16 one: yellow on red and blue (index 12).
TEST(Resources, IconColoursAreWhereTheLettersAre)
{
    std::span<const unsigned char> ico(g_bingoIco, g_bingoIco_size);
    auto colours = [&](int image, int rowFrom, int rowTo) {
        const std::uint32_t at = U32(ico, 6 + 16 * image + 12);
        const int size = ico[6 + 16 * image];
        std::set<int> seen;
        for (int y = rowFrom; y < rowTo; ++y) {
            for (int x = 0; x < size; ++x) {
                const unsigned char b = ico[at + 40 + 64 + (size - 1 - y) * (size / 2) + x / 2];
                seen.insert(x % 2 == 0 ? b >> 4 : b & 0xF);
            }
        }
        return seen;
    };
    EXPECT_EQ(colours(0, 0, 16), (std::set<int>{0, 11}));
    EXPECT_EQ(colours(0, 16, 32), (std::set<int>{0, 9}));
    EXPECT_EQ(colours(1, 0, 16), (std::set<int>{9, 11, 12}));
}

// One block of the version tree: its header fields, its key and where its value starts.
struct Block {
    std::uint16_t length, valueLength, type;
    std::string key;
    std::size_t valueAt;
};

Block ReadBlock(std::span<const unsigned char> b, std::size_t at)
{
    Block block{U16(b, at), U16(b, at + 2), U16(b, at + 4), {}, 0};
    std::size_t p = at + 6;
    while (U16(b, p) != 0) {
        block.key += static_cast<char>(U16(b, p));
        p += 2;
    }
    p += 2;
    block.valueAt = (p + 3) / 4 * 4;
    return block;
}

std::size_t Aligned(std::size_t p) { return (p + 3) / 4 * 4; }

TEST(Resources, VersionBlockCarriesTheProjectVersion)
{
    std::span<const unsigned char> v(g_versionInfo, g_versionInfoSize);
    const Block root = ReadBlock(v, 0);
    EXPECT_EQ(root.key, "VS_VERSION_INFO");
    EXPECT_EQ(root.length, v.size());
    ASSERT_EQ(root.valueLength, 52);
    EXPECT_EQ(U32(v, root.valueAt), 0xFEEF04BDu);
    const std::uint32_t ms = (BINGO_VERSION_MAJOR << 16) | BINGO_VERSION_MINOR;
    const std::uint32_t ls = (BINGO_VERSION_PATCH << 16) | BINGO_VERSION_TWEAK;
    EXPECT_EQ(ms, 0x00010000u);  // 1.0.0.0
    EXPECT_EQ(ls, 0u);
    EXPECT_EQ(U32(v, root.valueAt + 8), ms);
    EXPECT_EQ(U32(v, root.valueAt + 12), ls);
    EXPECT_EQ(U32(v, root.valueAt + 16), ms);
    EXPECT_EQ(U32(v, root.valueAt + 20), ls);

    const Block strings = ReadBlock(v, Aligned(root.valueAt + 52));
    EXPECT_EQ(strings.key, "StringFileInfo");
    const Block table = ReadBlock(v, strings.valueAt);
    EXPECT_EQ(table.key, "041104B0");
    std::string fileVersion;
    for (std::size_t p = table.valueAt; p < strings.valueAt + table.length;) {
        const Block s = ReadBlock(v, p);
        ASSERT_GT(s.length, 0);
        if (s.key == "FileVersion") {
            for (int i = 0; i + 1 < s.valueLength; ++i) {
                fileVersion += static_cast<char>(U16(v, s.valueAt + 2 * i));
            }
        }
        p = Aligned(p + s.length);
    }
    EXPECT_EQ(fileVersion, "1.0.0.0");

    const Block vars = ReadBlock(v, Aligned(Aligned(root.valueAt + 52) + strings.length));
    EXPECT_EQ(vars.key, "VarFileInfo");
    const Block translation = ReadBlock(v, vars.valueAt);
    EXPECT_EQ(translation.key, "Translation");
    EXPECT_EQ(U16(v, translation.valueAt), 0x0411);
    EXPECT_EQ(U16(v, translation.valueAt + 2), 1200);
}

TEST(Resources, ManifestAsksForTheVersionSixCommonControls)
{
    const std::string text(reinterpret_cast<const char*>(g_bingoManifest), g_bingoManifest_size);
    for (const char* part : {"name=\"Microsoft.Windows.Common-Controls\"", "version=\"6.0.0.0\"",
             "processorArchitecture=\"x86\"", "publicKeyToken=\"6595b64144ccf1df\"", "<dependency>"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
}

TEST(Resources, CallerTemplateGridAndControls)
{
    const DialogTemplate& t = g_bingoDialogTemplate;
    EXPECT_EQ(t.style, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    EXPECT_EQ(t.exStyle, WS_EX_APPWINDOW);
    EXPECT_EQ(t.cx, 363);
    EXPECT_EQ(t.cy, 296);
    EXPECT_STREQ(t.caption, "Orvel BINGO -Bridal Edition-");
    EXPECT_STREQ(t.fontFace, "MS UI Gothic");
    EXPECT_EQ(t.pointSize, 9);
    ASSERT_EQ(t.items.size(), 82u);  // 75 grid buttons and seven more controls
    for (int i = 0; i < 75; ++i) {
        const DialogItemTemplate& b = t.items[i];
        ASSERT_EQ(b.id, static_cast<UINT>(IDC_NUMBER_FIRST + i));
        EXPECT_STREQ(b.className, "BUTTON");
        EXPECT_EQ(std::string(b.text), std::to_string(i + 1));
        EXPECT_EQ(b.x, 7 + 24 * (i % 10));
        EXPECT_EQ(b.y, 97 + 24 * (i / 10));
        EXPECT_EQ(b.cx, 24);
        EXPECT_EQ(b.cy, 24);
        EXPECT_EQ(b.style, WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_TABSTOP | BS_PUSHBUTTON);
    }
    struct Row {
        UINT id;
        const char* cls;
        const char* text;
        short x, y, cx, cy;
        DWORD style;
    };
    const Row rows[] = {
        {IDC_BIG_NUMBER, "BUTTON", "99", 260, 96, 96, 96, WS_TABSTOP | BS_DEFPUSHBUTTON},
        {IDC_REMAINING, "STATIC", "\x8E\x63\x82\xE8\x37\x35\x96\x87", 260, 192, 96, 48,
            WS_GROUP | SS_CENTER | SS_CENTERIMAGE | SS_SUNKEN},
        {IDC_START, "BUTTON", "START", 260, 241, 96, 48, WS_TABSTOP | BS_PUSHBUTTON},
        {IDC_TITLE, "STATIC", "Orvel BINGO\r\n- Bridal Edition -\r\n2005/2/19", 7, 7, 349, 86,
            WS_GROUP | SS_CENTER | SS_SUNKEN},
        {IDC_REACH, "BUTTON", "\x83\x8A\x81\x5B\x83\x60", 151, 265, 48, 24, WS_TABSTOP | BS_PUSHBUTTON},
        {IDC_BINGO, "BUTTON", "\x83\x72\x83\x93\x83\x53", 199, 265, 48, 24, WS_TABSTOP | BS_PUSHBUTTON},
        {IDC_QUESTION, "BUTTON", "\x8E\xBF\x96\xE2", 127, 265, 24, 24, WS_TABSTOP | BS_PUSHBUTTON},
    };
    for (std::size_t k = 0; k < std::size(rows); ++k) {
        const Row& r = rows[k];
        const DialogItemTemplate& item = t.items[75 + k];
        SCOPED_TRACE(r.id);
        EXPECT_EQ(item.id, r.id);
        EXPECT_STREQ(item.className, r.cls);
        EXPECT_STREQ(item.text, r.text);
        EXPECT_EQ(item.x, r.x);
        EXPECT_EQ(item.y, r.y);
        EXPECT_EQ(item.cx, r.cx);
        EXPECT_EQ(item.cy, r.cy);
        EXPECT_EQ(item.style, WS_CHILD | WS_VISIBLE | r.style);
    }
}

TEST(Resources, AnnounceTemplateIsOneNotifyingLabel)
{
    const DialogTemplate& t = g_announceDialogTemplate;
    EXPECT_EQ(t.style, g_bingoDialogTemplate.style);
    EXPECT_EQ(t.exStyle, g_bingoDialogTemplate.exStyle);
    EXPECT_EQ(t.cx, 363);
    EXPECT_EQ(t.cy, 296);
    EXPECT_STREQ(t.caption, g_bingoDialogTemplate.caption);
    ASSERT_EQ(t.items.size(), 1u);
    EXPECT_EQ(t.items[0].id, static_cast<UINT>(IDC_ANNOUNCE_TEXT));
    EXPECT_STREQ(t.items[0].text, "");
    EXPECT_EQ(t.items[0].cx, 363);
    EXPECT_EQ(t.items[0].cy, 295);
    EXPECT_EQ(t.items[0].style, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER | SS_NOTIFY);
}

}  // namespace
