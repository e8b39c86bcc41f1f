// .bmp decoding: files of every kind the program may carry, made by ImageMagick from one
// known picture (some derived by hand where the tool writes no such file), decode to that
// picture; bad files give nothing, without a sanitizer report.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <functional>

#include "GraphicsTestUtil.h"
#include "platform/api/Gdi.h"
#include "platform/api/Resource.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpDecoder.h"

namespace {

using bingo::test::graphics::Le32;
using bingo::test::graphics::PutLe32;
using plat::gfx::DecodeBmpFile;
using plat::gfx::Surface;
using Bytes = std::vector<std::uint8_t>;

// Odd width, so every bit depth has row padding.
constexpr int kW = 13;
constexpr int kH = 7;

struct Rgb {
    int r, g, b;
};

// Two colours give plain black and white. Otherwise 41 is odd, so the red values of up to 256
// entries all differ and a wrong index shows as a wrong colour.
std::vector<Rgb> Palette(int n)
{
    std::vector<Rgb> p;
    for (int i = 0; i < n; ++i) {
        if (n == 2)
            p.push_back(i ? Rgb {255, 255, 255} : Rgb {0, 0, 0});
        else
            p.push_back({i * 41 % 256, ((255 - i * 16) % 256 + 256) % 256, i * 37 % 256});
    }
    return p;
}

// Both the tool's input and the expected pixels come from here, so the two cannot drift apart. The
// largest index before the modulo is 12 * 3 + 6 * 5 = 66: it wraps to 2 with 16 colours and stays
// 66 with 91 or 200.
Rgb Expected(int colours, int x, int y)
{
    const auto p = Palette(colours);
    return p[static_cast<std::size_t>((x * 3 + y * 5) % colours)];
}

// The picture as a binary PPM, the tool's input.
std::filesystem::path WritePicture(int colours)
{
    // The colour count is in the name, so pictures of different counts do not overwrite each
    // other.
    const auto path = bingo::test::graphics::ScratchDir() / ("picture" + std::to_string(colours) + ".ppm");
    // The single newline after 255 ends the PPM header; the next byte is already the first red
    // value, so nothing may be added here.
    std::string header = "P6 " + std::to_string(kW) + " " + std::to_string(kH) + " 255\n";
    Bytes bytes(header.begin(), header.end());
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Rgb c = Expected(colours, x, y);
            bytes.insert(bytes.end(), {std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b)});
        }
    bingo::test::graphics::WriteFile(path, bytes);
    return path;
}

// Writes the picture and has the tool convert it. The format prefix ("BMP3:", "BMP2:", "BMP:")
// picks the kind of file written, whatever the name's extension. Calls with the same colour count
// share one output path, so only the returned bytes are to be kept.
Bytes Make(int colours, const std::string& options, const std::string& format)
{
    const auto in = WritePicture(colours);
    const auto out = bingo::test::graphics::ScratchDir() / ("out_" + std::to_string(colours) + ".bmp");
    return bingo::test::graphics::Convert(in.string() + " " + options + " " + format + ":" + out.string(), out);
}

std::size_t HeaderSize(const Bytes& f)
{
    // The 14-byte file header comes first, and the info header after it opens with its own size.
    return Le32(f, 14);
}
int BitCount(const Bytes& f)
{
    // A 12-byte header holds width and height in 16 bits each, which puts the bit count at 14 +
    // 10; the longer ones use 32 bits each, giving 14 + 14. The low byte is enough for depths up
    // to 32.
    return HeaderSize(f) == 12 ? f[24] : f[28];
}
int RowStride(const Bytes& f)
{
    const int w = HeaderSize(f) == 12 ? (f[18] | f[19] << 8) : static_cast<int>(Le32(f, 18));
    // Rows are padded to whole 32-bit words: 13 pixels at 8 bits are 104 bits, (104 + 31) / 32 = 4
    // words, 16 bytes; at 24 bits, 312 bits take 40 bytes.
    return (w * BitCount(f) + 31) / 32 * 4;
}

// Rows reversed and the height negated: the same picture stored top-down.
Bytes TopDown(Bytes f)
{
    // The height is read as 32 bits at 22, so the file needs a header of 40 bytes or more and must
    // still be bottom-up, with a positive height.
    const std::size_t off = Le32(f, 10);
    const int h = static_cast<int>(Le32(f, 22));
    const std::size_t stride = static_cast<std::size_t>(RowStride(f));
    // The rows are read from a copy, since reversing them in place would overwrite rows not yet
    // moved.
    Bytes rows(f.begin() + off, f.begin() + off + stride * h);
    for (int y = 0; y < h; ++y)
        std::copy_n(rows.begin() + (h - 1 - y) * stride, stride, f.begin() + off + y * stride);
    PutLe32(f, 22, static_cast<std::uint32_t>(-h));
    return f;
}

