#include "platform/graphics/GdiObject.h"

#include <array>
#include <cstdint>
#include <unordered_map>

#include "platform/runtime/HandleNumbers.h"

namespace plat::gfx {
namespace {

// One thread uses the table (the platform runs on the thread that entered the framework).
struct HandleTable {
    std::unordered_map<std::uintptr_t, std::unique_ptr<GdiObject>> objects;
    std::uintptr_t next = kFirstHandle;

    // Drawing looks the same few handles up again and again (a DC and its bitmap for every
    // copy): a small direct-mapped cache in front of the map. Freeing clears the entry.
    struct CacheEntry {
        std::uintptr_t id = 0;
        GdiObject* object = nullptr;
    };
    std::array<CacheEntry, 64> cache {};
    CacheEntry& Slot(std::uintptr_t id) { return cache[(id >> 2) % cache.size()]; }

    // At exit, objects are destroyed with the table already empty, so that one freeing
    // another (a DC its default bitmap) finds nothing rather than a half-destroyed map.
    ~HandleTable()
    {
        auto doomed = std::move(objects);
        objects.clear();
        cache = {};
    }
};

HandleTable& Table()
{
    static HandleTable table;
    return table;
}

}  // namespace

HGDIOBJ RegisterObject(std::unique_ptr<GdiObject> object, bool stock)
{
    if (!object)
        return nullptr;
    HandleTable& t = Table();
    const std::uintptr_t id = t.next;
    t.next += kHandleStep;
    object->m_stock = stock;
    object->m_handle = reinterpret_cast<HGDIOBJ>(id);
    t.objects.emplace(id, std::move(object));
    return reinterpret_cast<HGDIOBJ>(id);
}

GdiObject* LookupObject(HGDIOBJ handle)
{
    HandleTable& t = Table();
    const auto id = reinterpret_cast<std::uintptr_t>(handle);
    HandleTable::CacheEntry& slot = t.Slot(id);
    if (slot.id == id && slot.object)
        return slot.object;
    auto it = t.objects.find(id);
    if (it == t.objects.end())
        return nullptr;
    slot = {id, it->second.get()};
    return slot.object;
}

GdiObject* LookupObject(HGDIOBJ handle, GdiKind kind)
{
    GdiObject* o = LookupObject(handle);
    return o && o->Kind() == kind ? o : nullptr;
}

bool FreeObject(HGDIOBJ handle)
{
    HandleTable& t = Table();
    auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == t.objects.end())
        return false;
    if (it->second->IsStock())
        return true;
    // Take it out of the table before destroying it: a DC's destructor frees its own objects.
    std::unique_ptr<GdiObject> doomed = std::move(it->second);
    t.objects.erase(it);
    if (HandleTable::CacheEntry& slot = t.Slot(reinterpret_cast<std::uintptr_t>(handle));
        slot.id == reinterpret_cast<std::uintptr_t>(handle))
        slot = {};
    doomed.reset();
    return true;
}

ObjectCounts LiveObjectCounts()
{
    ObjectCounts c;
    for (const auto& [id, o] : Table().objects) {
        if (o->IsStock())
            continue;
        switch (o->Kind()) {
        case GdiKind::Bitmap:
            ++c.bitmaps;
            break;
        case GdiKind::Region:
            ++c.regions;
            break;
        case GdiKind::Font:
            ++c.fonts;
            break;
        case GdiKind::Brush:
            ++c.brushes;
            break;
        case GdiKind::DC:
            ++c.dcs;
            break;
        }
    }
    return c;
}

}  // namespace plat::gfx
