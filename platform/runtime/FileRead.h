// Reading a whole file with the system's own calls, without the C++ streams: a stream's first
// use sets up the standard locale, about a quarter of a megabyte of the C++ library's pages,
// which the program otherwise never needs, and only the system's calls give every failure its
// reason.
#pragma once

#include <optional>
#include <string>

namespace plat {

// All that the descriptor gives, to its end. nullopt on a read error, with errno's value in
// *error when error is not null (EISDIR for a folder, EBADF for a closed descriptor).
std::optional<std::string> ReadToEnd(int fd, int* error = nullptr);

// The whole content of the file at path; nullopt, with the reason in *error, when it cannot be
// opened or read (a folder is EISDIR).
std::optional<std::string> ReadWholeFile(const std::string& path, int* error = nullptr);

}  // namespace plat
