// Reading a whole file with the system's own calls, without the C++ streams: a stream's first
// use sets up the standard locale, about a quarter of a megabyte of the C++ library's pages,
// which the program otherwise never needs, and only the system's calls give every failure its
// reason.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace plat {

// All that the descriptor gives, to its end. nullopt on a read error, with errno's value in
// *error when error is not null (EISDIR for a folder, EBADF for a closed descriptor).
std::optional<std::string> ReadToEnd(int fd, int* error = nullptr);

// The whole content of the file at path; nullopt, with the reason in *error, when it cannot be
// opened or read (a folder is EISDIR). For a path the user names (a script, a picture): a pipe
// or a device is read as the user asked.
std::optional<std::string> ReadWholeFile(const std::string& path, int* error = nullptr);

// A file the program keeps for itself (its cache, its saved game), where anyone who can write
// the folder may have put something else. Read only when it is a regular file owned by the
// user and at most maxBytes long: opened without blocking, so a pipe in its place never holds
// the program up, and never read past maxBytes, so a link to /dev/zero or a huge file costs
// nothing. nullopt otherwise, with the reason in *error: the system's for a file that cannot
// be opened (ENOENT when there is none), EISDIR for a folder, EINVAL for anything else that is
// not a regular file (a pipe, a device),
// EPERM for one owned by another user, EFBIG for one past maxBytes. The caller treats all of
// those as a damaged file: it goes on without it and writes a new one (WriteOwnFile).
std::optional<std::string> ReadOwnFile(const std::string& path, std::size_t maxBytes, int* error = nullptr);

}  // namespace plat
