// The caller window as it opens, and how it closes.
#include "app/res/resource.h"
#include "platform/framework/Afx.h"
#include "platform/graphics/Font.h"
#include "tests/ui/GameHarness.h"
#include "ui/Texts.h"

namespace bingo::test::game {
namespace {

using plat::window::ChangeKind;

class Opening : public GameFixture { };

CString TextOf(HWND top, int id)
{
    char buffer[256] = {};
    ::GetWindowText(::GetDlgItem(top, id), buffer, sizeof(buffer));
    return CString(buffer);
}

TEST_F(Opening, TheWindowAsItOpens)
{
    Then([this] {
        HWND top = Active();
        EXPECT_EQ(ActiveTemplate(), static_cast<UINT>(IDD_BINGO_DIALOG));
        RECT rc = {};
        ::GetClientRect(top, &rc);
        EXPECT_EQ(rc.right - rc.left, 545);
        EXPECT_EQ(rc.bottom - rc.top, 444);
        for (int i = 0; i < CallerState::NUMBER_COUNT; ++i) {
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(top, IDC_NUMBER_FIRST + i))) << i + 1;
        }
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(top, IDC_START)));
        EXPECT_EQ(TextOf(top, IDC_BIG_NUMBER), "99");
        EXPECT_EQ(TextOf(top, IDC_REMAINING), "\x8E\x63\x82\xE8\x37\x35\x96\x87");
        EXPECT_EQ(TextOf(top, IDC_TITLE), "Orvel BINGO\r\n- Bridal Edition -\r\n2005/2/19");

        struct FontRow {
            int id;
            const char* face;
            int tenths;
        };
        // "残り75枚" at 30 points was wider than its label, which cut 残 and 枚: it takes the
        // largest size that fits.
        const FontRow fonts[] = {{IDC_TITLE, FACE_ARIAL, 300}, {IDC_REMAINING, FACE_ARIAL, 270},
            {IDC_START, FACE_ARIAL, 300}, {IDC_BIG_NUMBER, FACE_DISPLAY, 850}};
        for (const FontRow& f : fonts) {
            HFONT hFont = reinterpret_cast<HFONT>(::SendMessage(::GetDlgItem(top, f.id), WM_GETFONT, 0, 0));
            const auto request = plat::gfx::GetFontRequest(hFont);
            if (!request) {
                ADD_FAILURE() << "no font on " << f.id;
                continue;
            }
            EXPECT_EQ(request->faceCp932, f.face) << f.id;
            EXPECT_EQ(request->tenths, f.tenths) << f.id;
        }

        // The stripes show through the title label, left of its centred text: a white row every
        // third pixel row of the tile, light grey between.
        for (int y = 14; y < 40; ++y) {
            EXPECT_EQ(Pixel(20, y), (y % 24) % 3 == 0 ? 0xFFFFFFu : 0xE7E7E7u) << "row " << y;
        }
        // Three lines of text in the title: three bands of rows with ink between its edges.
        int bands = 0;
        bool inked = false;
        for (int y = 12; y < 138; ++y) {
            bool row = false;
            for (int x = 60; x < 480 && !row; ++x) {
                const std::uint32_t p = Pixel(x, y);
                row = p != 0xFFFFFFu && p != 0xE7E7E7u;
            }
            bands += (row && !inked) ? 1 : 0;
            inked = row;
        }
        EXPECT_EQ(bands, 3);
        const plat::headless::HeadlessWindow* w = m_backend.Find(plat::window::BackendWindowOf(top));
        EXPECT_GT(w->iconWidth, 0);
        EXPECT_FALSE(w->icon.empty());
        EXPECT_EQ(w->captionUtf8, "Orvel BINGO -Bridal Edition-");
        Key(VK_ESCAPE);
        return true;
    });
    EXPECT_EQ(RunProgram(), 0);

    // The trace tells the same: the title's font is asked for as 30-point Arial.
    bool titleFont = false;
    for (const Event& e : Filter(ChangeKind::Font, IDD_BINGO_DIALOG, IDC_TITLE)) {
        titleFont = titleFont || (e.text == FACE_ARIAL && e.tenths == 300);
    }
    EXPECT_TRUE(titleFont);
}

// Escape and the close box end the program before any draw, leaving nothing behind.
TEST_F(Opening, EscapeAndTheCloseBoxEndTheProgram)
{
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "close box");
        m_events.clear();
        Then([this, escape] {
            if (escape) {
                Key(VK_ESCAPE);
            } else {
                CloseBox();
            }
            return true;
        });
        // Should the window stay open, the next wait ends the run and this step fails.
        Then([] {
            ADD_FAILURE() << "the window is still open";
            return false;
        });
        EXPECT_EQ(RunProgram(), 0);
        m_steps.Clear();
        EXPECT_TRUE(Filter(ChangeKind::Create, IDD_ANNOUNCE, -1).empty());
        EXPECT_EQ(Filter(ChangeKind::Destroy, IDD_BINGO_DIALOG, -1).size(), 1u);
        EXPECT_EQ(plat::window::WindowCount(), m_startWindows);
        EXPECT_EQ(plat::gfx::LiveObjectCounts(), m_start);
    }
}

// Clicking the big display does nothing.
TEST_F(Opening, TheBigDisplayHasNoCommand)
{
    Then([this] {
        ClickControl(IDC_BIG_NUMBER);
        return true;
    });
    Then([this] {
        EXPECT_EQ(ActiveTemplate(), static_cast<UINT>(IDD_BINGO_DIALOG));
        Key(VK_ESCAPE);
        return true;
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(Filter(ChangeKind::Create, IDD_ANNOUNCE, -1).empty());
    EXPECT_TRUE(Filter(ChangeKind::Text, IDD_BINGO_DIALOG, -1).empty());
}

}  // namespace
}  // namespace bingo::test::game
