// CSkinDialog: a dialog whose client area is painted with a bitmap, whose static labels are
// transparent so that they sit on it, which can be clipped to the bitmap's shape by a colour
// key, and which can be moved by dragging anywhere in it.
#pragma once

#include <memory>

#include "platform/framework/Afx.h"

// How the background bitmap is laid out on the client area (m_layout).
enum SkinLayout : BYTE {
    SKIN_TILE = 0,
    SKIN_CENTER = 1,
    SKIN_STRETCH = 2,
    SKIN_TILE_TOP = 3,
    SKIN_TILE_BOTTOM = 4,
    SKIN_TILE_LEFT = 5,
    SKIN_TILE_RIGHT = 6,
    SKIN_TOP_LEFT = 7,
    SKIN_TOP_RIGHT = 8,
    SKIN_TOP_CENTER = 9,
    SKIN_BOTTOM_LEFT = 10,
    SKIN_BOTTOM_RIGHT = 11,
    SKIN_BOTTOM_CENTER = 12,
    SKIN_NONE = 13,  // and every value above
};

// SetBitmap results.
enum {
    SKIN_OK = 0,
    SKIN_BAD_BITMAP = 1,
    SKIN_NO_REGION = 3,
};

// No transparent colour: the window keeps its rectangle.
constexpr COLORREF SKIN_NO_TRANSPARENT = 0xFFFFFFFF;

// The pixels of a bitmap as rows of blue, green, red bytes, top row first, with no padding: the
// width is the bitmap's rounded down to a multiple of 4. NULL when nothing could be read.
std::unique_ptr<BYTE[]> ReadBitmapBits24(HBITMAP hBitmap, int* pWidth, int* pHeight);

class CSkinDialog : public CDialog {
public:
    CSkinDialog(UINT nIDTemplate, CWnd* pParent = NULL);
    ~CSkinDialog() override;

    // Installs a bitmap resource of this program (loaded or not, the handle goes to the overload).
    int SetBitmap(UINT nIDResource, COLORREF transparentColor);
    // Installs hBitmap, which the dialog owns from now on. With a transparent colour other than
    // SKIN_NO_TRANSPARENT the window is clipped to the pixels not of that colour. Returns
    // SKIN_OK, SKIN_BAD_BITMAP (the handle is not a readable bitmap; it is deleted) or
    // SKIN_NO_REGION (no region could be made; nothing stays installed). The window must exist.
    int SetBitmap(HBITMAP hBitmap, COLORREF transparentColor);
    // Forgets the bitmap and region; with bRelease TRUE also gives them up.
    void FreeSkin(BOOL bRelease);

    // The region of every pixel of hBitmap that is not the key colour, or NULL. The caller owns it.
    static HRGN MakeColorKeyRegion(HBITMAP hBitmap, BYTE red, BYTE green, BYTE blue);

    // m_hBitmap ... m_bitmapHeight are set and cleared together.
    HBITMAP m_hBitmap;
    HRGN m_hRegion;
    DWORD m_bitmapWidth;
    DWORD m_bitmapHeight;
    BYTE m_layout;
    BOOL m_dragAnywhere;
    // The bitmap resource and colour last installed by ID (0: none). A resource's bitmap is
    // scaled to the DPI it is loaded at, so a new DPI loads it again.
    UINT m_nBitmapResource;
    COLORREF m_crTransparent;

protected:
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void DrawLayout(HDC hdcDest, HDC hdcSource, int width, int height, int xFrom, int yFrom) const;
};
