// bingo-headless itself, run as a user would run it: exit status, standard error, trace file.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/ProgramRun.h"

namespace {

using Outcome = bingo::test::ProgramRun;

class RunnerProgram : public bingo::test::ProgramRunFixture {
protected:
    // Runs the program with the script on standard input and the given extra arguments.
    Outcome Run(std::string_view script, const std::string& args = "")
    {
        return RunProgram(BINGO_HEADLESS, script, args, bingo::test::ScriptFrom::StandardInput);
    }
};

TEST_F(RunnerProgram, EndsWithStatusZeroOnEscapeOrWhenTheScriptRunsOut)
{
    for (std::string_view script : {"key Escape\n", "", "# nothing but a comment\n", "close\n"}) {
        SCOPED_TRACE(script);
        const Outcome out = Run(script, "--tick 1000");
        EXPECT_EQ(out.status, 0);
        EXPECT_EQ(out.err, "");
        // The caller window appears first and is gone at the end, all at virtual time 0.
        EXPECT_TRUE(out.trace.starts_with("{\"t\":0,\"ev\":\"create\",\"win\":102,")) << out.trace.substr(0, 200);
        EXPECT_NE(out.trace.find("{\"t\":0,\"ev\":\"destroy\",\"win\":102,"), std::string::npos);
    }
}

TEST_F(RunnerProgram, BadLinesAreNamedWithTheirNumberAndGiveStatusTwo)
{
    struct Case {
        std::string_view script;
        std::string_view err;
    };
    const Case cases[] = {
        {"# first\n\nbogus\n", "script:3: unknown action 'bogus'\n"},
        {"wait 10\nclick 4242\nkey Escape\n", "script:2: no control 4242 in the active window\n"},
        {"key Escape\nclick 1077\n", "script:2: not carried out: the program ended before this line\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const Outcome out = Run(c.script);
        EXPECT_EQ(out.status, 2);
        EXPECT_EQ(out.err, c.err);
    }
}

TEST_F(RunnerProgram, BadOptionsGiveTheUsageAndStatusTwo)
{
    for (const std::string args : {"--tick", "--tick -3", "--frobnicate", "extra"}) {
        SCOPED_TRACE(args);
        const Outcome out = Run("key Escape\n", args);
        EXPECT_EQ(out.status, 2);
        EXPECT_NE(out.err.find("usage: bingo-headless [--tick N] [--dpi N] [--script FILE] [--trace FILE]"),
            std::string::npos)
            << out.err;
    }
}

// Every file the program cannot read or write is one line on standard error naming the path
// with the system's reason, and status 1. Each of these used to end with status 0 and no word,
// some leaving a truncated PNG behind.
TEST_F(RunnerProgram, IoFailuresAreOneLineWithThePathAndTheReasonAndStatusOne)
{
    namespace fs = std::filesystem;
    const std::string dir = m_dir.string();
    const std::string program = "'" BINGO_HEADLESS "'";
    const std::string game = WriteScratch("game.txt", "key Escape\n").string();
    std::string draws;
    for (int i = 0; i < 10; ++i)  // a trace of about 22 KB
        draws += "click 1077\nclick 1083\n";
    const std::string longGame = WriteScratch("draws.txt", draws + "key Escape\n").string();
    int captures = 0;
    const auto captureTo = [&](const std::string& path) {
        const std::string name = "capture" + std::to_string(++captures) + ".txt";
        return WriteScratch(name, "key Tab\ncapture " + path + "\nkey Escape\n").string();
    };
    // What the shell does to the program to make a regular file's write fail part way, as a
    // full disk would: a file size limit, with the signal it would send ignored.
    const std::string limited = "trap '' XFSZ; ulimit -f 8; ";
    const bool haveFull = fs::exists("/dev/full");

    struct Case {
        std::string name;
        std::string command;
        std::string err;  // the whole of standard error
        bool needsFull = false;
    };
    const std::string pre = "bingo-headless: ";
    const std::vector<Case> cases = {
        {"script is a folder", program + " --script '" + dir + "'",
            pre + "cannot read script '" + dir + "': " + std::strerror(EISDIR)},
        {"script is missing", program + " --script '" + dir + "/missing.txt'",
            pre + "cannot open script '" + dir + "/missing.txt': " + std::strerror(ENOENT)},
        {"standard input is a folder", program + " < '" + dir + "'",
            pre + "cannot read the script on standard input: " + std::strerror(EISDIR)},
        {"standard input is closed", program + " <&-",
            pre + "cannot read the script on standard input: " + std::strerror(EBADF)},
        {"trace in a missing folder", program + " --script '" + game + "' --trace '" + dir + "/no/t.jsonl'",
            pre + "cannot open trace '" + dir + "/no/t.jsonl': " + std::strerror(ENOENT)},
        {"trace is a folder", program + " --script '" + game + "' --trace '" + dir + "'",
            pre + "cannot open trace '" + dir + "': " + std::strerror(EISDIR)},
        {"trace onto a full device", program + " --script '" + game + "' --trace /dev/full",
            pre + "cannot write trace '/dev/full': " + std::strerror(ENOSPC), true},
        {"trace cut short", limited + program + " --script '" + longGame + "' --trace '" + dir + "/t.jsonl'",
            pre + "cannot write trace '" + dir + "/t.jsonl': " + std::strerror(EFBIG)},
        {"capture in a missing folder", program + " --script '" + captureTo(dir + "/no/c.png") + "'",
            "script:2: cannot write capture '" + dir + "/no/c.png': " + std::strerror(ENOENT)},
        {"capture onto a folder", program + " --script '" + captureTo(dir) + "'",
            "script:2: cannot write capture '" + dir + "': " + std::strerror(EISDIR)},
        {"capture onto a full device", program + " --script '" + captureTo("/dev/full") + "'",
            std::string("script:2: cannot write capture '/dev/full': ") + std::strerror(ENOSPC), true},
        {"capture cut short", limited + program + " --script '" + captureTo(dir + "/c.png") + "'",
            "script:2: cannot write capture '" + dir + "/c.png': " + std::strerror(EFBIG)},
        {"help onto a full device", program + " --help > /dev/full",
            pre + "cannot write the help to standard output: " + std::strerror(ENOSPC), true},
        {"version onto a full device", program + " --version > /dev/full",
            pre + "cannot write the version to standard output: " + std::strerror(ENOSPC), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsFull && !haveFull)
            continue;
        const Outcome out = RunShell(c.command);
        EXPECT_EQ(out.status, 1);
        EXPECT_EQ(out.err, c.err + "\n");
        // Nothing cut short is left behind: not the capture, not a temporary file beside it.
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(m_dir))
            if (entry.path().extension() != ".txt" && entry.path().filename() != "t.jsonl")
                left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string> {}) << c.command;
    }
}

// A bad word is quoted short and harmless: a 10 MB line of control and non-ASCII bytes used
// to be echoed whole, raw, onto the terminal.
TEST_F(RunnerProgram, ABadWordIsQuotedCutAndEscaped)
{
    std::string word = "\x1B[2J\xE6\x97\xA5";
    word += std::string(10 << 20, 'x');
    const Outcome out = Run(word + "\n");
    EXPECT_EQ(out.status, 2);
    EXPECT_EQ(out.err,
        "script:1: unknown action '\\x1B[2J\\xE6\\x97\\xA5" + std::string(33, 'x') + "'... ("
            + std::to_string(word.size()) + " bytes)\n");
}

}  // namespace
