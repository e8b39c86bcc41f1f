// A Wayland desktop of its own for a test: sway on its headless backend with the pixman
// renderer and no Xwayland, its windows read from `swaymsg -t get_tree`, and the real program
// under it. sway refuses to run as root, so as root (CI) sway and everything in its session run
// as nobody, with a private runtime folder and a copy of the program that user can read.
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/graphics/Surface.h"
#include "tests/platform/sdl/XvfbServer.h"

namespace bingo::test {

std::string ReadWhole(const std::filesystem::path& path);

// Polls until the condition holds, at most timeout: a loaded machine may be slow, never wrong.
template <typename F> bool WaitFor(F condition, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// One of the program's windows as sway's tree has it.
struct SwayWindow {
    long id = 0;
    std::string appId;
    bool floating = false;
    bool focused = false;
    bool fullScreen = false;
    int x = 0, y = 0;  // the client area on the output
    int width = 0, height = 0;
};

// A compositor for the tests, as the unprivileged user when the test runs as root.
class Sway {
public:
    explicit Sway(const std::string& output = "output HEADLESS-1 resolution 1280x800");
    ~Sway();
    Sway(const Sway&) = delete;
    Sway& operator=(const Sway&) = delete;

    bool Ready() const { return m_ready; }
    std::string Log() const { return ReadWhole(m_dir + "/sway.log"); }
    const std::string& Dir() const { return m_dir; }
    std::string Program() const { return m_dir + "/" BINGO_INSTALL_BIN_DIR "/bingo"; }

    // Ends the compositor now, as a session that goes away under its programs.
    void Stop()
    {
        if (m_sway > 0) {
            kill(m_sway, SIGKILL);
            waitpid(m_sway, nullptr, 0);
            m_sway = -1;
        }
    }
    bool Alive() const { return m_sway > 0 && kill(m_sway, 0) == 0 && waitpid(m_sway, nullptr, WNOHANG) == 0; }

    // The command line that runs args in the session: its user, its runtime folder, no X.
    std::vector<std::string> InSession(const std::vector<std::string>& args) const;
    // Starts args in the session with both outputs into the file.
    pid_t Spawn(const std::vector<std::string>& args, const std::string& output) const;
    CommandResult Command(const std::vector<std::string>& args) const { return RunCommand(InSession(args)); }

    // The program's windows, in the order of sway's tree.
    std::vector<SwayWindow> Windows() const;
    // The program's windows once there are count of them, each mapped at a size.
    std::vector<SwayWindow> WaitWindows(std::size_t count, std::chrono::milliseconds timeout) const;

    // A copy of an executable in the session's program folder, which its user can run.
    std::string Install(const std::filesystem::path& program) const;
    // A virtual keyboard (wtype) held on the seat until the returned process is killed, so that
    // the keyboard and its keymap stay put between keys. Start it before the program: a
    // client that sees its keyboard enter with no keymap sent crashes SDL 2.26, and sway sends
    // none once the last keyboard that typed has gone.
    pid_t HoldKeyboard() const;
    // Presses and releases one key on a keyboard of its own; false when wtype failed.
    bool Type(const std::string& key) const { return Command({"wtype", "-k", key}).status == 0; }
    // A pointer held on the seat (held_pointer) until the returned process is killed, once sway
    // has it; -1 when it could not be had. sway then draws its cursor into what grim takes.
    pid_t HoldPointer(const std::filesystem::path& heldPointer) const;
    // A click of the left button at (x, y) of the output, through sway's cursor.
    bool Click(int x, int y) const;

private:
    std::string m_dir;
    std::string m_socket;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
    pid_t m_sway = -1;
    bool m_ready = false;
};

// The program (BINGO_PROGRAM_PATH, copied) under the session with env's VAR=value settings and
// its arguments, its standard error in a file; killed when it goes.
class WaylandProgram {
public:
    WaylandProgram(const Sway& sway, std::vector<std::string> env = {}, const std::vector<std::string>& args = {});
    ~WaylandProgram();
    WaylandProgram(const WaylandProgram&) = delete;
    WaylandProgram& operator=(const WaylandProgram&) = delete;

    // The exit status once it ends within the timeout; nullopt while it runs.
    std::optional<int> WaitExit(std::chrono::milliseconds timeout);
    std::string Errors() const { return ReadWhole(m_err); }

private:
    std::string m_err;
    pid_t m_pid = -1;
    bool m_ended = false;
};

// The window's client area as grim takes it, once two shots in a row agree.
std::optional<plat::gfx::Surface> Shot(const Sway& sway, const SwayWindow& w);

}  // namespace bingo::test
