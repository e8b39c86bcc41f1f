// The one place where a program's entry picks its display backend, by name, and runs the
// program on it. Both programs (the desktop caller, the headless runner) come through here.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display/DisplayBackend.h"

namespace plat::entry {

struct BackendOptions {
    std::uint32_t startTick = 0;  // where the headless backend's virtual clock starts
};

// Backends are chosen by name, never by silent fallback: "sdl" or "headless".
// Returns nullptr, with the reason in *error when error is not null, for an unknown name or a
// backend that cannot start (no display to open).
std::unique_ptr<display::DisplayBackend> CreateBackend(
    std::string_view name, const BackendOptions& options = {}, std::string* error = nullptr);

// What the program is started with beyond its display: its own options (CWinApp::m_lpCmdLine)
// and where it keeps its state from run to run (m_pszProfileName; nullopt: nowhere).
struct ProgramStart {
    std::string commandLine;
    std::optional<std::string> profile;
};

// Installs the backend in the window system, enters the framework and uninstalls the backend
// when the program returns. Returns the program's exit status.
int RunProgram(display::DisplayBackend& backend, const ProgramStart& start = {});

}  // namespace plat::entry
