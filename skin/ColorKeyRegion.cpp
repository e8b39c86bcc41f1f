// Reading a bitmap's pixels and cutting the pixels of one colour out of a window region.
#include <new>

#include "skin/SkinDialog.h"

std::unique_ptr<BYTE[]> ReadBitmapBits24(HBITMAP hBitmap, int* pWidth, int* pHeight)
{
    BITMAP bm = {};
    if (::GetObject(hBitmap, sizeof(bm), &bm) == 0) {
        *pWidth = 0;
        *pHeight = 0;
        return nullptr;
    }
    // Rows of a multiple of 4 pixels are a multiple of 4 bytes at 24 bits, so GetDIBits
    // delivers them without padding. The columns beyond are never read.
    const int width = bm.bmWidth - (bm.bmWidth % 4);
    const int height = bm.bmHeight;
    *pWidth = width;
    *pHeight = height;
    // A bitmap narrower than 4 pixels has no pixel that could be read.
    if (width <= 0 || height <= 0) {
        return nullptr;
    }

    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    std::unique_ptr<BYTE[]> bits(new (std::nothrow) BYTE[size]);
    if (!bits) {
        return nullptr;
    }

    HDC hdcScreen = ::GetWindowDC(NULL);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;  // top row first
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    bi.bmiHeader.biSizeImage = static_cast<DWORD>(size);
    const int lines = ::GetDIBits(hdcScreen, hBitmap, 0, static_cast<UINT>(height), bits.get(), &bi, DIB_RGB_COLORS);
    ::ReleaseDC(NULL, hdcScreen);

    if (lines == 0) {
        return nullptr;
    }
    return bits;
}

HRGN CSkinDialog::MakeColorKeyRegion(HBITMAP hBitmap, BYTE red, BYTE green, BYTE blue)
{
    int width = 0;
    int height = 0;
    std::unique_ptr<BYTE[]> bits = ReadBitmapBits24(hBitmap, &width, &height);
    if (!bits) {
        return NULL;
    }

    HRGN hRegion = ::CreateRectRgn(0, 0, width, height);
    if (hRegion == NULL) {
        return NULL;
    }

    // Each key pixel is taken out on its own: the region starts as the whole rectangle, so an
    // exclusive-or with a pixel inside it removes exactly that pixel.
    const BYTE* p = bits.get();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, p += 3) {
            if (p[0] == blue && p[1] == green && p[2] == red) {
                HRGN hPixel = ::CreateRectRgn(x, y, x + 1, y + 1);
                ::CombineRgn(hRegion, hRegion, hPixel, RGN_XOR);
                ::DeleteObject(hPixel);
            }
        }
    }
    return hRegion;
}
