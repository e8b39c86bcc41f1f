// main() of every test program. Before any test runs, the program's home, cache and state
// folders are pointed at folders of this test's own, so that no test reads or writes the
// developer's own: the kept font answers would otherwise let a font test pass on a warm cache,
// and a game played by a test would replace the user's last game. Programs the tests start
// inherit them.
//
// The cache and state folders lie in the build tree (BINGO_TEST_SCRATCH, set by
// bingo_add_test). The home is a short folder of /tmp, made here and removed at the end:
// fontconfig 2.14 leaks a buffer while it reads its configuration when the path of the user's
// configuration folder is long (over about 90 bytes), which a build tree's path can be, and the
// sanitized tests would take that for a leak of ours.
//
// The temporary folder too (TMPDIR, and GoogleTest's TEST_TMPDIR) is one made for this run in
// the system's and removed with everything in it when the tests end, so a run leaves nothing
// there, whatever a test forgot to remove. It stays outside the build tree: the install tests
// need a prefix away from it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <string>

namespace {

// ctest runs each test of a program as a process of its own, side by side: each gets folders of
// its own too, named after its filter, so that one test never empties or reads another's.
std::string ScratchFor(int argc, char** argv)
{
    std::string scratch = BINGO_TEST_SCRATCH;
    const std::string flag = "--gtest_filter=";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind(flag, 0) != 0)
            continue;
        std::string name = arg.substr(flag.size());
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-')
                c = '_';
        scratch.append("/").append(name, 0, 200);
        mkdir(scratch.c_str(), 0700);
    }
    return scratch;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string scratch = ScratchFor(argc, argv);
    for (const auto& [variable, folder] : {std::pair {"XDG_CACHE_HOME", "/cache"}, std::pair {"XDG_STATE_HOME", "/state"}}) {
        const std::string path = scratch + folder;
        mkdir(path.c_str(), 0700);
        setenv(variable, path.c_str(), 1);
    }
    // A death test's child is this program run again, and dies: it keeps its parent's home.
    bool deathTestChild = false;
    for (int i = 1; i < argc; ++i)
        deathTestChild = deathTestChild || std::string(argv[i]).rfind("--gtest_internal_run_death_test", 0) == 0;
    char home[] = "/tmp/bingo-home.XXXXXX";
    if (!deathTestChild) {
        if (!mkdtemp(home)) {
            std::perror("bingo test: no home folder in /tmp");
            return 1;
        }
        setenv("HOME", home, 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
    }
    // One per process: ctest runs the cases of one program side by side. A death test's child
    // keeps its parent's, which it could not remove.
    const char* system = getenv("TMPDIR");
    std::string temp = std::string(system && *system == '/' ? system : "/tmp") + "/bingo-tests-XXXXXX";
    const bool ownTemp = !deathTestChild && mkdtemp(temp.data()) != nullptr;
    if (ownTemp) {
        setenv("TMPDIR", temp.c_str(), 1);
        setenv("TEST_TMPDIR", temp.c_str(), 1);
    }
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    if (!deathTestChild)
        std::filesystem::remove_all(home, ignored);
    if (ownTemp)
        std::filesystem::remove_all(temp, ignored);
    return result;
}
