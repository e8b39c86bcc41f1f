#include "logic/CallerState.h"

#include "logic/CallerTexts.h"
#include "platform/api/Kernel.h"
#include "platform/runtime/Rand.h"

#include <utility>

CallerState::CallerState() : m_drawn(0), m_dwSeed(0)
{
    for (int i = 0; i < NUMBER_COUNT; ++i)
        m_order[i] = i + 1;
}

void CallerState::NewGame()
{
    Shuffle(GetTickCount());
}

void CallerState::ResumeGame(DWORD dwSeed, int drawn)
{
    Shuffle(dwSeed);
    for (int i = 0; i < drawn && !IsFinished(); ++i) {
        for (const RouletteFrame& frame : RouletteFrames())
            static_cast<void>(frame);
        Advance();
    }
}

void CallerState::Shuffle(DWORD dwSeed)
{
    m_drawn = 0;
    m_dwSeed = dwSeed;
    for (int i = 0; i < NUMBER_COUNT; ++i)
        m_order[i] = i + 1;

    plat::srand(dwSeed);
    // Each step swaps with any of the 75 positions, not a Fisher-Yates shuffle: the orders are
    // not all equally likely, and this is the distribution the caller has always had (a seed
    // gives the same game as it always did).
    for (int j = 0; j < NUMBER_COUNT; ++j) {
        const int r = plat::rand() % NUMBER_COUNT;
        std::swap(m_order[r], m_order[j]);
    }
}

int CallerState::NextNumber() const
{
    // A finished game has no next number; the last one stands rather than a read past the end.
    return m_order[m_drawn < NUMBER_COUNT ? m_drawn : NUMBER_COUNT - 1];
}

void CallerState::Advance()
{
    if (m_drawn < NUMBER_COUNT)
        ++m_drawn;
}

CString CallerState::NumberText(int number)
{
    CString text;
    text.Format(NUMBER_TEXT_FORMAT, number);
    return text;
}

CString CallerState::RemainingText() const
{
    CString text;
    text.Format(REMAINING_TEXT_FORMAT, Remaining());
    return text;
}
