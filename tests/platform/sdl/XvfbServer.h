// A private X server for one test process: Xvfb on a display number it picks itself, stopped
// when the object goes. Also the few outside commands the tests drive it with.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace bingo::test {

class XvfbServer {
public:
    // Starts the server, with one screen of width x height pixels of that depth, and points
    // DISPLAY at it; Running() tells whether that worked.
    explicit XvfbServer(int width = kWidth, int height = kHeight, int depth = 24);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool Running() const { return m_pid > 0 && !m_display.empty(); }
    // Ends the server now, as a desktop that goes away while its clients run.
    void Stop();
    const std::string& Display() const { return m_display; }
    std::string Error() const { return m_error; }

    // The screen's size unless the test asks for another.
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;
    // The size of the screen of the server started last (Screenshot takes that screen).
    static int ScreenWidth();
    static int ScreenHeight();

private:
    pid_t m_pid = -1;
    std::string m_display;
    std::string m_error;
};

struct CommandResult {
    int status = -1;  // exit status, -1 when it could not run or was killed
    std::string out;
};

// Runs a program found on PATH and waits for it; its standard output is collected.
CommandResult RunCommand(const std::vector<std::string>& args);
// Starts a program without waiting for it; WaitCommand collects its exit status.
pid_t SpawnCommand(const std::vector<std::string>& args);
int WaitCommand(pid_t pid);
// True once the spawned program has ended; its status is then in *status.
bool CommandEnded(pid_t pid, int* status);

// A program started with its standard output on a pipe, read line by line; killed (by its
// process ID) and reaped when the object goes, if it has not ended by then.
class ChildProgram {
public:
    explicit ChildProgram(const std::vector<std::string>& args);
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    pid_t Pid() const { return m_pid; }
    // The next line without its newline; empty when none came within timeoutMs.
    std::string ReadLine(int timeoutMs);
    // The exit status once the program ends within timeoutMs; -1 otherwise.
    int WaitExit(int timeoutMs);

private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_buffer;
};

// The screen's pixels as 0xRRGGBB, taken with ImageMagick's import.
class Screenshot {
public:
    static Screenshot Take();
    bool Valid() const { return !m_rgb.empty(); }
    std::uint32_t At(int x, int y) const;

private:
    std::vector<std::uint8_t> m_rgb;
};

}  // namespace bingo::test
