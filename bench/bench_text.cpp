// Drawing the popup's number: "42" at 320 points, centred on a 545 x 444 surface; and the main
// window's display as each roulette frame draws it: 85 points on a 160 x 160 surface.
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

struct NumberSurface {
    Surface surface;
    HDC dc;
    HFONT font;

    explicit NumberSurface(int width = 545, int height = 444, int tenths = 3200)
        : surface(width, height), dc(CreateSurfaceDC(surface, POINT {0, 0}, Region(surface.Bounds()))),
          font(CreatePointFont(tenths, kDisplayFace))
    {
        surface.Fill(0xFFE7E7E7);
        SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(200, 0, 0));
    }
    ~NumberSurface()
    {
        DeleteDC(dc);
        DeleteObject(font);
    }
    void Draw()
    {
        RECT rect = surface.Bounds();
        DrawText(dc, "42", 2, &rect, DT_CENTER);
        surface.TakeDamage();
    }
};

void BM_Draw42WarmCache(benchmark::State& state)
{
    NumberSurface popup;
    popup.Draw();  // rasterises both glyphs once
    for (auto _ : state) {
        popup.Draw();
        benchmark::DoNotOptimize(popup.surface.Pixels());
    }
}
BENCHMARK(BM_Draw42WarmCache)->Unit(benchmark::kMicrosecond);

void BM_DrawMainDisplayWarmCache(benchmark::State& state)
{
    NumberSurface display(160, 160, 850);
    display.Draw();
    for (auto _ : state) {
        display.Draw();
        benchmark::DoNotOptimize(display.surface.Pixels());
    }
}
BENCHMARK(BM_DrawMainDisplayWarmCache)->Unit(benchmark::kMicrosecond);

// For comparison: every draw rasterises both glyphs again.
void BM_Draw42ColdCache(benchmark::State& state)
{
    NumberSurface popup;
    for (auto _ : state) {
        GlyphCache::Instance().Clear();
        popup.Draw();
        benchmark::DoNotOptimize(popup.surface.Pixels());
    }
}
BENCHMARK(BM_Draw42ColdCache)->Unit(benchmark::kMicrosecond);

}  // namespace
