#include "logic/RouletteRange.h"

#include "platform/runtime/Rand.h"

RouletteRange::Iterator RouletteRange::begin()
{
    if (!m_started) {
        m_started = true;
        if (m_drawn > MAX_DRAWN_FOR_ROULETTE)
            m_done = true;  // no frames, and no random values taken
        else
            Reach();
    }
    return Iterator(this);
}

void RouletteRange::Reach()
{
    const int position = m_drawn + m_offset;
    // The schedule may step past the end of the order late in a game: the roulette stops there,
    // it never reads beyond the last position.
    if (m_offset > LAST_OFFSET || position >= m_count) {
        m_done = true;
        return;
    }
    m_frame.number = m_order[position];
    m_frame.dwell = plat::rand() % DWELL_SPAN + MIN_DWELL;
}

void RouletteRange::Step()
{
    if (m_done)
        return;
    m_offset += plat::rand() % STEP_SPAN + 1;
    Reach();
}
