// PNG through libpng's simplified interface, which keeps its own error recovery (no setjmp
// here) and converts whatever a file holds to the one layout asked for.
#include "platform/graphics/Png.h"

#include <png.h>

#include <bit>
#include <cstring>

#include "platform/graphics/BmpDecoder.h"
#include "platform/graphics/PngCheck.h"
#include "platform/runtime/FileRead.h"
#include "platform/runtime/FileWrite.h"

namespace plat::gfx {

namespace {

// Frees what libpng holds for an image, on every path out.
class PngImage {
public:
    PngImage()
    {
        std::memset(&m_image, 0, sizeof m_image);
        m_image.version = PNG_IMAGE_VERSION;
    }
    ~PngImage() { png_image_free(&m_image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;

    png_image* operator->() { return &m_image; }
    png_image* get() { return &m_image; }

private:
    png_image m_image;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> EncodePng(plat::display::PixelView view)
{
    if (!view.pixels || view.width <= 0 || view.height <= 0 || view.stride < view.width)
        return std::nullopt;
    // 0x??RRGGBB words become R, G, B bytes.
    const std::size_t width = static_cast<std::size_t>(view.width);
    std::vector<std::uint8_t> rgb(width * static_cast<std::size_t>(view.height) * 3);
    for (int y = 0; y < view.height; ++y) {
        const std::uint32_t* src = view.pixels + static_cast<std::ptrdiff_t>(y) * view.stride;
        std::uint8_t* dst = rgb.data() + static_cast<std::size_t>(y) * width * 3;
        for (std::size_t x = 0; x < width; ++x) {
            dst[3 * x] = static_cast<std::uint8_t>(src[x] >> 16);
            dst[3 * x + 1] = static_cast<std::uint8_t>(src[x] >> 8);
            dst[3 * x + 2] = static_cast<std::uint8_t>(src[x]);
        }
    }
    PngImage image;
    image->width = static_cast<png_uint_32>(view.width);
    image->height = static_cast<png_uint_32>(view.height);
    image->format = PNG_FORMAT_RGB;
    // The first call only measures; the second writes into a buffer of that size.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(image.get(), nullptr, &size, 0, rgb.data(), 0, nullptr) || size == 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(image.get(), bytes.data(), &size, 0, rgb.data(), 0, nullptr))
        return std::nullopt;
    bytes.resize(size);
    return bytes;
}

bool WritePng(const std::string& path, plat::display::PixelView view, std::error_code* error)
{
    const auto bytes = EncodePng(view);
    std::error_code result = bytes ? WriteWholeFile(path, *bytes) : std::make_error_code(std::errc::invalid_argument);
    if (error)
        *error = result;
    return !result;
}

std::optional<Surface> DecodePng(std::span<const std::uint8_t> bytes, bool keepAlpha)
{
    // libpng would read on as far as a chunk says; the walk keeps it to the bytes there are.
    const std::optional<PngLayout> layout = CheckPngStructure(bytes);
    if (!layout)
        return std::nullopt;
    PngImage image;
    if (!png_image_begin_read_from_memory(image.get(), bytes.data(), layout->length))
        return std::nullopt;
    if (static_cast<int>(image->width) != layout->width || static_cast<int>(image->height) != layout->height
        || !BitmapSizeIsSane(layout->width, layout->height))
        return std::nullopt;
    // B, G, R, A bytes are a native 0xAARRGGBB word on a little-endian machine; straight alpha.
    static_assert(std::endian::native == std::endian::little, "PNG pixels are read as little-endian words");
    image->format = PNG_FORMAT_BGRA;
    std::optional<Surface> out(std::in_place, layout->width, layout->height, keepAlpha);
    const int stride = out->Stride();
    if (!png_image_finish_read(image.get(), nullptr, out->Pixels(), stride * 4, nullptr))
        return std::nullopt;
    if (!keepAlpha) {
        std::uint32_t* const pixels = out->Pixels();
        for (std::size_t i = 0, n = static_cast<std::size_t>(stride) * static_cast<std::size_t>(layout->height); i < n;
             ++i)
            pixels[i] |= 0xFF000000u;
    }
    return out;
}

std::optional<Surface> ReadPng(const std::string& path)
{
    const std::optional<std::string> file = plat::ReadWholeFile(path);
    if (!file)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file->data());
    return DecodePng(std::span(bytes, file->size()), false);
}

}  // namespace plat::gfx
