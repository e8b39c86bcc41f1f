// CSkinDialog: the bitmap background, the transparent labels, the colour-key shape and
// drag-anywhere.
#include "skin/SkinDialog.h"

BEGIN_MESSAGE_MAP(CSkinDialog, CDialog)
ON_WM_CTLCOLOR()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_MESSAGE(WM_DPICHANGED, OnDpiChanged)
END_MESSAGE_MAP()

CSkinDialog::CSkinDialog(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent)
{
    // The window does not exist yet: clear without giving anything up.
    FreeSkin(FALSE);
    m_layout = SKIN_TILE;
    m_dragAnywhere = FALSE;
    m_nBitmapResource = 0;
    m_crTransparent = SKIN_NO_TRANSPARENT;
}

CSkinDialog::~CSkinDialog()
{
    FreeSkin(TRUE);
}

int CSkinDialog::SetBitmap(UINT nIDResource, COLORREF transparentColor)
{
    HINSTANCE hInstance = AfxFindResourceHandle(MAKEINTRESOURCE(nIDResource), RT_BITMAP);
    HBITMAP hBitmap = static_cast<HBITMAP>(
        ::LoadImage(hInstance, MAKEINTRESOURCE(nIDResource), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    const int result = SetBitmap(hBitmap, transparentColor);
    m_nBitmapResource = nIDResource;
    m_crTransparent = transparentColor;
    return result;
}

int CSkinDialog::SetBitmap(HBITMAP hBitmap, COLORREF transparentColor)
{
    FreeSkin(TRUE);
    m_nBitmapResource = 0;

    if (hBitmap != NULL) {
        m_hBitmap = hBitmap;
        BITMAP bm = {};
        if (::GetObject(m_hBitmap, sizeof(bm), &bm) == 0) {
            FreeSkin(TRUE);
            return SKIN_BAD_BITMAP;
        }
        m_bitmapWidth = static_cast<DWORD>(bm.bmWidth);
        m_bitmapHeight = static_cast<DWORD>(bm.bmHeight);

        if (transparentColor != SKIN_NO_TRANSPARENT) {
            m_hRegion = MakeColorKeyRegion(
                m_hBitmap, GetRValue(transparentColor), GetGValue(transparentColor), GetBValue(transparentColor));
            if (m_hRegion == NULL) {
                FreeSkin(TRUE);
                return SKIN_NO_REGION;
            }
            // Once installed the region is the window system's. If it could not be installed
            // (no window), nobody would free it: give it up here and keep no skin.
            if (::SetWindowRgn(GetSafeHwnd(), m_hRegion, FALSE) == 0) {
                ::DeleteObject(m_hRegion);
                m_hRegion = NULL;
                FreeSkin(TRUE);
                return SKIN_NO_REGION;
            }
        }
    }

    ::InvalidateRect(GetSafeHwnd(), NULL, TRUE);
    return SKIN_OK;
}

void CSkinDialog::FreeSkin(BOOL bRelease)
{
    if (bRelease) {
        if (m_hBitmap != NULL) {
            ::DeleteObject(m_hBitmap);
        }
        // An installed region belongs to the window system: taking it off the window frees it.
        // Once the window is gone the system has freed it already.
        if (m_hRegion != NULL && ::IsWindow(GetSafeHwnd())) {
            ::SetWindowRgn(GetSafeHwnd(), NULL, FALSE);
        }
    }
    m_hBitmap = NULL;
    m_hRegion = NULL;
    m_bitmapWidth = 0;
    m_bitmapHeight = 0;
}

BOOL CSkinDialog::OnEraseBkgnd(CDC* pDC)
{
    const BOOL bResult = static_cast<BOOL>(Default());
    if (m_hBitmap == NULL) {
        return bResult;
    }

    CRect rcClient;
    GetClientRect(&rcClient);
    const int width = rcClient.Width();
    const int height = rcClient.Height();
    HDC hdc = pDC->GetSafeHdc();

    // Only what the erase may change is composed: the clip box, often a label's area. A whole
    // client area composed for it costs a full screen of pixels at every label change.
    RECT rcBox = {0, 0, width, height};
    const int clip = ::GetClipBox(hdc, &rcBox);
    if (clip == ERROR) {
        rcBox = rcClient;
    }
    if (rcBox.left < 0) {
        rcBox.left = 0;
    }
    if (rcBox.top < 0) {
        rcBox.top = 0;
    }
    if (rcBox.right > width) {
        rcBox.right = width;
    }
    if (rcBox.bottom > height) {
        rcBox.bottom = height;
    }
    if (clip == NULLREGION || rcBox.right <= rcBox.left || rcBox.bottom <= rcBox.top) {
        return bResult;
    }
    const int boxWidth = rcBox.right - rcBox.left;
    const int boxHeight = rcBox.bottom - rcBox.top;

    // The background is composed off screen and reaches the window in one copy.
    HDC hdcCompose = ::CreateCompatibleDC(hdc);
    HBITMAP hCompose = ::CreateCompatibleBitmap(hdc, boxWidth, boxHeight);
    HGDIOBJ hOldCompose = ::SelectObject(hdcCompose, hCompose);

    HBRUSH hBackground = ::CreateSolidBrush(::GetBkColor(hdc));
    RECT rcAll = {0, 0, boxWidth, boxHeight};
    ::FillRect(hdcCompose, &rcAll, hBackground);
    ::DeleteObject(hBackground);

    HDC hdcSource = ::CreateCompatibleDC(hdc);
    HGDIOBJ hOldSource = ::SelectObject(hdcSource, m_hBitmap);

    DrawLayout(hdcCompose, hdcSource, width, height, rcBox.left, rcBox.top);

    ::BitBlt(hdc, rcBox.left, rcBox.top, boxWidth, boxHeight, hdcCompose, 0, 0, SRCCOPY);

    ::SelectObject(hdcSource, hOldSource);
    ::SelectObject(hdcCompose, hOldCompose);
    ::DeleteObject(hCompose);
    ::DeleteDC(hdcSource);
    ::DeleteDC(hdcCompose);
    return bResult;
}

// Every copy is the whole bitmap from its origin; tiling steps by the bitmap's size while the
// next position is still inside the client area. hdcDest holds the client area from
// (xFrom, yFrom) on; copies that miss it are left out.
void CSkinDialog::DrawLayout(HDC hdcDest, HDC hdcSource, int width, int height, int xFrom, int yFrom) const
{
    const int bw = static_cast<int>(m_bitmapWidth);
    const int bh = static_cast<int>(m_bitmapHeight);
    // An empty bitmap has nothing to lay out, and would never step a tile forward.
    if (bw <= 0 || bh <= 0) {
        return;
    }
    // Flush against the right or bottom edge; a bitmap larger than the area starts before it.
    const int right = width - bw;
    const int bottom = height - bh;
    // The centred layouts halve the difference as an unsigned value: a bitmap larger than the
    // area lands far outside it and is not drawn at all.
    const DWORD centreX = (static_cast<DWORD>(width) - m_bitmapWidth) / 2;
    const DWORD centreY = (static_cast<DWORD>(height) - m_bitmapHeight) / 2;

    auto copy = [&](int x, int y) {
        if (x + bw > xFrom && y + bh > yFrom) {
            ::BitBlt(hdcDest, x - xFrom, y - yFrom, bw, bh, hdcSource, 0, 0, SRCCOPY);
        }
    };
    // A centred copy only when its offset lies inside the area; otherwise nothing shows anyway,
    // and no coordinate near the limits of int reaches the drawing calls.
    auto copyCentred = [&](DWORD x, DWORD y) {
        if (x < static_cast<DWORD>(width) && y < static_cast<DWORD>(height)) {
            copy(static_cast<int>(x), static_cast<int>(y));
        }
    };

    switch (m_layout) {
    case SKIN_TILE:
        for (int y = 0; y < height; y += bh) {
            for (int x = 0; x < width; x += bw) {
                copy(x, y);
            }
        }
        break;
    case SKIN_CENTER:
        copyCentred(centreX, centreY);
        break;
    case SKIN_STRETCH:
        ::StretchBlt(hdcDest, -xFrom, -yFrom, width, height, hdcSource, 0, 0, bw, bh, SRCCOPY);
        break;
    case SKIN_TILE_TOP:
        for (int x = 0; x < width; x += bw) {
            copy(x, 0);
        }
        break;
    case SKIN_TILE_BOTTOM:
        for (int x = 0; x < width; x += bw) {
            copy(x, bottom);
        }
        break;
    case SKIN_TILE_LEFT:
        for (int y = 0; y < height; y += bh) {
            copy(0, y);
        }
        break;
    case SKIN_TILE_RIGHT:
        for (int y = 0; y < height; y += bh) {
            copy(right, y);
        }
        break;
    case SKIN_TOP_LEFT:
        copy(0, 0);
        break;
    case SKIN_TOP_RIGHT:
        copy(right, 0);
        break;
    case SKIN_TOP_CENTER:
        copyCentred(centreX, 0);
        break;
    case SKIN_BOTTOM_LEFT:
        copy(0, bottom);
        break;
    case SKIN_BOTTOM_RIGHT:
        copy(right, bottom);
        break;
    case SKIN_BOTTOM_CENTER:
        if (centreX < static_cast<DWORD>(width)) {
            copy(static_cast<int>(centreX), bottom);
        }
        break;
    default:
        break;  // no layout: the background colour alone
    }
}

HBRUSH CSkinDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH hbr = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    if (nCtlColor == CTLCOLOR_STATIC) {
        pDC->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    }
    return hbr;
}

void CSkinDialog::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (m_hBitmap != NULL) {
        ::InvalidateRect(GetSafeHwnd(), NULL, TRUE);
    }
}

void CSkinDialog::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_dragAnywhere == TRUE) {
        PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    }
    CDialog::OnLButtonDown(nFlags, point);
}

// The background was loaded at the old DPI: loaded again at the new one.
LRESULT CSkinDialog::OnDpiChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (m_nBitmapResource != 0) {
        SetBitmap(m_nBitmapResource, m_crTransparent);
    }
    return 0;
}
