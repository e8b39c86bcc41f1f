// The checks that make PNG bytes safe to hand to a decoder. libpng trusts a chunk's declared
// length and reads on until it has that many bytes, so a 400-byte file that declares a 1.5 GB
// chunk keeps it reading (and checksumming) for minutes; these checks walk the chunk structure
// against the bytes there really are first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace plat::gfx {

struct PngLayout {
    int width = 0;
    int height = 0;
    std::size_t length = 0;  // bytes from the signature to the end of IEND: what a decoder needs
};

// The signature; then chunks whose lengths stay within the bytes, with four-letter types; IHDR
// first, well-formed, with a size BitmapSizeIsSane accepts; at least one IDAT; IEND, where the
// walk stops (bytes after it are not the image's). nullopt for anything else.
std::optional<PngLayout> CheckPngStructure(std::span<const std::uint8_t> bytes);

}  // namespace plat::gfx
