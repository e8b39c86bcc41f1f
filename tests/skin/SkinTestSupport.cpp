#include "tests/skin/SkinTestSupport.h"

extern const unsigned char g_backgroundBmp[];
extern const std::size_t g_backgroundBmp_size;

namespace bingo::test::skinned {
namespace {

constexpr std::array<DialogItemTemplate, 1> kItems = {{
    {"STATIC", "label", kLabelId, 10, 10, 40, 10, WS_CHILD | WS_VISIBLE | SS_LEFT, 0},
}};

const DialogTemplate kTemplate
    = {WS_POPUP | WS_VISIBLE | DS_SETFONT, 0, 0, 0, 200, 150, "skin", "MS UI Gothic", 9, 0, 0, 1, kItems};

const ResourceEntry kTable[] = {
    {RT_DIALOG, kDialogId, &kTemplate, sizeof(DialogTemplate)},
    {RT_BITMAP, kBitmapId, g_backgroundBmp, g_backgroundBmp_size},
};

}  // namespace

Image ReadPixels(HBITMAP hBitmap)
{
    BITMAP bm = {};
    Image image;
    if (::GetObject(hBitmap, sizeof(bm), &bm) == 0) {
        return image;
    }
    image.width = bm.bmWidth;
    image.height = bm.bmHeight;
    image.pixels.assign(static_cast<size_t>(bm.bmWidth) * bm.bmHeight, 0);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = bm.bmWidth;
    bi.bmiHeader.biHeight = -bm.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    HDC hdcScreen = ::GetWindowDC(NULL);
    ::GetDIBits(hdcScreen, hBitmap, 0, static_cast<UINT>(bm.bmHeight), image.pixels.data(), &bi, DIB_RGB_COLORS);
    ::ReleaseDC(NULL, hdcScreen);
    for (std::uint32_t& p : image.pixels) {
        p &= 0xFFFFFF;
    }
    return image;
}

Image EraseInto(HWND hWnd, int width, int height, COLORREF background, const RECT* clip, COLORREF before)
{
    HDC hdcScreen = ::GetWindowDC(NULL);
    HBITMAP hTarget = ::CreateCompatibleBitmap(hdcScreen, width, height);
    HDC hdc = ::CreateCompatibleDC(hdcScreen);
    ::ReleaseDC(NULL, hdcScreen);
    HGDIOBJ hOld = ::SelectObject(hdc, hTarget);
    if (clip) {
        const RECT all = {0, 0, width, height};
        HBRUSH hBefore = ::CreateSolidBrush(before);
        ::FillRect(hdc, &all, hBefore);
        ::DeleteObject(hBefore);
        HRGN hClip = ::CreateRectRgn(clip->left, clip->top, clip->right, clip->bottom);
        ::SelectClipRgn(hdc, hClip);
        ::DeleteObject(hClip);
    }
    ::SetBkColor(hdc, background);
    ::SendMessage(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
    const COLORREF after = ::GetBkColor(hdc);
    ::SelectObject(hdc, hOld);
    ::DeleteDC(hdc);
    Image image = ReadPixels(hTarget);
    image.background = after;
    ::DeleteObject(hTarget);
    return image;
}

void SkinFixture::SetUp()
{
    plat::window::InstallBackend(&m_backend);
    plat::window::ResetWindowSystem();
    RegisterResources(kTable);
    m_start = plat::gfx::LiveObjectCounts();
}

void SkinFixture::TearDown()
{
    plat::window::ResetWindowSystem();
    EXPECT_EQ(plat::window::WindowCount(), 0u);
    const plat::gfx::ObjectCounts now = plat::gfx::LiveObjectCounts();
    EXPECT_EQ(now.bitmaps, m_start.bitmaps);
    EXPECT_EQ(now.regions, m_start.regions);
    EXPECT_EQ(now.fonts, m_start.fonts);
    EXPECT_EQ(now.brushes, m_start.brushes);
    EXPECT_EQ(now.dcs, m_start.dcs);
    UnregisterResources(kTable);
    plat::window::InstallBackend(nullptr);
}

INT_PTR SkinFixture::Run(CTestSkinDlg& dlg)
{
    return dlg.DoModal();
}

}  // namespace bingo::test::skinned
