/*
 * Looks for a file by climbing from the running executable's folder towards the root, trying the
 * same relative folder at each level. The data and module lookups share this search and differ
 * only in that folder.
 */
#include "platform/runtime/DataFile.h"

#include <system_error>

#ifndef BINGO_DATA_DIR
#error "BINGO_DATA_DIR, the data folder relative to the prefix, comes from CMake"
#endif
#ifndef BINGO_MODULE_DIR
#error "BINGO_MODULE_DIR, the module folder relative to the prefix, comes from CMake"
#endif

namespace plat {

namespace fs = std::filesystem;

std::string_view DataFolder()
{
    return BINGO_DATA_DIR;
}

std::optional<fs::path> ExecutableFolder()
{
    std::error_code error;
    // Linux keeps this link to the running program's file; a failure to read it lands in error
    // instead of throwing.
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error || self.empty())
        return std::nullopt;
    return self.parent_path();
}

namespace {

// The file `name` in `folder` (relative) of the nearest prefix at or above the executable's.
std::optional<fs::path> FindInPrefix(std::string_view folder, std::string_view name)
{
    std::optional<fs::path> exe = ExecutableFolder();
    if (!exe)
        return std::nullopt;
    for (fs::path at = *exe;; at = at.parent_path()) {
        // name should be relative, as joining an absolute path discards what stands before it.
        const fs::path candidate = at / folder / name;
        std::error_code error;
        if (fs::is_regular_file(candidate, error))
            return candidate;
        // Tested after the candidate, so the root itself is searched too; its parent is itself,
        // and the climb would never end otherwise.
        if (at == at.root_path() || at.parent_path() == at)
            return std::nullopt;
    }
}

}  // namespace

std::optional<fs::path> FindDataFile(std::string_view name)
{
    return FindInPrefix(DataFolder(), name);
}

std::optional<fs::path> FindModuleFile(std::string_view name)
{
    return FindInPrefix(BINGO_MODULE_DIR, name);
}

}  // namespace plat
