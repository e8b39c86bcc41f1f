// Writing a whole file so that a failure is never mistaken for a file written.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <system_error>

namespace plat {

// Makes the bytes the whole content of the file at path. Returns the system's reason on
// failure, an empty error_code on success.
//
// A regular file, or one that does not exist yet, is written to a temporary file in the same
// folder, which is renamed over the path only once every byte is written and the file is
// closed: a full disk or a short write leaves the path as it was, never a file cut short, and
// the temporary file is removed. A symbolic link is followed, so the file it names is
// replaced and the link kept. The new file keeps the permissions of the file it replaces, or
// gets 0666 less the umask, as a file simply created would.
//
// A path that names something else (a device such as /dev/null or /dev/full, a pipe) is
// written in place: renaming over it would replace the device, and there is nothing cut
// short to leave behind. A folder is EISDIR.
//
// Durability::Synced also puts the new file's bytes on the disk before the rename, and the
// rename itself after it (the folder is synced too), so that a crash or a power cut at any
// instant leaves the old file or the new one, whole: for state the user would lose.
enum class Durability { Plain, Synced };
std::error_code WriteWholeFile(
    const std::string& path, std::span<const std::uint8_t> bytes, Durability durability = Durability::Plain);

// The same for a file the program keeps for itself (its cache, its saved game) in a folder
// where someone else may have put a link or a pipe in its place: whatever is at path, other
// than a folder (EISDIR), is replaced by renaming the new file over it, never written through.
// A link is replaced itself and the file it named stays as it was; a device or a pipe is
// replaced too. The user's own regular file lends the new one its permissions.
std::error_code WriteOwnFile(
    const std::string& path, std::span<const std::uint8_t> bytes, Durability durability = Durability::Plain);

}  // namespace plat
