// Icons whose entries disagree with their directory, and PNG entries checked chunk by chunk
// before a decoder sees them.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "GraphicsTestUtil.h"
#include "platform/api/Gdi.h"
#include "platform/api/Resource.h"
#include "platform/graphics/Icon.h"
#include "platform/graphics/PngCheck.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds PNG and icon bytes in memory so that chosen fields can be made to lie, then checks what
// is accepted. ChunksOf splits a PNG from ImageMagick into chunks a test can edit, and PngOf joins
// them again with fresh checksums, so an edit is not refused merely for a stale one. IcoOf wraps
// PNG or BMP images in an icon directory. The first test gives PNG bytes straight to
// CheckPngStructure; the second registers whole icons as a resource and looks at the images
// LoadIcon yields.
void PutBe32(Bytes& b, std::uint32_t v)
{
    // Highest byte first, as PNG stores its numbers: 32 becomes 00 00 00 20. The shift is signed
    // so that the loop can end below zero.
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The CRC-32 that PNG uses, worked out bit by bit. It runs to the end of the buffer, so it must be
// taken before anything is written after the chunk's data.
std::uint32_t Crc32(const Bytes& b, std::size_t from)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = from; i < b.size(); ++i) {
        crc ^= b[i];
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is mixed in just when a 1 is shifted out.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

struct Chunk {
    std::string type;
    Bytes data;
    std::optional<std::uint32_t> declared;  // a length other than the data's
};

std::vector<Chunk> ChunksOf(const Bytes& png)
{
    std::vector<Chunk> out;
    // Starts after the 8-byte signature. Length, type and checksum take 12 bytes around the data,
    // so an IHDR of 13 bytes at 8 puts the next chunk at 33. Lengths are used as read, so the
    // input must be a well-formed PNG.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t n = (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
        out.push_back({std::string(png.begin() + at + 4, png.begin() + at + 8),
            Bytes(png.begin() + at + 8, png.begin() + at + 8 + n), std::nullopt});
        at += 12 + n;
    }
    return out;
}

Bytes PngOf(const std::vector<Chunk>& chunks)
{
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Chunk& c : chunks) {
        // A declared length changes this field alone; the real data and a checksum over it still
        // follow.
        PutBe32(b, c.declared.value_or(static_cast<std::uint32_t>(c.data.size())));
        // Taken after the length is written, because the checksum covers the type and data but not
        // the length.
        const std::size_t typeAt = b.size();
        b.insert(b.end(), c.type.begin(), c.type.end());
        b.insert(b.end(), c.data.begin(), c.data.end());
        PutBe32(b, Crc32(b, typeAt));
    }
    return b;
}

// A red RGBA PNG of size x size, as ImageMagick writes it (IHDR, ancillary chunks, IDAT, IEND).
Bytes RedPng(int size)
{
    const auto out = bingo::test::graphics::ScratchDir() / ("red" + std::to_string(size) + ".png");
    const std::string dim = std::to_string(size) + "x" + std::to_string(size);
    // The PNG32: prefix asks for 8-bit RGBA; without it a picture of one colour could be written
    // with a palette.
    return bingo::test::graphics::Convert("-size " + dim + " xc:'#ff0000' PNG32:" + out.string(), out);
}

// A 32-bit BI_RGB entry with the given header sizes and as many blue pixel rows as it says.
Bytes BlueDib(int width, int doubledHeight)
{
    Bytes b(40, 0);
    bingo::test::graphics::PutLe32(b, 0, 40);
    bingo::test::graphics::PutLe32(b, 4, static_cast<std::uint32_t>(width));
    // An icon's BMP header counts the colour rows and the mask rows together, so a 16 x 16 image
    // says 32.
    bingo::test::graphics::PutLe32(b, 8, static_cast<std::uint32_t>(doubledHeight));
    b[12] = 1;
    b[14] = 32;
    // Half the stated height is colour rows: 16 and 32 give 256 pixels. The bytes go blue, green,
    // red, alpha.
    for (int i = 0; i < width * doubledHeight / 2; ++i)
        b.insert(b.end(), {0xFF, 0, 0, 0xFF});
    // The mask has one bit a pixel, its rows padded to 4 bytes: width 16 and doubled height 32
    // give 4 x 16 = 64 bytes. Zero bits leave the pixels opaque.
    b.resize(b.size() + static_cast<std::size_t>((width + 31) / 32 * 4 * doubledHeight / 2), 0);  // AND mask
    return b;
}

