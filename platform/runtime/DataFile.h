// The program's own data files (its font rules) and modules, found from where the running
// executable lies rather than from a path fixed at build time, so an install into any prefix
// works and so does the build tree, which lays the data out the same way.
//
// Only two places are looked at: the program's own prefix (PREFIX/games/bingo looks in
// PREFIX/share/bingo and PREFIX/lib/bingo) and, for a program inside the build tree it was
// built in, that tree's own. Never the folders above: a program copied to /tmp/x/a/b would
// otherwise load what anyone put in /tmp/lib. A file found there is taken only when no other
// user can change it or any folder on its way from the root (see TrustedPath).
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace plat {

// The file `name` in the program's data folder (BINGO_DATA_DIR, "share/bingo" by default).
// nullopt when there is none, or none that can be trusted.
std::optional<std::filesystem::path> FindDataFile(std::string_view name);

// The data folder relative to a prefix, as the search above looks for it.
std::string_view DataFolder();

// The same search for the program's loadable modules, in its module folder (BINGO_MODULE_DIR,
// "lib/bingo" or the like by default).
std::optional<std::filesystem::path> FindModuleFile(std::string_view name);

// Where the search above starts: the folder of the running executable (symbolic links resolved).
std::optional<std::filesystem::path> ExecutableFolder();

// Whether only the user and root can change the file at path: it and every folder above it
// are owned by one of them, and writable by no one else (a group write only for the user's own
// group or, in root's folders, a system group of administrators such as Debian's staff; an
// everyone-write only for a folder with the sticky bit, such as /tmp, where no one can rename
// or remove another's entries).
bool TrustedPath(const std::filesystem::path& path);

// The program's version, and the stamp of its build (version, compiler, build type and
// instrumentation), which a module of the program must carry the same.
std::string_view ProgramVersion();
std::string_view BuildStamp();

}  // namespace plat
