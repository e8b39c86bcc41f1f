/*
 * Checks the command-line parser with tables of argument lists. Each accepted list is compared
 * with the values it must yield, and each rejected one must leave no options, no help flag and an
 * error holding a given phrase. A call for help is a third outcome, with the flag set and no
 * options. Every case goes through Parse and starts from nothing, so rows can be added in any
 * order.
 */
#include "platform/entry/runner/RunnerOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace bingo::test {
using namespace plat;
using namespace plat::runner;
namespace {

OptionsResult Parse(std::vector<std::string_view> args)
{
    return ParseOptions(args);
}

TEST(RunnerOptions, AcceptedCommandLines)
{
    struct Case {
        std::vector<std::string_view> args;
        std::uint32_t tick;
        std::optional<std::string> script;
        std::optional<std::string> trace;
        // Rows that leave this out also check the parser's own default of 96.
        int dpi = 96;
    };
    // Both spellings count, "--name value" and "--name=value", in any order. After "=" a value may
    // begin with a dash, as "-x" does. 4294967295 is the largest tick, and 24 and 960 are the ends
    // of the dpi range.
    const Case cases[] = {
        {{}, 0, std::nullopt, std::nullopt},
        {{"--tick", "12345"}, 12345, std::nullopt, std::nullopt},
        {{"--tick=4294967295"}, 4294967295u, std::nullopt, std::nullopt},
        {{"--script", "a.txt", "--trace", "t.jsonl", "--tick", "7"}, 7, "a.txt", "t.jsonl"},
        {{"--trace=out dir/t.jsonl", "--script=-x"}, 0, "-x", "out dir/t.jsonl"},
        {{"--tick", "007"}, 7, std::nullopt, std::nullopt},
        {{"--dpi", "144", "--tick", "3"}, 3, std::nullopt, std::nullopt, 144},
        {{"--dpi=24"}, 0, std::nullopt, std::nullopt, 24},
        {{"--dpi=960"}, 0, std::nullopt, std::nullopt, 960},
    };
    for (const Case& c : cases) {
        const OptionsResult r = Parse(c.args);
        // Stops the test here on a refusal, because the checks below dereference the options.
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_EQ(r.options->tick, c.tick);
        EXPECT_EQ(r.options->scriptPath, c.script);
        EXPECT_EQ(r.options->tracePath, c.trace);
        EXPECT_EQ(r.options->dpi, c.dpi);
    }
}

TEST(RunnerOptions, RejectedCommandLinesSayWhy)
{
    struct Case {
        std::vector<std::string_view> args;
        std::string_view saying;
    };
    // 4294967296 is one past 32 bits and must be refused, not wrapped to 0. A repeat is caught
    // even when the two spellings are mixed, as with --trace.
    const Case cases[] = {
        {{"--tick"}, "--tick needs a value"},
        {{"--tick="}, "--tick needs a value"},
        {{"--script"}, "--script needs a value"},
        {{"--tick", "-1"}, "not '-1'"},
        {{"--tick", "4294967296"}, "not '4294967296'"},
        {{"--tick", "12x"}, "not '12x'"},
        {{"--tick", " 5"}, "not ' 5'"},
        {{"--tick", "0x10"}, "not '0x10'"},
        {{"--tick", "1", "--tick", "2"}, "--tick given twice"},
        {{"--trace", "a", "--trace=b"}, "--trace given twice"},
        {{"--dpi"}, "--dpi needs a value"},
        {{"--dpi", "23"}, "--dpi takes a number from 24 to 960, not '23'"},
        {{"--dpi", "961"}, "not '961'"},
        {{"--dpi", "1.5"}, "not '1.5'"},
        {{"--dpi", "96", "--dpi", "120"}, "--dpi given twice"},
        {{"--seed", "1"}, "unknown option '--seed'"},
        {{"-t"}, "unknown option '-t'"},
        {{"script.txt"}, "unexpected argument 'script.txt'"},
    };
    for (const Case& c : cases) {
        const OptionsResult r = Parse(c.args);
        EXPECT_FALSE(r.options) << c.saying;
        EXPECT_FALSE(r.help);
        EXPECT_NE(r.error.find(c.saying), std::string::npos) << r.error;
    }
}

TEST(RunnerOptions, HelpWinsOverWhatFollows)
{
    // On its own "--bogus" would be an unknown option; coming after --help it must not turn the
    // result into an error.
    const OptionsResult r = Parse({"--help", "--bogus"});
    EXPECT_TRUE(r.help);
    EXPECT_FALSE(r.options);
}

}  // namespace
}  // namespace bingo::test
