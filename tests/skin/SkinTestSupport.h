// A headless window system with a small test dialog, for the skinned dialog's tests.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/graphics/GdiObject.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/window/WindowSystem.h"
#include "skin/SkinDialog.h"
#include "tests/skin/PaintedBitmap.h"

namespace bingo::test::skinned {

constexpr UINT kDialogId = 9101;
constexpr UINT kBitmapId = 9102;
constexpr int kLabelId = 100;

// A dialog that runs a check once its window exists, then waits for input that never comes,
// so the window system closes it.
class CTestSkinDlg : public CSkinDialog {
public:
    CTestSkinDlg() : CSkinDialog(kDialogId) { }
    std::function<void(CTestSkinDlg&)> m_onInit;

protected:
    BOOL OnInitDialog() override
    {
        CSkinDialog::OnInitDialog();
        if (m_onInit) {
            m_onInit(*this);
        }
        return TRUE;
    }
};

// Pixels as 0x00RRGGBB, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    COLORREF background = 0;  // the DC's background colour once the erase was done
    std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline std::uint32_t Rgb(COLORREF c)
{
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// The pixels of a bitmap.
Image ReadPixels(HBITMAP hBitmap);
// Sends WM_ERASEBKGND to the window with an off-screen DC of width x height whose background
// colour is background, and returns what was drawn into it. Default processing may set the
// DC's background colour (to the dialog's face) before the skin fills with it: the colour the
// DC has afterwards is kept in the image. With clip, the DC holds `before` everywhere and is
// clipped to clip, as a partial erase's is.
Image EraseInto(HWND hWnd, int width, int height, COLORREF background, const RECT* clip = nullptr, COLORREF before = 0);

class SkinFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs dlg modally on the headless backend; returns DoModal's result.
    INT_PTR Run(CTestSkinDlg& dlg);

    plat::headless::HeadlessBackend m_backend {1000};
    plat::gfx::ObjectCounts m_start;
};

}  // namespace bingo::test::skinned
