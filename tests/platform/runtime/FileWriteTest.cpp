// A whole file written, or the path left as it was: never a file cut short taken for a file
// written; and a whole file read, or nothing. The full disk is played by a file size limit, which needs no special
// rights.
#include "platform/runtime/FileWrite.h"
#include "platform/runtime/FileRead.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace bingo::test {
using namespace plat;
namespace {

namespace fs = std::filesystem;

class FileWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string dir = (fs::temp_directory_path() / "bingo-write-XXXXXX").string();
        ASSERT_NE(::mkdtemp(dir.data()), nullptr);
        m_dir = dir;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }
    // Everything in the folder, so a temporary file left behind shows.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_dir;
};

TEST_F(FileWriteTest, WritesNewFilesAndReplacesOldOnesKeepingTheirPermissions)
{
    const fs::path path = m_dir / "a.png";
    EXPECT_FALSE(WriteWholeFile(path, Bytes("first")));
    EXPECT_EQ(Read(path), "first");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_FALSE(WriteWholeFile(path, Bytes("second, longer")));
    EXPECT_EQ(Read(path), "second, longer");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_FALSE(WriteWholeFile(path, {}));
    EXPECT_EQ(Read(path), "");

    // Through a link the file it names is replaced and the link stays one.
    const fs::path link = m_dir / "link.png";
    fs::create_symlink(path, link);
    EXPECT_FALSE(WriteWholeFile(link, Bytes("through the link")));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(path), "through the link");
    EXPECT_EQ(Names(), (std::vector<std::string> {"a.png", "link.png"}));
}

TEST_F(FileWriteTest, FailuresGiveTheReasonAndLeaveThePathAsItWas)
{
    const fs::path kept = m_dir / "kept.png";
    std::ofstream(kept) << "good";

    EXPECT_EQ(WriteWholeFile(m_dir / "no" / "a.png", Bytes("x")), std::errc::no_such_file_or_directory);
    EXPECT_EQ(WriteWholeFile(m_dir, Bytes("x")), std::errc::is_a_directory);

    // A disk that fills part way: a file size limit below what is written, with the signal
    // it would send ignored (so the write says EFBIG instead).
    const std::vector<std::uint8_t> big(64 * 1024, 0x42);
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::error_code overKept = WriteWholeFile(kept, big);
    const std::error_code overNew = WriteWholeFile(m_dir / "new.png", big);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(overKept, std::errc::file_too_large);
    EXPECT_EQ(overNew, std::errc::file_too_large);
    EXPECT_EQ(Read(kept), "good") << "the old file is untouched";
    EXPECT_EQ(Names(), std::vector<std::string> {"kept.png"}) << "no new file, no temporary file";
}

// Devices are written where they are: a rename over one would replace the device itself.
// A writer killed at any instant of a synced write leaves the old file or the new one, whole:
// a writer loops over two contents while it is killed at scattered moments, 60 times.
TEST_F(FileWriteTest, AKillAtAnyInstantOfASyncedWriteLeavesTheOldFileOrTheNew)
{
    const fs::path path = m_dir / "last-game";
    const std::string a(300, 'a'), b(200, 'b');
    ASSERT_FALSE(WriteWholeFile(path.string(), Bytes(a), Durability::Synced));
    unsigned seed = 12345;
    for (int kill = 0; kill < 60; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i)
                static_cast<void>(WriteWholeFile(path.string(), Bytes(i % 2 ? a : b), Durability::Synced));
        }
        seed = seed * 1103515245u + 12345u;
        usleep((seed >> 8) % 3000);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const std::string now = Read(path);
        ASSERT_TRUE(now == a || now == b) << "after kill " << kill << ": " << now.size() << " bytes";
    }
}

