// Resources built into the program, found by type and ID. The program's module holds every
// table registered with it; the graphics layer owns the lookup.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/api/Types.h"

struct ResourceEntry {
    LPCSTR type;  // RT_BITMAP, RT_GROUP_ICON, RT_DIALOG, RT_VERSION, RT_MANIFEST
    UINT id;
    const void* data;  // file bytes; for RT_DIALOG a const DialogTemplate*
    std::size_t size;  // bytes; for RT_DIALOG sizeof(DialogTemplate)
};

// Adds a table to the program's module. A later table wins over an earlier one for the same
// type and ID, so a test can shadow a resource and take it away again.
void RegisterResources(std::span<const ResourceEntry> table);
void UnregisterResources(std::span<const ResourceEntry> table);

HINSTANCE GetModuleHandle(LPCSTR name);  // NULL: the program
const ResourceEntry* FindResourceEntry(HINSTANCE module, LPCSTR name, LPCSTR type);
// The IDs of the program's resources of one type, each once, in ascending order.
std::vector<UINT> ResourceIds(LPCSTR type);

// Registers a table during static initialisation; the program's resource file holds one.
struct ResourceRegistration {
    explicit ResourceRegistration(std::span<const ResourceEntry> table) : m_table(table) { RegisterResources(table); }
    ~ResourceRegistration() { UnregisterResources(m_table); }
    ResourceRegistration(const ResourceRegistration&) = delete;
    ResourceRegistration& operator=(const ResourceRegistration&) = delete;

private:
    std::span<const ResourceEntry> m_table;
};
