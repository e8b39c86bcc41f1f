// Coverage runs against the plain image they are made from: drawing the runs writes exactly the
// pixels that blending the plain image pixel by pixel writes, under every clip, and damages
// exactly the clipped image.
#include "platform/graphics/CoverageRuns.h"
#include "platform/api/Gdi.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Draw.h"
#include "platform/graphics/Region.h"
#include "platform/graphics/Surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace bingo::test {
namespace {

using namespace plat::gfx;

constexpr COLORREF kColour = RGB(200, 30, 120);

struct Image {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> plain;
};

// Rows drawn as text: '.' is 0, '#' is 255, 'a' .. 'z' partial coverage from 1 to 254.
Image FromRows(std::string name, const std::vector<std::string>& rows)
{
    Image image {std::move(name), static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), {}};
    for (const std::string& row : rows) {
        for (char c : row)
            image.plain.push_back(c == '.' ? 0 : c == '#' ? 255 : static_cast<std::uint8_t>(1 + (c - 'a') * 253 / 25));
    }
    return image;
}

// Runs of random kind and length (some past one span header), seeded by the case number.
Image Random(unsigned seed)
{
    std::mt19937 random(seed);
    Image image {"random seed " + std::to_string(seed), 1 + static_cast<int>(random() % 90),
        1 + static_cast<int>(random() % 6), {}};
    while (image.plain.size() < static_cast<std::size_t>(image.width * image.height)) {
        const unsigned kind = random() % 3;
        const unsigned length = random() % 4 == 0 ? 1 + random() % 80 : 1 + random() % 4;
        for (unsigned i = 0; i < length; ++i)
            image.plain.push_back(kind == 0 ? 0 : kind == 1 ? 255 : static_cast<std::uint8_t>(random() % 256));
    }
    image.plain.resize(static_cast<std::size_t>(image.width * image.height));
    return image;
}

std::vector<Image> Images()
{
    const std::string wide = std::string(70, '.') + std::string(75, '#') + "a" + std::string(5, '.');
    std::vector<Image> images {
        FromRows("one empty pixel", {"."}),
        FromRows("one full pixel", {"#"}),
        FromRows("one partial pixel", {"m"}),
        FromRows("rows all empty, all full, all partial, odd width",
            {".......", "#######", "abcdefg", ".......", "#.#.#.#", ".#.#.#."}),
        FromRows("lone empty and full pixels between partial ones", {"ab.cd#ef..g##h.", "#a.b#c.##d..e#f"}),
        FromRows("a glyph's edges", {"..ahh#hha..", ".a######a..", "a##h..h##a.", "###....###b", "a##h..h##a."}),
        FromRows("runs longer than one header",
            {wide, std::string(151, '#'), std::string(130, 'q') + std::string(21, '.'), std::string(151, '.')}),
    };
    for (unsigned seed = 0; seed < 12; ++seed)
        images.push_back(Random(seed));
    return images;
}

std::uint32_t Background(int x, int y)
{
    return 0xFF000000u | static_cast<std::uint32_t>((x * 37 + y * 11) & 255) << 16
        | static_cast<std::uint32_t>((x * 5 + y * 71) & 255) << 8 | static_cast<std::uint32_t>((x * 13 ^ y * 29) & 255);
}

// The oracle: every pixel of the image inside the clip blended on its own.
std::uint32_t Expected(const Image& image, const Region& clip, int left, int top, int x, int y)
{
    const int ix = x - left, iy = y - top;
    const std::uint32_t d = Background(x, y);
    if (ix < 0 || iy < 0 || ix >= image.width || iy >= image.height || !clip.Contains(x, y))
        return d;
    const unsigned a = image.plain[static_cast<std::size_t>(iy * image.width + ix)];
    auto blend = [a](unsigned src, unsigned dst) { return (src * a + dst * (255 - a) + 127) / 255; };
    return 0xFF000000u | blend(GetRValue(kColour), (d >> 16) & 255) << 16
        | blend(GetGValue(kColour), (d >> 8) & 255) << 8 | blend(GetBValue(kColour), d & 255);
}

// A surface a little larger than the image with a DC whose origin is not the surface's corner.
class RunsSurface {
public:
    static constexpr POINT kOrigin {3, 1};

    explicit RunsSurface(const Image& image)
        : m_image(image), m_runs(image.plain, image.width, image.height), m_surface(image.width + 8, image.height + 6),
          m_dc(CreateSurfaceDC(m_surface, kOrigin, Region(m_surface.Bounds())))
    {
    }
    ~RunsSurface() { DeleteDC(m_dc); }

