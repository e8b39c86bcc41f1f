// A font file as FreeType reads it: through pread, with a few blocks kept, rather than mapped
// whole.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// FreeType's stream record; only this class's own file needs its layout.
struct FT_StreamRec_;

namespace plat::gfx {

// Mapped whole, a large CJK face grows to megabytes of resident pages (each touch maps its
// neighbours too) for the few dozen glyphs a dialog draws; read as FreeType asks, only the
// tables and glyphs it reads are kept. FreeType reads a stream's small fields a few bytes at
// a time (a glyph's horizontal metrics are two reads of two bytes), so small reads go through
// a few cached blocks: without them a start made about 2,900 reads of the caller's three faces,
// 1,700 of them two bytes long.
//
// The stream must stay where it is from Open until FreeType closes it (FT_Done_Face, or
// FT_Open_Face failing): FreeType keeps the address of its record.
class FontFileStream {
public:
    FontFileStream();
    FontFileStream(const FontFileStream&) = delete;
    FontFileStream& operator=(const FontFileStream&) = delete;
    ~FontFileStream();

    // Opens a regular, non-empty file; false otherwise.
    bool Open(const std::string& path);

    // The record to open a face with (FT_OPEN_STREAM).
    FT_StreamRec_* Stream() { return m_rec.get(); }
    unsigned long Size() const { return m_size; }

    // Reads at most count bytes at offset into buffer and returns how many it read: fewer only
    // at the end of the file or on a read error.
    unsigned long Read(unsigned long offset, unsigned char* buffer, unsigned long count);

    // The number of reads made of the file itself, for tests.
    unsigned long FileReads() const { return m_fileReads; }

    static constexpr unsigned long kBlockSize = 4096;
    static constexpr std::size_t kBlocks = 4;

private:
    struct Block {
        unsigned long start = 0;
        unsigned long length = 0;  // 0: holds nothing
        std::uint64_t lastUse = 0;
        std::array<unsigned char, kBlockSize> bytes {};
    };

    static unsigned long OnRead(
        FT_StreamRec_* stream, unsigned long offset, unsigned char* buffer, unsigned long count);
    static void OnClose(FT_StreamRec_* stream);
    const Block* BlockAt(unsigned long start);
    unsigned long ReadFile(unsigned long offset, unsigned char* buffer, unsigned long count);
    void CloseFile();

    std::unique_ptr<FT_StreamRec_> m_rec;
    unsigned long m_size = 0;
    int m_fd = -1;
    std::array<Block, kBlocks> m_blocks {};
    std::uint64_t m_uses = 0;
    unsigned long m_fileReads = 0;
};

}  // namespace plat::gfx
