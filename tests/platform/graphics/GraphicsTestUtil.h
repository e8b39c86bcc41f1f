// Helpers shared by the graphics tests: files made by ImageMagick at test time, the program's
// own resource files, and a check that a test gives back every object it took.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/graphics/GdiObject.h"

namespace bingo::test::graphics {

inline std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::filesystem::path SourceDir()
{
    const char* dir = std::getenv("BINGO_SOURCE_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}

// One folder per process: ctest runs the cases of one binary side by side, and two cases that
// made the same file in one shared folder would read each other's half-written output.
inline std::filesystem::path ScratchDir()
{
    auto dir = std::filesystem::path(::testing::TempDir()) / ("bingo_graphics_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// Runs ImageMagick's convert with the arguments; the bytes of the output file.
inline std::vector<std::uint8_t> Convert(const std::string& args, const std::filesystem::path& output)
{
    std::filesystem::remove(output);
    const std::string command = "convert " + args + " 2>&1";
    const int rc = std::system(command.c_str());
    EXPECT_EQ(rc, 0) << command;
    return ReadFile(output);
}

inline std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
inline void PutLe32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Live object counts at construction must be the counts at the end of the test.
class ObjectCountGuard {
public:
    ObjectCountGuard() : m_start(plat::gfx::LiveObjectCounts()) { }
    ~ObjectCountGuard()
    {
        const auto now = plat::gfx::LiveObjectCounts();
        EXPECT_EQ(now.bitmaps, m_start.bitmaps);
        EXPECT_EQ(now.regions, m_start.regions);
        EXPECT_EQ(now.fonts, m_start.fonts);
        EXPECT_EQ(now.brushes, m_start.brushes);
        EXPECT_EQ(now.dcs, m_start.dcs);
    }

private:
    plat::gfx::ObjectCounts m_start;
};

}  // namespace bingo::test::graphics
