// The GDI object wrappers own their handles: counts come back when the objects go.
#include "platform/graphics/GdiObject.h"
#include "tests/platform/framework/FrameworkFixture.h"

namespace {

using bingo::test::framework::FrameworkTest;
using plat::gfx::LiveObjectCounts;

// Checks handle ownership by comparing the number of live GDI objects before, during and after the
// life of the wrappers. Each test takes its starting counts first and closes an inner scope to
// make destructors run before it compares again. Handles that a wrapper has given up are freed by
// hand.
TEST_F(FrameworkTest, CFontOwnsItsHandle)
{
    const int fontsAtStart = LiveObjectCounts().fonts;
    {
        CFont font;
        ASSERT_TRUE(font.CreatePointFont(200, "Arial"));
        EXPECT_NE(font.GetSafeHandle(), nullptr);
        EXPECT_EQ(static_cast<HFONT>(font), font.GetSafeHandle());
        EXPECT_EQ(LiveObjectCounts().fonts, fontsAtStart + 1);
        // A second font in the same object gives up the first.
        ASSERT_TRUE(font.CreatePointFont(850, "Arial"));
        EXPECT_EQ(LiveObjectCounts().fonts, fontsAtStart + 1);
    }
    EXPECT_EQ(LiveObjectCounts().fonts, fontsAtStart);

    CFont font;
    font.CreatePointFont(90, "MS UI Gothic");
    EXPECT_TRUE(font.DeleteObject());
    EXPECT_EQ(font.GetSafeHandle(), nullptr);
    // The first call cleared the handle, so there is nothing left to delete and the count must not
    // drop twice.
    EXPECT_FALSE(font.DeleteObject());
    EXPECT_EQ(LiveObjectCounts().fonts, fontsAtStart);
}

TEST_F(FrameworkTest, DetachedAndTemporaryWrappersFreeNothing)
{
    const plat::gfx::ObjectCounts start = LiveObjectCounts();
    HGDIOBJ handle = nullptr;
    {
        CFont font;
        font.CreatePointFont(120, "Arial");
        // Takes the handle away from the object, whose destructor then leaves the font alive: the
        // count stays one above the start.
        handle = font.Detach();
    }
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(LiveObjectCounts().fonts, start.fonts + 1);
    CFont* temporary = CFont::FromHandle(static_cast<HFONT>(handle));
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->GetSafeHandle(), handle);
    // Drops the wrapper made by FromHandle but not the font behind it, which the next count
    // confirms.
    plat::fw::DeleteTempObjects();
    EXPECT_EQ(LiveObjectCounts().fonts, start.fonts + 1);
    EXPECT_TRUE(::DeleteObject(handle));
    EXPECT_EQ(LiveObjectCounts(), start);
}

TEST_F(FrameworkTest, CompatibleDcAndBitmapAreGivenBack)
{
    const plat::gfx::ObjectCounts start = LiveObjectCounts();
    {
        CDC screen;
        // A window DC goes back through ReleaseDC, so the object must be detached at the end
        // before its destructor could delete the DC.
        screen.Attach(::GetWindowDC(nullptr));
        CDC memory;
        ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 8, 4));
        CBitmap* old = memory.SelectObject(&bitmap);
        memory.FillSolidRect(0, 0, 8, 4, RGB(10, 20, 30));
        BITMAP info {};
        EXPECT_NE(bitmap.GetBitmap(&info), 0);
        EXPECT_EQ(info.bmWidth, 8);
        EXPECT_EQ(info.bmHeight, 4);
        // Locals are destroyed in reverse order, so bitmap goes before memory. It has to be
        // deselected first, as a selected bitmap cannot be deleted.
        memory.SelectObject(old);
        ::ReleaseDC(nullptr, screen.Detach());
    }
    plat::fw::DeleteTempObjects();
    EXPECT_EQ(LiveObjectCounts(), start);
}

}  // namespace
