// The skinned dialog: where each layout puts the bitmap (on pixels, against positions worked
// out here), what SetBitmap installs and gives up, transparent labels, resizing and dragging.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "tests/skin/SkinTestSupport.h"

namespace bingo::test::skinned {
namespace {

// Set on the DC before the erase; default processing may replace it.
constexpr COLORREF kBackground = RGB(1, 2, 3);
constexpr int kWidth = 500;
constexpr int kHeight = 400;

// Every source pixel has its own colour, and neighbours differ little, so a scaled copy is
// still recognisable at its corners.
COLORREF SourceColour(int x, int y)
{
    return RGB(x * 5, y * 10, 200);
}

struct Copy {
    int x, y;
};

// Where the copies of a bw x bh bitmap go on a w x h area, written out per layout.
std::vector<Copy> ExpectedCopies(int layout, int w, int h, int bw, int bh)
{
    std::vector<Copy> copies;
    auto row = [&](int y) {
        for (int x = 0; x < w; x += bw) {
            copies.push_back({x, y});
        }
    };
    auto column = [&](int x) {
        for (int y = 0; y < h; y += bh) {
            copies.push_back({x, y});
        }
    };
    switch (layout) {
    case 0:
        for (int y = 0; y < h; y += bh) {
            row(y);
        }
        break;
    case 1:
        copies.push_back({(w - bw) / 2, (h - bh) / 2});
        break;
    case 3:
        row(0);
        break;
    case 4:
        row(h - bh);
        break;
    case 5:
        column(0);
        break;
    case 6:
        column(w - bw);
        break;
    case 7:
        copies.push_back({0, 0});
        break;
    case 8:
        copies.push_back({w - bw, 0});
        break;
    case 9:
        copies.push_back({(w - bw) / 2, 0});
        break;
    case 10:
        copies.push_back({0, h - bh});
        break;
    case 11:
        copies.push_back({w - bw, h - bh});
        break;
    case 12:
        copies.push_back({(w - bw) / 2, h - bh});
        break;
    default:
        break;
    }
    return copies;
}

class SkinLayout : public SkinFixture { };

TEST_F(SkinLayout, EveryLayoutPutsItsCopiesWhereItSays)
{
    constexpr int kBw = 48;
    constexpr int kBh = 24;
    for (int layout : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 200}) {
        SCOPED_TRACE(testing::Message() << "layout " << layout);
        CTestSkinDlg dlg;
        Image image;
        dlg.m_onInit = [&](CTestSkinDlg& d) {
            d.MoveWindow(0, 0, kWidth, kHeight, FALSE);
            EXPECT_EQ(d.SetBitmap(MakeBitmap(kBw, kBh, SourceColour), SKIN_NO_TRANSPARENT), SKIN_OK);
            d.m_layout = static_cast<BYTE>(layout);
            image = EraseInto(d.GetSafeHwnd(), kWidth, kHeight, kBackground);
        };
        Run(dlg);
        ASSERT_EQ(image.width, kWidth);

        // Later copies would overwrite earlier ones; none of these overlap.
        std::vector<COLORREF> expected(static_cast<size_t>(kWidth) * kHeight, image.background);
        for (const Copy& c : ExpectedCopies(layout, kWidth, kHeight, kBw, kBh)) {
            for (int y = 0; y < kBh; ++y) {
                for (int x = 0; x < kBw; ++x) {
                    const int px = c.x + x;
                    const int py = c.y + y;
                    if (px >= 0 && px < kWidth && py >= 0 && py < kHeight) {
                        expected[static_cast<size_t>(py) * kWidth + px] = SourceColour(x, y);
                    }
                }
            }
        }
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                ASSERT_EQ(image.At(x, y), Rgb(expected[static_cast<size_t>(y) * kWidth + x]))
                    << "first wrong pixel " << x << "," << y;
            }
        }
    }
}

