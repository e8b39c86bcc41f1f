// The monkey over whole games. The seeds are dealt out to a few blocks that CTest runs side by
// side; each seed plays a fixed number of actions over as many games as its Escapes and close
// boxes make. A failed check names its seed and the one command that replays it.
//
//   MONKEY_SEEDS=n       how many seeds, from MONKEY_FIRST_SEED on (default 1)
//   MONKEY_ACTIONS=n     actions per seed
//   MONKEY_SEED=n        only this seed, in block 0
//   MONKEY_VERBOSE=1     print every action
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "tests/ui/MonkeyDriver.h"

namespace bingo::test::monkey {
namespace {

constexpr int kBlocks = 8;
constexpr int kDefaultSeeds = 24;
constexpr int kDefaultActions = 850;

std::optional<long long> EnvNumber(const char* name)
{
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return std::nullopt;
    }
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (*end != '\0' || value < 0) {
        ADD_FAILURE() << name << "=" << text << " is not a number";
        return std::nullopt;
    }
    return value;
}

struct Plan {
    long long first = 1;
    long long count = kDefaultSeeds;
    int actions = kDefaultActions;
    bool verbose = false;
    bool single = false;  // one seed, played by block 0
};

Plan ReadPlan(int block)
{
    Plan plan;
    plan.actions = static_cast<int>(EnvNumber("MONKEY_ACTIONS").value_or(kDefaultActions));
    plan.verbose = EnvNumber("MONKEY_VERBOSE").value_or(0) != 0;
    if (const std::optional<long long> one = EnvNumber("MONKEY_SEED")) {
        plan.first = *one;
        plan.count = block == 0 ? 1 : 0;
        plan.single = true;
        return plan;
    }
    plan.first = EnvNumber("MONKEY_FIRST_SEED").value_or(1);
    plan.count = EnvNumber("MONKEY_SEEDS").value_or(kDefaultSeeds);
    return plan;
}

std::string ThisProgram()
{
    char path[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string("monkey_test");
}

std::string Report(const SeedResult& r)
{
    std::ostringstream out;
    out << "seed " << r.seed << ": " << r.failures.front() << "\n";
    for (std::size_t i = 1; i < r.failures.size(); ++i) {
        out << "  then: " << r.failures[i] << "\n";
    }
    out << "  after action " << r.failedAtAction << " of the seed, in its game " << r.games << " (tick "
        << r.failedGameTick << "), " << static_cast<long long>(r.failedAfterMs) << " ms after the seed began\n"
        << "  the last actions:\n";
    for (const std::string& action : r.lastActions) {
        out << "    " << action << "\n";
    }
    out << "  replay: MONKEY_SEED=" << r.seed << " MONKEY_ACTIONS=" << r.failedAtAction << " " << ThisProgram()
        << " --gtest_filter='Blocks/Monkey.Seeds/0'";
    return out.str();
}

class Monkey : public ::testing::TestWithParam<int> { };

TEST_P(Monkey, Seeds)
{
    const int block = GetParam();
    const Plan plan = ReadPlan(block);
    const auto start = std::chrono::steady_clock::now();
    MonkeyDriver driver;
    driver.SetVerbose(plan.verbose);
    SeedResult total;
    int seeds = 0;
    int failed = 0;
    const int stride = plan.single ? 1 : kBlocks;
    for (long long i = plan.single ? 0 : block; i < plan.count; i += stride) {
        const SeedResult r = driver.Play(static_cast<std::uint64_t>(plan.first + i), plan.actions);
        ++seeds;
        total.actions += r.actions;
        total.games += r.games;
        total.finished += r.finished;
        total.draws += r.draws;
        total.popups += r.popups;
        if (!r.failures.empty()) {
            ++failed;
            ADD_FAILURE() << Report(r);
        }
    }
    const auto ms
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    std::cout << "block " << block << ": " << seeds << " seeds (" << failed << " failed), " << total.actions
              << " actions, " << total.games << " games (" << total.finished << " drawn to the end), " << total.draws
              << " draws, " << total.popups << " popups, " << ms << " ms\n";
}

INSTANTIATE_TEST_SUITE_P(Blocks, Monkey, ::testing::Range(0, kBlocks));

}  // namespace
}  // namespace bingo::test::monkey
