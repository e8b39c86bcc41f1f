#include "platform/runtime/DataFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <vector>

#ifndef BINGO_DATA_DIR
#error "BINGO_DATA_DIR, the data folder relative to the prefix, comes from CMake"
#endif
#ifndef BINGO_MODULE_DIR
#error "BINGO_MODULE_DIR, the module folder relative to the prefix, comes from CMake"
#endif
#if !defined(BINGO_BIN_DIR) || !defined(BINGO_BUILD_TREE) || !defined(BINGO_VERSION) || !defined(BINGO_BUILD_STAMP)
#error "BINGO_BIN_DIR, BINGO_BUILD_TREE, BINGO_VERSION and BINGO_BUILD_STAMP come from CMake"
#endif

namespace plat {

namespace fs = std::filesystem;

std::string_view DataFolder()
{
    return BINGO_DATA_DIR;
}

std::string_view ProgramVersion()
{
    return BINGO_VERSION;
}

std::string_view BuildStamp()
{
    return BINGO_BUILD_STAMP;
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

// Below this, groups are the system's own (Debian's adduser rules), not a user's.
constexpr gid_t kFirstUserGroup = 1000;

bool TrustedPath(const fs::path& path)
{
    const uid_t user = ::geteuid();
    const gid_t group = ::getegid();
    for (fs::path at = path;; at = at.parent_path()) {
        struct stat st { };
        if (::lstat(at.c_str(), &st) != 0)
            return false;
        if (st.st_uid != user && st.st_uid != 0)
            return false;
        // A link's own mode says nothing; what it names is checked when the path is resolved,
        // which the callers' paths already are.
        if (!S_ISLNK(st.st_mode)) {
            const bool sticky = S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX);
            if ((st.st_mode & S_IWOTH) && !sticky)
                return false;
            // A system group that root lets write its folder is the administrators' (Debian
            // has /usr/local root:staff 2775): trusted as root is.
            const bool adminGroup = st.st_uid == 0 && st.st_gid < kFirstUserGroup;
            if ((st.st_mode & S_IWGRP) && st.st_gid != group && !adminGroup && !sticky)
                return false;
        }
        if (!at.has_relative_path())
            return true;
    }
}

namespace {

// The prefix of an installed program: its folder less the install's executable folder
// (PREFIX/games less "games"); nullopt for a program anywhere else.
std::optional<fs::path> InstallPrefix(const fs::path& exe)
{
    const fs::path bin = fs::path(BINGO_BIN_DIR).lexically_normal();
    if (bin.is_absolute() || bin.empty())
        return std::nullopt;
    fs::path at = exe;
    std::vector<fs::path> parts(bin.begin(), bin.end());
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        if (part->empty())
            continue;
        if (at.filename() != *part || !at.has_relative_path())
            return std::nullopt;
        at = at.parent_path();
    }
    return at;
}

// The build tree the program was built in, when it runs from inside it.
std::optional<fs::path> OwnBuildTree(const fs::path& exe)
{
    std::error_code error;
    const fs::path tree = fs::weakly_canonical(fs::path(BINGO_BUILD_TREE), error);
    if (error || tree.empty())
        return std::nullopt;
    const auto [end, unused] = std::mismatch(tree.begin(), tree.end(), exe.begin(), exe.end());
    if (end != tree.end())
        return std::nullopt;
    return tree;
}

std::optional<fs::path> FindInPrefix(std::string_view folder, std::string_view name)
{
    const std::optional<fs::path> exe = ExecutableFolder();
    if (!exe)
        return std::nullopt;
    for (const std::optional<fs::path>& prefix : {OwnBuildTree(*exe), InstallPrefix(*exe)}) {
        if (!prefix)
            continue;
        const fs::path candidate = *prefix / folder / name;
        std::error_code error;
        if (!fs::is_regular_file(candidate, error))
            continue;
        const fs::path real = fs::canonical(candidate, error);
        if (!error && TrustedPath(real))
            return candidate;
    }
    return std::nullopt;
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
