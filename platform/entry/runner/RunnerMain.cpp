// main() of bingo-headless: the real program on the headless backend, driven by a script, with
// the trace of what a user would have seen. Exit status: the program's own; 2 for bad options
// or a script line that cannot be read or carried out (lines left when the program ends
// included); 1 when a file cannot be read or written whole (the script, the trace, a capture,
// the usage on standard output) or the system cannot convert code page 932. Every failure is
// one line on standard error, never a silent success.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/entry/Backend.h"
#include "platform/entry/HelpText.h"
#include "platform/entry/runner/Quote.h"
#include "platform/entry/runner/RunnerHelp.h"
#include "platform/entry/runner/RunnerOptions.h"
#include "platform/entry/runner/Script.h"
#include "platform/entry/runner/ScriptPlayer.h"
#include "platform/entry/runner/TraceWriter.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/FileRead.h"
#include "platform/runtime/ProcessStart.h"
#include "platform/window/Trace.h"

namespace {

constexpr int EXIT_IO = 1;
constexpr int EXIT_USAGE = 2;

void SayFailure(const std::string& what, int error)
{
    std::fprintf(stderr, "bingo-headless: %s: %s\n", what.c_str(), std::strerror(error));
}

// The whole script, read with the system's own calls so that every failure has its reason: a
// folder opens as the script or as standard input, and only reading it fails (EISDIR); a
// closed standard input fails with EBADF.
std::optional<std::string> ReadScript(const std::optional<std::string>& path)
{
    const std::string name = path ? "script " + plat::runner::Quote(*path, plat::runner::PATH_LIMIT)
                                  : std::string("the script on standard input");
    const int fd = path ? ::open(path->c_str(), O_RDONLY | O_CLOEXEC) : STDIN_FILENO;
    if (fd < 0) {
        SayFailure("cannot open " + name, errno);
        return std::nullopt;
    }
    int error = 0;
    std::optional<std::string> text = plat::ReadToEnd(fd, &error);
    if (path)
        ::close(fd);
    if (!text)
        SayFailure("cannot read " + name, error);
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace plat;
    IgnoreFileSizeSignal();

    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const runner::OptionsResult parsed = runner::ParseOptions(args);
    if (parsed.help || parsed.version) {
        if (!entry::PrintWhole(parsed.help ? runner::RunnerHelp() : runner::RunnerVersion())) {
            SayFailure(parsed.help ? "cannot write the help to standard output"
                                   : "cannot write the version to standard output",
                errno);
            return EXIT_IO;
        }
        return 0;
    }
    if (!parsed.options) {
        std::fprintf(stderr, "bingo-headless: %s\n%.*s\n", parsed.error.c_str(), static_cast<int>(runner::USAGE.size()),
            runner::USAGE.data());
        return EXIT_USAGE;
    }
    const runner::RunnerOptions& options = *parsed.options;
    if (const std::optional<std::string> why = CodePageUnavailable()) {
        std::fprintf(stderr, "bingo-headless: no code page 932 converter: %s\n", why->c_str());
        return 1;
    }

    const std::optional<std::string> text = ReadScript(options.scriptPath);
    if (!text)
        return EXIT_IO;
    runner::ParsedScript script = runner::ParseScript(*text);
    if (script.error) {
        std::fprintf(stderr, "%s\n", runner::FormatScriptError(*script.error).c_str());
        return EXIT_USAGE;
    }

    const std::unique_ptr<display::DisplayBackend> created = entry::CreateBackend("headless", {options.tick});
    // The player and the trace's clock need the headless backend's own calls.
    auto& backend = dynamic_cast<headless::HeadlessBackend&>(*created);
    backend.SetDpi(options.dpi);
    std::optional<runner::TraceWriter> trace;
    if (options.tracePath) {
        trace.emplace(*options.tracePath, [&backend, start = options.tick] { return backend.Now() - start; });
        if (!trace->IsOpen()) {
            std::fprintf(stderr, "bingo-headless: %s\n", trace->Error().c_str());
            return EXIT_IO;
        }
        window::Subscribe(*trace);
    }
    runner::ScriptPlayer player(backend, std::move(script.lines));
    player.Start();
    const int status = entry::RunProgram(
        backend, {.commandLine = options.continueGame ? "--continue" : "", .profile = options.savedGamePath});
    player.ReportUntaken();

    if (trace)
        window::Unsubscribe(*trace);
    const bool traced = !trace || trace->Close();
    if (!traced)
        std::fprintf(stderr, "bingo-headless: %s\n", trace->Error().c_str());
    if (player.Failed())
        return player.Error()->kind == runner::ScriptErrorKind::Io ? EXIT_IO : EXIT_USAGE;
    if (!traced)
        return EXIT_IO;
    return status;
}
