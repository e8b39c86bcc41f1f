// The resource bytes are real files of their formats: each is parsed here field by field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <span>
#include <string>
#include <vector>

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
std::int32_t I32(std::span<const unsigned char> b, std::size_t at)
{
    return static_cast<std::int32_t>(U32(b, at));
}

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
    EXPECT_EQ(colours(0, 0, 16), (std::set<int> {0, 11}));
    EXPECT_EQ(colours(0, 16, 32), (std::set<int> {0, 9}));
    EXPECT_EQ(colours(1, 0, 16), (std::set<int> {9, 11, 12}));
}

// One block of the version tree: its header fields, its key and where its value starts.
struct Block {
    std::uint16_t length, valueLength, type;
    std::string key;
    std::size_t valueAt;
};

Block ReadBlock(std::span<const unsigned char> b, std::size_t at)
{
    Block block {U16(b, at), U16(b, at + 2), U16(b, at + 4), {}, 0};
    std::size_t p = at + 6;
    while (U16(b, p) != 0) {
        block.key += static_cast<char>(U16(b, p));
        p += 2;
    }
    p += 2;
    block.valueAt = (p + 3) / 4 * 4;
    return block;
}

std::size_t Aligned(std::size_t p)
{
    return (p + 3) / 4 * 4;
}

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

// What a wrong template would break, rather than the table again: every control inside the
// client area and clear of the others, the grid of ten columns, unique IDs, the tab order,
// the default button, and the system's own texts.
TEST(Resources, CallerTemplateKeepsItsLayoutRules)
{
    const DialogTemplate& t = g_bingoDialogTemplate;
    EXPECT_EQ(t.style, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    EXPECT_STREQ(t.fontFace, "MS UI Gothic");
    EXPECT_EQ(t.pointSize, 9);
    std::set<UINT> ids;
    std::vector<UINT> tabOrder;
    int defaults = 0;
    for (std::size_t k = 0; k < t.items.size(); ++k) {
        const DialogItemTemplate& a = t.items[k];
        SCOPED_TRACE(a.id);
        EXPECT_TRUE(ids.insert(a.id).second) << "the ID is used twice";
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.cx <= t.cx && a.y + a.cy <= t.cy) << "outside the client area";
        EXPECT_EQ(a.style & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
        for (std::size_t j = k + 1; j < t.items.size(); ++j) {
            const DialogItemTemplate& b = t.items[j];
            const bool apart = a.x + a.cx <= b.x || b.x + b.cx <= a.x || a.y + a.cy <= b.y || b.y + b.cy <= a.y;
            EXPECT_TRUE(apart) << "overlaps " << b.id;
        }
        if (a.style & WS_TABSTOP)
            tabOrder.push_back(a.id);
        defaults += (a.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && std::strcmp(a.className, "BUTTON") == 0;
    }
    EXPECT_EQ(defaults, 1);

    // The grid: numbers 1 to 75 in ten columns of equal square cells, row after row, greyed out.
    int gridCount = 0;
    for (const DialogItemTemplate& b : t.items) {
        if (b.id < IDC_NUMBER_FIRST || b.id > IDC_NUMBER_LAST)
            continue;
        const int i = static_cast<int>(b.id - IDC_NUMBER_FIRST);
        SCOPED_TRACE(i + 1);
        ++gridCount;
        const DialogItemTemplate& first = t.items[0];
        EXPECT_EQ(std::string(b.text), std::to_string(i + 1));
        EXPECT_EQ(b.cx, first.cx);
        EXPECT_EQ(b.cy, b.cx);
        EXPECT_EQ(b.x, first.x + b.cx * (i % 10));
        EXPECT_EQ(b.y, first.y + b.cy * (i / 10));
        EXPECT_TRUE(b.style & WS_DISABLED);
    }
    EXPECT_EQ(gridCount, 75);

    // Tab from the grid to the big display, START, then the announcements.
    std::vector<UINT> expected;
    for (UINT id = IDC_NUMBER_FIRST; id <= IDC_NUMBER_LAST; ++id)
        expected.push_back(id);
    expected.insert(expected.end(), {IDC_BIG_NUMBER, IDC_START, IDC_REACH, IDC_BINGO, IDC_QUESTION});
    EXPECT_EQ(tabOrder, expected);

    struct Text {
        UINT id;
        const char* text;
    };
    const Text texts[] = {
        {IDC_BIG_NUMBER, "99"}, {IDC_START, "START"},
        {IDC_REMAINING,
            "\x8E"
            "c"
            "\x82\xE8"
            "75"
            "\x96\x87"},  // 残り75枚
        {IDC_REACH, "\x83\x8A\x81\x5B\x83\x60"},  // リーチ
        {IDC_BINGO, "\x83\x72\x83\x93\x83\x53"},  // ビンゴ
        {IDC_QUESTION, "\x8E\xBF\x96\xE2"},  // 質問
    };
    for (const Text& x : texts) {
        const auto it = std::find_if(t.items.begin(), t.items.end(), [&](const auto& i) { return i.id == x.id; });
        ASSERT_NE(it, t.items.end()) << x.id;
        EXPECT_STREQ(it->text, x.text) << x.id;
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
