// Painting: update regions, the order windows paint in, presenting, and the DCs over windows.
// Internal to platform/window/ (Paint.cpp).
#pragma once

#include "platform/api/User.h"
#include "platform/display/DisplayBackend.h"

namespace plat::window {

struct Window;

void InvalidateWindow(Window& window, const RECT* rect, bool erase);
HWND NextWindowToPaint();
void PresentAll();
// Presents a top-level window's whole surface again: the backend lost what it showed.
void PresentWhole(display::WindowId backendWindow);
void InstallDCProvider();
HDC GetWindowDCFor(HWND window);  // a DC over the window's visible client area
void ReleaseWindowDC(HWND window, HDC dc);
void RetireDCsOf(Window& topLevel);
void MarkPaintPending();

}  // namespace plat::window
