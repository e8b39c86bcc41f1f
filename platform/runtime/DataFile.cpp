#include "platform/runtime/DataFile.h"

#include <system_error>

#ifndef BINGO_DATA_DIR
#error "BINGO_DATA_DIR, the data folder relative to the prefix, comes from CMake"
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
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error || self.empty())
        return std::nullopt;
    return self.parent_path();
}

std::optional<fs::path> FindDataFile(std::string_view name)
{
    std::optional<fs::path> folder = ExecutableFolder();
    if (!folder)
        return std::nullopt;
    for (fs::path at = *folder;; at = at.parent_path()) {
        const fs::path candidate = at / DataFolder() / name;
        std::error_code error;
        if (fs::is_regular_file(candidate, error))
            return candidate;
        if (at == at.root_path() || at.parent_path() == at)
            return std::nullopt;
    }
}

}  // namespace plat