// A 124-byte header cut to the 108 bytes of the older version: the last 16 bytes go.
Bytes ToHeader108(Bytes f)
{
    // A failed EXPECT lets the function go on and return a value; the ASSERT forms return without
    // one and do not compile here.
    EXPECT_EQ(HeaderSize(f), 124u);
    f.erase(f.begin() + 14 + 108, f.begin() + 14 + 124);
    PutLe32(f, 14, 108);
    // The pixels moved up with the cut, from 14 + 124 = 138 to 122 when they follow the header
    // directly. The file size below is taken after the erase for the same reason.
    PutLe32(f, 10, Le32(f, 10) - 16);
    PutLe32(f, 2, static_cast<std::uint32_t>(f.size()));
    return f;
}

// A 40-byte-header 32-bit file made from a 24-bit one; with masks, as BI_BITFIELDS.
Bytes To32(const Bytes& f24, bool bitfields)
{
    EXPECT_EQ(BitCount(f24), 24);
    const int w = static_cast<int>(Le32(f24, 18)), h = static_cast<int>(Le32(f24, 22));
    const std::size_t off24 = Le32(f24, 10), stride24 = static_cast<std::size_t>(RowStride(f24));
    // Takes the 14-byte file header and the 40-byte info header as they are; the fields that
    // differ at 32 bits are patched below.
    Bytes f(f24.begin(), f24.begin() + 54);
    if (bitfields) {
        // The masks go in the order red, green, blue, low byte first, directly after the info
        // header.
        for (std::uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu})
            for (int i = 0; i < 4; ++i)
                f.push_back(static_cast<std::uint8_t>(mask >> (8 * i)));
    }
    // Must come before any pixel is appended, while the size is still the pixel offset: 54 without
    // masks, 66 with them.
    PutLe32(f, 10, static_cast<std::uint32_t>(f.size()));
    f[28] = 32;
    PutLe32(f, 30, bitfields ? BI_BITFIELDS : BI_RGB);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = &f24[off24 + y * stride24 + x * 3];
            // Blue, green and red keep their order. The fourth byte is 0, yet ExpectPicture wants
            // alpha 255, so the decoder may not take it for transparency. Four bytes a pixel need
            // no row padding.
            f.insert(f.end(), {p[0], p[1], p[2], 0});
        }
    PutLe32(f, 2, static_cast<std::uint32_t>(f.size()));
    // The image size copied from the 24-bit file would not fit the wider rows, so it is cleared.
    PutLe32(f, 34, 0);
    return f;
}

// One row of the table below. The file is made only when the loop calls make, and header and bits
// are checked against it first, so a tool that writes another kind fails the test instead of
// testing the wrong thing.
struct Kind {
    const char* name;
    int colours;  // of the picture
    std::function<Bytes()> make;
    std::size_t header;
    int bits;
};

// An ASSERT here leaves only this function, so after a wrong pixel the caller still goes on to the
// next kind.
void ExpectPicture(const Surface& s, int colours)
{
    ASSERT_EQ(s.Width(), kW);
    ASSERT_EQ(s.Height(), kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Rgb c = Expected(colours, x, y);
            const std::uint32_t want = 0xFF000000u | (c.r << 16) | (c.g << 8) | c.b;
            ASSERT_EQ(s.Pixel(x, y), want) << "pixel " << x << "," << y;
        }
}

