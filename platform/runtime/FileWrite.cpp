#include "platform/runtime/FileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/runtime/UniqueFd.h"

namespace plat {

namespace {

std::error_code LastError()
{
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

// Every byte, through short writes and interruptions. A write that takes nothing without
// saying why is a full device.
std::error_code WriteAll(int fd, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return LastError();
        if (n == 0)
            return {ENOSPC, std::generic_category()};
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return {};
}

std::error_code WriteInPlace(const std::string& path, std::span<const std::uint8_t> bytes)
{
    UniqueFd file(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (file.Get() < 0)
        return LastError();
    if (const std::error_code error = WriteAll(file.Get(), bytes))
        return error;
    if (!file.Close())
        return LastError();
    return {};
}

// The file a path finally names: a symbolic link followed to its end, or the path itself.
std::string FinalTarget(const std::string& path)
{
    struct stat link { };
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return path;
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    // A link to nothing yet: the new file replaces the link itself.
    return real ? std::string(real.get()) : path;
}

// The bytes written to a new file beside path and renamed over it, so that whatever was at
// path (a file, a link, anything but a folder) is replaced whole or left as it was. mode: the
// permissions to give the new file, or -1 for 0666 less the umask.
std::error_code ReplaceByRename(
    const std::string& path, std::span<const std::uint8_t> bytes, int mode, Durability durability)
{
    // Beside the target, so the rename stays within one file system; hidden, and named after
    // the process and a count so that two writers never share one. O_EXCL: a name someone
    // else put there first, a link included, is never opened.
    static std::atomic<unsigned> serial {0};
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string temp
        = folder + "." + name + "." + std::to_string(::getpid()) + "." + std::to_string(serial++) + ".tmp";

    UniqueFd file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (file.Get() < 0)
        return LastError();
    std::error_code error;
    if (mode >= 0 && ::fchmod(file.Get(), static_cast<mode_t>(mode)) != 0)
        error = LastError();
    if (!error)
        error = WriteAll(file.Get(), bytes);
    if (!error && durability == Durability::Synced && ::fsync(file.Get()) != 0)
        error = LastError();
    if (!file.Close() && !error)
        error = LastError();
    if (!error && ::rename(temp.c_str(), path.c_str()) != 0)
        error = LastError();
    if (error) {
        ::unlink(temp.c_str());
        return error;
    }
    if (durability == Durability::Synced) {
        // The rename is only on the disk once the folder that holds the name is. A folder that
        // cannot be opened for it (no read right) still has the file renamed whole.
        UniqueFd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dir.Get() >= 0 && ::fsync(dir.Get()) != 0 && errno != EINVAL)
            return LastError();
    }
    return {};
}

}  // namespace

std::error_code WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes, Durability durability)
{
    const std::string target = FinalTarget(path);
    struct stat existing { };
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return {EISDIR, std::generic_category()};
    if (exists && !S_ISREG(existing.st_mode))
        return WriteInPlace(target, bytes);
    return ReplaceByRename(target, bytes, exists ? static_cast<int>(existing.st_mode & 07777) : -1, durability);
}

std::error_code WriteOwnFile(const std::string& path, std::span<const std::uint8_t> bytes, Durability durability)
{
    struct stat existing { };
    const bool exists = ::lstat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return {EISDIR, std::generic_category()};
    // Only the user's own regular file lends its permissions; a link, a pipe or a stranger's
    // file is replaced by a file as one simply created.
    const bool own = exists && S_ISREG(existing.st_mode) && existing.st_uid == ::geteuid();
    return ReplaceByRename(path, bytes, own ? static_cast<int>(existing.st_mode & 07777) : -1, durability);
}

}  // namespace plat