TEST_F(FileWriteTest, DevicesAreWrittenInPlace)
{
    EXPECT_FALSE(WriteWholeFile("/dev/null", Bytes("gone")));
    if (fs::exists("/dev/full")) {
        EXPECT_EQ(WriteWholeFile("/dev/full", Bytes("x")), std::errc::no_space_on_device);
        EXPECT_TRUE(fs::is_character_file("/dev/full"));
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// What is written is read back whole, however long; what cannot be read is nothing, never an
// empty text taken for an empty file. A file whose size says 0 (the kernel's) is read to its end.
TEST_F(FileWriteTest, ReadsGiveTheWholeFileOrNothing)
{
    std::string big(100000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    for (const std::string& text : {std::string(), std::string("one line"), big}) {
        const fs::path path = m_dir / "read";
        ASSERT_FALSE(
            WriteWholeFile(path.string(), std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
        const std::optional<std::string> read = ReadWholeFile(path.string());
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, text);
    }
    EXPECT_FALSE(ReadWholeFile((m_dir / "missing").string()));
    EXPECT_FALSE(ReadWholeFile(m_dir.string()));
    const std::optional<std::string> status = ReadWholeFile("/proc/self/status");
    ASSERT_TRUE(status);
    EXPECT_NE(status->find("VmRSS:"), std::string::npos);
}

// The files the program keeps for itself live in folders where someone may have put anything
// in their place. Before, a pipe there held the program before its window, a link to /dev/zero
// or a sparse 4 GB file grew it by gigabytes, and a padded file was read whole at every start.
TEST_F(FileWriteTest, OwnFilesAreReadOnlyWhenRegularTheUsersAndSmall)
{
    constexpr std::size_t kCap = 4096;
    const struct {
        const char* what;
        void (*make)(const fs::path& path);
        int error;  // 0: read whole
    } cases[] = {
        {"a small file", [](const fs::path& p) { std::ofstream(p) << "answers"; }, 0},
        {"exactly the cap", [](const fs::path& p) { std::ofstream(p) << std::string(kCap, 'a'); }, 0},
        {"one byte past the cap", [](const fs::path& p) { std::ofstream(p) << std::string(kCap + 1, 'a'); }, EFBIG},
        {"a sparse 4 GB file",
            [](const fs::path& p) {
                std::ofstream(p) << "x";
                fs::resize_file(p, std::uintmax_t {4} << 30);
            },
            EFBIG},
        {"a pipe with no writer", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, EINVAL},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, EINVAL},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, EISDIR},
        {"nothing", [](const fs::path&) {}, ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = m_dir / "own";
        fs::remove_all(path);
        c.make(path);
        int error = 0;
        const std::optional<std::string> read = ReadOwnFile(path.string(), kCap, &error);
        EXPECT_EQ(read.has_value(), c.error == 0);
        EXPECT_EQ(error, c.error);
    }
    // Another user's file: only root can make one here.
    if (::geteuid() == 0) {
        const fs::path path = m_dir / "theirs";
        std::ofstream(path) << "planted";
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
        int error = 0;
        EXPECT_FALSE(ReadOwnFile(path.string(), kCap, &error));
        EXPECT_EQ(error, EPERM);
    }
}

// Before, the cache write followed a link at its place and replaced the file it named, which
// another user sharing the cache folder could aim at the victim's files.
TEST_F(FileWriteTest, OwnFilesReplaceWhateverIsInTheirPlace)
{
    const fs::path victim = m_dir / "victim";
    std::ofstream(victim) << "precious";
    const struct {
        const char* what;
        void (*make)(const fs::path& path, const fs::path& victim);
    } cases[] = {
        {"nothing", [](const fs::path&, const fs::path&) {}},
        {"an old file", [](const fs::path& p, const fs::path&) { std::ofstream(p) << "old"; }},
        {"a link to another file", [](const fs::path& p, const fs::path& v) { fs::create_symlink(v, p); }},
        {"a link to nothing", [](const fs::path& p, const fs::path& v) { fs::create_symlink(v.string() + "-no", p); }},
        {"a link to /dev/full", [](const fs::path& p, const fs::path&) { fs::create_symlink("/dev/full", p); }},
        {"a pipe with no reader", [](const fs::path& p, const fs::path&) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = m_dir / "own";
        fs::remove_all(path);
        c.make(path, victim);
        EXPECT_FALSE(WriteOwnFile(path.string(), Bytes("new answers")));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        EXPECT_EQ(Read(path), "new answers");
        EXPECT_EQ(Read(victim), "precious");
        EXPECT_EQ(Names(), (std::vector<std::string> {"own", "victim"}));
    }
    EXPECT_EQ(WriteOwnFile(m_dir.string(), Bytes("x")), std::errc::is_a_directory);
}

}  // namespace
}  // namespace bingo::test
