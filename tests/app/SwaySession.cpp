#include "tests/app/SwaySession.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/graphics/Png.h"

namespace bingo::test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

Sway::Sway(const std::string& output)
{
    char pattern[] = "/tmp/bingo-sway-XXXXXX";
    if (!mkdtemp(pattern))
        return;
    m_dir = pattern;
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody)
            return;
        m_uid = nobody->pw_uid;
        m_gid = nobody->pw_gid;
        for (const char* sub : {"", "/home", "/cache", "/state", "/config", "/" BINGO_INSTALL_BIN_DIR, "/share"}) {
            fs::create_directories(m_dir + sub);
            if (chown((m_dir + sub).c_str(), m_uid, m_gid) != 0)
                return;
        }
    } else {
        for (const char* sub : {"/home", "/cache", "/state", "/config", "/" BINGO_INSTALL_BIN_DIR, "/share"})
            fs::create_directories(m_dir + sub);
    }
    chmod(m_dir.c_str(), 0700);
    // A copy of the program and its data, which nobody can read wherever the build lies, laid
    // out as an install is: the program takes its data only from its own prefix.
    const fs::path program = BINGO_PROGRAM_PATH;
    const fs::path copy = Program();
    fs::copy_file(program, copy);
    const fs::path data = program.parent_path().parent_path() / BINGO_INSTALL_DATA_DIR;
    if (fs::exists(data))
        fs::copy(data, m_dir + "/" BINGO_INSTALL_DATA_DIR, fs::copy_options::recursive);
    if (geteuid() == 0) {
        RunCommand({"chown", "-R", std::to_string(m_uid) + ":" + std::to_string(m_gid),
            m_dir + "/" BINGO_INSTALL_BIN_DIR, m_dir + "/share"});
    }
    std::ofstream(m_dir + "/config/sway") << output
                                          << "\n"
                                             // A window asking for the keyboard in answer to
                                             // input gets it when its workspace shows.
                                             "focus_on_window_activation smart\n";
    m_sway = Spawn({"sway", "-c", m_dir + "/config/sway"}, m_dir + "/sway.log");
    // sway names its socket itself, the first free wayland-N of the runtime folder.
    m_ready = WaitFor(
                  [&] {
                      for (const auto& entry : fs::directory_iterator(m_dir)) {
                          const std::string name = entry.path().filename().string();
                          if (name.rfind("wayland-", 0) == 0 && entry.path().extension() != ".lock")
                              m_socket = name;
                      }
                      return !m_socket.empty() || !Alive();
                  },
                  20s)
        && !m_socket.empty()
        && WaitFor(
            [&] {
                return Command({"swaymsg", "-t", "get_version"}).status == 0;
            },
            20s);
}

Sway::~Sway()
{
    Stop();
    std::error_code ignored;
    if (!m_dir.empty())
        fs::remove_all(m_dir, ignored);
}

std::vector<std::string> Sway::InSession(const std::vector<std::string>& args) const
{
    std::vector<std::string> line;
    if (geteuid() == 0)
        line = {"setpriv", "--reuid=" + std::to_string(m_uid), "--regid=" + std::to_string(m_gid), "--clear-groups"};
    const char* path = std::getenv("PATH");
    for (const std::string& s : std::vector<std::string> {"env", "-i",
             "PATH=" + std::string(path ? path : "/usr/bin:/bin"), "HOME=" + m_dir + "/home",
             "XDG_RUNTIME_DIR=" + m_dir, "XDG_CACHE_HOME=" + m_dir + "/cache", "XDG_STATE_HOME=" + m_dir + "/state",
             "XDG_CONFIG_HOME=" + m_dir + "/home", "WAYLAND_DISPLAY=" + m_socket, "SWAYSOCK=" + m_dir + "/sway.sock",
             "LANG=C.UTF-8", "WLR_BACKENDS=headless", "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1"})
        line.push_back(s);
    // A sanitized program's leaks are followed through the system libraries (which keep no
    // frame pointers) to SDL's frames, which its suppressions name: SDL's Wayland video drops
    // keymaps and keeps what its EGL load allocated.
    if (const char* asan = std::getenv("ASAN_OPTIONS"))
        line.push_back("ASAN_OPTIONS=" + std::string(asan) + ":fast_unwind_on_malloc=0");
    if (const char* ubsan = std::getenv("UBSAN_OPTIONS"))
        line.push_back("UBSAN_OPTIONS=" + std::string(ubsan));
    line.insert(line.end(), args.begin(), args.end());
    return line;
}

