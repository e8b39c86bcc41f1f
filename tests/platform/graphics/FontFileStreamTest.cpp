// A font file read through the stream gives exactly the file's bytes for every offset and
// length FreeType may ask, and small reads near each other cost few reads of the file.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/graphics/FontFileStream.h"
#include "tests/platform/graphics/GraphicsTestUtil.h"

namespace bingo::test {
namespace {

namespace fs = std::filesystem;
using plat::gfx::FontFileStream;
constexpr unsigned long kBlock = FontFileStream::kBlockSize;

// A file whose every byte differs from its neighbours', so that a read from the wrong place shows.
std::vector<unsigned char> WriteFile(const fs::path& path, std::size_t size)
{
    std::vector<unsigned char> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>((i * 131 + i / 251) & 0xFF);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(size));
    return bytes;
}

TEST(FontFileStream, ReadsGiveTheFilesBytes)
{
    const fs::path path = graphics::ScratchDir() / "stream.bin";
    const std::size_t size = 3 * kBlock + 517;  // the last block is short
    const std::vector<unsigned char> file = WriteFile(path, size);
    struct Case {
        unsigned long offset, count, expected;
    };
    const Case cases[] = {
        {0, 2, 2},
        {kBlock - 1, 2, 2},  // across a block's end
        {kBlock - 3, kBlock - 1, kBlock - 1},  // within one block's length, across two blocks
        {kBlock / 2, kBlock, kBlock},  // as long as a block: straight from the file
        {10, 3 * kBlock, 3 * kBlock},
        {size - 4, 4, 4},  // the file's last bytes
        {size - 4, 100, 4},  // past the end: cut short
        {size - 1, 3 * kBlock, 1},
        {size, 8, 0},
        {size + 100, 8, 0},
        {5, 0, 0},
    };
    FontFileStream stream;
    ASSERT_TRUE(stream.Open(path.string()));
    EXPECT_EQ(stream.Size(), size);
    // Twice: the second pass reads from whatever blocks the first left.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "pass " << pass << " offset " << c.offset << " count " << c.count);
            std::vector<unsigned char> got(c.count + 1, 0xEE);
            ASSERT_EQ(stream.Read(c.offset, got.data(), c.count), c.expected);
            for (unsigned long i = 0; i < c.expected; ++i)
                ASSERT_EQ(got[i], file[c.offset + i]) << "byte " << i;
            EXPECT_EQ(got[c.expected], 0xEE);  // nothing written past what it read
        }
    }
}

TEST(FontFileStream, SmallReadsShareBlocks)
{
    const fs::path path = graphics::ScratchDir() / "stream.bin";
    WriteFile(path, 16 * kBlock);
    FontFileStream stream;
    ASSERT_TRUE(stream.Open(path.string()));
    // A glyph's metrics at a time, over a table of two blocks, as FreeType reads them.
    unsigned char two[2];
    for (unsigned long at = 4 * kBlock; at < 6 * kBlock; at += 4) {
        ASSERT_EQ(stream.Read(at, two, 2), 2u);
        ASSERT_EQ(stream.Read(at + 2, two, 2), 2u);
    }
    EXPECT_EQ(stream.FileReads(), 2u);
    // More blocks in turn than are kept: the oldest goes, the one used most recently stays.
    for (unsigned long b = 0; b < FontFileStream::kBlocks + 1; ++b)
        stream.Read(8 * kBlock + b * kBlock, two, 2);
    const unsigned long before = stream.FileReads();
    stream.Read(8 * kBlock + FontFileStream::kBlocks * kBlock + 7, two, 2);
    EXPECT_EQ(stream.FileReads(), before);
    stream.Read(8 * kBlock + 7, two, 2);
    EXPECT_EQ(stream.FileReads(), before + 1);
}

TEST(FontFileStream, RefusesWhatIsNotAFontFile)
{
    const fs::path dir = graphics::ScratchDir();
    std::ofstream(dir / "empty.ttf", std::ios::trunc).close();
    for (const fs::path& p : {dir / "missing.ttf", dir / "empty.ttf", dir}) {
        FontFileStream stream;
        EXPECT_FALSE(stream.Open(p.string())) << p;
    }
}

}  // namespace
}  // namespace bingo::test
