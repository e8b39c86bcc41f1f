#include "platform/graphics/FontFileStream.h"

#include <ft2build.h>
#include FT_SYSTEM_H

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace plat::gfx {

FontFileStream::FontFileStream() : m_rec(std::make_unique<FT_StreamRec>())
{
}

FontFileStream::~FontFileStream()
{
    CloseFile();
}

bool FontFileStream::Open(const std::string& path)
{
    CloseFile();
    // O_NONBLOCK: a path that names a pipe (a damaged answers file can name anything) is
    // refused below instead of waiting for a writer; a regular file reads as ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st { };
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_blocks = {};
    m_size = static_cast<unsigned long>(st.st_size);
    *m_rec = {};
    m_rec->size = m_size;
    m_rec->descriptor.pointer = this;
    m_rec->read = &OnRead;
    m_rec->close = &OnClose;
    return true;
}

unsigned long FontFileStream::Read(unsigned long offset, unsigned char* buffer, unsigned long count)
{
    if (offset >= m_size || count == 0)
        return 0;
    count = std::min(count, m_size - offset);
    // A read as long as a block gains nothing from the blocks: it goes to the file whole.
    if (count >= kBlockSize)
        return ReadFile(offset, buffer, count);
    unsigned long done = 0;
    while (done < count) {
        const unsigned long at = offset + done;
        const Block* block = BlockAt(at - at % kBlockSize);
        if (!block || at >= block->start + block->length)
            break;
        const unsigned long n = std::min(count - done, block->start + block->length - at);
        std::memcpy(buffer + done, block->bytes.data() + (at - block->start), n);
        done += n;
    }
    return done;
}

// The block that starts at `start` (a multiple of the block size), read into the least
// recently used slot if no slot holds it; null when the file cannot be read there.
const FontFileStream::Block* FontFileStream::BlockAt(unsigned long start)
{
    Block* oldest = &m_blocks[0];
    for (Block& b : m_blocks) {
        if (b.length > 0 && b.start == start) {
            b.lastUse = ++m_uses;
            return &b;
        }
        if (b.lastUse < oldest->lastUse)
            oldest = &b;
    }
    const unsigned long wanted = std::min(kBlockSize, m_size - start);
    oldest->length = 0;
    const unsigned long got = ReadFile(start, oldest->bytes.data(), wanted);
    if (got == 0)
        return nullptr;
    oldest->start = start;
    oldest->length = got;
    oldest->lastUse = ++m_uses;
    return oldest;
}

unsigned long FontFileStream::ReadFile(unsigned long offset, unsigned char* buffer, unsigned long count)
{
    unsigned long done = 0;
    while (m_fd >= 0 && done < count) {
        ++m_fileReads;
        const ssize_t n = pread(m_fd, buffer + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<unsigned long>(n);
    }
    return done;
}

void FontFileStream::CloseFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

// FreeType's reader: count 0 asks only whether offset is a place to seek to (0 for yes).
unsigned long FontFileStream::OnRead(
    FT_StreamRec_* stream, unsigned long offset, unsigned char* buffer, unsigned long count)
{
    auto* self = static_cast<FontFileStream*>(stream->descriptor.pointer);
    if (count == 0)
        return offset <= stream->size ? 0 : 1;
    return self->Read(offset, buffer, count);
}

// Called by FT_Done_Face, and by FT_Open_Face when it fails.
void FontFileStream::OnClose(FT_StreamRec_* stream)
{
    static_cast<FontFileStream*>(stream->descriptor.pointer)->CloseFile();
}

}  // namespace plat::gfx
