// Reading a whole file without the C++ streams: a stream's first use sets up the standard
// locale, about half a megabyte of the C++ library's pages, which the program otherwise never
// needs.
#pragma once

#include <optional>
#include <string>

namespace plat {

// The whole content of the file at path; nullopt when it cannot be opened or read, or is a
// folder.
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace plat
