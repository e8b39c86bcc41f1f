// Font handles, the program's face rules and the metrics dialogs are laid out with.
#include "platform/graphics/Font.h"
#include "platform/api/Gdi.h"
#include "platform/graphics/FontConfig.h"
#include "platform/graphics/FontObject.h"
#include "platform/graphics/GdiObject.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace plat::gfx;

// "HG創英角ﾎﾟｯﾌﾟ体" in code page 932, half-width katakana included.
constexpr const char* kDisplayFace = "HG\x91n\x89p\x8Ap\xCE\xDF\xAF\xCC\xDF\x91\xCC";

TEST(FontRules, NamedFacesResolveToTheirStandIns)
{
    struct Case {
        const char* faceCp932;
        const char* family;
    };
    for (const Case& c : {Case {"Arial", "Liberation Sans"}, Case {"MS UI Gothic", "IPAPGothic"},
             Case {kDisplayFace, "RocknRoll One"}}) {
        HFONT font = CreatePointFont(120, c.faceCp932);
        ASSERT_NE(font, nullptr) << c.family;
        EXPECT_EQ(FontInstanceOf(font).PrimaryFamily(), c.family);
        DeleteObject(font);
    }
}

TEST(FontRules, EveryChainFallsBackToAJapaneseFace)
{
    HFONT arial = CreatePointFont(200, "Arial");
    FontInstance& font = FontInstanceOf(arial);
    EXPECT_EQ(font.FamilyFor(U'7'), "Liberation Sans");
    EXPECT_EQ(font.FamilyFor(U'残'), FontConfig::kJapaneseFamily);
    EXPECT_EQ(font.FamilyFor(U'枚'), FontConfig::kJapaneseFamily);
    EXPECT_GT(font.Advance(U'残'), 0);
    DeleteObject(arial);

    // The display face's half-width katakana must not fold into another family's name.
    HFONT fullWidth = CreatePointFont(120,
        "HG\x91n\x89p\x8Ap\x83|\x83"
        "b\x83v\x91\xCC");
    EXPECT_NE(FontInstanceOf(fullWidth).PrimaryFamily(), "RocknRoll One");
    DeleteObject(fullWidth);
}

// Every request the program makes, and a face nobody has: answered by fontconfig on an empty
// cache, then from the kept answers alone, with the same faces, each chain with the Japanese
// face in it. Before, the font tests ran on whatever cache an earlier run had left, and a
// fault in the rules or the fallback passed on a warm one.
TEST(FontRules, ChainsAreTheSameColdAndFromTheKeptAnswers)
{
    const std::filesystem::path file
        = std::filesystem::path(::testing::TempDir()) / ("bingo-font-answers-" + std::to_string(::getpid()));
    std::filesystem::remove(file);
    const FaceQuery queries[] = {{"Arial", 400, false}, {"Arial", 700, false}, {"Arial", 400, true},
        {"MS UI Gothic", 400, false}, {"MS UI Gothic", 700, false}, {"HG創英角ﾎﾟｯﾌﾟ体", 400, false},
        {"MS Shell Dlg", 400, false}, {"No Such Face", 400, false}};
    std::vector<FaceChain> cold;
    {
        FontConfig config(file);
        for (const FaceQuery& q : queries)
            cold.push_back(*config.Resolve(q));
        EXPECT_TRUE(config.AskedFontconfig());
    }
    ASSERT_TRUE(std::filesystem::exists(file)) << "the answers are written when the configuration goes";
    FontConfig warm(file);
    for (std::size_t i = 0; i < std::size(queries); ++i) {
        SCOPED_TRACE(queries[i].familyUtf8);
        const FaceChain chain = *warm.Resolve(queries[i]);
        EXPECT_EQ(chain, cold[i]);
        EXPECT_TRUE(std::any_of(
            chain.begin(), chain.end(), [](const FaceFile& f) { return f.family == FontConfig::kJapaneseFamily; }));
    }
    EXPECT_FALSE(warm.AskedFontconfig()) << "a warm start asks fontconfig nothing";
    std::filesystem::remove(file);
}

