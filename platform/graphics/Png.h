// PNG files of surfaces, for captures and screenshots.
#pragma once

#include <optional>
#include <string>

#include "platform/display/DisplayBackend.h"
#include "platform/graphics/Surface.h"

namespace plat::gfx {

// Writes the pixels as an 8-bit RGB PNG (alpha is dropped: captures are of opaque surfaces).
// False when the view is empty or the file cannot be written.
bool WritePng(const std::string& path, plat::display::PixelView pixels);
// Reads a PNG into an opaque surface; nullopt when it cannot be read.
std::optional<Surface> ReadPng(const std::string& path);

}  // namespace plat::gfx
