/*
 * Compares two pixel views and, when they differ, leaves pictures of the difference. ImagesMatch
 * first turns away empty or differently sized views, then makes a single pass that counts bad
 * pixels, remembers the first in row order and fills the difference image. Files are written only
 * if that pass found a mismatch.
 */
#include "tests/support/ImageCompare.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "platform/graphics/Png.h"

namespace bingo::test {

namespace {

int Channel(std::uint32_t p, int shift)
{
    return static_cast<int>((p >> shift) & 0xFF);
}

// Alpha is ignored, since only the three low bytes are compared. With tolerance 2, channels 0x10
// and 0x12 match but 0x10 and 0x13 do not.
bool Close(std::uint32_t a, std::uint32_t b, int tolerance)
{
    for (int shift : {0, 8, 16})
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance)
            return false;
    return true;
}

std::uint32_t At(const plat::display::PixelView& v, int x, int y)
{
    // The stride counts pixels, not bytes, and can be larger than the width.
    return v.pixels[static_cast<std::size_t>(y) * v.stride + x];
}

}  // namespace

std::string FailureDirectory()
{
    const char* dir = std::getenv("BINGO_TEST_OUTPUT");
    // A variable that is set but empty counts as unset.
    return dir && *dir ? dir : "/tmp/bingo-test-output";
}

::testing::AssertionResult ImagesMatch(
    const std::string& name, plat::display::PixelView actual, plat::display::PixelView expected, int tolerance)
{
    if (!actual.pixels || !expected.pixels)
        return ::testing::AssertionFailure() << name << ": an image is empty";
    if (actual.width != expected.width || actual.height != expected.height)
        return ::testing::AssertionFailure() << name << ": size " << actual.width << "x" << actual.height
                                             << ", expected " << expected.width << "x" << expected.height;
    int badCount = 0;
    int firstX = -1, firstY = -1;
    std::vector<std::uint32_t> diff(static_cast<std::size_t>(actual.width) * actual.height);
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x) {
            const std::uint32_t a = At(actual, x, y);
            const std::uint32_t e = At(expected, x, y);
            const bool ok = Close(a, e, tolerance);
            // The increment is reached only for a bad pixel, so it counts them all while the test
            // against 0 holds just for the first.
            if (!ok && badCount++ == 0) {
                firstX = x;
                firstY = y;
            }
            // Squeezes the expected brightness into 170 to 255 so that red stands out: black gives
            // 0 / 3 + 170 = 170, white 255 / 3 + 170 = 255.
            const int grey = (Channel(e, 16) + Channel(e, 8) + Channel(e, 0)) / 3 / 3 + 170;
            diff[static_cast<std::size_t>(y) * actual.width + x]
                = ok ? 0xFF000000u | (grey << 16) | (grey << 8) | grey : 0xFFFF0000u;
        }
    if (badCount == 0)
        return ::testing::AssertionSuccess();

    std::error_code ec;
    const std::filesystem::path dir = FailureDirectory();
    // The error code keeps a failed creation from throwing, so the mismatch is still reported.
    std::filesystem::create_directories(dir, ec);
    const std::string base = (dir / name).string();
    plat::gfx::WritePng(base + ".actual.png", actual);
    plat::gfx::WritePng(base + ".expected.png", expected);
    plat::gfx::WritePng(base + ".diff.png", {diff.data(), actual.width, actual.height, actual.width});
    std::ostringstream out;
    out << std::hex;
    out << name << ": " << std::dec << badCount << " pixels differ; first at (" << firstX << ", " << firstY
        << "): actual 0x" << std::hex << (At(actual, firstX, firstY) & 0xFFFFFF) << ", expected 0x"
        << (At(expected, firstX, firstY) & 0xFFFFFF) << "; images in " << base << ".{actual,expected,diff}.png";
    return ::testing::AssertionFailure() << out.str();
}

}  // namespace bingo::test
