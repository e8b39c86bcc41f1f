/*
 * Cuts text into lines, each an index range with its summed advance width, and strips '&'
 * prefixes. LayoutText finds the paragraphs and, under DT_WORDBREAK, passes non-empty ones to
 * WrapParagraph, which fills lines greedily and asks CanBreakBetween where they may end. The
 * ranges index the caller's text, so that text must stay unchanged while they are used.
 */
#include "platform/graphics/TextLayout.h"

#include "platform/api/Gdi.h"

#include <algorithm>

namespace plat::gfx {

namespace {

bool IsSpace(char32_t c)
{
    // U+3000 also lies in IsWideScript's first range; CanBreakBetween tests for spaces first, so
    // it counts as a space there.
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

// Scripts written without spaces, where a line may break between any two characters.
bool IsWideScript(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF)  // CJK radicals, punctuation, kana, kanji
        || (c >= 0xF900 && c <= 0xFAFF)  // compatibility ideographs
        || (c >= 0xFF00 && c <= 0xFFEF)  // full- and half-width forms
        || (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

// Characters that may not begin a line.
bool NoLineStart(char32_t c)
{
    static constexpr std::u32string_view kSet
        = U"、。，．・：；？！ー～）」』】〕〉》｝］゛゜ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ"
          U"ｧｨｩｪｫｯｬｭｮｰﾞﾟ｡､｣,.:;?!)]}";
    return kSet.find(c) != std::u32string_view::npos;
}

// Characters that may not end a line.
bool NoLineEnd(char32_t c)
{
    static constexpr std::u32string_view kSet = U"（「『【〔〈《｛［｢([{";
    return kSet.find(c) != std::u32string_view::npos;
}

int WidthOf(std::u32string_view text, std::size_t begin, std::size_t end, const AdvanceFn& advance)
{
    int width = 0;
    for (std::size_t i = begin; i < end; ++i) {
        width += advance(text[i]);
    }
    return width;
}

// With advances of 10 and maxWidth 30, "ab cd" records a break at 3 and stops at 'c' (30 + 10 >
// 30). The line becomes [0, 2) with width 20, and the next pass starts at 3.
void WrapParagraph(std::u32string_view text, std::size_t begin, std::size_t end, int maxWidth, const AdvanceFn& advance,
    std::vector<TextLine>& lines)
{
    std::size_t pos = begin;
    for (;;) {
        int width = 0;
        std::size_t lastBreak = 0;  // 0: none yet (a break is always after pos)
        std::size_t i = pos;
        while (i < end) {
            int w = advance(text[i]);
            // The i > pos test lets every line take at least one character, so the loop ends even
            // when maxWidth is zero or negative.
            if (i > pos && width + w > maxWidth && !IsSpace(text[i])) {
                break;
            }
            width += w;
            ++i;
            if (i < end && CanBreakBetween(text[i - 1], text[i])) {
                lastBreak = i;
            }
        }
        if (i >= end) {
            lines.push_back({pos, end, width});
            return;
        }
        // Without a legal break the line is cut at i, inside the word.
        std::size_t lineEnd = lastBreak > pos ? lastBreak : i;
        std::size_t trimmed = lineEnd;
        while (trimmed > pos && IsSpace(text[trimmed - 1])) {
            --trimmed;
        }
        // Measured again because width may include characters after the break and the trimmed
        // spaces.
        lines.push_back({pos, trimmed, WidthOf(text, pos, trimmed, advance)});
        pos = lineEnd;
        while (pos < end && IsSpace(text[pos])) {
            ++pos;
        }
        if (pos >= end) {
            return;
        }
    }
}

}  // namespace

bool CanBreakBetween(char32_t a, char32_t b)
{
    if (IsSpace(b)) {
        return false;  // spaces stay on the line they follow
    }
    if (IsSpace(a)) {
        return true;
    }
    // One wide side is enough: a line may break between a Latin letter and a kanji.
    if (!IsWideScript(a) && !IsWideScript(b)) {
        return false;
    }
    return !NoLineStart(b) && !NoLineEnd(a);
}

std::vector<TextLine> LayoutText(std::u32string_view text, UINT format, int maxWidth, const AdvanceFn& advance)
{
    std::vector<TextLine> lines;
    if (format & DT_SINGLELINE) {
        // Line breaks stay inside this range and are measured like other characters.
        lines.push_back({0, text.size(), WidthOf(text, 0, text.size(), advance)});
        return lines;
    }
    const bool wrap = (format & DT_WORDBREAK) != 0;
    std::size_t start = 0;
    for (;;) {
        std::size_t stop = start;
        while (stop < text.size() && text[stop] != U'\r' && text[stop] != U'\n') {
            ++stop;
        }
        // An empty paragraph still gets a zero-width line, so "a\n\nb" gives three lines.
        if (wrap && stop > start) {
            WrapParagraph(text, start, stop, maxWidth, advance, lines);
        } else {
            lines.push_back({start, stop, WidthOf(text, start, stop, advance)});
        }
        if (stop >= text.size()) {
            break;
        }
        start = stop + ((text[stop] == U'\r' && stop + 1 < text.size() && text[stop + 1] == U'\n') ? 2 : 1);
        if (start >= text.size()) {
            break;  // a final line break ends the last line rather than opening an empty one
        }
    }
    return lines;
}

// "a&&b&c" becomes "a&bc" with mark 3, the place where 'c' is about to go. A lone '&' at the end
// is dropped and leaves the mark as it was.
std::u32string StripPrefixes(std::u32string_view text, std::size_t* underlined)
{
    std::u32string out;
    out.reserve(text.size());
    std::size_t mark = std::u32string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'&') {
            if (i + 1 < text.size() && text[i + 1] == U'&') {
                out.push_back(U'&');
                ++i;
            } else if (i + 1 < text.size()) {
                mark = out.size();
            }
            continue;
        }
        out.push_back(text[i]);
    }
    if (underlined) {
        *underlined = mark;
    }
    return out;
}

}  // namespace plat::gfx