TEST(BmpDecode, EveryKindDecodesToThePicture)
{
    const std::string flat = "-type palette -compress none";
    const std::vector<Kind> kinds = {
        {"1 bpp, 40-byte header", 2, [&] { return Make(2, flat, "BMP3"); }, 40, 1},
        {"4 bpp, 40-byte header", 16, [&] { return Make(16, flat, "BMP3"); }, 40, 4},
        {"8 bpp, 40-byte header", 200, [&] { return Make(200, flat, "BMP3"); }, 40, 8},
        {"8 bpp, 12-byte header", 200, [&] { return Make(200, flat, "BMP2"); }, 12, 8},
        {"4 bpp, 124-byte header", 16, [&] { return Make(16, flat, "BMP"); }, 124, 4},
        {"24 bpp, 40-byte header", 91, [&] { return Make(91, "-type truecolor", "BMP3"); }, 40, 24},
        {"24 bpp, 124-byte header", 91, [&] { return Make(91, "-type truecolor", "BMP"); }, 124, 24},
        {"32 bpp bitfields, 124-byte header", 91, [&] { return Make(91, "-alpha on -type truecoloralpha", "BMP"); },
            124, 32},
        {"32 bpp bitfields, 108-byte header", 91,
            [&] { return ToHeader108(Make(91, "-alpha on -type truecoloralpha", "BMP")); }, 108, 32},
        {"32 bpp BI_RGB, 40-byte header", 91, [&] { return To32(Make(91, "-type truecolor", "BMP3"), false); }, 40, 32},
        {"32 bpp bitfields, 40-byte header", 91, [&] { return To32(Make(91, "-type truecolor", "BMP3"), true); }, 40,
            32},
        {"1 bpp top-down", 2, [&] { return TopDown(Make(2, flat, "BMP3")); }, 40, 1},
        {"8 bpp top-down", 200, [&] { return TopDown(Make(200, flat, "BMP3")); }, 40, 8},
        {"24 bpp top-down", 91, [&] { return TopDown(Make(91, "-type truecolor", "BMP3")); }, 40, 24},
        {"32 bpp bitfields top-down", 91, [&] { return TopDown(Make(91, "-alpha on -type truecoloralpha", "BMP")); },
            124, 32},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        const Bytes file = k.make();
        ASSERT_GT(file.size(), 54u);
        // The file is of the kind the row names.
        ASSERT_EQ(HeaderSize(file), k.header);
        ASSERT_EQ(BitCount(file), k.bits);
        std::optional<Surface> s = DecodeBmpFile(file);
        ASSERT_TRUE(s.has_value());
        ExpectPicture(*s, k.colours);
    }
}

// A valid 8-bit file to break in each way below.
Bytes Valid8()
{
    // Converted once, on the first call; each caller gets its own copy to damage.
    static const Bytes file = Make(200, "-type palette -compress none", "BMP3");
    return file;
}

TEST(BmpDecode, BadFilesGiveNothing)
{
    const Bytes good = Valid8();
    // If the unbroken file did not decode, the failures below would prove nothing.
    ASSERT_TRUE(DecodeBmpFile(good).has_value());
    auto with = [&](std::size_t at, std::uint32_t value) {
        Bytes f = good;
        PutLe32(f, at, value);
        return f;
    };
    // Planes (26) and bit count (28) are neighbouring 16-bit fields, so a 32-bit write to the
    // first would spoil the second as well.
    auto with16 = [&](std::size_t at, std::uint16_t value) {
        Bytes f = good;
        f[at] = static_cast<std::uint8_t>(value);
        f[at + 1] = static_cast<std::uint8_t>(value >> 8);
        return f;
    };
    // Most rows break one thing in the good file, so the refusal can be put down to it. The
    // extreme values aim at arithmetic: INT_MIN has no positive counterpart in an int, and offset
    // 0xFFFFFFF0 plus the 7 * 16 = 112 pixel bytes would wrap to 96 in 32 bits, which looks like a
    // place inside the file.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"signature only", Bytes(good.begin(), good.begin() + 2)},
        {"file header only", Bytes(good.begin(), good.begin() + 14)},
        {"cut inside the info header", Bytes(good.begin(), good.begin() + 30)},
        {"cut inside the colour table", Bytes(good.begin(), good.begin() + 300)},
        {"cut inside the pixels", Bytes(good.begin(), good.end() - 1)},
        {"not BM", with16(0, 0x4D42 ^ 0x0101)},
        {"unknown header size", with(14, 64)},
        {"zero width", with(18, 0)},
        {"negative width", with(18, static_cast<std::uint32_t>(-13))},
        {"zero height", with(22, 0)},
        {"most negative height", with(22, static_cast<std::uint32_t>(INT_MIN))},
        {"width past the cap", with(18, 100000)},
        {"pixels past the cap",
            [&] {
                Bytes f = with(18, 16000);
                PutLe32(f, 22, 16000);
                return f;
            }()},
        {"two planes", with16(26, 2)},
        {"7 bits per pixel", with16(28, 7)},
        {"run-length compression", with(30, 1)},
        {"bitfields at 8 bits", with(30, BI_BITFIELDS)},
        {"more colours than the depth holds", with(46, 257)},
        {"pixel offset past the end", with(10, static_cast<std::uint32_t>(good.size() + 10))},
        {"pixel offset into the header", with(10, 20)},
        {"pixel offset near 4 GiB", with(10, 0xFFFFFFF0u)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(DecodeBmpFile(bytes).has_value());
    }
}