// The size is kept apart from the image so that the directory can contradict what it points to.
struct Entry {
    int size;  // as the directory says
    Bytes image;
};

Bytes IcoOf(const std::vector<Entry>& entries)
{
    Bytes b = {0, 0, 1, 0, static_cast<std::uint8_t>(entries.size()), 0};
    // Images start after the 6-byte header and 16 bytes for each entry, so with two entries the
    // first is at 38.
    std::size_t offset = 6 + 16 * entries.size();
    for (const Entry& e : entries) {
        const std::size_t at = b.size();
        b.resize(at + 16, 0);
        // One byte cannot hold 256, which an icon directory writes as 0.
        b[at] = b[at + 1] = static_cast<std::uint8_t>(e.size % 256);
        b[at + 4] = 1;
        b[at + 6] = 32;
        bingo::test::graphics::PutLe32(b, at + 8, static_cast<std::uint32_t>(e.image.size()));
        bingo::test::graphics::PutLe32(b, at + 12, static_cast<std::uint32_t>(offset));
        offset += e.image.size();
    }
    // Must keep the order in which the offsets were given out above.
    for (const Entry& e : entries)
        b.insert(b.end(), e.image.begin(), e.image.end());
    return b;
}

Bytes Appended(Bytes b, std::initializer_list<std::uint8_t> more)
{
    b.insert(b.end(), more);
    return b;
}

