// A game closed by mistake comes back: the program keeps it at each draw and announcement, and
// --continue takes it up with the window as the last popup left it and the same numbers and
// roulettes still to come. Played end to end through bingo-headless with --saved-game.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"

namespace bingo::test {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kTick = 777;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The big display's texts in a trace, in order: every roulette frame and each drawn number.
std::vector<std::string> BigDisplayTexts(const std::string& trace)
{
    std::vector<std::string> out;
    const std::regex line("\"ev\":\"text\",\"win\":102,\"id\":1075,\"text\":\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(trace.begin(), trace.end(), line); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1]);
    return out;
}

class Continue : public ProgramRunFixture {
protected:
    fs::path Game() const { return m_dir / "state" / "last-game"; }

    ProgramRun Run(const std::string& script, bool resume, unsigned tick = kTick)
    {
        return RunProgram(BINGO_HEADLESS_PATH, script,
            "--tick " + std::to_string(tick) + " --saved-game '" + Game().string() + "'" + (resume ? " --continue" : ""),
            ScriptFrom::File);
    }
    std::string Capture(const std::string& name) const { return "capture " + (m_dir / name).string() + "\n"; }
};

// Tab to START; each draw is Space, then Enter to close the number. An announcement is a click
// on the reach button (which takes the focus) and one on the popup; Shift+Tab then gives the
// focus back to START, where a continued game puts it.
std::string Played(int draws, bool announceLast)
{
    std::string script = "key Tab\n";
    for (int i = 0; i < draws; ++i)
        script += "key Space\nkey Return\n";
    if (announceLast)
        script += "click 1078\nclick 1083\n" + std::string(draws < 75 ? "key Shift+Tab\n" : "");
    return script;
}

TEST_F(Continue, TheContinuedWindowIsTheWindowTheGameLeft)
{
    struct Case {
        int draws;
        bool announceLast;
    };
    const Case cases[] = {{0, true}, {1, false}, {1, true}, {37, false}, {37, true}, {74, false}, {74, true},
        {75, false}, {75, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.draws << " draws" << (c.announceLast ? ", an announcement last" : ""));
        fs::remove_all(m_dir / "state");
        // The game played to that point, then one more draw.
        const std::string next = c.draws < 75 ? "key Space\nkey Return\n" + Capture("played-next.png") : "";
        const ProgramRun played = Run(Played(c.draws, c.announceLast) + Capture("played.png") + next, false);
        ASSERT_EQ(played.status, 0) << played.err;
        const std::vector<std::string> playedTexts = BigDisplayTexts(played.trace);

        // Kept as it stood before the extra draw: played again to that point only.
        fs::remove_all(m_dir / "state");
        ASSERT_EQ(Run(Played(c.draws, c.announceLast), false).status, 0);
        const std::string kept = ReadFile(Game());

        // At the end of the game the focus is on the window itself; the played game left it on
        // the reach button that was clicked, so it is moved there (Shift+Tab: question, bingo,
        // reach) before the picture.
        const std::string refocus = c.draws == 75 && c.announceLast ? "key Shift+Tab\nkey Shift+Tab\nkey Shift+Tab\n" : "";
        const std::string nextContinued = c.draws < 75 ? "key Space\nkey Return\n" + Capture("continued-next.png") : "";
        const ProgramRun continued = Run(refocus + Capture("continued.png") + nextContinued, true, 5);
        ASSERT_EQ(continued.status, 0) << continued.err;
        EXPECT_EQ(continued.err, "");
        EXPECT_EQ(ReadFile(m_dir / "continued.png"), ReadFile(m_dir / "played.png")) << "the window as it was";
        if (c.draws < 75) {
            EXPECT_EQ(ReadFile(m_dir / "continued-next.png"), ReadFile(m_dir / "played-next.png"));
            // The next draw's roulette and number are those of the game itself.
            const std::vector<std::string> continuedTexts = BigDisplayTexts(continued.trace);
            ASSERT_FALSE(continuedTexts.empty());
            ASSERT_LE(continuedTexts.size(), playedTexts.size());
            EXPECT_TRUE(std::equal(continuedTexts.rbegin(), continuedTexts.rend(), playedTexts.rbegin()));
            EXPECT_NE(ReadFile(Game()), kept) << "the continued game is kept too";
        }
    }
}

// Without a kept game, --continue says so and a new game starts; nothing is kept before the
// first draw or announcement, so opening the program and closing it at once loses nothing.
TEST_F(Continue, WithoutAKeptGameANewOneStarts)
{
    const ProgramRun none = Run(Capture("new.png"), true);
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.err, "bingo-headless: no saved game in " + Game().string() + ": a new game starts\n");
    EXPECT_FALSE(fs::exists(Game()));

    ASSERT_EQ(Run("key Tab\nkey Space\nkey Return\n", false).status, 0);
    const std::string kept = ReadFile(Game());
    ASSERT_EQ(Run("key Escape\n", false).status, 0);
    EXPECT_EQ(ReadFile(Game()), kept) << "a game with nothing drawn replaces no kept game";
    EXPECT_EQ(kept, "# the caller's last game (bingo --continue)\nversion 1\nseed 777\ndrawn 1\ntitle template\n");
}

// A kept game that cannot be taken up is said in one line naming the file, the program exits 1,
// and the file is left exactly as it was.
TEST_F(Continue, AKeptGameThatCannotBeTakenUpIsLeftAsItIs)
{
    const std::string good = "version 1\nseed 7\ndrawn 3\ntitle reach\n";
    struct Case {
        const char* what;
        std::string text;  // empty with folder: a folder in the file's place
        bool folder;
        const char* reason;
    };
    const Case cases[] = {
        {"damaged", "version 1\nseed 7\ndrawn 99\ntitle reach\n", false, "the file is damaged (line 3)"},
        {"truncated", good.substr(0, 25), false, "the file is damaged or not a saved game"},
        {"empty", "", false, "the file is damaged or not a saved game"},
        {"from a newer version", "version 2\nseed 7\n", false, "it was saved by a newer version of the caller"},
        {"unreadable", "", true, "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_dir / "state");
        fs::create_directories(m_dir / "state");
        if (c.folder)
            fs::create_directory(Game());
        else
            std::ofstream(Game(), std::ios::binary) << c.text;
        const ProgramRun run = Run("", true);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "bingo-headless: cannot continue the game in " + Game().string() + ": " + c.reason + "\n");
        EXPECT_EQ(run.trace, "") << "no window opens";
        if (!c.folder) {
            EXPECT_EQ(ReadFile(Game()), c.text);
        }
    }
}

// Something else in the saved game's place, where anyone who can write the state folder may
// have put it: it is no saved game, said in one line, never read without end or blocked on.
// A game played then replaces a link itself, never the file it names.
TEST_F(Continue, WhatIsNoSavedGameIsNeitherReadWithoutEndNorWrittenThrough)
{
    const fs::path victim = m_dir / "victim";
    const struct {
        const char* what;
        void (*make)(const fs::path& game, const fs::path& victim);
        const char* reason;
    } cases[] = {
        {"a pipe", [](const fs::path& g, const fs::path&) { ASSERT_EQ(::mkfifo(g.c_str(), 0600), 0); },
            "the file is damaged or not a saved game"},
        {"a link to /dev/zero", [](const fs::path& g, const fs::path&) { fs::create_symlink("/dev/zero", g); },
            "the file is damaged or not a saved game"},
        {"a sparse 4 GB file",
            [](const fs::path& g, const fs::path&) {
                std::ofstream(g) << "version 1\n";
                fs::resize_file(g, std::uintmax_t {4} << 30);
            },
            "the file is damaged or not a saved game"},
        // The user's own file, read through the link: it is simply no saved game.
        {"a link to another file",
            [](const fs::path& g, const fs::path& v) {
                std::ofstream(v) << "precious\n";
                fs::create_symlink(v, g);
            },
            "the file is damaged (line 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_dir / "state");
        fs::create_directories(m_dir / "state");
        c.make(Game(), victim);
        const ProgramRun resumed = Run("", true);
        EXPECT_EQ(resumed.status, 1);
        EXPECT_EQ(
            resumed.err, "bingo-headless: cannot continue the game in " + Game().string() + ": " + c.reason + "\n");
        const ProgramRun played = Run("key Tab\nkey Space\nkey Return\n", false);
        EXPECT_EQ(played.status, 0) << played.err;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Game())));
        EXPECT_NE(ReadFile(Game()).find("drawn 1\n"), std::string::npos);
    }
    EXPECT_EQ(ReadFile(victim), "precious\n");
}

// A state folder that cannot be written: one line, once, and the game plays on to its end.
TEST_F(Continue, AGameThatCannotBeKeptPlaysOn)
{
    std::ofstream(m_dir / "state") << "a file where the folder would be\n";
    std::string script;
    for (int i = 0; i < 75; ++i)
        script += "click 1077\nclick 1083\n";
    const ProgramRun run = Run(script + "click 1078\nclick 1083\nkey Escape\n", false);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "bingo-headless: cannot keep the game in " + Game().string()
            + ": Not a directory; the game goes on without it\n");
    EXPECT_EQ(BigDisplayTexts(run.trace).size() > 75u, true);
}

}  // namespace
}  // namespace bingo::test
