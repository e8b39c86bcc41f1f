#include "platform/runtime/UserFolders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace plat {

namespace {

std::optional<std::string> AbsoluteVariable(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || value[0] != '/')
        return std::nullopt;
    return std::string(value);
}

}  // namespace

std::optional<std::string> UserStateFile(const std::string& name)
{
    if (const std::optional<std::string> state = AbsoluteVariable("XDG_STATE_HOME"))
        return *state + "/bingo/" + name;
    if (const std::optional<std::string> home = AbsoluteVariable("HOME"))
        return *home + "/.local/state/bingo/" + name;
    return std::nullopt;
}

std::error_code MakeParentFolders(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return {};
    const std::string folder = path.substr(0, slash);
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? std::error_code() : std::error_code(ENOTDIR, std::generic_category());
    if (const std::error_code parent = MakeParentFolders(folder))
        return parent;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {errno, std::generic_category()};
    return {};
}

}  // namespace plat
