// The wait sources a backend serves (DisplayBackend.h), and one round of them around the poll
// its wait makes: every source prepared, the poll, every prepared source dispatched with what
// it watched. The backend's own descriptors come first in the poll; the sources' follow.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "platform/display/DisplayBackend.h"

namespace plat::display {

class WaitSources {
public:
    void Add(WaitSource& source)
    {
        if (std::find_if(m_sources.begin(), m_sources.end(), [&](const Entry& e) { return e.source == &source; })
            == m_sources.end())
            m_sources.push_back(Entry {&source});
    }

    // Also from inside a round (a source's Dispatch): a removed source is not called again.
    void Remove(WaitSource& source)
    {
        for (Entry& entry : m_sources)
            if (entry.source == &source)
                entry.source = nullptr;
        if (!m_inRound)
            Compact();
    }

    bool Empty() const
    {
        return std::none_of(m_sources.begin(), m_sources.end(), [](const Entry& e) { return e.source != nullptr; });
    }

    // Appends each source's descriptors to fds, after those already there.
    void Prepare(std::vector<pollfd>& fds)
    {
        m_inRound = true;
        for (std::size_t i = 0; i < m_sources.size(); ++i) {
            Entry& entry = m_sources[i];
            entry.prepared = entry.source != nullptr;
            if (!entry.prepared)
                continue;
            entry.first = fds.size();
            entry.source->Prepare(fds);
            entry.count = fds.size() - entry.first;
            for (std::size_t fd = entry.first; fd < fds.size(); ++fd)
                fds[fd].revents = 0;
        }
    }

    // Hands every prepared source what it appended, with the revents the poll left in fds (the
    // whole vector Prepare appended to); true when one of them delivered input.
    bool Dispatch(std::span<const pollfd> fds)
    {
        bool delivered = false;
        for (std::size_t i = 0; i < m_sources.size(); ++i) {
            Entry& entry = m_sources[i];
            if (!entry.prepared || !entry.source)
                continue;
            entry.prepared = false;
            delivered = entry.source->Dispatch(fds.subspan(entry.first, entry.count)) || delivered;
        }
        m_inRound = false;
        Compact();
        return delivered;
    }

private:
    struct Entry {
        WaitSource* source = nullptr;
        std::size_t first = 0;
        std::size_t count = 0;
        bool prepared = false;
    };

    void Compact()
    {
        std::erase_if(m_sources, [](const Entry& e) { return e.source == nullptr; });
    }

    std::vector<Entry> m_sources;  // in the order they were added
    bool m_inRound = false;  // between Prepare and Dispatch
};

}  // namespace plat::display
