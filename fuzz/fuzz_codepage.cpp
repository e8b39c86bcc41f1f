// Code page 932 and UTF-8 conversions on arbitrary bytes, checked against what their contract
// says and against glibc's own UTF-8 decoder.
#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/runtime/CodePage.h"

namespace {

bool IsScalar(char32_t c)
{
    return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

// Strict UTF-8 to code points through glibc; nullopt-like empty flag when it refuses.
bool DecodeWithGlibc(std::string_view utf8, std::u32string& out)
{
    static const iconv_t cd = iconv_open("UTF-32LE", "UTF-8");
    FUZZ_CHECK(cd != reinterpret_cast<iconv_t>(-1));
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string buffer(4 * utf8.size() + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
        return false;
    out.clear();
    for (std::size_t i = 0; i + 4 <= buffer.size() - outLeft; i += 4) {
        char32_t c = 0;
        for (int k = 3; k >= 0; --k)
            c = (c << 8) | static_cast<unsigned char>(buffer[i + static_cast<std::size_t>(k)]);
        out.push_back(c);
    }
    return true;
}

std::u32string QuestionForReplacement(std::u32string text)
{
    for (char32_t& c : text)
        if (c == plat::REPLACEMENT_CHARACTER)
            c = U'?';
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // As code page 932: one code point for each character or each byte that is none.
    const std::u32string points = plat::Cp932ToUnicode(bytes);
    FUZZ_CHECK(points.size() <= size && points.size() * 2 >= size);
    for (char32_t c : points)
        FUZZ_CHECK(IsScalar(c));
    const std::string utf8 = plat::Cp932ToUtf8(bytes);
    FUZZ_CHECK(utf8 == plat::UnicodeToUtf8(points));
    std::u32string decoded;
    FUZZ_CHECK(DecodeWithGlibc(utf8, decoded) && decoded == points);
    // Every character that came from code page 932 goes back to bytes that read as it again;
    // U+FFFD, which the code page lacks, comes back as '?'.
    FUZZ_CHECK(plat::Cp932ToUnicode(plat::Utf8ToCp932(utf8)) == QuestionForReplacement(points));

    // As UTF-8: whatever it holds, the result is well-formed code page 932, at most two bytes
    // for each input byte.
    const std::string cp932 = plat::Utf8ToCp932(bytes);
    FUZZ_CHECK(cp932.size() <= 2 * size);
    FUZZ_CHECK(plat::Cp932ToUnicode(cp932).find(plat::REPLACEMENT_CHARACTER) == std::u32string::npos);

    // As UTF-32: any value, even no scalar at all, gives well-formed UTF-8.
    std::u32string wide(size / 4, U'\0');
    for (std::size_t i = 0; i < wide.size(); ++i)
        for (int k = 3; k >= 0; --k)
            wide[i] = (wide[i] << 8) | data[4 * i + static_cast<std::size_t>(k)];
    std::u32string back;
    FUZZ_CHECK(DecodeWithGlibc(plat::UnicodeToUtf8(wide), back) && back.size() == wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i)
        FUZZ_CHECK(back[i] == (IsScalar(wide[i]) ? wide[i] : plat::REPLACEMENT_CHARACTER));
    return 0;
}
