#include "tests/platform/sdl/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

extern char** environ;

namespace bingo::test {
namespace {

std::vector<char*> Argv(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

pid_t Spawn(const std::vector<std::string>& args, int stdoutFd)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    auto argv = Argv(args);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::string ReadAll(int fd)
{
    std::string out;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

}  // namespace

namespace {
int g_screenWidth = XvfbServer::kWidth;
int g_screenHeight = XvfbServer::kHeight;
}  // namespace

int XvfbServer::ScreenWidth()
{
    return g_screenWidth;
}
int XvfbServer::ScreenHeight()
{
    return g_screenHeight;
}

XvfbServer::XvfbServer(int width, int height, int depth)
{
    g_screenWidth = width;
    g_screenHeight = height;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        m_error = "pipe failed";
        return;
    }
    // -displayfd: the server picks a free display number and writes it once it accepts clients.
    // -bs: no backing store, so that an uncovered window really needs to be repainted.
    // -noreset: the root window keeps its properties (the resources xrdb loads) when the last
    // client goes, as a desktop's server does.
    const int writeEnd = fds[1];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, writeEnd, 3);
    std::vector<std::string> args = {"Xvfb", "-displayfd", "3", "-screen", "0",
        std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth), "-nolisten", "tcp", "-br",
        "-bs", "-noreset"};
    auto argv = Argv(args);
    if (posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(writeEnd);
    if (m_pid <= 0) {
        close(fds[0]);
        m_error = "cannot start Xvfb";
        return;
    }
    std::string number;
    pollfd p {fds[0], POLLIN, 0};
    while (poll(&p, 1, 10000) > 0) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        m_error = "Xvfb did not report a display";
        return;
    }
    m_display = ":" + number;
    setenv("DISPLAY", m_display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
}

XvfbServer::~XvfbServer()
{
    Stop();
}

void XvfbServer::Stop()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }
}

CommandResult RunCommand(const std::vector<std::string>& args)
{
    CommandResult result;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return result;
    const pid_t pid = Spawn(args, fds[1]);
    close(fds[1]);
    if (pid <= 0) {
        close(fds[0]);
        return result;
    }
    result.out = ReadAll(fds[0]);
    close(fds[0]);
    result.status = WaitCommand(pid);
    return result;
}

pid_t SpawnCommand(const std::vector<std::string>& args)
{
    return Spawn(args, -1);
}

int WaitCommand(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool CommandEnded(pid_t pid, int* status)
{
    int raw = 0;
    if (waitpid(pid, &raw, WNOHANG) != pid)
        return false;
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return true;
}

ChildProgram::ChildProgram(const std::vector<std::string>& args)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return;
    m_pid = Spawn(args, fds[1]);
    close(fds[1]);
    m_out = fds[0];
}

ChildProgram::~ChildProgram()
{
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_out >= 0)
        close(m_out);
}

std::string ChildProgram::ReadLine(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (const auto nl = m_buffer.find('\n'); nl != std::string::npos) {
            std::string line = m_buffer.substr(0, nl);
            m_buffer.erase(0, nl + 1);
            return line;
        }
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (m_out < 0 || left.count() <= 0)
            return {};
        pollfd p {m_out, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
            return {};
        char chunk[256];
        const ssize_t n = read(m_out, chunk, sizeof chunk);
        if (n <= 0)
            return {};
        m_buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

int ChildProgram::WaitExit(int timeoutMs)
{
    for (int waited = 0; m_pid > 0; waited += 10) {
        int status = -1;
        if (CommandEnded(m_pid, &status)) {
            m_pid = -1;
            return status;
        }
        if (waited >= timeoutMs)
            break;
        usleep(10000);
    }
    return -1;
}

Screenshot Screenshot::Take()
{
    Screenshot shot;
    const CommandResult r = RunCommand({"import", "-window", "root", "-depth", "8", "rgb:-"});
    if (r.status == 0
        && r.out.size() == static_cast<std::size_t>(XvfbServer::ScreenWidth()) * XvfbServer::ScreenHeight() * 3)
        shot.m_rgb.assign(r.out.begin(), r.out.end());
    return shot;
}

std::uint32_t Screenshot::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= XvfbServer::ScreenWidth() || y >= XvfbServer::ScreenHeight() || !Valid())
        return 0xFFFFFFFFu;
    const std::size_t i = (static_cast<std::size_t>(y) * XvfbServer::ScreenWidth() + x) * 3;
    return (std::uint32_t {m_rgb[i]} << 16) | (std::uint32_t {m_rgb[i + 1]} << 8) | m_rgb[i + 2];
}

}  // namespace bingo::test
