// Plays one seed: runs the whole program in this process on the headless backend, again and
// again (each Escape or close of the main window ends a game; the next starts from a tick of
// its own), gives it the generator's actions whenever it waits for input, and has the checker
// look at every change and every rest, until the seed's actions are used up or a check fails.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/headless/HeadlessBackend.h"
#include "tests/ui/MonkeyActions.h"
#include "tests/ui/MonkeyChecker.h"

namespace bingo::test::monkey {

struct SeedResult {
    std::uint64_t seed = 0;
    int actions = 0;  // actions given
    int games = 0;  // runs of the program
    int finished = 0;  // games that drew all 75 numbers
    int draws = 0;
    int popups = 0;
    // The first failed check, empty when none; where it happened and what led to it.
    std::vector<std::string> failures;
    int failedAtAction = 0;  // 1-based over the whole seed
    double failedAfterMs = 0;  // wall time from the seed's start
    std::uint32_t failedGameTick = 0;
    std::deque<std::string> lastActions;
};

class MonkeyDriver {
public:
    SeedResult Play(std::uint64_t seed, int actions);
    // Prints each action as it is given.
    void SetVerbose(bool verbose) { m_verbose = verbose; }

    // The tick count, so the game, of a seed's n-th game.
    static std::uint32_t GameTick(std::uint64_t seed, int game);

private:
    void PlayOneGame(std::uint32_t tick);
    bool Step();
    Scene Look() const;
    void Give(const Input& input);
    void Arrive(const Input& input);
    // Delivers at the current virtual time: at this wait, or inside the Sleep it arrives in.
    void Send(const plat::display::InputEvent& event);
    void SendKey(plat::display::InputKind kind, UINT vk, bool shift, bool repeat);

    plat::headless::HeadlessBackend* m_backend = nullptr;
    ActionGenerator* m_generator = nullptr;
    InvariantChecker m_checker;
    SeedResult m_result;
    int m_budget = 0;
    bool m_verbose = false;
    std::chrono::steady_clock::time_point m_start;
};

}  // namespace bingo::test::monkey
