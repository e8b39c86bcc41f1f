// The desktop program's --scale: what it accepts, and the DPI each value gives on a desktop.
#include "platform/entry/ScaleOption.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/api/DialogTemplate.h"
#include "platform/api/Gdi.h"
#include "platform/api/Resource.h"
#include "platform/headless/HeadlessBackend.h"

namespace bingo::test {
using namespace plat;
using namespace plat::entry;
namespace {

ScaleParse Parse(std::vector<std::string_view> args)
{
    return ParseScaleOption(args);
}

TEST(ScaleOption, AcceptedCommandLines)
{
    struct Case {
        std::vector<std::string_view> args;
        std::optional<double> factor;  // nullopt: fit
    };
    const Case cases[] = {
        {{"--scale", "2"}, 2.0},
        {{"--scale=1.5"}, 1.5},
        {{"--scale", ".75"}, 0.75},
        {{"--scale", "0.5"}, 0.5},
        {{"--scale=8"}, 8.0},
        {{"--scale", "fit"}, std::nullopt},
    };
    for (const Case& c : cases) {
        const ScaleParse r = Parse(c.args);
        ASSERT_TRUE(r.scale) << r.error;
        EXPECT_EQ(r.scale->fit, !c.factor);
        if (c.factor) {
            EXPECT_DOUBLE_EQ(r.scale->factor, *c.factor);
        }
    }
    const ScaleParse none = Parse({});
    EXPECT_FALSE(none.scale);
    EXPECT_EQ(none.error, "");
    EXPECT_TRUE(Parse({"--help"}).help);
}

TEST(ScaleOption, RejectedCommandLinesSayWhy)
{
    struct Case {
        std::vector<std::string_view> args;
        std::string_view saying;
    };
    const Case cases[] = {
        {{"--scale"}, "--scale needs a value"},
        {{"--scale="}, "--scale needs a value"},
        {{"--scale", "0.49"}, "from 0.5 to 8, or fit, not '0.49'"},
        {{"--scale", "8.01"}, "not '8.01'"},
        {{"--scale", "-2"}, "not '-2'"},
        {{"--scale", "1e1"}, "not '1e1'"},
        {{"--scale", "inf"}, "not 'inf'"},
        {{"--scale", "."}, "not '.'"},
        {{"--scale", "1.2.3"}, "not '1.2.3'"},
        {{"--scale", "Fit"}, "not 'Fit'"},
        {{"--scale", "\x1b[2J"}, "not (4 bytes)"},
        {{"--scale", "2", "--scale", "fit"}, "--scale given twice"},
        {{"--zoom"}, "unknown option '--zoom'"},
        {{"game.txt"}, "unexpected argument 'game.txt'"},
    };
    for (const Case& c : cases) {
        const ScaleParse r = Parse(c.args);
        EXPECT_FALSE(r.scale) << c.saying;
        EXPECT_NE(r.error.find(c.saying), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

// A dialog of 100 x 50 units in "MS UI Gothic" 9 points: 25 cx x 6.25 cy pixels at a DPI whose
// base units are cx x cy (cx = 6 DPI / 96, cy = 12 DPI / 96, rounded).
constexpr DialogTemplate kFramed = {WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 100, 50, "t", "MS UI Gothic", 9,
    FW_DONTCARE, FALSE, DEFAULT_CHARSET, {}};
constexpr DialogTemplate kBare
    = {WS_POPUP | DS_SETFONT, 0, 0, 0, 100, 50, "t", "MS UI Gothic", 9, FW_DONTCARE, FALSE, DEFAULT_CHARSET, {}};

TEST(ScaleOption, DpiOnADesktop)
{
    const std::array<ResourceEntry, 1> table = {{{RT_DIALOG, 1, &kFramed, sizeof kFramed}}};
    ResourceRegistration registration(table);
    headless::HeadlessBackend backend;
    backend.SetDpi(120);
    EXPECT_EQ(ScaledDpi(Scale {false, 2.0}, backend), 240);
    EXPECT_EQ(ScaledDpi(Scale {false, 0.5}, backend), 60);
    EXPECT_EQ(ScaledDpi(Scale {false, 1.3}, backend), 156);

    // 1000 x 500 with a 20-pixel title bar and 2-pixel borders: cy = 76 is the last that fits
    // (6.25 x 76 + 22 = 497 rows), first reached at 604 DPI and left after 611.
    backend.SetDpi(96);
    backend.SetScreen(RECT {0, 0, 1000, 500}, RECT {2, 20, 2, 2});
    EXPECT_EQ(ScaledDpi(Scale {true, 1.0}, backend), 611);
    // The search stays within 0.5 to 8 times the desktop's DPI.
    backend.SetScreen(RECT {0, 0, 100000, 100000}, RECT {});
    EXPECT_EQ(ScaledDpi(Scale {true, 1.0}, backend), 768);
    backend.SetScreen(RECT {0, 0, 10, 10}, RECT {});
    EXPECT_EQ(ScaledDpi(Scale {true, 1.0}, backend), 48);
}

TEST(ScaleOption, FitCountsTheFrameOnlyRoundCaptionedDialogs)
{
    const std::array<ResourceEntry, 1> table = {{{RT_DIALOG, 1, &kBare, sizeof kBare}}};
    ResourceRegistration registration(table);
    headless::HeadlessBackend backend;
    backend.SetScreen(RECT {0, 0, 1000, 500}, RECT {2, 20, 2, 2});
    // 6.25 x 80 = 500 rows: cy = 80, up to 643 DPI (cx = 40, 1000 columns).
    EXPECT_EQ(ScaledDpi(Scale {true, 1.0}, backend), 643);
}

// A factor too large for the screen put START and the big display off it without a word: it
// is clamped to the largest that fits, with one line. In full screen the whole screen counts,
// with no frame.
TEST(ScaleOption, AFactorThatDoesNotFitIsClamped)
{
    const std::array<ResourceEntry, 1> table = {{{RT_DIALOG, 1, &kFramed, sizeof kFramed}}};
    ResourceRegistration registration(table);
    headless::HeadlessBackend backend;
    backend.SetScreen(RECT {0, 0, 1000, 500}, RECT {2, 20, 2, 2});
    backend.SetScreenArea(RECT {0, 0, 1000, 540});
    struct Case {
        double factor;
        bool fullScreen;
        int dpi;
        bool said;
    };
    const Case cases[] = {
        {2.0, false, 192, false},
        {6.0, false, 576, false},
        {7.0, false, 611, true},  // the fit of DpiOnADesktop
        {8.0, false, 611, true},
        {8.0, true, 647, true},  // cx = 40: 1000 columns, no frame
        {0.5, true, 48, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        std::string said;
        EXPECT_EQ(ScaledDpi(Scale {false, c.factor}, backend, c.fullScreen, &said), c.dpi);
        EXPECT_EQ(!said.empty(), c.said) << said;
        EXPECT_EQ(said.find('\n'), std::string::npos);
        if (c.said) {
            EXPECT_NE(said.find("does not fit"), std::string::npos) << said;
        }
    }
    EXPECT_EQ(ScaledDpi(Scale {true, 1.0}, backend, true), 647);
    EXPECT_TRUE(Parse({"--fullscreen"}).fullScreen);
    const ScaleParse both = Parse({"--fullscreen", "--scale", "2"});
    ASSERT_TRUE(both.scale);
    EXPECT_TRUE(both.fullScreen);
    EXPECT_FALSE(Parse({"--scale", "2"}).fullScreen);
}

}  // namespace
}  // namespace bingo::test
