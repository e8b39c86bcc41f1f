// The real program on a Wayland desktop of its own: sway on its headless backend with the
// pixman renderer and no Xwayland, so the program has only WAYLAND_DISPLAY. Windows are read
// with `swaymsg -t get_tree`, keys typed by a virtual keyboard (wtype) held on the seat for the
// whole game, pixels taken with grim. sway refuses to run as root, so as root (CI) sway and the
// program run as nobody, with a private runtime folder and a copy of the program that user can
// read. Used to break: no window at all (no framebuffer without GL), a compositor crash as the
// popup closed, a popup neither attached nor modal, a stretched window, and a program that
// outlived its compositor in a busy loop.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/graphics/Png.h"
#include "tests/platform/sdl/XvfbServer.h"
#include "tests/support/ProgramRun.h"

namespace bingo::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kClientW = 545, kClientH = 444;
constexpr const char* kAppId = "jp.orvel.Bingo";

std::string ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Polls until the condition holds, at most timeout: a loaded machine may be slow, never wrong.
template <typename F> bool WaitFor(F condition, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// One of the program's windows as sway's tree has it.
struct SwayWindow {
    long id = 0;
    std::string appId;
    bool floating = false;
    bool focused = false;
    int x = 0, y = 0;  // the client area on the output
    int width = 0, height = 0;
};

// A compositor for the tests, as the unprivileged user when the test runs as root.
class Sway {
public:
    explicit Sway(const std::string& output = "output HEADLESS-1 resolution 1280x800")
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
            for (const char* sub : {"", "/home", "/cache", "/state", "/config", "/app", "/share"}) {
                fs::create_directories(m_dir + sub);
                if (chown((m_dir + sub).c_str(), m_uid, m_gid) != 0)
                    return;
            }
        } else {
            for (const char* sub : {"/home", "/cache", "/state", "/config", "/app", "/share"})
                fs::create_directories(m_dir + sub);
        }
        chmod(m_dir.c_str(), 0700);
        // A copy of the program and its data, which nobody can read wherever the build lies.
        const fs::path program = BINGO_PROGRAM_PATH;
        const fs::path copy = m_dir + "/app/bingo";
        fs::copy_file(program, copy);
        const fs::path data = program.parent_path().parent_path() / "share" / "bingo";
        if (fs::exists(data))
            fs::copy(data, m_dir + "/share/bingo", fs::copy_options::recursive);
        if (geteuid() == 0) {
            RunCommand(
                {"chown", "-R", std::to_string(m_uid) + ":" + std::to_string(m_gid), m_dir + "/app", m_dir + "/share"});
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
    ~Sway()
    {
        Stop();
        std::error_code ignored;
        if (!m_dir.empty())
            fs::remove_all(m_dir, ignored);
    }
    Sway(const Sway&) = delete;
    Sway& operator=(const Sway&) = delete;

    bool Ready() const { return m_ready; }
    std::string Log() const { return ReadWhole(m_dir + "/sway.log"); }
    const std::string& Dir() const { return m_dir; }
    std::string Program() const { return m_dir + "/app/bingo"; }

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
    std::vector<std::string> InSession(const std::vector<std::string>& args) const
    {
        std::vector<std::string> line;
        if (geteuid() == 0)
            line
                = {"setpriv", "--reuid=" + std::to_string(m_uid), "--regid=" + std::to_string(m_gid), "--clear-groups"};
        const char* path = std::getenv("PATH");
        for (const std::string& s :
            std::vector<std::string> {"env", "-i", "PATH=" + std::string(path ? path : "/usr/bin:/bin"),
                "HOME=" + m_dir + "/home", "XDG_RUNTIME_DIR=" + m_dir, "XDG_CACHE_HOME=" + m_dir + "/cache",
                "XDG_STATE_HOME=" + m_dir + "/state", "XDG_CONFIG_HOME=" + m_dir + "/home",
                "WAYLAND_DISPLAY=" + m_socket, "SWAYSOCK=" + m_dir + "/sway.sock", "LANG=C.UTF-8",
                "WLR_BACKENDS=headless", "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1"})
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
    // Starts args in the session with both outputs into the file.
    pid_t Spawn(const std::vector<std::string>& args, const std::string& output) const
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
    CommandResult Command(const std::vector<std::string>& args) const { return RunCommand(InSession(args)); }

    // The program's windows, bottom to top as sway stacks its floating ones.
    std::vector<SwayWindow> Windows() const;

private:
    std::string m_dir;
    std::string m_socket;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
    pid_t m_sway = -1;
    bool m_ready = false;
};

// The few fields of sway's JSON tree the tests read, without a JSON library: each node of the
// program is an object with "app_id", and its own "rect", "window_rect", "focused", "type".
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

std::vector<SwayWindow> Sway::Windows() const
{
    const CommandResult tree = Command({"swaymsg", "-r", "-t", "get_tree"});
    return tree.status == 0 ? ParseTree(tree.out) : std::vector<SwayWindow> {};
}

// The program under the session, with its standard error in a file; killed when it goes.
class WaylandProgram {
public:
    WaylandProgram(const Sway& sway, std::vector<std::string> env = {}) : m_err(sway.Dir() + "/program.err")
    {
        env.push_back(sway.Program());
        m_pid = sway.Spawn(env, m_err);
    }
    ~WaylandProgram()
    {
        if (m_pid > 0 && !m_ended) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    WaylandProgram(const WaylandProgram&) = delete;
    WaylandProgram& operator=(const WaylandProgram&) = delete;

    // The exit status once it ends within the timeout; nullopt while it runs.
    std::optional<int> WaitExit(std::chrono::milliseconds timeout)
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
    std::string Errors() const { return ReadWhole(m_err); }

private:
    std::string m_err;
    pid_t m_pid = -1;
    bool m_ended = false;
};

class WaylandDesktop : public ProgramRunFixture {
protected:
    static void SetUpTestSuite() { s_sway = new Sway(); }
    static void TearDownTestSuite()
    {
        delete s_sway;
        s_sway = nullptr;
    }
    void SetUp() override
    {
        ProgramRunFixture::SetUp();
        ASSERT_TRUE(s_sway->Ready()) << "sway did not start:\n" << s_sway->Log();
    }

    // The program's windows once there are count of them, each mapped at its size.
    std::vector<SwayWindow> WaitWindows(std::size_t count)
    {
        std::vector<SwayWindow> windows;
        WaitFor(
            [&] {
                windows = s_sway->Windows();
                return windows.size() == count
                    && std::all_of(windows.begin(), windows.end(), [](const SwayWindow& w) { return w.width > 0; });
            },
            20s);
        return windows;
    }
    bool Type(const char* key) { return s_sway->Command({"wtype", "-k", key}).status == 0; }

    static Sway* s_sway;
};
Sway* WaylandDesktop::s_sway = nullptr;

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

// The pixels that differ, and the first of them in *first.
int Differences(const plat::gfx::Surface& a, const plat::gfx::Surface& b, std::string* first)
{
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        *first = std::to_string(a.Width()) + "x" + std::to_string(a.Height()) + " against " + std::to_string(b.Width())
            + "x" + std::to_string(b.Height());
        return -1;
    }
    int n = 0;
    for (int i = 0; i < a.Width() * a.Height(); ++i) {
        const std::uint32_t pa = a.Pixels()[i] & 0xFFFFFFu, pb = b.Pixels()[i] & 0xFFFFFFu;
        if (pa != pb && n++ == 0) {
            std::ostringstream s;
            s << "(" << i % a.Width() << ", " << i / a.Width() << "): " << std::hex << pa << " against " << pb;
            *first = s.str();
        }
    }
    return n;
}

plat::gfx::Surface Cropped(const plat::gfx::Surface& from, int width, int height)
{
    plat::gfx::Surface to(std::min(width, from.Width()), std::min(height, from.Height()));
    for (int y = 0; y < to.Height(); ++y)
        std::copy_n(from.Pixels() + y * from.Width(), to.Width(), to.Pixels() + y * to.Width());
    return to;
}

// The popup covers the client area with its stripes; the grid's cells show through nowhere.
bool ShowsPopup(const plat::gfx::Surface& shot)
{
    const std::uint32_t p = shot.Pixels()[160 * shot.Width() + 30] & 0xFFFFFFu;  // inside cell 11
    return p == 0xFFFFFF || p == 0xE7E7E7;
}

TEST_F(WaylandDesktop, OpensAtItsSizeDrawsClosesThreeNumbersAndTheCompositorLives)
{
    // A virtual keyboard held on the seat: the keyboard and its keymap stay put between keys.
    const pid_t held = s_sway->Spawn({"wtype", "-s", "600000"}, s_sway->Dir() + "/held.log");
    WaylandProgram program(*s_sway, {"WAYLAND_DEBUG=client"});
    std::vector<SwayWindow> windows = WaitWindows(1);
    ASSERT_EQ(windows.size(), 1u) << program.Errors().substr(0, 2000);
    // Its app ID, the template's size, and floating: a fixed size is not tiled nor stretched.
    EXPECT_EQ(windows[0].appId, kAppId);
    EXPECT_EQ(windows[0].width, kClientW);
    EXPECT_EQ(windows[0].height, kClientH);
    EXPECT_TRUE(windows[0].floating);
    const long main = windows[0].id;
    // Placed and focused: sway centres a floating window after it maps.
    ASSERT_TRUE(WaitFor([&] { return s_sway->Windows().size() == 1 && s_sway->Windows()[0].focused; }, 10s));
    windows = s_sway->Windows();

    // The opening window is the headless program's opening, pixel for pixel.
    const std::string png = (m_dir / "opening.png").string();
    const auto run = RunProgram(BINGO_HEADLESS_PATH, "capture " + png + "\n", "", ScriptFrom::File);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::optional<plat::gfx::Surface> expected = plat::gfx::ReadPng(png);
    ASSERT_TRUE(expected);
    // The frame settles after the window maps (the title bar comes with the decoration the
    // compositor chose): the shot is taken where the tree says, until the two agree.
    std::string first;
    int differences = -1;
    WaitFor(
        [&] {
            windows = s_sway->Windows();
            const std::optional<plat::gfx::Surface> opening
                = windows.size() == 1 ? Shot(*s_sway, windows[0]) : std::nullopt;
            differences = opening ? Differences(*opening, *expected, &first) : -1;
            return differences == 0;
        },
        10s);
    EXPECT_EQ(differences, 0) << first;

    ASSERT_TRUE(Type("Tab"));
    for (int draw = 0; draw < 3; ++draw) {
        SCOPED_TRACE("draw " + std::to_string(draw + 1));
        ASSERT_TRUE(Type("space"));
        // The roulette runs up to 21 x 299 ms before the popup opens.
        windows = WaitWindows(2);
        ASSERT_EQ(windows.size(), 2u) << program.Errors().substr(0, 2000);
        const auto popup
            = std::find_if(windows.begin(), windows.end(), [&](const SwayWindow& w) { return w.id != main; });
        EXPECT_TRUE(popup->floating);
        EXPECT_TRUE(WaitFor([&] { return s_sway->Windows().size() == 2 && !s_sway->Windows()[0].focused; }, 10s));
        if (draw == 0) {
            // The owner given the keyboard by the desktop hands it to the popup, on top again.
            ASSERT_EQ(s_sway->Command({"swaymsg", "[con_id=" + std::to_string(main) + "]", "focus"}).status, 0);
            EXPECT_TRUE(WaitFor(
                [&] {
                    const auto now = s_sway->Windows();
                    return now.size() == 2 && std::any_of(now.begin(), now.end(), [&](const SwayWindow& w) {
                        return w.id != main && w.focused;
                    });
                },
                10s));
            EXPECT_TRUE(WaitFor(
                [&] {
                    const auto now = s_sway->Windows();
                    const std::optional<plat::gfx::Surface> top = now.empty() ? std::nullopt : Shot(*s_sway, now[0]);
                    return top && ShowsPopup(*top);
                },
                10s));
        }
        ASSERT_TRUE(Type("Return"));
        ASSERT_EQ(WaitWindows(1).size(), 1u) << program.Errors().substr(0, 2000);
        ASSERT_TRUE(s_sway->Alive()) << s_sway->Log();
    }
    // Each popup went to the compositor as a child of the main window (before it mapped).
    const std::string log = program.Errors();
    std::size_t parents = 0;
    for (std::size_t at = log.find(".set_parent(xdg_toplevel@"); at != std::string::npos;
         at = log.find(".set_parent(xdg_toplevel@", at + 1))
        ++parents;
    EXPECT_EQ(parents, 3u) << "set_parent requests";
    EXPECT_NE(log.find(".set_min_size(545, 444)"), std::string::npos);
    EXPECT_NE(log.find(".set_max_size(545, 444)"), std::string::npos);

    ASSERT_TRUE(Type("Escape"));
    const std::optional<int> status = program.WaitExit(20s);
    // What the program said beside the protocol's trace (lines of which start with a time).
    std::string said;
    std::istringstream lines(program.Errors());
    for (std::string line; std::getline(lines, line);)
        if (line.rfind('[', 0) != 0)
            said += line + "\n";
    EXPECT_EQ(status, std::optional<int>(0)) << said;
    EXPECT_TRUE(s_sway->Alive());
    kill(held, SIGKILL);
    waitpid(held, nullptr, 0);
}

// An output of scale 2: the window keeps its size in points, and its buffer has twice the pixels,
// drawn at 192 DPI (the headless program's pictures at that DPI), not 96 DPI pixels upscaled.
TEST_F(WaylandDesktop, AnOutputOfScaleTwoGetsPixelsDrawnAt192Dpi)
{
    Sway sway("output HEADLESS-1 resolution 1920x1200 scale 2");
    ASSERT_TRUE(sway.Ready()) << sway.Log();
    WaylandProgram program(sway);
    const std::string png = (m_dir / "opening192.png").string();
    const auto run = RunProgram(BINGO_HEADLESS_PATH, "capture " + png + "\n", "--dpi 192", ScriptFrom::File);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::optional<plat::gfx::Surface> expected = plat::gfx::ReadPng(png);
    ASSERT_TRUE(expected);
    // 1089 x 887 at 192 DPI: the window is 545 x 444 points, the buffer's last column and row
    // repeat the pixels beside them.
    ASSERT_EQ((expected->Width() + 1) / 2, kClientW);
    std::vector<SwayWindow> windows;
    std::string first;
    int differences = -1;
    WaitFor(
        [&] {
            windows = sway.Windows();
            const std::optional<plat::gfx::Surface> shot = windows.size() == 1 ? Shot(sway, windows[0]) : std::nullopt;
            differences
                = shot ? Differences(Cropped(*shot, expected->Width(), expected->Height()), *expected, &first) : -1;
            return differences == 0;
        },
        20s);
    ASSERT_EQ(windows.size(), 1u) << program.Errors();
    EXPECT_EQ(windows[0].width, kClientW);
    EXPECT_EQ(windows[0].height, kClientH);
    EXPECT_EQ(differences, 0) << first;
}

TEST(WaylandSession, LostCompositorEndsTheProgramWithOneLine)
{
    Sway sway;
    ASSERT_TRUE(sway.Ready()) << sway.Log();
    WaylandProgram program(sway);
    ASSERT_TRUE(WaitFor([&] { return sway.Windows().size() == 1; }, 20s)) << program.Errors();
    sway.Stop();
    const std::optional<int> status = program.WaitExit(20s);
    ASSERT_TRUE(status) << "still running without its compositor";
    EXPECT_EQ(*status, 1);
    const std::string errors = program.Errors();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find("lost the connection to the Wayland compositor"), std::string::npos) << errors;
}

}  // namespace
}  // namespace bingo::test
