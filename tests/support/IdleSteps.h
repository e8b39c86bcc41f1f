// A script of steps for the program on the headless backend, taken one at a time, each when
// the program waits for input with nothing queued or due. A step posts input (or checks what
// it sees) and returns false to say that no input will ever come again; when the steps run out,
// input ends as well, and the window system closes the windows.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>

#include "platform/headless/HeadlessBackend.h"

namespace bingo::test {

class IdleSteps {
public:
    using Step = std::function<bool()>;

    // Holds the backend's idle handler from now until destroyed; the backend must outlive it.
    explicit IdleSteps(plat::headless::HeadlessBackend& backend);
    ~IdleSteps();
    IdleSteps(const IdleSteps&) = delete;
    IdleSteps& operator=(const IdleSteps&) = delete;

    void Then(Step step) { m_steps.push_back(std::move(step)); }
    // Drops the steps not taken, such as those left when the program ended early.
    void Clear() { m_steps.clear(); }
    std::size_t Left() const { return m_steps.size(); }

private:
    plat::headless::HeadlessBackend& m_backend;
    std::deque<Step> m_steps;
};

}  // namespace bingo::test
