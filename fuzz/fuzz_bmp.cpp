// LoadImage on arbitrary bytes as a bitmap resource: the route of the dialog's background.
// A bitmap comes back with a sane size and is given back whole, or there is none.
#include <array>
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "platform/api/Gdi.h"
#include "platform/api/Resource.h"
#include "platform/graphics/BmpDecoder.h"
#include "platform/graphics/GdiObject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const plat::gfx::ObjectCounts before = plat::gfx::LiveObjectCounts();
    {
        const std::array<ResourceEntry, 1> table = {{{RT_BITMAP, 1, data, size}}};
        ResourceRegistration registration(table);
        auto bitmap = static_cast<HBITMAP>(
            LoadImage(GetModuleHandle(nullptr), MAKEINTRESOURCE(1), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
        if (bitmap) {
            BITMAP bm {};
            FUZZ_CHECK(GetObject(bitmap, sizeof(bm), &bm) == static_cast<int>(sizeof(bm)));
            FUZZ_CHECK(plat::gfx::BitmapSizeIsSane(bm.bmWidth, bm.bmHeight));
            FUZZ_CHECK(DeleteObject(bitmap));
        }
    }
    // The alpha route icons take: the same checks, a surface of the header's size.
    if (auto surface = plat::gfx::DecodeBmpFile(std::span(data, size), true))
        FUZZ_CHECK(plat::gfx::BitmapSizeIsSane(surface->Width(), surface->Height()));
    FUZZ_CHECK(plat::gfx::LiveObjectCounts() == before);
    return 0;
}
