#include "platform/entry/runner/TraceWriter.h"

#include <cerrno>
#include <cstring>

#include "platform/entry/runner/Quote.h"
#include "platform/entry/runner/TraceJson.h"

namespace plat::runner {

TraceWriter::TraceWriter(const std::string& path, ElapsedFn elapsed)
    : m_file(std::fopen(path.c_str(), "wb")), m_elapsed(std::move(elapsed)), m_path(path)
{
    if (!m_file)
        m_error = "cannot open trace " + Quote(path, PATH_LIMIT) + ": " + std::strerror(errno);
}

TraceWriter::~TraceWriter()
{
    Close();
}

void TraceWriter::OnTrace(const window::WindowChange& change)
{
    if (!m_file)
        return;
    std::string line = FormatTraceEvent(change, m_elapsed ? m_elapsed() : 0);
    line += '\n';
    // A failed write is reported once, by Close; the reason is kept from the first one.
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), m_file.get()) != line.size() && m_writeErrno == 0)
        m_writeErrno = errno ? errno : EIO;
}

bool TraceWriter::Close()
{
    if (!m_file)
        return m_error.empty();
    errno = 0;
    const bool flushFailed = std::fflush(m_file.get()) != 0;
    if (flushFailed && m_writeErrno == 0)
        m_writeErrno = errno ? errno : EIO;
    const bool closeFailed = std::fclose(m_file.release()) != 0;
    if (closeFailed && m_writeErrno == 0)
        m_writeErrno = errno ? errno : EIO;
    if (m_writeErrno != 0)
        m_error = "cannot write trace " + Quote(m_path, PATH_LIMIT) + ": " + std::strerror(m_writeErrno);
    return m_error.empty();
}

}  // namespace plat::runner
