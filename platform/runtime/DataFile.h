// The program's own data files (its font rules) and modules, found from where the running executable lies
// rather than from a path fixed at build time, so an install into any prefix works and so does
// the build tree, which lays the data out the same way.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace plat {

// The file `name` in the program's data folder (BINGO_DATA_DIR, "share/bingo" by default) of
// the nearest folder at or above the executable's own: PREFIX/bin/bingo finds
// PREFIX/share/bingo/NAME, and build/release/tests/x/y_tests finds build/release/share/bingo/NAME.
// nullopt when no such file exists on the way up to the root.
std::optional<std::filesystem::path> FindDataFile(std::string_view name);

// The data folder relative to a prefix, as the search above looks for it.
std::string_view DataFolder();

// The same search for the program's loadable modules, in its module folder (BINGO_MODULE_DIR,
// "lib/bingo" or the like by default): PREFIX/games/bingo finds PREFIX/lib/bingo/NAME.
std::optional<std::filesystem::path> FindModuleFile(std::string_view name);

// Where the search above starts: the folder of the running executable (symbolic links resolved).
std::optional<std::filesystem::path> ExecutableFolder();

}  // namespace plat
