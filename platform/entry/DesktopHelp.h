// What `bingo --help` and `bingo --version` print. The rows are those of the manual page's
// OPTIONS, KEYS, FILES and ENVIRONMENT: a new option or key is one more row here and one more
// item there.
#pragma once

#include <string>

namespace plat::entry {

std::string DesktopHelp();
std::string DesktopVersion();

}  // namespace plat::entry
