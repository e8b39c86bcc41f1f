// The Debian package made by CPack from the build, as `make package` makes it: control data
// that names what the program needs, the same files as an install, no maintainer script,
// programs hardened as Debian builds them, and nothing lintian warns of.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "tests/dist/TempInstall.h"

namespace {

namespace fs = std::filesystem;
using bingo::test::Quoted;
using bingo::test::Shell;

class Package : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_out = std::make_unique<bingo::test::TempFolder>();
        s_made = Shell("cd " + Quoted(BINGO_BUILD_DIR) + " && " + Quoted(BINGO_CPACK) + " -G DEB -B "
            + Quoted(s_out->Path().string()));
        for (const auto& entry : fs::directory_iterator(s_out->Path())) {
            if (entry.path().extension() == ".deb")
                s_deb = entry.path();
        }
    }
    static void TearDownTestSuite() { s_out.reset(); }
    void SetUp() override { ASSERT_FALSE(s_deb.empty()) << s_made.output; }

    static std::string Field(const std::string& name)
    {
        const auto r = Shell("dpkg-deb -f " + Quoted(s_deb.string()) + " " + name);
        EXPECT_EQ(r.status, 0) << r.output;
        return r.output;
    }

    static inline std::unique_ptr<bingo::test::TempFolder> s_out;
    static inline bingo::test::ShellResult s_made;
    static inline fs::path s_deb;
};

TEST_F(Package, ControlNamesTheLibrariesAndTheFaces)
{
    EXPECT_EQ(Field("Package"), "bingo\n");
    EXPECT_EQ(Field("Version"), BINGO_VERSION "\n");
    EXPECT_EQ(Field("Section"), "games\n");
    EXPECT_NE(Field("Maintainer"), "\n");
    EXPECT_GT(Field("Description").size(), 200u);
    const std::string depends = Field("Depends");
    // The faces the font rules name, the libraries the binary links (found by shlibdeps), and
    // the decorations' plugin a Wayland desktop without its own needs.
    for (const char* package : {"fonts-liberation2", "fonts-ipafont-gothic", "fonts-rocknroll", "libc6",
             "libsdl2-2.0-0", "libpng16-16", "libfreetype6", "libfontconfig1", "libpixman-1-0", "libx11-6",
             "libwayland-client0", "libdecor-0-plugin-1-cairo"})
        EXPECT_NE(depends.find(package), std::string::npos) << package << " in " << depends;
    // PNG files are libpng's alone: SDL_image would bring a codec library for every format.
    EXPECT_EQ(depends.find("libsdl2-image"), std::string::npos) << depends;
}

TEST_F(Package, HoldsTheFilesOfAnInstallUnderUsr)
{
    const auto listing = Shell("dpkg-deb --fsys-tarfile " + Quoted(s_deb.string()) + " | tar -t");
    ASSERT_EQ(listing.status, 0) << listing.output;
    std::set<std::string> files;
    std::istringstream lines(listing.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("./usr/", 0) == 0 && line.back() != '/')
            files.insert(line.substr(6));
    }
    EXPECT_EQ(files, bingo::test::ExpectedFiles());

    // The menu entry starts the packaged program where the package puts it.
    const auto entry = Shell("dpkg-deb --fsys-tarfile " + Quoted(s_deb.string())
        + " | tar -xO ./usr/share/applications/" BINGO_APP_ID ".desktop");
    EXPECT_NE(entry.output.find("\nExec=/usr/" BINGO_BINDIR "/bingo\n"), std::string::npos) << entry.output;
}

TEST_F(Package, LintianWarnsOfNothingEvenPedantic)
{
    const auto lint = Shell("lintian --no-cfg -I --pedantic " + Quoted(s_deb.string()));
    EXPECT_EQ(lint.status, 0) << lint.output;
    std::istringstream lines(lint.output);
    for (std::string line; std::getline(lines, line);) {
        for (const char* kind : {"E: ", "W: ", "P: "})
            EXPECT_NE(line.rfind(kind, 0), 0u) << line;
    }
}

TEST_F(Package, HasNoMaintainerScripts)
{
    // The only shared object is the program's private module: no ldconfig to run.
    const auto control = Shell("dpkg-deb --ctrl-tarfile " + Quoted(s_deb.string()) + " | tar -t");
    ASSERT_EQ(control.status, 0) << control.output;
    for (const char* script : {"preinst", "postinst", "prerm", "postrm", "triggers"})
        EXPECT_EQ(control.output.find(std::string("./") + script + "\n"), std::string::npos) << script;
}

TEST_F(Package, ProgramsAreHardenedAndUseTheSharedCxxRuntime)
{
    bingo::test::TempFolder root;
    const auto unpacked = Shell("dpkg-deb -x " + Quoted(s_deb.string()) + " " + Quoted(root.Path().string()));
    ASSERT_EQ(unpacked.status, 0) << unpacked.output;
    const std::string module = "usr/" BINGO_MODULEDIR "/a11y-bridge.so";
    for (const std::string& binary :
        {std::string("usr/" BINGO_BINDIR "/bingo"), std::string("usr/" BINGO_BINDIR "/bingo-headless"), module}) {
        SCOPED_TRACE(binary);
        const std::string path = Quoted((root.Path() / binary).string());
        // Relocations read-only and bound before the program runs (relro, now).
        const auto dynamic = Shell("readelf -d -W " + path);
        EXPECT_NE(dynamic.output.find("BIND_NOW"), std::string::npos) << dynamic.output;
        const auto headers = Shell("readelf -l -W " + path);
        EXPECT_NE(headers.output.find("GNU_RELRO"), std::string::npos) << headers.output;
        // Fortified calls (the C library's checked __*_chk entries) and the stack protector.
        const auto symbols = Shell("readelf --dyn-syms -W " + path);
        EXPECT_NE(symbols.output.find("_chk@"), std::string::npos) << "no fortified call";
        EXPECT_NE(symbols.output.find("__stack_chk_fail"), std::string::npos);
        const auto libraries = Shell("readelf -d -W " + path + " | grep NEEDED");
        EXPECT_NE(libraries.output.find("[libstdc++.so.6]"), std::string::npos) << libraries.output;
    }
    const auto ldd = Shell("ldd " + Quoted((root.Path() / "usr/" BINGO_BINDIR "/bingo").string()));
    EXPECT_NE(ldd.output.find("libstdc++.so.6 => /"), std::string::npos) << ldd.output;
}

}  // namespace