    // Draws the runs at logical (x, y) under the clip (surface coordinates); the first pixel
    // that differs from the oracle, or the damage if it is not the clipped image, or "".
    std::string Mismatch(const Region& clip, int x, int y)
    {
        for (int sy = 0; sy < m_surface.Height(); ++sy) {
            for (int sx = 0; sx < m_surface.Width(); ++sx)
                m_surface.Pixels()[sy * m_surface.Stride() + sx] = Background(sx, sy);
        }
        m_surface.TakeDamage();
        SetSurfaceDCClip(m_dc, clip);
        BlendCoverage(m_dc, x, y, m_runs, kColour);
        const int left = x + kOrigin.x, top = y + kOrigin.y;
        std::ostringstream out;
        for (int sy = 0; sy < m_surface.Height(); ++sy) {
            for (int sx = 0; sx < m_surface.Width(); ++sx) {
                const std::uint32_t want = Expected(m_image, clip, left, top, sx, sy);
                if (m_surface.Pixel(sx, sy) != want) {
                    out << std::hex << "pixel (" << std::dec << sx << ", " << sy << ") is 0x" << std::hex
                        << m_surface.Pixel(sx, sy) << ", the plain blend gives 0x" << want;
                    return out.str();
                }
            }
        }
        Region damage(clip);
        damage.Intersect(RECT {left, top, left + m_image.width, top + m_image.height});
        damage.Intersect(m_surface.Bounds());
        if (!(m_surface.TakeDamage() == damage))
            return "the damage is not the clipped image";
        return "";
    }

private:
    const Image& m_image;
    CoverageRuns m_runs;
    Surface m_surface;
    HDC m_dc;
};

std::string Describe(const std::vector<RECT>& rects)
{
    std::ostringstream out;
    for (const RECT& r : rects)
        out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ") ";
    return out.str();
}

TEST(CoverageRuns, DrawExactlyAsThePlainImageUnderEveryClip)
{
    for (const Image& image : Images()) {
        SCOPED_TRACE(image.name);
        RunsSurface surface(image);
        const int w = image.width, h = image.height;
        // The image at logical (1, 2) sits at surface (4, 3).
        const int left = 1 + RunsSurface::kOrigin.x, top = 2 + RunsSurface::kOrigin.y;
        std::vector<std::vector<RECT>> clips {
            {{0, 0, w + 8, h + 6}}, {}, {{left, top + 1, left + w, top + h - 1}},  // the first and last rows cut off
        };
        // Column ranges that cut each run at its start, its end and in its middle, on one side
        // or on both: every range of a narrow image; of a wide one, those that reach an edge
        // and the short ones.
        for (int x0 = 0; x0 < w; ++x0) {
            for (int x1 = x0 + 1; x1 <= w; ++x1) {
                if (w <= 24 || x0 == 0 || x1 == w || x1 - x0 <= 4)
                    clips.push_back({{left + x0, 0, left + x1, h + 6}});
            }
        }
        // Several rectangles in one band, and bands of different rectangles.
        std::vector<RECT> stripes, blocks;
        for (int x = left; x < left + w; x += 3)
            stripes.push_back({x, 0, x + 1 + (x % 2), h + 6});
        for (int y = top; y < top + h; y += 2) {
            for (int x = left + (y / 2) % 2 * 2; x < left + w; x += 4)
                blocks.push_back({x, y, x + 2, y + 2});
        }
        clips.push_back(stripes);
        clips.push_back(blocks);
        clips.push_back({{left + w / 2, top, left + w + 3, top + 1}, {left - 2, top + 1, left + w / 3 + 1, top + h}});
        for (const std::vector<RECT>& rects : clips) {
            const Region clip = Region::FromRects(rects);
            EXPECT_EQ(surface.Mismatch(clip, 1, 2), "") << "clip " << Describe(rects);
        }
        // Partly off the surface: its edges cut the image too.
        EXPECT_EQ(surface.Mismatch(Region(0, 0, w + 8, h + 6), -5, -3), "") << "off the top left";
        EXPECT_EQ(surface.Mismatch(Region(0, 0, w + 8, h + 6), w, h), "") << "off the bottom right";
    }
}

// What used to be held: a byte per pixel. Empty and full rows now keep no coverage bytes.
TEST(CoverageRuns, EmptyAndFullRowsKeepNoCoverageBytes)
{
    const std::vector<std::uint8_t> empty(200 * 50, 0), full(200 * 50, 255);
    const std::size_t rowTable = 50 * sizeof(std::uint32_t);
    EXPECT_EQ(CoverageRuns(empty, 200, 50).Bytes(), rowTable);
    EXPECT_EQ(CoverageRuns(full, 200, 50).Bytes(), rowTable + 50 * 4) << "four headers a row of 200";
}

}  // namespace
}  // namespace bingo::test
