#include "platform/runtime/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace plat {

namespace {

// One iconv descriptor, opened on first use and closed at exit. A conversion glibc cannot open
// (its CP932 module missing) leaves the handle closed with the reason kept: nothing throws from
// inside a drawing call, and CodePageUnavailable says it once, at start.
class IconvHandle {
public:
    IconvHandle(const char* to, const char* from) : m_cd(iconv_open(to, from))
    {
        if (!IsOpen())
            m_error = std::string("iconv cannot convert ") + from + " to " + to + ": " + std::strerror(errno);
    }
    ~IconvHandle()
    {
        if (IsOpen())
            iconv_close(m_cd);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    bool IsOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    const std::string& Error() const { return m_error; }

    // Converts as much of [in, in + inLeft) as it can into [out, out + outLeft), moving both; the
    // result is 0 on success or the errno of the stop (EILSEQ, EINVAL, E2BIG; EBADF when closed).
    int Convert(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft)
    {
        if (!IsOpen())
            return EBADF;
        // iconv's signature takes char** but does not write through the input.
        char* inPtr = const_cast<char*>(in);
        const std::size_t r = iconv(m_cd, &inPtr, &inLeft, &out, &outLeft);
        in = inPtr;
        return r == static_cast<std::size_t>(-1) ? errno : 0;
    }

    // Back to the initial shift state after an error, so that the next byte starts afresh.
    void Reset()
    {
        if (IsOpen())
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    }

private:
    iconv_t m_cd;
    std::string m_error;
};

IconvHandle& FromCp932()
{
    static IconvHandle handle("UTF-32LE", "CP932");
    return handle;
}

IconvHandle& ToCp932()
{
    static IconvHandle handle("CP932", "UTF-32LE");
    return handle;
}

void AppendUtf32Le(std::vector<char>& out, char32_t c)
{
    const auto v = static_cast<std::uint32_t>(c);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFFu));
}

char32_t ReadUtf32Le(const char* p)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    return static_cast<char32_t>(v);
}

// Well-formed UTF-8 decoding (no overlongs, no surrogates, nothing past U+10FFFF); each byte that
// does not start a well-formed sequence gives U+FFFD and decoding goes on with the next byte.
std::u32string DecodeUtf8(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        // Sequence length, payload bits of the lead byte, smallest code point of that length.
        int len = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            len = 2;
            cp = b0 & 0x1F;
            min = 0x80;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            len = 3;
            cp = b0 & 0x0F;
            min = 0x800;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            len = 4;
            cp = b0 & 0x07;
            min = 0x10000;
        }
        bool ok = len > 0 && i + static_cast<std::size_t>(len) <= text.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            ok = (b & 0xC0) == 0x80;
            cp = (cp << 6) | (b & 0x3F);
        }
        ok = ok && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (ok) {
            out.push_back(cp);
            i += static_cast<std::size_t>(len);
        } else {
            out.push_back(REPLACEMENT_CHARACTER);
            ++i;
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> CodePageUnavailable()
{
    for (const IconvHandle* handle : {&FromCp932(), &ToCp932()})
        if (!handle->IsOpen())
            return handle->Error();
    return std::nullopt;
}

std::u32string Cp932ToUnicode(std::string_view text)
{
    IconvHandle& cd = FromCp932();
    std::u32string result;
    result.reserve(text.size());
    // Every byte of code page 932 gives at most one code point, so 4 output bytes per input byte
    // always suffice; E2BIG is still handled in case a table ever maps one byte to more.
    std::vector<char> buffer(4 * text.size() + 4);
    const char* in = text.data();
    std::size_t inLeft = text.size();
    while (inLeft > 0) {
        char* out = buffer.data();
        std::size_t outLeft = buffer.size();
        const int err = cd.Convert(in, inLeft, out, outLeft);
        const std::size_t produced = buffer.size() - outLeft;
        for (std::size_t i = 0; i + 4 <= produced; i += 4)
            result.push_back(ReadUtf32Le(buffer.data() + i));
        if (err == EILSEQ || err == EINVAL) {
            // in stops at the first byte of the sequence that failed: replace that byte only, so
            // that a good character after a bad lead byte is kept.
            result.push_back(REPLACEMENT_CHARACTER);
            ++in;
            --inLeft;
            cd.Reset();
        } else if (err != 0 && (err != E2BIG || produced == 0)) {
            // Any other failure, or no progress: give up on the rest rather than loop.
            result.append(inLeft, REPLACEMENT_CHARACTER);
            cd.Reset();
            break;
        }
    }
    return result;
}

std::string UnicodeToUtf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        auto v = static_cast<std::uint32_t>(c);
        if (v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
            v = 0xFFFD;
        if (v < 0x80) {
            out.push_back(static_cast<char>(v));
        } else if (v < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (v >> 6)));
            out.push_back(static_cast<char>(0x80 | (v & 0x3F)));
        } else if (v < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (v >> 12)));
            out.push_back(static_cast<char>(0x80 | ((v >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (v & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (v >> 18)));
            out.push_back(static_cast<char>(0x80 | ((v >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((v >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (v & 0x3F)));
        }
    }
    return out;
}

std::string Cp932ToUtf8(std::string_view text)
{
    return UnicodeToUtf8(Cp932ToUnicode(text));
}

std::string Utf8ToCp932(std::string_view text)
{
    const std::u32string points = DecodeUtf8(text);
    std::vector<char> input;
    input.reserve(points.size() * 4);
    for (char32_t c : points)
        AppendUtf32Le(input, c);

    IconvHandle& cd = ToCp932();
    std::string result;
    result.reserve(text.size());
    // At most two bytes per code point.
    std::vector<char> buffer(2 * points.size() + 4);
    const char* in = input.data();
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
        char* out = buffer.data();
        std::size_t outLeft = buffer.size();
        const int err = cd.Convert(in, inLeft, out, outLeft);
        const std::size_t produced = buffer.size() - outLeft;
        result.append(buffer.data(), produced);
        if (err == EILSEQ || err == EINVAL) {
            // A whole code point (four input bytes) that the code page lacks.
            const std::size_t skip = inLeft < 4 ? inLeft : 4;
            result.push_back('?');
            in += skip;
            inLeft -= skip;
            cd.Reset();
        } else if (err != 0 && (err != E2BIG || produced == 0)) {
            result.append(inLeft / 4, '?');
            cd.Reset();
            break;
        }
    }
    return result;
}

}  // namespace plat