TEST(FontHandles, PointSizesAndRequests)
{
    struct Case {
        int tenths;
        const char* face;
        int em;  // character height in pixels at 96 DPI
    };
    for (const Case& c : {Case {90, "MS UI Gothic", 12}, Case {200, "Arial", 27}, Case {300, "Arial", 40},
             Case {850, kDisplayFace, 113}, Case {3200, kDisplayFace, 427}}) {
        HFONT font = CreatePointFont(c.tenths, c.face);
        ASSERT_NE(font, nullptr);
        const TEXTMETRIC& tm = FontInstanceOf(font).Metrics();
        EXPECT_EQ(FontInstanceOf(font).EmPixels(), c.em) << c.tenths;
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        EXPECT_GE(tm.tmHeight, c.em);
        auto request = GetFontRequest(font);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->faceCp932, c.face);
        EXPECT_EQ(request->tenths, c.tenths);
        DeleteObject(font);
        EXPECT_FALSE(GetFontRequest(font)) << "a deleted font has no request";
    }
    EXPECT_EQ(CreatePointFont(0, "Arial"), nullptr);
    EXPECT_EQ(CreatePointFont(-90, "Arial"), nullptr);
    EXPECT_EQ(CreatePointFont(90, nullptr), nullptr);
    EXPECT_FALSE(GetFontRequest(nullptr));
    EXPECT_FALSE(GetFontRequest(reinterpret_cast<HFONT>(CreateRectRgn(0, 0, 1, 1)))) << "a region is no font";
}

TEST(FontHandles, LogFontHeights)
{
    LOGFONT lf {};
    std::snprintf(lf.lfFaceName, LF_FACESIZE, "Arial");
    lf.lfHeight = -20;
    HFONT byEm = CreateFontIndirect(&lf);
    EXPECT_EQ(FontInstanceOf(byEm).EmPixels(), 20);
    EXPECT_EQ(GetFontRequest(byEm)->tenths, 150);

    lf.lfHeight = 20;  // the whole cell
    HFONT byCell = CreateFontIndirect(&lf);
    EXPECT_LE(FontInstanceOf(byCell).Metrics().tmHeight, 20);
    EXPECT_GE(FontInstanceOf(byCell).Metrics().tmHeight, 19);

    // Absurd sizes are held to what a screen font can use instead of asking for gigabytes.
    lf.lfHeight = std::numeric_limits<LONG>::min();
    HFONT huge = CreateFontIndirect(&lf);
    EXPECT_EQ(FontInstanceOf(huge).EmPixels(), 2048);
    HFONT hugePoints = CreatePointFont(std::numeric_limits<int>::max(), "Arial");
    EXPECT_EQ(FontInstanceOf(hugePoints).EmPixels(), 2048);
    EXPECT_EQ(GetFontRequest(hugePoints)->tenths, std::numeric_limits<int>::max());

    // A face name that fills the array without a terminator is read no further.
    std::memset(lf.lfFaceName, 'A', LF_FACESIZE);
    HFONT unterminated = CreateFontIndirect(&lf);
    EXPECT_EQ(GetFontRequest(unterminated)->faceCp932, std::string(LF_FACESIZE, 'A'));
    EXPECT_EQ(CreateFontIndirect(nullptr), nullptr);

    for (HFONT f : {byEm, byCell, huge, hugePoints, unterminated}) {
        DeleteObject(f);
    }
}

TEST(FontHandles, CountsReturnToStartAndTheStockFontStays)
{
    const ObjectCounts before = LiveObjectCounts();
    HFONT stock = DefaultGuiFont();
    EXPECT_EQ(stock, DefaultGuiFont());
    EXPECT_EQ(static_cast<HGDIOBJ>(stock), GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_EQ(LiveObjectCounts(), before) << "stock objects are not counted";

    HFONT a = CreatePointFont(200, "Arial");
    HFONT b = CreatePointFont(200, "Arial");
    EXPECT_NE(a, b);
    EXPECT_EQ(LiveObjectCounts().fonts, before.fonts + 2);
    EXPECT_TRUE(DeleteObject(a));
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_EQ(LiveObjectCounts(), before);

    DeleteObject(stock);
    auto request = GetFontRequest(stock);
    ASSERT_TRUE(request) << "deleting a stock font leaves it alive";
    EXPECT_EQ(request->faceCp932, "MS UI Gothic");
    EXPECT_EQ(request->tenths, 90);
}

TEST(DialogUnits, FollowTheNamedFace)
{
    SIZE gui = DialogBaseUnits("MS UI Gothic", 9);
    EXPECT_EQ(gui.cx, 6);
    EXPECT_EQ(gui.cy, 12);
    // The template's 363 x 296 units, rounded to the nearest pixel.
    EXPECT_EQ((363 * gui.cx + 2) / 4, 545);
    EXPECT_EQ((296 * gui.cy + 4) / 8, 444);

    // Text in the stock font sits in the same 12-pixel cell, though IPAPGothic draws it.
    EXPECT_EQ(FontInstanceOf(DefaultGuiFont()).Metrics().tmHeight, 12);

    // A face the program knows nothing about is measured itself: here the stand-in.
    SIZE own = DialogBaseUnits("IPAPGothic", 9);
    EXPECT_EQ(own.cx, 7);
    EXPECT_EQ(own.cy, 13);
    SIZE larger = DialogBaseUnits("IPAPGothic", 18);
    EXPECT_GT(larger.cx, own.cx);
    EXPECT_GT(larger.cy, own.cy);
}

}  // namespace
