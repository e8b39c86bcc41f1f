// Drawing the popup's number: "42" at 320 points, centred on a 545 x 444 surface.
#include "platform/api/Gdi.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GlyphCache.h"
#include "platform/graphics/Region.h"
#include "platform/graphics/Surface.h"

#include <benchmark/benchmark.h>

namespace {

using namespace plat::gfx;

constexpr const char* kDisplayFace = "HG\x91n\x89p\x8Ap\xCE\xDF\xAF\xCC\xDF\x91\xCC";

struct PopupSurface {
    Surface surface {545, 444};
    HDC dc = CreateSurfaceDC(surface, POINT {0, 0}, Region(surface.Bounds()));
    HFONT font = CreatePointFont(3200, kDisplayFace);

    PopupSurface()
    {
        surface.Fill(0xFFE7E7E7);
        SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(200, 0, 0));
    }
    ~PopupSurface()
    {
        DeleteDC(dc);
        DeleteObject(font);
    }
    void Draw()
    {
        RECT rect {0, 0, 545, 444};
        DrawText(dc, "42", 2, &rect, DT_CENTER);
        surface.TakeDamage();
    }
};

void BM_Draw42WarmCache(benchmark::State& state)
{
    PopupSurface popup;
    popup.Draw();  // rasterises both glyphs once
    for (auto _ : state) {
        popup.Draw();
        benchmark::DoNotOptimize(popup.surface.Pixels());
    }
}
BENCHMARK(BM_Draw42WarmCache)->Unit(benchmark::kMicrosecond);

// For comparison: every draw rasterises both glyphs again.
void BM_Draw42ColdCache(benchmark::State& state)
{
    PopupSurface popup;
    for (auto _ : state) {
        GlyphCache::Instance().Clear();
        popup.Draw();
        benchmark::DoNotOptimize(popup.surface.Pixels());
    }
}
BENCHMARK(BM_Draw42ColdCache)->Unit(benchmark::kMicrosecond);

}  // namespace
