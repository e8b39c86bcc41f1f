// Conversion between the program's byte strings (code page 932) and Unicode, through glibc iconv
// under the name "CP932" (not "SHIFT_JIS", which maps 0x5C, 0x8160 and the vendor rows otherwise).
// Not thread-safe: the converters are shared, as the program runs on one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plat {

inline constexpr char32_t REPLACEMENT_CHARACTER = U'\uFFFD';

// Why this system cannot convert code page 932 (glibc's iconv lacks "CP932" either way), or
// nullopt when it can. Each program's entry asks before anything is drawn and ends with that
// reason in one line; should a conversion run without a converter all the same, every byte
// gives U+FFFD and every character '?', as for text that does not convert.
std::optional<std::string> CodePageUnavailable();

// Each byte sequence that does not convert (a byte that is no character, a lead byte with a bad
// trail, a lead byte cut off by the end) becomes one U+FFFD for its first byte, and conversion
// goes on with the next byte. Never reads outside text.
std::u32string Cp932ToUnicode(std::string_view text);
std::string Cp932ToUtf8(std::string_view text);

// Each character code page 932 lacks, and each byte that is not well-formed UTF-8, becomes '?'.
std::string Utf8ToCp932(std::string_view text);

// UTF-8 of code points; surrogates and values past U+10FFFF become U+FFFD.
std::string UnicodeToUtf8(std::u32string_view text);

}  // namespace plat