// A partial erase (a label's) composes only its clip box: inside it the pixels are those of a
// whole erase, with every copy in phase with the client area; outside it nothing is drawn.
TEST_F(SkinLayout, APartialEraseDrawsItsClipAsAWholeEraseWould)
{
    constexpr int kBw = 48;
    constexpr int kBh = 24;
    constexpr COLORREF kBefore = RGB(9, 8, 7);
    const RECT clips[] = {{37, 29, 151, 97}, {0, 0, 1, 1}, {499, 399, 500, 400}, {470, 380, 520, 430},
        {-20, -10, 30, 20}, {200, 100, 200, 300}};
    for (int layout : {0, 1, 2, 4, 6, 12}) {
        for (const RECT& clip : clips) {
            SCOPED_TRACE(testing::Message() << "layout " << layout << ", clip " << clip.left << "," << clip.top << " "
                                            << clip.right << "," << clip.bottom);
            CTestSkinDlg dlg;
            Image whole, partial;
            dlg.m_onInit = [&](CTestSkinDlg& d) {
                d.MoveWindow(0, 0, kWidth, kHeight, FALSE);
                EXPECT_EQ(d.SetBitmap(MakeBitmap(kBw, kBh, SourceColour), SKIN_NO_TRANSPARENT), SKIN_OK);
                d.m_layout = static_cast<BYTE>(layout);
                whole = EraseInto(d.GetSafeHwnd(), kWidth, kHeight, kBackground);
                partial = EraseInto(d.GetSafeHwnd(), kWidth, kHeight, kBackground, &clip, kBefore);
            };
            Run(dlg);
            ASSERT_EQ(partial.width, kWidth);
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                    ASSERT_EQ(partial.At(x, y), inside ? whole.At(x, y) : Rgb(kBefore)) << "at " << x << "," << y;
                }
            }
        }
    }
}

// 48 x 24 tiled on 500 x 400: 11 columns and 17 rows, the last of each cut by the edge.
TEST_F(SkinLayout, TilingClipsTheLastColumnAndRow)
{
    CTestSkinDlg dlg;
    Image image;
    dlg.m_onInit = [&](CTestSkinDlg& d) {
        d.MoveWindow(0, 0, kWidth, kHeight, FALSE);
        d.SetBitmap(MakeBitmap(48, 24, SourceColour), SKIN_NO_TRANSPARENT);
        image = EraseInto(d.GetSafeHwnd(), kWidth, kHeight, kBackground);
    };
    Run(dlg);
    ASSERT_EQ(image.width, kWidth);
    EXPECT_EQ(image.At(10 * 48, 16 * 24), Rgb(SourceColour(0, 0)));  // the 11th column, 17th row
    EXPECT_EQ(image.At(kWidth - 1, kHeight - 1), Rgb(SourceColour(19, 15)));  // cut at 20 x 16
}

bool Near(std::uint32_t a, COLORREF b, int tolerance)
{
    const std::uint32_t c = Rgb(b);
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((c >> shift) & 0xFF)) > tolerance) {
            return false;
        }
    }
    return true;
}

TEST_F(SkinLayout, StretchFillsTheWholeArea)
{
    CTestSkinDlg dlg;
    Image image;
    dlg.m_onInit = [&](CTestSkinDlg& d) {
        d.MoveWindow(0, 0, kWidth, kHeight, FALSE);
        d.SetBitmap(MakeBitmap(48, 24, SourceColour), SKIN_NO_TRANSPARENT);
        d.m_layout = SKIN_STRETCH;
        image = EraseInto(d.GetSafeHwnd(), kWidth, kHeight, kBackground);
    };
    Run(dlg);
    ASSERT_EQ(image.width, kWidth);
    for (std::uint32_t p : image.pixels) {
        ASSERT_NE(p, Rgb(image.background));
    }
    EXPECT_TRUE(Near(image.At(0, 0), SourceColour(0, 0), 12));
    EXPECT_TRUE(Near(image.At(kWidth - 1, kHeight - 1), SourceColour(47, 23), 12));
    EXPECT_TRUE(Near(image.At(kWidth / 2, kHeight / 2), SourceColour(24, 12), 12));
}

// A bitmap larger than the area: the centred layouts place it far outside and draw nothing;
// the flush layouts start before the edge and show its far corner.
TEST_F(SkinLayout, BitmapLargerThanTheAreaNeverCrashes)
{
    for (int layout : {1, 9, 12, 11}) {
        SCOPED_TRACE(layout);
        CTestSkinDlg dlg;
        Image image;
        dlg.m_onInit = [&](CTestSkinDlg& d) {
            d.MoveWindow(0, 0, 40, 20, FALSE);
            d.SetBitmap(MakeBitmap(48, 24, SourceColour), SKIN_NO_TRANSPARENT);
            d.m_layout = static_cast<BYTE>(layout);
            image = EraseInto(d.GetSafeHwnd(), 40, 20, kBackground);
        };
        Run(dlg);
        ASSERT_EQ(image.width, 40);
        if (layout == 11) {
            EXPECT_EQ(image.At(0, 0), Rgb(SourceColour(8, 4)));
        } else {
            for (std::uint32_t p : image.pixels) {
                ASSERT_EQ(p, Rgb(image.background));
            }
        }
    }
}

