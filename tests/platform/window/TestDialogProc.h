// A dialog procedure for tests that records what reaches the dialog and lets a test act in it.
#pragma once

#include <functional>
#include <vector>

#include "platform/api/User.h"

namespace bingo::test {

struct DialogScript {
    HWND dialog = nullptr;
    std::vector<std::pair<int, int>> commands;  // (ID, notification) in arrival order
    std::vector<POINT> clicks;  // WM_LBUTTONDOWN points that reached the dialog
    std::function<void(HWND)> onInit;
    // Return true when handled; unhandled IDOK and IDCANCEL end the dialog with their ID.
    std::function<bool(HWND, int)> onCommand;
    // Any other message; return true with *result set when handled.
    std::function<bool(HWND, UINT, WPARAM, LPARAM, INT_PTR*)> onMessage;

    int CountOf(int id) const
    {
        int n = 0;
        for (auto& c : commands)
            n += c.first == id;
        return n;
    }
};

inline INT_PTR ScriptedDialogProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_INITDIALOG) {
        SetWindowLongPtr(h, DWLP_USER, l);
        auto* s = reinterpret_cast<DialogScript*>(l);
        s->dialog = h;
        if (s->onInit)
            s->onInit(h);
        return TRUE;
    }
    auto* s = reinterpret_cast<DialogScript*>(GetWindowLongPtr(h, DWLP_USER));
    if (!s)
        return FALSE;
    if (s->onMessage) {
        INT_PTR result = 0;
        if (s->onMessage(h, m, w, l, &result))
            return result;
    }
    if (m == WM_LBUTTONDOWN)
        s->clicks.push_back(POINT {GET_X_LPARAM(l), GET_Y_LPARAM(l)});
    if (m == WM_COMMAND) {
        const int id = LOWORD(w);
        s->commands.emplace_back(id, HIWORD(w));
        if (s->onCommand && s->onCommand(h, id))
            return TRUE;
        if (id == IDOK || id == IDCANCEL)
            EndDialog(h, id);
        return TRUE;
    }
    return FALSE;
}

inline INT_PTR RunScripted(UINT templateId, DialogScript& script, HWND owner = nullptr)
{
    return DialogBoxParam(
        nullptr, MAKEINTRESOURCE(templateId), owner, &ScriptedDialogProc, reinterpret_cast<LPARAM>(&script));
}

}  // namespace bingo::test
