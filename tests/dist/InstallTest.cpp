// `cmake --install` into a scratch prefix: every file a desktop needs and nothing else, a menu
// entry and metadata that the desktop's own validators accept and that start the program by
// its installed path, the icon in every size made from the .ico without smoothing, and an
// uninstaller that takes it all back.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <regex>

#include "app/res/EmbeddedFiles.h"
#include "platform/api/Gdi.h"
#include "platform/api/Resource.h"
#include "platform/graphics/Icon.h"
#include "platform/graphics/Png.h"
#include "tests/dist/TempInstall.h"

namespace {

namespace fs = std::filesystem;
using bingo::test::Quoted;
using bingo::test::Shell;

class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_prefix = std::make_unique<bingo::test::TempFolder>();
        s_install = bingo::test::InstallInto(Prefix());
    }
    static void TearDownTestSuite() { s_prefix.reset(); }
    void SetUp() override { ASSERT_EQ(s_install.status, 0) << s_install.output; }

    static fs::path Prefix() { return s_prefix->Path(); }
    static fs::path At(const std::string& relative) { return Prefix() / relative; }
    static std::string Desktop() { return std::string(BINGO_DATADIR) + "/applications/" BINGO_APP_ID ".desktop"; }
    static std::string Metainfo() { return std::string(BINGO_DATADIR) + "/metainfo/" BINGO_APP_ID ".metainfo.xml"; }

    static inline std::unique_ptr<bingo::test::TempFolder> s_prefix;
    static inline bingo::test::ShellResult s_install;
};

// The value of key in a desktop entry; empty when it has none.
std::string EntryValue(const std::string& entry, const std::string& key)
{
    std::smatch m;
    const std::regex line("(^|\n)" + std::regex_replace(key, std::regex(R"([\[\]])"), R"(\$&)") + "=([^\n]*)");
    return std::regex_search(entry, m, line) ? m[2].str() : std::string();
}

TEST_F(Installed, HasEveryFileAndNoOther)
{
    const std::set<std::string> files = bingo::test::FilesUnder(Prefix());
    EXPECT_EQ(files, bingo::test::ExpectedFiles());
    for (const char* program : {"bingo", "bingo-headless"}) {
        const auto perms = fs::status(At(std::string(BINGO_BINDIR) + "/" + program)).permissions();
        EXPECT_NE(perms & fs::perms::others_exec, fs::perms::none) << program;
    }
    // The rules the program loads are the ones it was built and tested with.
    EXPECT_EQ(bingo::test::ReadText(At(std::string(BINGO_DATADIR) + "/bingo/fonts.conf")),
        bingo::test::ReadText(fs::path(BINGO_BUILD_DIR) / BINGO_DATADIR / "bingo/fonts.conf"));
}

TEST_F(Installed, MenuEntryAndMetadataPassTheDesktopsValidators)
{
    const auto desktop = Shell("desktop-file-validate " + Quoted(At(Desktop()).string()));
    EXPECT_EQ(desktop.status, 0) << desktop.output;
    EXPECT_EQ(desktop.output, "");
    const auto metainfo = Shell("appstreamcli validate --no-net " + Quoted(At(Metainfo()).string()));
    EXPECT_EQ(metainfo.status, 0) << metainfo.output;
    EXPECT_EQ(metainfo.output.find("\nW:"), std::string::npos) << metainfo.output;
}