class SkinSetBitmap : public SkinFixture { };

TEST_F(SkinSetBitmap, ResultsAndWhatStaysInstalled)
{
    CTestSkinDlg dlg;
    dlg.m_onInit = [&](CTestSkinDlg& d) {
        // A NULL handle clears the skin and succeeds.
        EXPECT_EQ(d.SetBitmap(static_cast<HBITMAP>(NULL), SKIN_NO_TRANSPARENT), SKIN_OK);
        EXPECT_EQ(d.m_hBitmap, nullptr);

        // A handle that is not a bitmap any more.
        HBITMAP hStale = MakeBitmap(8, 8, SourceColour);
        ::DeleteObject(hStale);
        EXPECT_EQ(d.SetBitmap(hStale, SKIN_NO_TRANSPARENT), SKIN_BAD_BITMAP);
        EXPECT_EQ(d.m_hBitmap, nullptr);
        EXPECT_EQ(d.m_bitmapWidth, 0u);

        // Too narrow to read: no region can be made, and the bitmap is given up.
        const plat::gfx::ObjectCounts before = plat::gfx::LiveObjectCounts();
        EXPECT_EQ(d.SetBitmap(MakeBitmap(3, 3, SourceColour), RGB(0, 0, 0)), SKIN_NO_REGION);
        EXPECT_EQ(d.m_hBitmap, nullptr);
        EXPECT_EQ(d.m_hRegion, nullptr);
        EXPECT_EQ(plat::gfx::LiveObjectCounts(), before);

        // A bitmap with a key colour: bitmap and region installed, the window shaped.
        EXPECT_EQ(d.SetBitmap(MakeBitmap(8, 8, SourceColour), SourceColour(0, 0)), SKIN_OK);
        EXPECT_EQ(d.m_bitmapWidth, 8u);
        EXPECT_EQ(d.m_bitmapHeight, 8u);
        EXPECT_NE(d.m_hRegion, nullptr);
        EXPECT_EQ(plat::gfx::LiveObjectCounts().bitmaps, before.bitmaps + 1);
        EXPECT_EQ(plat::gfx::LiveObjectCounts().regions, before.regions + 1);

        // A second one gives up the first bitmap and region before taking its own.
        HBITMAP hFirst = d.m_hBitmap;
        EXPECT_EQ(d.SetBitmap(MakeBitmap(8, 8, SourceColour), SourceColour(1, 1)), SKIN_OK);
        EXPECT_NE(d.m_hBitmap, hFirst);
        EXPECT_EQ(::GetObject(hFirst, sizeof(BITMAP), nullptr), 0);
        EXPECT_EQ(plat::gfx::LiveObjectCounts().bitmaps, before.bitmaps + 1);
        EXPECT_EQ(plat::gfx::LiveObjectCounts().regions, before.regions + 1);

        // Without a key the region goes too.
        EXPECT_EQ(d.SetBitmap(MakeBitmap(8, 8, SourceColour), SKIN_NO_TRANSPARENT), SKIN_OK);
        EXPECT_EQ(d.m_hRegion, nullptr);
        EXPECT_EQ(plat::gfx::LiveObjectCounts().regions, before.regions);

        // By resource ID: the program's striped tile.
        EXPECT_EQ(d.SetBitmap(kBitmapId, SKIN_NO_TRANSPARENT), SKIN_OK);
        EXPECT_EQ(d.m_bitmapWidth, 48u);
        EXPECT_EQ(d.m_bitmapHeight, 24u);
        // A missing resource loads nothing: like a NULL handle.
        EXPECT_EQ(d.SetBitmap(kBitmapId + 50, SKIN_NO_TRANSPARENT), SKIN_OK);
        EXPECT_EQ(d.m_hBitmap, nullptr);
        EXPECT_EQ(plat::gfx::LiveObjectCounts().bitmaps, before.bitmaps);
    };
    Run(dlg);
}

// The dialog is destroyed with a bitmap and an installed region: both are given up.
TEST_F(SkinSetBitmap, DestructionGivesEverythingUp)
{
    {
        CTestSkinDlg dlg;
        dlg.m_onInit = [&](CTestSkinDlg& d) { d.SetBitmap(MakeBitmap(8, 8, SourceColour), SourceColour(2, 2)); };
        Run(dlg);
    }
    // The fixture checks the counts.
}

