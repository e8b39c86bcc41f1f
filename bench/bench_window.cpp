// The window system's share of the caller's work: one roulette frame on the 75-button grid
// (target under 0.5 ms without the dwell itself) and opening and closing a 363 x 296 dialog of
// 80 controls (target under 10 ms), on the headless backend.

#include <array>
#include <cstdio>

#include <benchmark/benchmark.h>

#include "platform/api/User.h"
#include "platform/graphics/Font.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/window/WindowSystem.h"

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kDialogStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

struct Texts {
    char text[75][3];
};
constexpr Texts MakeTexts()
{
    Texts t {};
    for (int n = 1; n <= 75; ++n) {
        char* p = t.text[n - 1];
        if (n >= 10)
            *p++ = static_cast<char>('0' + n / 10);
        *p++ = static_cast<char>('0' + n % 10);
    }
    return t;
}
constexpr Texts kTexts = MakeTexts();

// The caller's layout: 75 grid buttons, the big display, two labels and two more buttons.
constexpr std::array<DialogItemTemplate, 80> MakeItems()
{
    std::array<DialogItemTemplate, 80> items {};
    for (int i = 0; i < 75; ++i)
        items[i] = DialogItemTemplate {"BUTTON", kTexts.text[i], static_cast<UINT>(1000 + i),
            static_cast<short>(7 + 24 * (i % 10)), static_cast<short>(97 + 24 * (i / 10)), 24, 24,
            kChild | WS_DISABLED | WS_TABSTOP | BS_PUSHBUTTON, 0};
    items[75] = {"BUTTON", "99", 1075, 260, 96, 96, 96, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0};
    items[76] = {"STATIC", "75", 1079, 260, 192, 96, 48, kChild | SS_CENTER | SS_CENTERIMAGE | SS_SUNKEN, 0};
    items[77] = {"BUTTON", "START", 1077, 260, 241, 96, 48, kChild | WS_TABSTOP | BS_PUSHBUTTON, 0};
    items[78] = {"STATIC", "Orvel BINGO", 1080, 7, 7, 349, 86, kChild | SS_CENTER | SS_SUNKEN, 0};
    items[79] = {"BUTTON", "Reach", 1078, 151, 265, 48, 24, kChild | WS_TABSTOP | BS_PUSHBUTTON, 0};
    return items;
}
constexpr std::array<DialogItemTemplate, 80> kItems = MakeItems();
constexpr DialogTemplate kTemplate {
    kDialogStyle, WS_EX_APPWINDOW, 0, 0, 363, 296, "Bench", "MS UI Gothic", 9, 0, 0, 1, kItems};

INT_PTR EndOnCancel(HWND h, UINT m, WPARAM w, LPARAM)
{
    if (m == WM_INITDIALOG)
        return TRUE;
    if (m == WM_COMMAND && LOWORD(w) == IDCANCEL) {
        EndDialog(h, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

INT_PTR Plain(HWND, UINT m, WPARAM, LPARAM)
{
    return m == WM_INITDIALOG;
}

void BM_TestDialogRouletteFrameHeadless(benchmark::State& state)
{
    plat::window::ResetWindowSystem();
    plat::headless::HeadlessBackend backend;
    plat::window::InstallBackend(&backend);
    plat::window::ForceThemedControls(true);
    HWND dialog = CreateDialogIndirectParam(nullptr, &kTemplate, nullptr, &Plain, 0);
    HFONT big = plat::gfx::CreatePointFont(850, "HG\x91n\x89p\x8Ap\xCE\xDF\xAF\xCC\xDF\x91\xCC");
    HWND display = GetDlgItem(dialog, 1075);
    SendMessage(display, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
    UpdateWindow(dialog);
    Sleep(0);
    int n = 0;
    char text[12];  // room for any int, so the compiler sees no truncation
    for (auto _ : state) {
        const int number = n++ % 75 + 1;
        std::snprintf(text, sizeof text, "%2d", number);
        SetWindowText(display, text);
        HWND button = GetDlgItem(dialog, 999 + number);
        EnableWindow(button, TRUE);
        Sleep(0);  // presents the frame; the dwell is what the caller adds
        EnableWindow(button, FALSE);
    }
    DestroyWindow(dialog);
    DeleteObject(big);
    plat::window::ResetWindowSystem();
    plat::window::InstallBackend(nullptr);
}
BENCHMARK(BM_TestDialogRouletteFrameHeadless)->Unit(benchmark::kMicrosecond);

void BM_OpenAndCloseDialog(benchmark::State& state)
{
    plat::window::ResetWindowSystem();
    plat::headless::HeadlessBackend backend;  // no script: input ends at once and closes it
    plat::window::InstallBackend(&backend);
    plat::window::ForceThemedControls(true);
    for (auto _ : state) {
        const INT_PTR result = DialogBoxIndirectParam(nullptr, &kTemplate, nullptr, &EndOnCancel, 0);
        benchmark::DoNotOptimize(result);
    }
    plat::window::ResetWindowSystem();
    plat::window::InstallBackend(nullptr);
}
BENCHMARK(BM_OpenAndCloseDialog)->Unit(benchmark::kMillisecond);

}  // namespace
