// The folders the desktop keeps for a user's programs, after the XDG base directory rules: a
// variable that holds an absolute path, else its default under HOME.
#pragma once

#include <optional>
#include <string>
#include <system_error>

namespace plat {

// $XDG_STATE_HOME/bingo/NAME, or ~/.local/state/bingo/NAME: state a user would miss, kept from
// run to run. nullopt when neither variable gives an absolute path.
std::optional<std::string> UserStateFile(const std::string& name);

// Makes the folders of path's parent that are missing, each readable only by its owner (as the
// XDG rules ask of the folders they name); a folder already there is left as it is.
std::error_code MakeParentFolders(const std::string& path);

}  // namespace plat