class SkinBehaviour : public SkinFixture { };

TEST_F(SkinBehaviour, LabelsAreTransparentWithOrWithoutABitmap)
{
    CTestSkinDlg dlg;
    dlg.m_onInit = [&](CTestSkinDlg& d) {
        HWND hLabel = ::GetDlgItem(d.GetSafeHwnd(), kLabelId);
        HDC hdc = ::CreateCompatibleDC(NULL);
        for (bool withBitmap : {false, true}) {
            SCOPED_TRACE(withBitmap);
            if (withBitmap) {
                d.SetBitmap(MakeBitmap(8, 8, SourceColour), SKIN_NO_TRANSPARENT);
            }
            ::SetBkMode(hdc, OPAQUE);
            const LRESULT brush = ::SendMessage(
                d.GetSafeHwnd(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hLabel));
            EXPECT_EQ(reinterpret_cast<HGDIOBJ>(brush), ::GetStockObject(NULL_BRUSH));
            EXPECT_EQ(::GetBkMode(hdc), TRANSPARENT);
            // Buttons keep the default brush.
            ::SetBkMode(hdc, OPAQUE);
            const LRESULT button = ::SendMessage(
                d.GetSafeHwnd(), WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hLabel));
            EXPECT_NE(reinterpret_cast<HGDIOBJ>(button), ::GetStockObject(NULL_BRUSH));
            EXPECT_EQ(::GetBkMode(hdc), OPAQUE);
        }
        ::DeleteDC(hdc);
    };
    Run(dlg);
}

// With a bitmap, a new size lays the whole background out again: the presented window shows
// the tile over its whole new area.
TEST_F(SkinBehaviour, ResizingRepaintsTheWholeBackground)
{
    CTestSkinDlg dlg;
    std::uint32_t grey = 0;
    std::uint32_t white = 0;
    int width = 0;
    int step = 0;
    dlg.m_onInit = [&](CTestSkinDlg& d) {
        d.SetBitmap(kBitmapId, SKIN_NO_TRANSPARENT);
        const HWND hWnd = d.GetSafeHwnd();
        // The backend window exists once the dialog is shown, when it first waits.
        m_backend.SetIdleHandler([&, hWnd]() {
            const plat::display::WindowId id = plat::window::BackendWindowOf(hWnd);
            if (step++ == 0) {
                ::MoveWindow(hWnd, 0, 0, 320, 250, TRUE);
                // Some input, so that the wait ends and the window is painted before the next.
                m_backend.PostInput(
                    plat::headless::HeadlessBackend::MouseEvent(plat::display::InputKind::MouseMove, id, POINT {1, 1}));
                return true;
            }
            // The window has been painted and presented at its new size by now.
            width = m_backend.Find(id)->desc.width;
            // Row 248 is tile row 248 % 24 = 8 (grey); row 240 is tile row 0 (white).
            grey = m_backend.PixelAt(id, 319, 248).value_or(0) & 0xFFFFFF;
            white = m_backend.PixelAt(id, 319, 240).value_or(0) & 0xFFFFFF;
            return false;
        });
    };
    Run(dlg);
    m_backend.SetIdleHandler(nullptr);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(grey, 0xE7E7E7u);
    EXPECT_EQ(white, 0xFFFFFFu);
}

TEST_F(SkinBehaviour, DragAnywhereOnlyWhenTrue)
{
    for (BOOL drag : {FALSE, TRUE, 2}) {
        SCOPED_TRACE(drag);
        CTestSkinDlg dlg;
        int moves = -1;
        POINT where = {};
        int step = 0;
        dlg.m_onInit = [&](CTestSkinDlg& d) {
            d.m_dragAnywhere = drag;
            m_backend.SetIdleHandler([&, hWnd = d.GetSafeHwnd()]() {
                const plat::display::WindowId id = plat::window::BackendWindowOf(hWnd);
                if (step++ == 0) {
                    m_backend.Click(id, POINT {150, 120});
                    return true;
                }
                moves = m_backend.Find(id)->moves;
                where = m_backend.Find(id)->lastMovePoint;
                return false;
            });
        };
        Run(dlg);
        m_backend.SetIdleHandler(nullptr);
        EXPECT_EQ(moves, drag == TRUE ? 1 : 0);
        if (drag == TRUE) {
            EXPECT_EQ(where.x, 150);
            EXPECT_EQ(where.y, 120);
        }
    }
}

}  // namespace
}  // namespace bingo::test::skinned