pid_t Sway::Spawn(const std::vector<std::string>& args, const std::string& output) const
{
    std::vector<std::string> line = InSession(args);
    // sway itself starts on its headless backend, under no compositor.
    if (args.front() == "sway")
        line.erase(std::find(line.begin(), line.end(), "WAYLAND_DISPLAY=" + m_socket));
    const pid_t pid = fork();
    if (pid == 0) {
        setsid();
        const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        const int in = open("/dev/null", O_RDONLY);
        dup2(in, 0);
        std::vector<char*> argv;
        for (std::string& s : line)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

namespace {

// The few fields of sway's JSON tree the tests read, without a JSON library: each node of the
// program is an object with "app_id", and its own "rect", "window_rect", "focused", "type",
// "fullscreen_mode".
std::vector<SwayWindow> ParseTree(const std::string& json)
{
    std::vector<SwayWindow> windows;
    auto number = [&](std::size_t from, const std::string& key) {
        const std::size_t at = json.find("\"" + key + "\": ", from);
        return at == std::string::npos ? 0L : std::stol(json.substr(at + key.size() + 4, 12));
    };
    for (std::size_t at = json.find("\"app_id\": \""); at != std::string::npos;
         at = json.find("\"app_id\": \"", at + 1)) {
        // The node's own fields come before its app_id; its id is the last "id" before it.
        const std::size_t start = json.rfind("\"id\": ", at);
        SwayWindow w;
        w.id = number(start, "id");
        const std::size_t idEnd = json.find('"', at + 11);
        w.appId = json.substr(at + 11, idEnd - at - 11);
        const std::string node = json.substr(start, at - start);
        w.floating = node.find("\"type\": \"floating_con\"") != std::string::npos;
        w.focused = node.find("\"focused\": true") != std::string::npos;
        w.fullScreen = node.find("\"fullscreen_mode\": 1") != std::string::npos;
        const std::size_t rect = json.find("\"rect\": {", start);
        const std::size_t inner = json.find("\"window_rect\": {", start);
        w.x = static_cast<int>(number(rect, "x") + number(inner, "x"));
        w.y = static_cast<int>(number(rect, "y") + number(inner, "y"));
        w.width = static_cast<int>(number(inner, "width"));
        w.height = static_cast<int>(number(inner, "height"));
        windows.push_back(w);
    }
    return windows;
}

}  // namespace

std::vector<SwayWindow> Sway::Windows() const
{
    const CommandResult tree = Command({"swaymsg", "-r", "-t", "get_tree"});
    return tree.status == 0 ? ParseTree(tree.out) : std::vector<SwayWindow> {};
}

std::vector<SwayWindow> Sway::WaitWindows(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::vector<SwayWindow> windows;
    WaitFor(
        [&] {
            windows = Windows();
            return windows.size() == count
                && std::all_of(windows.begin(), windows.end(), [](const SwayWindow& w) { return w.width > 0; });
        },
        timeout);
    return windows;
}

std::string Sway::Install(const fs::path& program) const
{
    const std::string copy = m_dir + "/" BINGO_INSTALL_BIN_DIR "/" + program.filename().string();
    std::error_code ignored;
    fs::copy_file(program, copy, fs::copy_options::overwrite_existing, ignored);
    if (geteuid() == 0 && chown(copy.c_str(), m_uid, m_gid) != 0)
        return {};
    return copy;
}

pid_t Sway::HoldKeyboard() const
{
    return Spawn({"wtype", "-s", "600000"}, m_dir + "/held-keyboard.log");
}

pid_t Sway::HoldPointer(const fs::path& heldPointer) const
{
    const std::string log = m_dir + "/held-pointer.log";
    const pid_t pid = Spawn({Install(heldPointer)}, log);
    if (WaitFor(
            [&] { return ReadWhole(log).find("ready") != std::string::npos || waitpid(pid, nullptr, WNOHANG) != 0; },
            20s)
        && ReadWhole(log).find("ready") != std::string::npos)
        return pid;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

bool Sway::Click(int x, int y) const
{
    for (const std::string& step : {"cursor set " + std::to_string(x) + " " + std::to_string(y),
             std::string("cursor press button1"), std::string("cursor release button1")})
        if (Command({"swaymsg", "seat - " + step}).status != 0)
            return false;
    return true;
}

WaylandProgram::WaylandProgram(const Sway& sway, std::vector<std::string> env, const std::vector<std::string>& args)
    : m_err(sway.Dir() + "/program.err")
{
    env.push_back(sway.Program());
    env.insert(env.end(), args.begin(), args.end());
    m_pid = sway.Spawn(env, m_err);
}

WaylandProgram::~WaylandProgram()
{
    if (m_pid > 0 && !m_ended) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

std::optional<int> WaylandProgram::WaitExit(std::chrono::milliseconds timeout)
{
    std::optional<int> result;
    WaitFor(
        [&] {
            int status = 0;
            if (m_ended || waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_ended = true;
                result = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            return m_ended;
        },
        timeout);
    return result;
}

// The window's client area as grim takes it, once two shots in a row agree.
std::optional<plat::gfx::Surface> Shot(const Sway& sway, const SwayWindow& w)
{
    const std::string geometry = std::to_string(w.x) + "," + std::to_string(w.y) + " " + std::to_string(w.width) + "x"
        + std::to_string(w.height);
    std::optional<plat::gfx::Surface> last;
    for (int i = 0; i < 50; ++i) {
        const std::string png = sway.Dir() + "/shot" + std::to_string(i % 2) + ".png";
        if (sway.Command({"grim", "-g", geometry, png}).status != 0)
            return std::nullopt;
        std::optional<plat::gfx::Surface> shot = plat::gfx::ReadPng(png);
        if (shot && last && shot->Width() == last->Width() && shot->Height() == last->Height()
            && std::equal(shot->Pixels(), shot->Pixels() + shot->Width() * shot->Height(), last->Pixels()))
            return shot;
        last = std::move(shot);
        std::this_thread::sleep_for(100ms);
    }
    return last;
}

}  // namespace bingo::test