TEST_F(Installed, MenuEntryStartsTheInstalledProgramUnderItsDesktopName)
{
    const std::string entry = bingo::test::ReadText(At(Desktop()));
    EXPECT_EQ(EntryValue(entry, "Exec"), (Prefix() / BINGO_BINDIR / "bingo").string());
    EXPECT_EQ(EntryValue(entry, "Icon"), BINGO_APP_ID);
    EXPECT_EQ(EntryValue(entry, "StartupWMClass"), BINGO_APP_ID);
    EXPECT_EQ(EntryValue(entry, "Categories"), "Game;");
    for (const char* key : {"Name", "Name[ja]", "Comment", "Comment[ja]"})
        EXPECT_NE(EntryValue(entry, key), "") << key;
    // The menu's other ways in: full screen, for a projector, and
    // the last game taken up again.
    EXPECT_EQ(EntryValue(entry, "Actions"), "fit-screen;continue;");
    const struct {
        const char* group;
        const char* options;
    } actions[] = {{"fit-screen", " --fullscreen"}, {"continue", " --continue"}};
    for (const auto& a : actions) {
        const auto action = entry.find("\n[Desktop Action " + std::string(a.group) + "]\n");
        ASSERT_NE(action, std::string::npos) << a.group;
        const std::string actionGroup = entry.substr(action + 1);
        EXPECT_EQ(EntryValue(actionGroup, "Exec"), (Prefix() / BINGO_BINDIR / "bingo").string() + a.options);
        EXPECT_NE(EntryValue(actionGroup, "Name[ja]"), "") << a.group;
    }

    const std::string meta = bingo::test::ReadText(At(Metainfo()));
    EXPECT_NE(meta.find("<id>" BINGO_APP_ID "</id>"), std::string::npos);
    EXPECT_NE(meta.find("<launchable type=\"desktop-id\">" BINGO_APP_ID ".desktop</launchable>"), std::string::npos);
    EXPECT_NE(meta.find("<release version=\"" BINGO_VERSION "\""), std::string::npos);
    EXPECT_NE(meta.find("<content_rating type=\"oars-1.1\""), std::string::npos);
    for (const char* tag : {"<name xml:lang=\"ja\">", "<summary xml:lang=\"ja\">", "<p xml:lang=\"ja\">"})
        EXPECT_NE(meta.find(tag), std::string::npos) << tag;
    // The screenshots are the runner's pictures, at their real size.
    const auto shot = plat::gfx::ReadPng(BINGO_SCREENSHOT);
    ASSERT_TRUE(shot);
    const std::string size
        = "width=\"" + std::to_string(shot->Width()) + "\" height=\"" + std::to_string(shot->Height()) + "\"";
    EXPECT_NE(meta.find(size), std::string::npos) << size;
}

TEST_F(Installed, IconsAreTheIcoImagesBlownUpPixelForPixel)
{
    const std::array<ResourceEntry, 1> table = {{{RT_GROUP_ICON, 128, g_bingoIco, g_bingoIco_size}}};
    ResourceRegistration registration(table);
    HICON icon = LoadIcon(GetModuleHandle(nullptr), MAKEINTRESOURCE(128));
    ASSERT_NE(icon, nullptr);

    struct Case {
        int size;
        int from;  // the .ico image it is made of
    };
    for (const Case c : {Case {16, 16}, Case {32, 32}, Case {48, 32}, Case {64, 32}, Case {128, 32}, Case {256, 32}}) {
        SCOPED_TRACE(c.size);
        const auto source = plat::gfx::IconImage(icon, c.from);
        ASSERT_EQ(source.width, c.from);
        const std::string square = std::to_string(c.size) + "x" + std::to_string(c.size);
        const auto png = plat::gfx::ReadPng(
            At(std::string(BINGO_DATADIR) + "/icons/hicolor/" + square + "/apps/" BINGO_APP_ID ".png").string());
        ASSERT_TRUE(png);
        ASSERT_EQ(png->Width(), c.size);
        ASSERT_EQ(png->Height(), c.size);
        // Nearest neighbour: each pixel is the source pixel under its centre, never a blend.
        int wrong = 0;
        for (int y = 0; y < c.size; ++y) {
            for (int x = 0; x < c.size; ++x) {
                const int sx = (2 * x + 1) * c.from / (2 * c.size), sy = (2 * y + 1) * c.from / (2 * c.size);
                const std::uint32_t want = source.pixels[sy * source.stride + sx] & 0xFFFFFFu;
                wrong += (png->Pixel(x, y) & 0xFFFFFFu) != want ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(Uninstall, TakesBackEveryFileOfAnInstall)
{
    bingo::test::TempFolder prefix;
    ASSERT_EQ(bingo::test::InstallInto(prefix.Path()).status, 0);
    fs::create_directories(prefix.Path() / BINGO_DATADIR / "applications/other");  // not ours: stays
    const auto r = Shell(Quoted(std::string(BINGO_BUILD_DIR) + "/uninstall") + " " + Quoted(prefix.Path().string()));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(bingo::test::FilesUnder(prefix.Path()), std::set<std::string> {});
    EXPECT_FALSE(fs::exists(prefix.Path() / BINGO_DATADIR / "bingo"));
    EXPECT_TRUE(fs::exists(prefix.Path() / BINGO_DATADIR / "applications/other"));
}

}  // namespace
