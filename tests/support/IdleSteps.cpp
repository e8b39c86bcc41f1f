/*
 * Hands queued steps to the backend's idle handler, removing each before it runs so that it may
 * queue or clear others.
 */
#include "tests/support/IdleSteps.h"

namespace bingo::test {

IdleSteps::IdleSteps(plat::headless::HeadlessBackend& backend) : m_backend(backend)
{
    m_backend.SetIdleHandler([this] {
        if (m_steps.empty())
            return false;
        const Step step = std::move(m_steps.front());
        m_steps.pop_front();
        return step();
    });
}

IdleSteps::~IdleSteps()
{
    m_backend.SetIdleHandler(nullptr);
}

}  // namespace bingo::test
