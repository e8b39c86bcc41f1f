// Composing a 545 x 444 client area the way the skinned dialogs erase: a 48 x 24 tile copied
// across a memory DC, then the whole memory DC copied to the window's surface. Measured
// against one plain memcpy of a frame of the same size, in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/api/Gdi.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Surface.h"

namespace {

constexpr int kW = 545;
constexpr int kH = 444;
constexpr int kTileW = 48;
constexpr int kTileH = 24;

// A window surface with a DC over its whole client area, and the tile bitmap, as the dialogs
// have them when they erase.
struct Scene {
    plat::gfx::Surface window {kW, kH};
    HDC windowDc = nullptr;
    HBITMAP tile = nullptr;

    Scene()
    {
        windowDc = plat::gfx::CreateSurfaceDC(window, POINT {0, 0}, plat::gfx::Region(window.Bounds()));
        SetBkColor(windowDc, RGB(231, 231, 231));
        tile = CreateCompatibleBitmap(windowDc, kTileW, kTileH);
        plat::gfx::Surface& t = *plat::gfx::SurfaceOf(tile);
        for (int y = 0; y < kTileH; ++y)
            for (int x = 0; x < kTileW; ++x)
                t.Pixels()[y * kTileW + x]
                    = 0xFF000000u | static_cast<std::uint32_t>(x * 5 << 16 | y * 10 << 8 | (x ^ y));
    }
    ~Scene()
    {
        DeleteObject(tile);
        DeleteDC(windowDc);
    }

    void Tile(HDC into, HDC source) const
    {
        for (int y = 0; y < kH; y += kTileH)
            for (int x = 0; x < kW; x += kTileW)
                BitBlt(into, x, y, kTileW, kTileH, source, 0, 0, SRCCOPY);
    }
};

// One erase as the skinned dialogs make it: a new memory DC and frame bitmap, filled with the
// background colour, the tile laid over it, the frame copied to the window, everything freed.
void BM_ComposeTiledFrame(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        HDC compose = CreateCompatibleDC(scene.windowDc);
        HBITMAP frame = CreateCompatibleBitmap(scene.windowDc, kW, kH);
        HGDIOBJ oldFrame = SelectObject(compose, frame);
        HBRUSH background = CreateSolidBrush(GetBkColor(scene.windowDc));
        const RECT all {0, 0, kW, kH};
        FillRect(compose, &all, background);
        DeleteObject(background);
        HDC source = CreateCompatibleDC(scene.windowDc);
        HGDIOBJ oldSource = SelectObject(source, scene.tile);
        scene.Tile(compose, source);
        BitBlt(scene.windowDc, 0, 0, kW, kH, compose, 0, 0, SRCCOPY);
        SelectObject(source, oldSource);
        SelectObject(compose, oldFrame);
        DeleteObject(frame);
        DeleteDC(source);
        DeleteDC(compose);
        scene.window.TakeDamage();
        benchmark::DoNotOptimize(scene.window.Pixels());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kW * kH * 4);
}
BENCHMARK(BM_ComposeTiledFrame);

// The tiling and the copy alone, into a memory DC and frame bitmap made once.
void BM_ComposeTiledFrameReused(benchmark::State& state)
{
    Scene scene;
    HDC source = CreateCompatibleDC(scene.windowDc);
    HGDIOBJ oldSource = SelectObject(source, scene.tile);
    HDC compose = CreateCompatibleDC(scene.windowDc);
    HBITMAP frame = CreateCompatibleBitmap(scene.windowDc, kW, kH);
    HGDIOBJ oldFrame = SelectObject(compose, frame);
    for (auto _ : state) {
        scene.Tile(compose, source);
        BitBlt(scene.windowDc, 0, 0, kW, kH, compose, 0, 0, SRCCOPY);
        plat::gfx::SurfaceOf(frame)->TakeDamage();
        scene.window.TakeDamage();
        benchmark::DoNotOptimize(scene.window.Pixels());
        benchmark::ClobberMemory();
    }
    SelectObject(compose, oldFrame);
    DeleteObject(frame);
    DeleteDC(compose);
    SelectObject(source, oldSource);
    DeleteDC(source);
    state.SetBytesProcessed(state.iterations() * kW * kH * 4);
}
BENCHMARK(BM_ComposeTiledFrameReused);

void BM_MemcpyFrame(benchmark::State& state)
{
    std::vector<std::uint32_t> from(kW * kH, 0xFFE7E7E7), to(kW * kH);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kW * kH * 4);
}
BENCHMARK(BM_MemcpyFrame);

}  // namespace
