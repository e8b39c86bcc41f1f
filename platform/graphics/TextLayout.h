// Breaking text into the lines DrawText shows. Pure layout over an advance function, so the
// rules can be tested without any font.
//
// Lines end at \r\n, \n and a lone \r, unless DT_SINGLELINE. With DT_WORDBREAK a line also
// ends where the next character would pass the width: Latin text breaks after spaces (which
// hang past the edge and are not counted), Japanese text between any two characters except
// before closing marks, small kana and the long-vowel mark and after opening brackets; a
// word wider than the whole line is broken between characters so nothing is lost.
#pragma once

#include "platform/api/Types.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::gfx {

struct TextLine {
    std::size_t begin = 0;  // [begin, end) in the laid-out text, line breaks excluded
    std::size_t end = 0;
    int width = 0;  // sum of advances
};

using AdvanceFn = std::function<int(char32_t)>;

// At least one line, even for empty text. maxWidth matters only with DT_WORDBREAK.
std::vector<TextLine> LayoutText(std::u32string_view text, UINT format, int maxWidth, const AdvanceFn& advance);

// True when a wrapped line may end between a and b.
bool CanBreakBetween(char32_t a, char32_t b);

// Removes '&' prefixes as DrawText does without DT_NOPREFIX: "&&" is one '&', any other '&'
// is dropped. *underlined becomes the index, in the result, of the character after the last
// single '&' (the one drawn underlined), or npos when there is none.
std::u32string StripPrefixes(std::u32string_view text, std::size_t* underlined = nullptr);

}  // namespace plat::gfx
