#include "platform/graphics/Png.h"

#include <SDL_image.h>

#include "platform/graphics/SdlImage.h"
#include "platform/runtime/FileWrite.h"

namespace plat::gfx {

namespace {

// An SDL stream that appends whatever is written to it to a byte vector: the PNG is made in
// memory and then written as a whole, so that every failure to write is seen. (SDL's own file
// stream drops what closing the file says, and a full disk is often only said then.)
std::vector<std::uint8_t>& SinkBytes(SDL_RWops* stream)
{
    return *static_cast<std::vector<std::uint8_t>*>(stream->hidden.unknown.data1);
}

Sint64 SinkSize(SDL_RWops* stream)
{
    return static_cast<Sint64>(SinkBytes(stream).size());
}

Sint64 SinkSeek(SDL_RWops* stream, Sint64 offset, int whence)
{
    // Only the end can be asked for: the encoder writes straight through.
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END))
        return SinkSize(stream);
    return SDL_SetError("a PNG being made in memory cannot seek");
}

size_t SinkRead(SDL_RWops*, void*, size_t, size_t)
{
    return 0;
}

size_t SinkWrite(SDL_RWops* stream, const void* data, size_t size, size_t count)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    SinkBytes(stream).insert(SinkBytes(stream).end(), bytes, bytes + size * count);
    return count;
}

int SinkClose(SDL_RWops* stream)
{
    SDL_FreeRW(stream);
    return 0;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> EncodePng(plat::display::PixelView view)
{
    if (!view.pixels || view.width <= 0 || view.height <= 0 || view.stride < view.width)
        return std::nullopt;
    // SDL only reads through the surface; it is made over the caller's pixels without a copy.
    const SdlSurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(view.pixels),
        view.width, view.height, 32, view.stride * 4, SDL_PIXELFORMAT_RGB888));
    if (!surface)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    const SdlStreamPtr sink(SDL_AllocRW());
    if (!sink)
        return std::nullopt;
    sink->type = SDL_RWOPS_UNKNOWN;
    sink->size = SinkSize;
    sink->seek = SinkSeek;
    sink->read = SinkRead;
    sink->write = SinkWrite;
    sink->close = SinkClose;
    sink->hidden.unknown.data1 = &bytes;
    if (IMG_SavePNG_RW(surface.get(), sink.get(), 0) != 0)
        return std::nullopt;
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

std::optional<Surface> ReadPng(const std::string& path)
{
    const SdlSurfacePtr loaded(IMG_Load(path.c_str()));
    if (!loaded)
        return std::nullopt;
    return SurfaceFromSdl(*loaded, SdlAlpha::Drop);
}

}  // namespace plat::gfx
