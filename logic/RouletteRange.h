// The roulette before a draw: which numbers still to come flash, and for how long.
//
// A single-pass input range, read once with range-for. Each frame takes two values of the
// runtime generator, the one that drew the order: its dwell when the frame is reached, then the
// step to the next frame when the next frame is asked for. So a consumer that shows each frame
// for its dwell before asking for the next uses the generator in the program's own order.
#pragma once

#include <cstddef>
#include <iterator>

struct RouletteFrame {
    int number;  // 1 ... 75, a number still to come
    int dwell;  // milliseconds, 100 ... 299
};

class RouletteRange {
public:
    // From the 52nd draw on there is no roulette.
    static constexpr int MAX_DRAWN_FOR_ROULETTE = 50;
    // Offsets from the next position: the next number and the four after it never flash.
    static constexpr int FIRST_OFFSET = 5;
    static constexpr int LAST_OFFSET = 25;
    static constexpr int MIN_DWELL = 100;
    static constexpr int DWELL_SPAN = 200;  // dwell = MIN_DWELL + rand() % DWELL_SPAN
    static constexpr int STEP_SPAN = 4;  // step = 1 + rand() % STEP_SPAN

    class Iterator {
    public:
        using value_type = RouletteFrame;
        using difference_type = std::ptrdiff_t;
        using iterator_concept = std::input_iterator_tag;

        Iterator() = default;
        const RouletteFrame& operator*() const { return m_range->m_frame; }
        const RouletteFrame* operator->() const { return &m_range->m_frame; }
        Iterator& operator++()
        {
            m_range->Step();
            return *this;
        }
        void operator++(int) { m_range->Step(); }
        friend bool operator==(const Iterator& it, std::default_sentinel_t) { return it.AtEnd(); }

    private:
        friend class RouletteRange;
        explicit Iterator(RouletteRange* range) : m_range(range) { }
        bool AtEnd() const { return m_range == nullptr || m_range->m_done; }
        RouletteRange* m_range = nullptr;
    };

    // order: count entries; drawn: how many of them are out. The order must outlive the range.
    RouletteRange(const int* order, int count, int drawn) : m_order(order), m_count(count), m_drawn(drawn) { }

    // Reaches the first frame (drawing its dwell) on the first call only.
    Iterator begin();
    std::default_sentinel_t end() const { return {}; }

private:
    void Reach();  // shows the frame at m_offset, or ends
    void Step();  // moves on by a random step and reaches the next frame

    const int* m_order;
    int m_count;
    int m_drawn;
    int m_offset = FIRST_OFFSET;
    bool m_started = false;
    bool m_done = false;
    RouletteFrame m_frame {0, 0};
};
