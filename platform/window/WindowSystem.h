// The window system's own interface for what sits beside the program rather than above it:
// the display backend's installation, test resets, and the lookups that tests, the headless
// runner and the framework need. The program itself uses platform/api/User.h only.
#pragma once

#include <optional>
#include <vector>

#include "platform/api/Types.h"
#include "platform/display/DisplayBackend.h"

namespace plat::window {

// The backend that shows the top-level windows and brings input back. Not owned: the caller
// keeps it alive while it is installed; nullptr uninstalls it. Windows that already exist keep
// their backend windows only if the same backend stays installed, so install before creating.
// With no backend, nothing is shown, Sleep sleeps for real and waiting for input finds that no
// input will ever come. The screen's DPI becomes the backend's (96 with none): install before
// any font or window is made, or set it afterwards with gfx::SetScreenDpi.
void InstallBackend(display::DisplayBackend* backend);
display::DisplayBackend* InstalledBackend();

// Destroys every window and returns the window system to its state at start: only the
// built-in classes, an empty queue, no focus, capture, main window, quit request.
// The installed backend and the subscribers to the changes stay.
void ResetWindowSystem();

// The backend window that shows a top-level window, and back; 0 or NULL when there is none.
display::WindowId BackendWindowOf(HWND topLevel);
HWND WindowFromBackend(display::WindowId id);

// The top-level window that a window belongs to (itself when it is one); NULL for a non-window.
HWND TopLevelOf(HWND window);
// Every top-level window, in creation order.
std::vector<HWND> TopLevelWindows();
// The window that a user's input would reach: the most recently activated visible, enabled
// top-level window; NULL when there is none.
HWND InputTopLevel();

// The centre of the control with that ID among the children of a top-level window, in the
// top-level window's client pixels; nullopt when there is no such control.
std::optional<POINT> ControlCentre(HWND topLevel, int controlId);
// The RT_DIALOG resource ID a dialog was made from; 0 when it was not made from a resource.
UINT DialogTemplateId(HWND dialog);

// Whether push buttons are drawn themed. Decided on first use from the program's RT_MANIFEST
// resource 1 (themed when it asks for Microsoft.Windows.Common-Controls 6.0.0.0); a test may
// force it either way (nullopt: read the manifest again), and ResetWindowSystem decides afresh.
bool ThemedControls();
void ForceThemedControls(std::optional<bool> themed);

// The largest DPI from minDpi to maxDpi at which each of the program's dialog templates, laid
// out at that DPI, fits the work area (screen pixels), with the frame's extents on each side
// (left, top, right, bottom) added round those with a caption; minDpi when none fits.
int LargestFittingDpi(RECT workArea, RECT frame, int minDpi, int maxDpi);

// Full screen, for a projector: every top-level window, and each made while it lasts, covers
// the whole screen with no frame, its content centred and its background filling the margins,
// at the largest DPI at which every dialog fits the screen (or the one SetFullScreenDpi gave);
// off gives each window back the DPI, place and size it had. F11 switches it, as a user would.
// Turned on before any window exists, the DPI set then is the one the windows take when it ends.
void SetFullScreen(bool on);
bool FullScreen();
// The DPI full screen draws at from now on; 0, as at start: the largest that fits.
void SetFullScreenDpi(int dpi);

// Changes the screen's DPI while the program runs, as a desktop whose resolution changes does:
// each dialog made from a template is laid out again at the new DPI (its size, its controls'
// places and sizes, its template font) and is then sent WM_DPICHANGED, for the program to make
// again what it sized by the DPI. A window keeps its top-left corner; a popup goes where its
// template puts it from its owner's client corner; full screen stays, its content centred.
void ChangeDpi(int dpi);

// Live counts for leak checks: windows, queued messages.
std::size_t WindowCount();
std::size_t QueuedMessageCount();

}  // namespace plat::window
