// The game without windows: the draw order of the 75 numbers and how many are out.
#pragma once

#include "logic/RouletteRange.h"
#include "platform/api/Types.h"
#include "platform/runtime/CString.h"

class CallerState {
public:
    // The one game constant: the count of numbers, the modulus of the shuffle, the base of the
    // remaining count and the end test.
    static constexpr int NUMBER_COUNT = 75;

    CallerState();

    // Starts the one game of the run: the order 1 ... 75 shuffled by the runtime generator,
    // seeded from the tick count at this moment, and nothing drawn.
    void NewGame();
    // Takes up a game that was started with that seed and had drawn numbers out: the same
    // order, and the generator where that game left it (the roulettes of the draws are run
    // through again, unseen), so every later draw and roulette is the one the game would have had.
    void ResumeGame(DWORD dwSeed, int drawn);

    // The number the next draw reveals. Only while !IsFinished().
    int NextNumber() const;
    // Counts the number NextNumber gave as drawn. Does nothing once the game is finished.
    void Advance();
    int Remaining() const { return NUMBER_COUNT - m_drawn; }
    bool IsFinished() const { return m_drawn >= NUMBER_COUNT; }

    // The roulette before the next draw, frame by frame; see RouletteRange.h.
    RouletteRange RouletteFrames() const { return RouletteRange(m_order, NUMBER_COUNT, m_drawn); }

    // "%2d" of number: always two bytes for 1 ... 75, a leading space for 1 ... 9.
    static CString NumberText(int number);
    // The remaining label, "残り%2d枚" of Remaining().
    CString RemainingText() const;

    // After NewGame: a permutation of 1 ... NUMBER_COUNT, never changed again. Positions
    // 0 ... m_drawn-1 are the numbers drawn, in the order drawn; the rest are still to come.
    int m_order[NUMBER_COUNT];
    // 0 ... NUMBER_COUNT.
    int m_drawn;
    // The tick count the game was seeded with: it and m_drawn give the whole game back.
    DWORD m_dwSeed;

private:
    void Shuffle(DWORD dwSeed);
};
