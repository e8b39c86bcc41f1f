// bingo-headless itself, run as a user would run it: exit status, standard error, trace file.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string err;
    std::string trace;
};

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class RunnerProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("bingo_runner_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Runs the program with the script on standard input and the given extra arguments.
    Outcome Run(std::string_view script, const std::string& args = "")
    {
        const fs::path in = m_dir / "script.txt", err = m_dir / "err.txt", trace = m_dir / "trace.jsonl";
        std::ofstream(in, std::ios::binary) << script;
        const std::string command = std::string("'") + BINGO_HEADLESS + "' --trace '" + trace.string() + "' " + args +
                                    " < '" + in.string() + "' 2> '" + err.string() + "'";
        const int raw = std::system(command.c_str());
        Outcome out;
        out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        out.err = ReadAll(err);
        out.trace = ReadAll(trace);
        return out;
    }

    fs::path m_dir;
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
        EXPECT_NE(out.err.find("usage: bingo-headless [--tick N] [--script FILE] [--trace FILE]"), std::string::npos)
            << out.err;
    }
}

}  // namespace
