// What each program does first: closed standard streams and a file-size limit made harmless.
#include "platform/runtime/ProcessStart.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/FileWrite.h"

namespace bingo::test {
using namespace plat;
namespace {

namespace fs = std::filesystem;

// Before, a file-size limit (ulimit -f) killed the program with SIGXFSZ at its first cache
// write, leaving the temporary file behind; and with standard error closed, the X connection
// took its number and the program's messages went into it.
TEST(ProcessStart, ClosedStandardStreamsAndAFileSizeLimitAreMadeHarmless)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(STDIN_FILENO);
        ::close(STDERR_FILENO);
        std::signal(SIGXFSZ, SIG_DFL);
        PrepareProcess();
        // Standard error is /dev/null, not the next file opened.
        struct stat err { };
        struct stat null { };
        if (::fstat(STDERR_FILENO, &err) != 0 || ::stat("/dev/null", &null) != 0 || err.st_rdev != null.st_rdev)
            ::_exit(10);
        if (::fcntl(STDIN_FILENO, F_GETFD) < 0)
            ::_exit(11);
        rlimit small {};
        ::getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &small);
        const std::string dir = ::getenv("TMPDIR") ? ::getenv("TMPDIR") : "/tmp";
        const std::string path = dir + "/bingo-xfsz-" + std::to_string(::getpid());
        const std::vector<std::uint8_t> big(64 * 1024, 1);
        const std::error_code error = WriteOwnFile(path, big);
        const bool left = fs::exists(path);
        ::_exit(error == std::errc::file_too_large && !left ? 0 : 12);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace bingo::test
