// LoadIcon's decoding on arbitrary bytes as an icon resource: the directory, BMP entries
// wrapped for the shared decoder with their masks, PNG entries checked and handed to libpng.
// DecodeIcoFile is all of LoadIcon but its cache, which keeps every icon for the life of the
// process and knows a resource by its address: through LoadIcon itself a fuzzer would fill
// memory and meet stale icons at reused addresses.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "platform/graphics/Icon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (const auto images = plat::gfx::DecodeIcoFile(std::span(data, size))) {
        FUZZ_CHECK(images->large.Width() == 32 && images->large.Height() == 32);
        FUZZ_CHECK(images->small.Width() == 16 && images->small.Height() == 16);
    }
    return 0;
}
