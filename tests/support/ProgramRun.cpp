/*
 * Runs a program through the shell inside a temporary folder and collects what it leaves there.
 * RunProgram writes the script, builds the command line and leaves its execution to RunShell, then
 * adds the trace; SetUp must have made the folder first.
 */
#include "tests/support/ProgramRun.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace bingo::test {

namespace fs = std::filesystem;

namespace {

std::string ReadWholeFile(const fs::path& path)
{
    // A file that cannot be opened reads as empty text.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

void ProgramRunFixture::SetUp()
{
    std::string dir = (fs::temp_directory_path() / "bingo-run-XXXXXX").string();
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    // Set only once mkdtemp has filled in the X's and made the folder, so TearDown never removes
    // anything else.
    m_dir = dir;
}

void ProgramRunFixture::TearDown()
{
    if (!m_dir.empty()) {
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
}

ProgramRun ProgramRunFixture::RunProgram(
    const std::string& program, std::string_view script, const std::string& args, ScriptFrom from)
{
    const fs::path scriptPath = WriteScratch("script.txt", script), tracePath = m_dir / "trace.jsonl";
    fs::remove(tracePath);
    // Paths are quoted, so they must not contain a single quote; args is left bare for the shell
    // to split.
    std::string command = "'" + program + "' --trace '" + tracePath.string() + "' " + args;
    command += from == ScriptFrom::File ? " --script '" : " < '";
    command += scriptPath.string() + "'";
    ProgramRun run = RunShell(command);
    run.trace = ReadWholeFile(tracePath);
    return run;
}

ProgramRun ProgramRunFixture::RunShell(const std::string& commandLine)
{
    const fs::path errPath = m_dir / "err.txt";
    // Grouped, so that the command's own redirections (even of standard error) come first.
    const std::string command = "{ " + commandLine + "\n} 2> '" + errPath.string() + "'";
    const int raw = std::system(command.c_str());
    ProgramRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.err = ReadWholeFile(errPath);
    return run;
}

fs::path ProgramRunFixture::WriteScratch(const std::string& name, std::string_view text)
{
    const fs::path path = m_dir / name;
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // program reads it.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

}  // namespace bingo::test
