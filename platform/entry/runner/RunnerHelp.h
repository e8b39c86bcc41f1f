// What `bingo-headless --help` and `--version` print: a row for each option of the manual
// page's OPTIONS (its script lines are there only).
#pragma once

#include <string>

namespace plat::runner {

std::string RunnerHelp();
std::string RunnerVersion();

}  // namespace plat::runner
