// What the monkey does to the program: seeded random actions of a host who clicks anywhere,
// presses keys (also held, with repeats), closes windows, waits, and gives input that lands
// while a roulette runs or while a popup opens and closes. Only the generator decides; the
// driver carries an action out.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/api/Types.h"

namespace bingo::test::monkey {

// The monkey's own random stream: the same seed gives the same actions on every machine (the
// standard library's distributions are not portable, the engine is).
class Random {
public:
    explicit Random(std::uint64_t seed) : m_engine(seed) { }
    // 0 <= result < n, for n > 0.
    int Below(int n) { return static_cast<int>(m_engine() % static_cast<std::uint64_t>(n)); }
    // lo <= result <= hi.
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
    // True with a chance of per mille / 1000.
    bool PerMille(int perMille) { return Below(1000) < perMille; }

private:
    std::mt19937_64 m_engine;
};

// One piece of input, as a host would give it.
struct Input {
    enum class Kind { Click, Key, HeldKey, CloseBox };
    // Which top-level window it is for, decided when it arrives: the one taking input then, or
    // another one (the main window under a popup), when there is one.
    enum class Target { Active, Other };

    Kind kind = Kind::Click;
    Target target = Target::Active;
    int control = 0;  // Click: the centre of this control when the window has it; else point
    POINT point {};  // Click: client pixels, possibly outside the window
    UINT vk = 0;  // Key, HeldKey
    bool shift = false;
    int repeats = 0;  // HeldKey: auto-repeated key downs between the press and the release
    std::uint32_t delay = 0;  // 0: at the program's next wait; else virtual ms from now, even in Sleep

    std::string Describe() const;
};

// One step of the monkey: the input it gives at once or later, then the virtual time it waits.
struct Action {
    std::vector<Input> inputs;
    std::uint32_t wait = 0;

    std::string Describe() const;
};

// What the generator may know of the screen: the window taking input and another one.
struct Scene {
    UINT activeTemplate = 0;  // the dialog template of the window taking input (0: none)
    SIZE activeSize {};  // its client size
    std::vector<int> controls;  // its controls' IDs
    bool hasOther = false;  // another top-level window is shown (the main window under a popup)
    SIZE otherSize {};
};

class ActionGenerator {
public:
    explicit ActionGenerator(std::uint64_t seed) : m_random(seed) { }
    Action Next(const Scene& scene);

private:
    Action OnMainWindow(const Scene& scene);
    Action OnPopup(const Scene& scene);
    Input HeldKey(bool onMainWindow);
    Input ClickOnControl(const Scene& scene);
    Input ClickAnywhere(SIZE size, Input::Target target);
    Input AnyKey(bool onMainWindow);
    // Input for later: mostly what a host does on the main window during a roulette.
    Input Later(const Scene& scene, std::uint32_t lo, std::uint32_t hi);

    Random m_random;
};

}  // namespace bingo::test::monkey
