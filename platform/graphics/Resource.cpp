// The program's resource table: every table registered with the one module, searched newest
// first so that a later table shadows an earlier one.
#include "platform/api/Resource.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The program is the only module; its handle is a fixed value that is never NULL.
HINSTANCE ProgramModule()
{
    return reinterpret_cast<HINSTANCE>(std::uintptr_t {0x00400000});
}

std::vector<std::span<const ResourceEntry>>& Tables()
{
    static std::vector<std::span<const ResourceEntry>> tables;
    return tables;
}

bool SameName(LPCSTR a, LPCSTR b)
{
    if (IS_INTRESOURCE(a) || IS_INTRESOURCE(b))
        return a == b;
    return std::strcmp(a, b) == 0;
}

}  // namespace

void RegisterResources(std::span<const ResourceEntry> table)
{
    Tables().push_back(table);
}

void UnregisterResources(std::span<const ResourceEntry> table)
{
    auto& tables = Tables();
    auto it = std::find_if(tables.rbegin(), tables.rend(),
        [&](std::span<const ResourceEntry> t) { return t.data() == table.data() && t.size() == table.size(); });
    if (it != tables.rend())
        tables.erase(std::next(it).base());
}

HINSTANCE GetModuleHandle(LPCSTR name)
{
    return name ? nullptr : ProgramModule();
}

const ResourceEntry* FindResourceEntry(HINSTANCE module, LPCSTR name, LPCSTR type)
{
    if ((module && module != ProgramModule()) || !name || !type || !IS_INTRESOURCE(name))
        return nullptr;
    const UINT id = RESOURCE_ID(name);
    const auto& tables = Tables();
    for (auto t = tables.rbegin(); t != tables.rend(); ++t) {
        for (const ResourceEntry& e : *t) {
            if (e.id == id && SameName(e.type, type))
                return &e;
        }
    }
    return nullptr;
}

std::vector<UINT> ResourceIds(LPCSTR type)
{
    std::vector<UINT> ids;
    for (const auto& table : Tables())
        for (const ResourceEntry& e : table)
            if (type && SameName(e.type, type))
                ids.push_back(e.id);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}
