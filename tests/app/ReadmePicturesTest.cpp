// Every picture the README shows is what the program draws from docs/make-captures.sh today:
// the script is run into a scratch folder and each picture compared pixel for pixel. A change
// to what the window shows fails here until the pictures are made again (run the script).
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "platform/graphics/Png.h"
#include "tests/support/ImageCompare.h"

namespace bingo::test {
namespace {

namespace fs = std::filesystem;

fs::path SourceDir()
{
    const char* root = std::getenv("BINGO_SOURCE_DIR");
    return root ? root : ".";
}

// The pictures README.md shows, by their names under docs/images.
std::set<std::string> ReadmePictures()
{
    std::ifstream in(SourceDir() / "README.md");
    std::ostringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    std::set<std::string> names;
    const std::regex picture(R"(\]\(docs/images/([A-Za-z0-9_-]+\.png)\))");
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), picture); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1].str());
    return names;
}

TEST(ReadmePictures, AreWhatTheProgramDrawsFromTheirScript)
{
    const std::set<std::string> shown = ReadmePictures();
    ASSERT_FALSE(shown.empty());
    const fs::path out = fs::path(BINGO_TEST_SCRATCH) / "readme-pictures";
    fs::remove_all(out);
    std::string command = "'";
    command += (SourceDir() / "docs/make-captures.sh").string();
    command += "' '" BINGO_HEADLESS_PATH "' '";
    command += out.string();
    command += "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

    // The script makes every picture the README shows, and no picture the README leaves out.
    std::set<std::string> made;
    for (const auto& entry : fs::directory_iterator(out))
        made.insert(entry.path().filename().string());
    EXPECT_EQ(made, shown);
    for (const std::string& name : shown) {
        SCOPED_TRACE(name);
        const auto kept = plat::gfx::ReadPng((SourceDir() / "docs/images" / name).string());
        const auto drawn = plat::gfx::ReadPng((out / name).string());
        ASSERT_TRUE(kept) << "docs/images/" << name << " cannot be read";
        ASSERT_TRUE(drawn);
        EXPECT_TRUE(ImagesMatch("readme-" + name, drawn->View(), kept->View()))
            << "docs/images/" << name << " is stale: run docs/make-captures.sh";
    }
}

}  // namespace
}  // namespace bingo::test
