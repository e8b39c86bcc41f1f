// The handle table behind every bitmap, region, font, brush and device context.
//
// A handle is a number that is never given out twice in a process, so a stale handle stays
// invalid instead of naming a newer object. Lookups check the kind, so a bitmap call given a
// region, a deleted object or garbage finds nothing and fails cleanly. Stock objects are
// registered like any other but are never freed and are not counted as live.
#pragma once

#include <memory>

#include "platform/api/Types.h"

namespace plat::gfx {

enum class GdiKind { Bitmap, Region, Font, Brush, DC };

class GdiObject {
public:
    explicit GdiObject(GdiKind kind) : m_kind(kind) { }
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    GdiKind Kind() const { return m_kind; }
    bool IsStock() const { return m_stock; }
    HGDIOBJ Handle() const { return m_handle; }

private:
    friend HGDIOBJ RegisterObject(std::unique_ptr<GdiObject> object, bool stock);
    GdiKind m_kind;
    bool m_stock = false;
    HGDIOBJ m_handle = nullptr;
};

// Takes ownership and gives the object its handle. Stock objects live for the process.
HGDIOBJ RegisterObject(std::unique_ptr<GdiObject> object, bool stock = false);

// The live object behind a handle, or null (unknown, deleted, or another kind).
GdiObject* LookupObject(HGDIOBJ handle);
GdiObject* LookupObject(HGDIOBJ handle, GdiKind kind);

// Typed lookup for classes that name their kind as `static constexpr GdiKind kKind`.
template <class T> T* Lookup(HGDIOBJ handle)
{
    return static_cast<T*>(LookupObject(handle, T::kKind));
}

// Frees a non-stock object. False for an unknown handle; true, and nothing freed, for a stock one.
bool FreeObject(HGDIOBJ handle);

struct ObjectCounts {
    int bitmaps = 0;
    int regions = 0;
    int fonts = 0;
    int brushes = 0;
    int dcs = 0;
    bool operator==(const ObjectCounts&) const = default;
};

// Live non-stock objects of each kind.
ObjectCounts LiveObjectCounts();

}  // namespace plat::gfx
