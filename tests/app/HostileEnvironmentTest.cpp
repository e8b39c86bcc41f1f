// The caller in a hostile or broken environment, one row per environment, each with what must
// come of it and nothing lost: the kept font answers made a pipe, a link to a device or to
// another file, a huge file or one naming faces that do not open, and a file-size limit, on
// the headless runner; code planted above a copied program, a module of another build, closed
// standard streams, screens of 16, 24 and 30 bits and an absurd Xft.dpi, on the real program
// on a private X server.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/DesktopProgram.h"
#include "tests/platform/sdl/X11Probe.h"
#include "tests/support/ProgramRun.h"

namespace bingo::test {
namespace {

namespace fs = std::filesystem;

// In a sanitized build the leak checker runs at exit too; its list of the suppressions it
// used is no line of the program's.
constexpr const char* kQuietSanitizer = "LSAN_OPTIONS=print_suppressions=0";

std::string Quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::size_t Lines(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class HostileEnvironment : public ProgramRunFixture {
protected:
    fs::path Cache() const { return m_dir / "cache"; }
    fs::path Answers() const { return Cache() / "bingo" / "font-answers"; }

    // The runner on the opening window with the cache folder above; the capture's bytes.
    ProgramRun Headless(std::string* capture)
    {
        const fs::path png = m_dir / "capture.png";
        fs::remove(png);
        const fs::path script = WriteScratch("capture.script", "capture " + png.string() + "\n");
        ProgramRun run = RunShell("env XDG_CACHE_HOME=" + Quoted(Cache()) + " " + kQuietSanitizer + " timeout 60 "
            + Quoted(BINGO_HEADLESS_PATH) + " --script " + Quoted(script));
        *capture = ReadText(png);
        return run;
    }
};

// Each row puts something in the answers file's place, or damages it; the runner must end as
// ever, draw the same window as on an empty cache, and leave a sound answers file behind.
// Before: a pipe held it for ever, a link to /dev/zero or a sparse file grew it by gigabytes,
// a padded file was read whole at every start, a link had the file it named replaced, and
// faces that no longer opened left every text blank.
TEST_F(HostileEnvironment, TheKeptFontAnswersCanNeitherHangNorBlankTheRunner)
{
    fs::create_directories(Cache());
    std::string reference;
    const ProgramRun cold = Headless(&reference);
    ASSERT_EQ(cold.status, 0) << cold.err;
    ASSERT_FALSE(reference.empty());
    const std::string warm = ReadText(Answers());
    ASSERT_NE(warm.find("\nface\t"), std::string::npos);

    const fs::path victim = m_dir / "victim";
    WriteText(m_dir / "not-a-font.ttf", "not a font");
    const struct {
        const char* what;
        std::function<void(const fs::path& answers)> make;
    } cases[] = {
        {"a pipe", [](const fs::path& a) { ASSERT_EQ(::mkfifo(a.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const fs::path& a) { fs::create_symlink("/dev/zero", a); }},
        {"a sparse 4 GB file",
            [](const fs::path& a) {
                WriteText(a, "bingo-font-answers 2\n");
                fs::resize_file(a, std::uintmax_t {4} << 30);
            }},
        {"the kept answers padded to 300 MB",
            [&](const fs::path& a) {
                WriteText(a, warm);
                fs::resize_file(a, std::uintmax_t {300} << 20);
            }},
        {"a link to another file of the user's",
            [&](const fs::path& a) {
                WriteText(victim, "precious");
                fs::create_symlink(victim, a);
            }},
        {"kept answers whose faces do not open (not a font, no such face in the file, removed)",
            [&](const fs::path& a) {
                std::istringstream lines(warm);
                std::string text;
                int face = 0;
                for (std::string line; std::getline(lines, line);) {
                    // face INDEX PATH FAMILY
                    std::vector<std::string> f;
                    std::istringstream fields(line);
                    for (std::string field; std::getline(fields, field, '\t');)
                        f.push_back(field);
                    if (f.size() == 4 && f[0] == "face") {
                        switch (face++ % 3) {
                        case 0:
                            f[1] = "0";
                            f[2] = (m_dir / "not-a-font.ttf").string();
                            break;
                        case 1:
                            f[1] = "99";
                            break;
                        default:
                            f[1] = "0";
                            f[2] = (m_dir / "gone.ttf").string();
                        }
                        line = f[0];
                        for (std::size_t i = 1; i < f.size(); ++i)
                            line.append("\t").append(f[i]);
                    }
                    text.append(line).append("\n");
                }
                WriteText(a, text);
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(Answers());
        c.make(Answers());
        std::string capture;
        const ProgramRun run = Headless(&capture);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(capture == reference) << "the window is not drawn as on an empty cache";
        // Rewritten as a sound file of the user's own, in place of whatever was there.
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(Answers())));
        const std::string after = ReadText(Answers());
        EXPECT_LT(fs::file_size(Answers()), std::uintmax_t {1} << 20);
        EXPECT_NE(after.find("\nface\t"), std::string::npos);
        EXPECT_EQ(after.find("not-a-font.ttf"), std::string::npos);
        EXPECT_EQ(after.find("gone.ttf"), std::string::npos);
    }
    EXPECT_EQ(ReadText(victim), "precious") << "the file the link named is unchanged";
    // No run grew past a few hundred megabytes (a sanitized build's own included).
    rusage usage {};
    ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, 1024L * 1024) << "kilobytes";
}

// A file-size limit below the answers file: the game plays, the answers are simply not kept,
// and no temporary file is left. Before, SIGXFSZ ended the program at every start (status 153)
// and left its temporary file.
TEST_F(HostileEnvironment, AFileSizeLimitDoesNotStopTheGame)
{
    fs::create_directories(Cache());
    const fs::path script = WriteScratch("game.script", "click 1077\nclick 1083\nkey Escape\n");
    const fs::path trace = m_dir / "game.jsonl", status = m_dir / "status";
    // The trace goes out through a pipe, which no file-size limit applies to.
    const ProgramRun run = RunShell("( ulimit -f 8; env XDG_CACHE_HOME=" + Quoted(Cache()) + " " + kQuietSanitizer
        + " timeout 60 " + Quoted(BINGO_HEADLESS_PATH) + " --trace /dev/stdout --script " + Quoted(script)
        + "; echo $? > " + Quoted(status) + " ) | cat > " + Quoted(trace));
    EXPECT_EQ(ReadText(status), "0\n") << run.err;
    EXPECT_EQ(run.err, "");
    const std::string events = ReadText(trace);
    EXPECT_NE(events.find("\"ev\":\"create\",\"win\":134"), std::string::npos) << "no draw: " << events;
    std::string left;
    for (const auto& entry : fs::recursive_directory_iterator(Cache()))
        if (entry.path().filename().string().find(".tmp") != std::string::npos)
            left += entry.path().string() + " ";
    EXPECT_EQ(left, "") << "a temporary file left behind";
}

// The real program on a private X server, started by a shell line; Escape ends it.
class HostileDesktop : public HostileEnvironment {
protected:
    struct Outcome {
        bool window = false;
        int status = -1;
        std::string err;
    };
    Outcome Run(const std::string& commandLine, const std::function<void(pid_t)>& whileOpen = {})
    {
        const fs::path err = m_dir / "desktop-err.txt";
        fs::remove(err);
        ChildProgram program(
            {"sh", "-c", "exec env " + std::string(kQuietSanitizer) + " " + commandLine + " 2>" + Quoted(err)});
        Outcome o;
        o.window = WaitForWindows(program.Pid(), 1, 20000);
        if (o.window && whileOpen)
            whileOpen(program.Pid());
        if (o.window)
            PressKey("Escape");
        o.status = program.WaitExit(20000);
        o.err = ReadText(err);
        return o;
    }
    // The program copied to folder (made with its parents), as a user might copy it anywhere.
    fs::path CopyProgram(const fs::path& folder)
    {
        fs::create_directories(folder);
        const fs::path copy = folder / "bingo";
        fs::copy_file(BINGO_PROGRAM_PATH, copy, fs::copy_options::overwrite_existing);
        fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
        return copy;
    }
    // The module and the rules file laid in prefix's data and module folders.
    static void Plant(const fs::path& prefix, const fs::path& rules)
    {
        fs::create_directories(prefix / BINGO_INSTALL_MODULE_DIR);
        fs::create_directories(prefix / BINGO_INSTALL_DATA_DIR);
        fs::copy_file(BINGO_PLANTED_MODULE, prefix / BINGO_INSTALL_MODULE_DIR / "a11y-bridge.so",
            fs::copy_options::overwrite_existing);
        fs::copy_file(rules, prefix / BINGO_INSTALL_DATA_DIR / "fonts.conf", fs::copy_options::overwrite_existing);
    }
    // Asks for the accessibility bridge, so that the module is looked for; no bus answers.
    std::string Environment() const
    {
        return "AT_SPI_BUS_ADDRESS=unix:path=" + (m_dir / "no-bus").string()
            + " BINGO_PLANTED_MARKER=" + (m_dir / "loaded").string() + " ";
    }
};

// Before, the data-file lookup tried every folder above the program: a copy in /tmp/x/a/b
// loaded /tmp/lib/bingo/a11y-bridge.so, which any local user can lay there. Now only the
// program's prefix counts, and only when no one else can write it; and a module of another
// build laid in a sound prefix is refused, in one line.
TEST_F(HostileDesktop, CodeLaidWhereTheProgramMustNotTakeItIsNotLoaded)
{
    XvfbServer server;
    ASSERT_TRUE(server.Running()) << server.Error();
    const fs::path shared = m_dir / "shared";
    fs::create_directories(shared);
    fs::permissions(shared, fs::perms::all);  // writable by everyone, no sticky bit
    const fs::path junk = m_dir / "junk.conf";
    WriteText(junk, "<fontconfig><planted/>");
    const fs::path sound = m_dir / "install";
    const struct {
        const char* what;
        std::function<fs::path()> make;  // the program to run
        const char* line;  // what its one line of standard error says
        bool mayLoad;  // whether the module may be loaded at all (and refused then)
    } cases[] = {
        {"a copy below a world-writable folder",
            [&] {
                Plant(shared, junk);
                Plant(shared / "x", junk);
                return CopyProgram(shared / "x" / "a" / "b");
            },
            "no font rules", false},
        {"an install into a world-writable prefix",
            [&] {
                Plant(shared, junk);
                return CopyProgram(shared / BINGO_INSTALL_BIN_DIR);
            },
            "no font rules", false},
        {"an install with a module of another build",
            [&] {
                Plant(sound, BINGO_RULES_FILE);
                return CopyProgram(sound / BINGO_INSTALL_BIN_DIR);
            },
            "is of another build", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(m_dir / "loaded");
        const fs::path program = c.make();
        const Outcome o = Run(Environment() + Quoted(program));
        EXPECT_TRUE(o.window);
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(Lines(o.err), 1u) << o.err;
        EXPECT_NE(o.err.find(c.line), std::string::npos) << o.err;
        if (!c.mayLoad) {
            EXPECT_FALSE(fs::exists(m_dir / "loaded")) << "the planted module was loaded";
        }
    }
}

// Before, with standard error closed the X connection took its number, and the line about the
// missing font rules (a copied program has none) went into the X protocol: no window came.
TEST_F(HostileDesktop, ClosedStandardStreamsStillShowTheWindow)
{
    XvfbServer server;
    ASSERT_TRUE(server.Running()) << server.Error();
    const fs::path program = CopyProgram(m_dir / "copy");
    for (const char* closed : {"2>&-", ">&- 2>&-", "<&- >&- 2>&-"}) {
        SCOPED_TRACE(closed);
        ChildProgram child(
            {"sh", "-c", "exec env " + std::string(kQuietSanitizer) + " " + Quoted(program) + " " + closed});
        EXPECT_TRUE(WaitForWindows(child.Pid(), 1, 20000));
        PressKey("Escape");
        EXPECT_EQ(child.WaitExit(20000), 0);
    }
}

// Before, a 30-bit screen refused the window ("Unknown window pixel format"): SDL's own X11
// framebuffer knows no such visual. The window shows its stripes on each.
TEST_F(HostileDesktop, ScreensOf16And24And30BitsShowTheWindow)
{
    for (const int depth : {16, 24, 30}) {
        SCOPED_TRACE(std::to_string(depth) + " bits");
        XvfbServer server(XvfbServer::kWidth, XvfbServer::kHeight, depth);
        ASSERT_TRUE(server.Running()) << server.Error();
        std::uint32_t white = 0, grey = 0;
        // There SDL presents through a renderer, on Mesa's software OpenGL, whose driver SDL
        // unloads at exit with a few blocks of its own still held: a sanitized build's leak
        // check would report them, unnamed, in a library already gone. Nothing of ours.
        const std::string quietGl = depth == 30 ? "ASAN_OPTIONS=detect_leaks=0 " : "";
        const Outcome o = Run(quietGl + Quoted(BINGO_PROGRAM_PATH), [&](pid_t) {
            for (int tries = 0; tries < 200 && !(white == kWhite && grey != kWhite); ++tries) {
                usleep(25000);
                const Screenshot shot = Screenshot::Take();
                white = shot.At(20, 15);
                grey = shot.At(20, 16);
            }
        });
        EXPECT_TRUE(o.window);
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.err, "");
        // A 16-bit screen rounds the grey; white stays white.
        EXPECT_EQ(white, kWhite);
        for (const int shift : {0, 8, 16}) {
            const int channel = static_cast<int>((grey >> shift) & 0xFF);
            EXPECT_NEAR(channel, static_cast<int>((kGrey >> shift) & 0xFF), 8) << std::hex << grey;
        }
    }
}

// Before, Xft.dpi beyond the int range wrapped (1e19 gave a 182 x 111 window); now it is the
// highest resolution the platform draws at, as a setting of exactly that would be.
TEST_F(HostileDesktop, AnXftDpiBeyondAnyScreenIsTheHighestDrawn)
{
    auto geometryAt = [&](const char* dpi) {
        XvfbServer server;
        EXPECT_TRUE(server.Running()) << server.Error();
        EXPECT_EQ(RunCommand({"sh", "-c", std::string("echo 'Xft.dpi: ") + dpi + "' | xrdb -merge"}).status, 0);
        x11::Geometry g;
        const Outcome o
            = Run(Quoted(BINGO_PROGRAM_PATH), [&](pid_t pid) { g = x11::WindowGeometry(FirstWindow(pid)); });
        EXPECT_TRUE(o.window) << dpi;
        EXPECT_EQ(o.status, 0) << o.err;
        return g;
    };
    const x11::Geometry highest = geometryAt("960");
    const x11::Geometry absurd = geometryAt("1e19");
    EXPECT_GT(highest.width, 545 * 9);
    EXPECT_EQ(absurd.width, highest.width);
    EXPECT_EQ(absurd.height, highest.height);
}

}  // namespace
}  // namespace bingo::test
