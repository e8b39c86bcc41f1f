// main() of the real program: opens the desktop's display, hands it to the window system and
// enters the framework, with the windows on the accessibility bus when there is one. A bad
// command line (ScaleOption.h) is one line and exit status 2; a system that cannot convert the
// program's texts, or a display that cannot be opened, is said in one line, exit status 1.
#include <errno.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/a11y/DesktopAccessibility.h"
#include "platform/entry/Backend.h"
#include "platform/entry/DesktopHelp.h"
#include "platform/entry/HelpText.h"
#include "platform/entry/ScaleOption.h"
#include "platform/framework/CWinApp.h"
#include "platform/graphics/Font.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/ProcessStart.h"
#include "platform/runtime/UserFolders.h"
#include "platform/window/WindowSystem.h"

int main(int argc, char** argv)
{
    plat::PrepareProcess();
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const plat::entry::ScaleParse parsed = plat::entry::ParseScaleOption(args);
    if (parsed.help || parsed.version) {
        if (plat::entry::PrintWhole(parsed.help ? plat::entry::DesktopHelp() : plat::entry::DesktopVersion()))
            return 0;
        std::fprintf(
            stderr, "%s: cannot write to standard output: %s\n", program_invocation_short_name, std::strerror(errno));
        return 1;
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, parsed.error.c_str());
        return 2;
    }
    if (const std::optional<std::string> why = plat::CodePageUnavailable()) {
        std::fprintf(stderr, "%s: no code page 932 converter: %s\n", program_invocation_short_name, why->c_str());
        return 1;
    }
    std::string error;
    std::unique_ptr<plat::display::DisplayBackend> backend = plat::entry::CreateBackend("sdl", {}, &error);
    if (!backend) {
        std::fprintf(stderr, "%s: cannot open a display: %s\n", program_invocation_short_name, error.c_str());
        return 1;
    }
    // Not entry::RunProgram: the windows are on the accessibility bus while the program runs,
    // from after the backend is installed until before it goes.
    plat::window::InstallBackend(backend.get());
    // The window's DPI is the same with --fullscreen or without: F11 gives that window back.
    // Full screen draws at the largest DPI that fits the screen, or at --scale's if it fits.
    std::string clamped;
    if (parsed.scale)
        plat::gfx::SetScreenDpi(
            plat::entry::ScaledDpi(*parsed.scale, *backend, false, parsed.fullScreen ? nullptr : &clamped));
    if (parsed.fullScreen && parsed.scale && !parsed.scale->fit)
        plat::window::SetFullScreenDpi(plat::entry::ScaledDpi(*parsed.scale, *backend, true, &clamped));
    if (!clamped.empty())
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, clamped.c_str());
    plat::window::SetFullScreen(parsed.fullScreen);
    std::unique_ptr<plat::a11y::DesktopAccessibility> accessibility = plat::a11y::DesktopAccessibility::Start();
    // The user's last game is kept in the state folder; with nowhere to keep it (no HOME), none is.
    const std::optional<std::string> lastGame = plat::UserStateFile("last-game");
    const int result = AfxWinMain(parsed.continueGame ? "--continue" : "", lastGame ? lastGame->c_str() : nullptr);
    accessibility.reset();
    plat::window::InstallBackend(nullptr);
    return result;
}
