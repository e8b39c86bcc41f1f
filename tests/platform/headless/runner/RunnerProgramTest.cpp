// bingo-headless itself, run as a user would run it: exit status, standard error, trace file.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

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
        EXPECT_NE(out.err.find("usage: bingo-headless [--tick N] [--script FILE] [--trace FILE]"), std::string::npos)
            << out.err;
    }
}

}  // namespace
