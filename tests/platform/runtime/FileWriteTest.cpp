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

}  // namespace
}  // namespace bingo::test
