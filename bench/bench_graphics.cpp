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

void BM_ComposeTiledFrame(benchmark::State& state)
{
    plat::gfx::Surface window(kW, kH);
    HDC windowDc = plat::gfx::CreateSurfaceDC(window, POINT{0, 0}, plat::gfx::Region(window.Bounds()));
    HDC tileDc = CreateCompatibleDC(windowDc);
    HBITMAP tile = CreateCompatibleBitmap(windowDc, kTileW, kTileH);
    plat::gfx::SurfaceOf(tile)->Fill(0xFFE7E7E7);
    HGDIOBJ oldTile = SelectObject(tileDc, tile);
    for (auto _ : state) {
        HDC memDc = CreateCompatibleDC(windowDc);
        HBITMAP frame = CreateCompatibleBitmap(windowDc, kW, kH);
        HGDIOBJ oldFrame = SelectObject(memDc, frame);
        for (int y = 0; y < kH; y += kTileH)
            for (int x = 0; x < kW; x += kTileW)
                BitBlt(memDc, x, y, kTileW, kTileH, tileDc, 0, 0, SRCCOPY);
        BitBlt(windowDc, 0, 0, kW, kH, memDc, 0, 0, SRCCOPY);
        SelectObject(memDc, oldFrame);
        DeleteObject(frame);
        DeleteDC(memDc);
        window.TakeDamage();
        benchmark::DoNotOptimize(window.Pixels());
        benchmark::ClobberMemory();
    }
    SelectObject(tileDc, oldTile);
    DeleteObject(tile);
    DeleteDC(tileDc);
    DeleteDC(windowDc);
    state.SetBytesProcessed(state.iterations() * kW * kH * 4);
}
BENCHMARK(BM_ComposeTiledFrame);

// The same composition into a memory DC made once, without the per-erase bitmap.
void BM_ComposeTiledFrameReused(benchmark::State& state)
{
    plat::gfx::Surface window(kW, kH);
    HDC windowDc = plat::gfx::CreateSurfaceDC(window, POINT{0, 0}, plat::gfx::Region(window.Bounds()));
    HDC tileDc = CreateCompatibleDC(windowDc);
    HBITMAP tile = CreateCompatibleBitmap(windowDc, kTileW, kTileH);
    HGDIOBJ oldTile = SelectObject(tileDc, tile);
    HDC memDc = CreateCompatibleDC(windowDc);
    HBITMAP frame = CreateCompatibleBitmap(windowDc, kW, kH);
    HGDIOBJ oldFrame = SelectObject(memDc, frame);
    for (auto _ : state) {
        for (int y = 0; y < kH; y += kTileH)
            for (int x = 0; x < kW; x += kTileW)
                BitBlt(memDc, x, y, kTileW, kTileH, tileDc, 0, 0, SRCCOPY);
        BitBlt(windowDc, 0, 0, kW, kH, memDc, 0, 0, SRCCOPY);
        plat::gfx::SurfaceOf(frame)->TakeDamage();
        window.TakeDamage();
        benchmark::DoNotOptimize(window.Pixels());
        benchmark::ClobberMemory();
    }
    SelectObject(memDc, oldFrame);
    DeleteObject(frame);
    DeleteDC(memDc);
    SelectObject(tileDc, oldTile);
    DeleteObject(tile);
    DeleteDC(tileDc);
    DeleteDC(windowDc);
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
