#include "platform/a11y/AccessText.h"

#include <vector>

#include "platform/api/User.h"
#include "platform/runtime/CodePage.h"

namespace plat::a11y {

std::string AccessibleText(std::string_view cp932)
{
    std::string text;
    for (std::size_t i = 0; i < cp932.size(); ++i) {
        // Either half of a CR LF pair, or a lone one, is one line break.
        if (cp932[i] == '\r') {
            text += '\n';
            if (i + 1 < cp932.size() && cp932[i + 1] == '\n')
                ++i;
            continue;
        }
        text += cp932[i];
    }
    std::string utf8 = Cp932ToUtf8(text);
    const auto isPadding = [](char c) { return c == ' ' || c == '\n' || c == '\t'; };
    std::size_t first = 0;
    while (first < utf8.size() && isPadding(utf8[first]))
        ++first;
    std::size_t last = utf8.size();
    while (last > first && isPadding(utf8[last - 1]))
        --last;
    return utf8.substr(first, last - first);
}

std::string AccessibleTextOf(HWND window)
{
    const int length = GetWindowTextLength(window);
    if (length <= 0)
        return {};
    std::vector<char> bytes(static_cast<std::size_t>(length) + 1);
    const int got = GetWindowText(window, bytes.data(), static_cast<int>(bytes.size()));
    return AccessibleText(std::string_view(bytes.data(), static_cast<std::size_t>(got > 0 ? got : 0)));
}

}  // namespace plat::a11y
