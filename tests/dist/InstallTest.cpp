// `cmake --install` into a scratch prefix: every file a desktop needs and nothing else, a menu
// entry and metadata that the desktop's own validators accept and that start the program by
// its installed path, the icon as the .ico's small images and renderings of its drawing, and
// an uninstaller that takes it all back, with the folders it made.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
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

// The mean difference of the two images' channels, 0 to 255; sizes must agree.
double MeanDifference(const plat::gfx::Surface& a, const plat::gfx::Surface& b)
{
    double total = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            for (int shift : {0, 8, 16})
                total += std::abs(int((a.Pixel(x, y) >> shift) & 0xFF) - int((b.Pixel(x, y) >> shift) & 0xFF));
        }
    }
    return total / (3.0 * a.Width() * a.Height());
}

TEST_F(Installed, IconsAreTheIcoImagesAndRenderingsOfTheDrawing)
{
    const std::array<ResourceEntry, 1> table = {{{RT_GROUP_ICON, 128, g_bingoIco, g_bingoIco_size}}};
    ResourceRegistration registration(table);
    HICON icon = LoadIcon(GetModuleHandle(nullptr), MAKEINTRESOURCE(128));
    ASSERT_NE(icon, nullptr);
    const std::string icons = std::string(BINGO_DATADIR) + "/icons/hicolor/";
    const fs::path svg = At(icons + "scalable/apps/" BINGO_APP_ID ".svg");
    ASSERT_TRUE(fs::is_regular_file(svg));
    bingo::test::TempFolder scratch;

    for (const int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const std::string square = std::to_string(size) + "x" + std::to_string(size);
        const auto png = plat::gfx::ReadPng(At(icons + square + "/apps/" BINGO_APP_ID ".png").string());
        ASSERT_TRUE(png);
        ASSERT_EQ(png->Width(), size);
        ASSERT_EQ(png->Height(), size);
        // The drawing as rsvg renders it at that size, and the .ico's own image where it has one.
        const std::string rendered = (scratch.Path() / (square + ".png")).string();
        const auto render = Shell("rsvg-convert -w " + std::to_string(size) + " -h " + std::to_string(size) + " -o "
            + Quoted(rendered) + " " + Quoted(svg.string()));
        ASSERT_EQ(render.status, 0) << render.output;
        const auto drawing = plat::gfx::ReadPng(rendered);
        ASSERT_TRUE(drawing);
        if (size <= 32) {
            const auto own = plat::gfx::IconImage(icon, size);
            ASSERT_EQ(own.width, size);
            int wrong = 0;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x)
                    wrong += (png->Pixel(x, y) & 0xFFFFFFu) != (own.pixels[y * own.stride + x] & 0xFFFFFFu) ? 1 : 0;
            }
            EXPECT_EQ(wrong, 0) << "not the .ico's own image";
            // The drawing is the same design: at 32 pixels its rendering is close to the .ico's
            // (the edges blend where the .ico's are hard), at 16 it shows too little to compare.
            if (size == 32) {
                EXPECT_LT(MeanDifference(*drawing, *png), 8.0);
            }
        } else {
            EXPECT_EQ(MeanDifference(*drawing, *png), 0.0) << "not rendered from the drawing";
        }
    }
}

// Every folder under root, files' folders and empty ones alike.
std::set<std::string> FoldersUnder(const fs::path& root)
{
    std::set<std::string> folders;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_directory())
            folders.insert(fs::relative(entry.path(), root).string());
    }
    return folders;
}

TEST(Uninstall, TakesBackEveryFileAndTheFoldersItMadeOnly)
{
    const std::string data = BINGO_DATADIR;
    struct Case {
        const char* name;
        std::set<std::string> before;  // folders the prefix had before the install
        int installs;  // into the same prefix
    };
    const Case cases[] = {
        {"fresh prefix", {}, 1},
        {"fresh prefix, installed twice", {}, 2},
        {"a prefix in use",
            {BINGO_BINDIR, "lib", data, data + "/applications", data + "/icons", data + "/icons/hicolor",
                data + "/icons/hicolor/48x48", data + "/icons/hicolor/48x48/apps", data + "/man", data + "/man/man6"},
            1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bingo::test::TempFolder prefix;
        for (const std::string& folder : c.before)
            fs::create_directories(prefix.Path() / folder);
        for (int i = 0; i < c.installs; ++i)
            ASSERT_EQ(bingo::test::InstallInto(prefix.Path()).status, 0);
        // A folder the install made that holds another program's file now stays, with that file.
        fs::create_directories(prefix.Path() / data / "metainfo");
        std::ofstream(prefix.Path() / data / "metainfo/other.metainfo.xml") << "<component/>\n";
        const auto r
            = Shell(Quoted(std::string(BINGO_BUILD_DIR) + "/uninstall") + " " + Quoted(prefix.Path().string()));
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(
            bingo::test::FilesUnder(prefix.Path()), std::set<std::string> {data + "/metainfo/other.metainfo.xml"});
        std::set<std::string> left = c.before;
        left.insert({data, data + "/metainfo"});
        EXPECT_EQ(FoldersUnder(prefix.Path()), left);
    }
}

}  // namespace
