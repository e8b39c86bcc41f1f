// PNG files of surfaces, for captures and screenshots.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "platform/display/DisplayBackend.h"
#include "platform/graphics/Surface.h"

namespace plat::gfx {

// The pixels as the bytes of an 8-bit RGB PNG (alpha is dropped: captures are of opaque
// surfaces). nullopt when the view is empty or the encoder fails.
std::optional<std::vector<std::uint8_t>> EncodePng(plat::display::PixelView pixels);
// Writes them as a whole file (WriteWholeFile: a failure leaves no file cut short). False
// when the view is empty (invalid_argument) or the file cannot be written, with the system's
// reason in *error when asked for.
bool WritePng(const std::string& path, plat::display::PixelView pixels, std::error_code* error = nullptr);
// A PNG in memory as a surface: with the image's own straight alpha when keepAlpha, otherwise
// opaque. Its chunks are checked against the bytes first (PngCheck.h); nullopt for anything
// that does not hold together or decode.
std::optional<Surface> DecodePng(std::span<const std::uint8_t> bytes, bool keepAlpha);
// Reads a PNG file into an opaque surface; nullopt when it cannot be read.
std::optional<Surface> ReadPng(const std::string& path);

}  // namespace plat::gfx