TEST(BmpDecode, IndexPastTheColourTableTakesTheFirstColour)
{
    // The 8-bit file cut to a 4-colour table: most of its pixels now index past the table.
    Bytes f = Valid8();
    // Only the count of colours used changes. The pixel offset stays, so the pixels are still
    // found behind the old entries.
    PutLe32(f, 46, 4);
    std::optional<Surface> s = DecodeBmpFile(f);
    ASSERT_TRUE(s.has_value());
    const std::size_t table = 14 + 40, pixels = Le32(f, 10), stride = static_cast<std::size_t>(RowStride(f));
    int past = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // The file is bottom-up: picture row 0 is stored row 6.
            int index = f[pixels + static_cast<std::size_t>(kH - 1 - y) * stride + static_cast<std::size_t>(x)];
            if (index >= 4) {
                index = 0;
                ++past;
            }
            // Table entries are four bytes, blue, green, red and one unused, hence the reversed
            // order when the pixel is put together.
            const std::uint8_t* e = &f[table + static_cast<std::size_t>(index) * 4];
            ASSERT_EQ(s->Pixel(x, y), 0xFF000000u | (e[2] << 16) | (e[1] << 8) | e[0]) << x << "," << y;
        }
    // Shows that the picture really had indexes past the table; without them the loop would pass
    // and test nothing.
    EXPECT_GT(past, 0);
}

// The program's own background: 48 x 24, 8 bits, white on every third row, grey elsewhere.
TEST(BmpLoadImage, BackgroundResourceIsStriped)
{
    bingo::test::graphics::ObjectCountGuard counts;
    const Bytes file = bingo::test::graphics::ReadFile(bingo::test::graphics::SourceDir() / "app/res/background.bmp");
    ASSERT_EQ(BitCount(file), 8);
    // The entry points into file's buffer. Being declared earlier, file is destroyed after the
    // registration.
    const std::array<ResourceEntry, 1> table = {{{RT_BITMAP, 129, file.data(), file.size()}}};
    ResourceRegistration registration(table);

    HINSTANCE module = GetModuleHandle(nullptr);
    ASSERT_NE(module, nullptr);
    // Width and height 0 without LR_DEFAULTSIZE ask for the resource's own size.
    auto bitmap = static_cast<HBITMAP>(LoadImage(module, MAKEINTRESOURCE(129), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    ASSERT_NE(bitmap, nullptr);
    BITMAP bm {};
    ASSERT_NE(GetObject(bitmap, sizeof(bm), &bm), 0);
    EXPECT_EQ(bm.bmWidth, 48);
    EXPECT_EQ(bm.bmHeight, 24);
    // The file has 8 bits a pixel, but the loaded bitmap reports 32.
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(bm.bmPlanes, 1);
    // Refers to the bitmap's own surface, so it must not be used after DeleteObject below.
    const Surface& s = *plat::gfx::SurfaceOf(bitmap);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 48; ++x)
            ASSERT_EQ(s.Pixel(x, y), y % 3 == 0 ? 0xFFFFFFFFu : 0xFFE7E7E7u) << x << "," << y;
    EXPECT_TRUE(DeleteObject(bitmap));
    // Gone with its table: the resource is no longer found.
}

TEST(BmpLoadImage, MissingOrBadResourceGivesNull)
{
    bingo::test::graphics::ObjectCountGuard counts;
    // The signature is right, but five bytes are too few even for the 14-byte file header.
    const Bytes bad = {'B', 'M', 1, 2, 3};
    const std::array<ResourceEntry, 1> table = {{{RT_BITMAP, 900, bad.data(), bad.size()}}};
    ResourceRegistration registration(table);
    HINSTANCE module = GetModuleHandle(nullptr);
    // Resource 900 is in the table but does not decode; 901 is not there at all. Both must end in
    // null.
    EXPECT_EQ(LoadImage(module, MAKEINTRESOURCE(900), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR), nullptr);
    EXPECT_EQ(LoadImage(module, MAKEINTRESOURCE(901), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR), nullptr);
}

}  // namespace
