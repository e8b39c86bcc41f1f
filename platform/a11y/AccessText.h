// The text assistive technology is given for a window: its code page 932 text in UTF-8, with
// line breaks as single line feeds and without the padding around it, so that a number
// shown as " 7" is announced as "7" and a popup's "\r\n" before its word is not read out.
#pragma once

#include <string>
#include <string_view>

#include "platform/api/Types.h"

namespace plat::a11y {

std::string AccessibleText(std::string_view cp932);
std::string AccessibleTextOf(HWND window);

}  // namespace plat::a11y
