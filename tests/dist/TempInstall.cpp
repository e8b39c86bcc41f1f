#include "tests/dist/TempInstall.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace bingo::test {

namespace fs = std::filesystem;

ShellResult Shell(const std::string& command)
{
    ShellResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> buffer;
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        result.output.append(buffer.data(), n);
    const int raw = pclose(pipe);
    result.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TempFolder::TempFolder()
{
    std::string dir = (fs::temp_directory_path() / "bingo-dist-XXXXXX").string();
    if (mkdtemp(dir.data()))
        m_path = dir;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    if (!m_path.empty())
        fs::remove_all(m_path, ignored);
}

ShellResult InstallInto(const fs::path& prefix)
{
    return Shell(
        Quoted(BINGO_CMAKE) + " --install " + Quoted(BINGO_BUILD_DIR) + " --prefix " + Quoted(prefix.string()));
}

std::set<std::string> FilesUnder(const fs::path& root)
{
    std::set<std::string> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (it->is_regular_file())
            files.insert(fs::relative(it->path(), root).string());
    }
    return files;
}

std::set<std::string> ExpectedFiles()
{
    const std::string id = BINGO_APP_ID, bin = BINGO_BINDIR, data = BINGO_DATADIR;
    std::set<std::string> files = {
        bin + "/bingo",
        bin + "/bingo-headless",
        std::string(BINGO_MODULEDIR) + "/a11y-bridge.so",
        data + "/bingo/fonts.conf",
        data + "/applications/" + id + ".desktop",
        data + "/metainfo/" + id + ".metainfo.xml",
        std::string(BINGO_MANDIR) + "/man6/bingo.6.gz",
        std::string(BINGO_MANDIR) + "/man6/bingo-headless.6.gz",
        std::string(BINGO_DOCDIR) + "/copyright",
        std::string(BINGO_DOCDIR) + "/changelog.gz",
    };
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const std::string square = std::to_string(size) + "x" + std::to_string(size);
        files.insert(data + "/icons/hicolor/" + square + "/apps/" + id + ".png");
    }
    files.insert(data + "/icons/hicolor/scalable/apps/" + id + ".svg");
    return files;
}

}  // namespace bingo::test
