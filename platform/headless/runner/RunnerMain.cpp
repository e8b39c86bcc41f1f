// main() of bingo-headless: the real program on the headless backend, driven by a script, with
// the trace of what a user would have seen. Exit status: the program's own, 2 for bad options
// or a script line that cannot be carried out (lines left when the program ends included),
// 1 when the trace could not be written or the system cannot convert code page 932.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/framework/CWinApp.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/runner/RunnerOptions.h"
#include "platform/headless/runner/Script.h"
#include "platform/headless/runner/ScriptPlayer.h"
#include "platform/headless/runner/TraceWriter.h"
#include "platform/runtime/CodePage.h"
#include "platform/window/Trace.h"
#include "platform/window/WindowSystem.h"

namespace {

constexpr int EXIT_USAGE = 2;

std::optional<std::string> ReadScript(const std::optional<std::string>& path)
{
    std::ostringstream text;
    // An empty input inserts no characters, which sets failbit on text alone, so an empty script
    // comes back as "" and not as nullopt.
    if (!path) {
        text << std::cin.rdbuf();
        return std::cin.bad() ? std::nullopt : std::optional(text.str());
    }
    // Binary mode hands the bytes to the parser as they are stored.
    std::ifstream file(*path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "bingo-headless: cannot open script %s: %s\n", path->c_str(), std::strerror(errno));
        return std::nullopt;
    }
    text << file.rdbuf();
    if (file.bad()) {
        std::fprintf(stderr, "bingo-headless: cannot read script %s\n", path->c_str());
        return std::nullopt;
    }
    return text.str();
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace plat;

    // The views point into argv, which lives as long as main does.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const runner::OptionsResult parsed = runner::ParseOptions(args);
    // Asked before the options are tested, so a request for help ends with status 0 and its text
    // on stdout, not stderr.
    if (parsed.help) {
        std::printf("%.*s\n", static_cast<int>(runner::USAGE.size()), runner::USAGE.data());
        return 0;
    }
    if (!parsed.options) {
        std::fprintf(stderr, "bingo-headless: %s\n%.*s\n", parsed.error.c_str(), static_cast<int>(runner::USAGE.size()),
            runner::USAGE.data());
        return EXIT_USAGE;
    }
    const runner::RunnerOptions& options = *parsed.options;
    // Comes before the script is read, so a system without the converter ends with 1 even when the
    // script is bad too.
    if (const std::optional<std::string> why = CodePageUnavailable()) {
        std::fprintf(stderr, "bingo-headless: no code page 932 converter: %s\n", why->c_str());
        return 1;
    }

    const std::optional<std::string> text = ReadScript(options.scriptPath);
    if (!text)
        return EXIT_USAGE;
    runner::ParsedScript script = runner::ParseScript(*text);
    if (script.error) {
        std::fprintf(stderr, "%s\n", runner::FormatScriptError(*script.error).c_str());
        return EXIT_USAGE;
    }

    // Declared before trace and player, and so destroyed after them: both hold on to it.
    headless::HeadlessBackend backend(options.tick);
    std::optional<runner::TraceWriter> trace;
    if (options.tracePath) {
        // The writer gets times relative to the start tick: with a tick of 1000, a Now() of 1250
        // gives 250.
        trace.emplace(*options.tracePath, [&backend, start = options.tick] { return backend.Now() - start; });
        if (!trace->IsOpen()) {
            std::fprintf(stderr, "bingo-headless: %s\n", trace->Error().c_str());
            return EXIT_USAGE;
        }
        // Set before the backend is installed and the player started, so nothing they may report
        // is missed. The pointer leads into the optional, which must not be reset while it is
        // registered.
        window::SetTraceObserver(&*trace);
    }
    window::InstallBackend(&backend);

    runner::ScriptPlayer player(backend, std::move(script.lines));
    // Has to precede AfxWinMain, which returns only when the program has ended.
    player.Start();
    const int status = AfxWinMain();
    // Must run before Failed() is asked, since lines left over count as a failure.
    player.ReportUntaken();

    // Detached before Close, so no event reaches a closed writer.
    window::SetTraceObserver(nullptr);
    // Without a trace this is true, so Error() below is reached only when trace holds a writer.
    const bool traced = !trace || trace->Close();
    if (!traced)
        std::fprintf(stderr, "bingo-headless: %s\n", trace->Error().c_str());
    // A failed script outranks a lost trace, and that outranks the program's own status: a program
    // that returns 0 with script lines left still ends with 2.
    if (player.Failed())
        return EXIT_USAGE;
    if (!traced)
        return 1;
    return status;
}
