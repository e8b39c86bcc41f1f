// A scratch prefix with the build installed into it, as `cmake --install` does for a user, and
// the few outside commands the shipping tests read back with.
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace bingo::test {

struct ShellResult {
    int status = -1;  // exit status; -1 when the command did not exit normally
    std::string output;  // standard output and standard error, interleaved
};

// Runs a command line with /bin/sh.
ShellResult Shell(const std::string& command);
// The text quoted for the shell as one word.
std::string Quoted(const std::string& text);
std::string ReadText(const std::filesystem::path& path);

// A folder of its own under the system's temporary folder, removed with everything in it when
// the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// `cmake --install` of the build into prefix; the failure's output otherwise.
ShellResult InstallInto(const std::filesystem::path& prefix);

// The regular files under root, as paths relative to it.
std::set<std::string> FilesUnder(const std::filesystem::path& root);

// What an install puts into its prefix, relative to it.
std::set<std::string> ExpectedFiles();

}  // namespace bingo::test