TEST(IconPng, ChunkStructureIsCheckedBeforeDecoding)
{
    const Bytes good = RedPng(32);
    const std::vector<Chunk> chunks = ChunksOf(good);
    // Rows below edit the second chunk and the one before the last, so there must be something
    // between IHDR and IEND.
    ASSERT_GE(chunks.size(), 3u);
    ASSERT_EQ(chunks.front().type, "IHDR");
    ASSERT_EQ(chunks.back().type, "IEND");
    // Each call edits its own copy, so no row sees another's change.
    auto with = [&](auto change) {
        std::vector<Chunk> c = chunks;
        change(c);
        return PngOf(c);
    };
    const Bytes ihdr = chunks.front().data;
    // Replaces the whole IHDR: two 4-byte sizes and five single bytes make the 13 it must have.
    // The last three, compression, filter and interlace, stay 0.
    auto header = [&](std::uint32_t w, std::uint32_t h, std::uint8_t depth, std::uint8_t colourType) {
        return with([&](std::vector<Chunk>& c) {
            Bytes d;
            PutBe32(d, w);
            PutBe32(d, h);
            d.insert(d.end(), {depth, colourType, 0, 0, 0});
            c.front().data = d;
        });
    };
    // Loses just the last byte of IEND's checksum.
    const Bytes truncated(good.begin(), good.end() - 1);
    const Bytes noSignature(good.begin() + 1, good.end());

    struct Case {
        const char* what;
        Bytes png;
        bool ok;
    } cases[] = {
        {"as written", good, true},
        {"rebuilt chunk by chunk", with([](auto&) {}), true},
        {"bytes after IEND are not the image's", Appended(good, {1, 2, 3, 4, 5}), true},
        {"no signature", noSignature, false},
        {"IEND cut short", truncated, false},
        {"a 1.5 GB ancillary chunk in a few hundred bytes (minutes in libpng)", with([](auto& c) {
             c.insert(c.begin() + 1, Chunk {"tEXt", Bytes(300, 'a'), 1500000000u});
         }),
            false},
        {"a chunk length past 2^31", with([](auto& c) { c[1].declared = 0x80000000u; }), false},
        {"IDAT before IHDR", with([](auto& c) { std::swap(c.front(), c[c.size() - 2]); }), false},
        {"two IHDR", with([&](auto& c) {
             c.insert(c.begin() + 1, Chunk {"IHDR", ihdr, {}});
         }),
            false},
        {"no IDAT", with([](auto& c) { std::erase_if(c, [](const Chunk& k) { return k.type == "IDAT"; }); }), false},
        {"no IEND", with([](auto& c) { c.pop_back(); }), false},
        {"IEND with data", with([](auto& c) { c.back().data = {0}; }), false},
        {"a chunk type that is no name", with([](auto& c) { c[1].type = "g\x01MA"; }), false},
        {"IHDR of 12 bytes", with([](auto& c) { c.front().data.pop_back(); }), false},
        {"width 0", header(0, 32, 8, 6), false},
        {"100000 pixels wide", header(100000, 32, 8, 6), false},
        {"2^31 pixels tall", header(32, 0x80000000u, 8, 6), false},
        {"RGBA of 4 bits", header(32, 32, 4, 6), false},
        {"colour type 5", header(32, 32, 8, 5), false},
        {"interlace method 2", with([](auto& c) { c.front().data[12] = 2; }), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto layout = plat::gfx::CheckPngStructure(c.png);
        // Stops here on a mismatch, since the checks below dereference the layout.
        ASSERT_EQ(layout.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(layout->width, 32);
            EXPECT_EQ(layout->height, 32);
            // The length ends with IEND: for the row with five bytes appended it is still that of
            // the PNG without them.
            EXPECT_EQ(layout->length, PngOf(chunks).size());
        }
    }
}

// The icon's 32 x 32 and 16 x 16 images are always those sizes, or there is no icon.
TEST(IconPng, EntriesThatDisagreeWithTheDirectoryGiveNothing)
{
    const Bytes red32 = RedPng(32);
    const Bytes red16 = RedPng(16);
    const Bytes red48 = RedPng(48);
    std::vector<Chunk> bomb = ChunksOf(red32);
    bomb.insert(bomb.begin() + 1, Chunk {"tEXt", Bytes(100, 'a'), 1500000000u});
    bomb.resize(2);  // IHDR and the chunk that claims the rest

    // Alpha is the top byte, then red, green and blue.
    constexpr std::uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF;
    // Where a row has one good entry, both sizes come from it, resampled if need be. With a good
    // entry of each size, each image keeps its own: a red 32 and a blue 16.
    struct Case {
        const char* what;
        Bytes ico;
        std::uint32_t large, small;  // the colour of each image; 0: no icon
    } cases[] = {
        {"a PNG entry", IcoOf({{32, red32}}), kRed, kRed},
        {"a 48 x 48 PNG entry, resampled", IcoOf({{48, red48}}), kRed, kRed},
        {"a PNG entry with bytes after IEND", IcoOf({{32, Appended(red32, {9, 9, 9})}}), kRed, kRed},
        {"a PNG entry beside a BMP one of another size", IcoOf({{16, BlueDib(16, 32)}, {32, red32}}), kRed, kBlue},
        {"a PNG entry whose declared bytes end inside it", IcoOf({{32, Bytes(red32.begin(), red32.end() - 4)}}), 0, 0},
        {"the PNG of a 1.5 GB chunk", IcoOf({{32, PngOf(bomb)}}), 0, 0},
        {"a 16 x 16 PNG in a 32 x 32 entry", IcoOf({{32, red16}}), 0, 0},
        {"a 32 x 32 PNG in a 48 x 48 entry", IcoOf({{48, red32}}), 0, 0},
        {"a liar beside a good entry: the good one", IcoOf({{32, red16}, {16, BlueDib(16, 32)}}), kBlue, kBlue},
        // Used to give a 32 x 64 image as the icon's 32 x 32 one.
        {"a 32 x 64 BMP in a 48 x 48 entry", IcoOf({{48, BlueDib(32, 128)}}), 0, 0},
        {"a 16 x 16 BMP in a 32 x 32 entry", IcoOf({{32, BlueDib(16, 32)}}), 0, 0},
        {"a BMP whose height is not doubled", IcoOf({{32, BlueDib(32, 32)}}), 0, 0},
        {"a good BMP entry", IcoOf({{32, BlueDib(32, 64)}}), kBlue, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The table points into c.ico rather than holding the bytes, and is declared before the
        // registration so that it is destroyed after it.
        const std::array<ResourceEntry, 1> table = {{{RT_GROUP_ICON, 600, c.ico.data(), c.ico.size()}}};
        ResourceRegistration registration(table);
        HICON icon = LoadIcon(GetModuleHandle(nullptr), MAKEINTRESOURCE(600));
        ASSERT_EQ(icon != nullptr, c.large != 0);
        if (!icon)
            continue;
        for (const auto& [size, colour] : {std::pair {32, c.large}, std::pair {16, c.small}}) {
            const auto view = plat::gfx::IconImage(icon, size);
            ASSERT_EQ(view.width, size);
            ASSERT_EQ(view.height, size);
            EXPECT_EQ(view.pixels[0], colour);
            // The opposite corner, to show the image is filled to its last row and column. The
            // stride counts pixels, not bytes.
            EXPECT_EQ(view.pixels[(size - 1) * view.stride + size - 1], colour);
        }
    }
}

}  // namespace
