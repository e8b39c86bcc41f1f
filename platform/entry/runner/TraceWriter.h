// Writes what the trace shows of the window system's changes to a file as JSON lines (see
// TraceJson.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "platform/window/Trace.h"

namespace plat::runner {

class TraceWriter final : public window::TraceObserver {
public:
    // elapsed gives the virtual milliseconds since the run began.
    using ElapsedFn = std::function<std::uint32_t()>;

    // Opens (truncates) the file. Check IsOpen; Error says why it is not.
    TraceWriter(const std::string& path, ElapsedFn elapsed);
    ~TraceWriter() override;
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    bool IsOpen() const { return m_file != nullptr; }
    const std::string& Error() const { return m_error; }

    void OnTrace(const window::WindowChange& change) override;

    // Flushes and closes the file. False, with Error set, when anything written was lost
    // (a full disk shows up here rather than as a trace cut short without a word).
    bool Close();

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, FileCloser> m_file;
    ElapsedFn m_elapsed;
    std::string m_path;
    std::string m_error;
    int m_writeErrno = 0;
};

}  // namespace plat::runner
