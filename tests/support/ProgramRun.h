// Runs a built program (bingo-headless) as a user would, with a script, in a scratch folder
// of its own per test: exit status, standard error and trace file come back as text.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace bingo::test {

struct ProgramRun {
    int status = -1;  // the exit status; -1 when the program did not exit normally
    std::string err;
    std::string trace;
};

enum class ScriptFrom {
    StandardInput,
    File,  // given by --script
};

class ProgramRunFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `program --trace FILE args`, with the script taken as `from` says. A trace left by an
    // earlier run is removed first, so a run that writes none reads as an empty trace.
    ProgramRun RunProgram(
        const std::string& program, std::string_view script, const std::string& args, ScriptFrom from);
    // Runs a command line through the shell as written (the program, its arguments and
    // redirections), with standard error read back; the trace stays empty.
    ProgramRun RunShell(const std::string& commandLine);
    // Writes a file in the scratch folder and returns its path.
    std::filesystem::path WriteScratch(const std::string& name, std::string_view text);

    std::filesystem::path m_dir;
};

}  // namespace bingo::test
