// main() of every test program. Before any test runs, the program's home, cache and state
// folders are pointed at folders of this test program's own in the build tree (BINGO_TEST_SCRATCH,
// set by bingo_add_test), so that no test reads or writes the developer's own: the kept font
// answers would otherwise let a font test pass on a warm cache, and a game played by a test
// would replace the user's last game. Programs the tests start inherit them.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cctype>
#include <string>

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

int main(int argc, char** argv)
{
    const std::string scratch = ScratchFor(argc, argv);
    const struct {
        const char* variable;
        const char* folder;
    } places[] = {{"HOME", "/home"}, {"XDG_CACHE_HOME", "/cache"}, {"XDG_STATE_HOME", "/state"}};
    for (const auto& place : places) {
        const std::string path = scratch + place.folder;
        mkdir(path.c_str(), 0700);
        setenv(place.variable, path.c_str(), 1);
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
