// Which of the program's data files and modules may be taken: only those no other user can
// change. Before, any ancestor folder of the program was searched, so a file anyone could lay
// in /tmp/lib was loaded into a copied program.
#include "platform/runtime/DataFile.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace bingo::test {
using namespace plat;
namespace {

namespace fs = std::filesystem;

TEST(DataFile, OnlyFilesNoOtherUserCanChangeAreTrusted)
{
    std::string made = (fs::temp_directory_path() / "bingo-data-XXXXXX").string();
    ASSERT_NE(::mkdtemp(made.data()), nullptr);
    const fs::path dir = made;
    const struct {
        const char* what;
        mode_t folder;  // of the folder holding the file
        mode_t file;
        bool trusted;
    } cases[] = {
        {"a folder and a file of the user's", 0755, 0644, true},
        {"a folder only the user may enter", 0700, 0600, true},
        {"a file anyone can write", 0755, 0666, false},
        {"a folder anyone can write", 0777, 0644, false},
        {"a folder anyone can write, with the sticky bit (/tmp)", 01777, 0644, true},
        {"a folder of the user's own group", 0775, 0644, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = dir / "folder";
        fs::remove_all(folder);
        fs::create_directory(folder);
        const fs::path file = folder / "fonts.conf";
        std::ofstream(file) << "<fontconfig/>";
        ASSERT_EQ(::chmod(folder.c_str(), c.folder), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.file), 0);
        EXPECT_EQ(TrustedPath(file), c.trusted);
    }
    // Another user's file or folder: only root can make one here.
    if (::geteuid() == 0) {
        const fs::path file = dir / "folder" / "fonts.conf";
        ASSERT_EQ(::chmod((dir / "folder").c_str(), 0755), 0);
        ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(TrustedPath(file));
        ASSERT_EQ(::chown(file.c_str(), 0, 0), 0);
        ASSERT_EQ(::chown((dir / "folder").c_str(), 65534, 65534), 0);
        EXPECT_FALSE(TrustedPath(file));
    }
    EXPECT_FALSE(TrustedPath(dir / "missing"));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace bingo::test
