/*
 * Keeps the text in one std::string and builds the operators on a few members: each + copies its
 * left operand and applies +=, and each == and != comes down to Compare. Plain pointers mostly
 * pass through ViewOf, which makes null the empty string and ends at the first zero byte. CString
 * operands go in with all their bytes.
 */
#include "platform/runtime/CString.h"

#include <cstdio>
#include <cstring>

namespace {

std::string_view ViewOf(LPCSTR text)
{
    return text != nullptr ? std::string_view(text) : std::string_view();
}

// The library's compare promises only a sign, so its result is cut down to -1, 0 or 1.
int Sign(int c)
{
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

CString::CString(LPCSTR text) : m_str(ViewOf(text))
{
}

CString::CString(LPCSTR text, int len)
{
    // Does not stop at a zero byte, so text must have len readable bytes.
    if (text != nullptr && len > 0)
        m_str.assign(text, static_cast<std::size_t>(len));
}

CString& CString::operator=(LPCSTR text)
{
    // text may point into m_str; assign from a view copies before it frees.
    m_str = std::string(ViewOf(text));
    return *this;
}

void CString::Format(LPCSTR format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(LPCSTR format, va_list args)
{
    if (format == nullptr) {
        m_str.clear();
        return;
    }
    // Measure first, then write into a fresh buffer: the arguments may point into m_str.
    va_list measure;
    // Formatting uses up a va_list, so the measuring pass works on a copy and args stays fresh for
    // the second pass.
    va_copy(measure, args);
    const int needed = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (needed < 0) {
        m_str.clear();
        return;
    }
    // One byte more for the terminator, dropped again by resize: "abc" needs 3, is written into 4
    // and ends with length 3.
    std::string out(static_cast<std::size_t>(needed) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<std::size_t>(needed));
    m_str = std::move(out);
}

char CString::GetAt(int index) const
{
    if (index < 0 || index >= GetLength())
        return '\0';
    return m_str[static_cast<std::size_t>(index)];
}

int CString::Compare(LPCSTR other) const
{
    // Only other ends at its first zero byte: the three bytes a, 0, b compared with "a" give 1.
    return Sign(std::string_view(m_str).compare(ViewOf(other)));
}

int CString::Compare(const CString& other) const
{
    return Sign(m_str.compare(other.m_str));
}

CString& CString::operator+=(const CString& other)
{
    m_str += other.m_str;
    return *this;
}

CString& CString::operator+=(LPCSTR text)
{
    // The temporary copy lets text point into m_str, whose buffer may move as it grows.
    m_str += std::string(ViewOf(text));
    return *this;
}

CString& CString::operator+=(char ch)
{
    m_str += ch;
    return *this;
}

CString operator+(const CString& a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, LPCSTR b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(LPCSTR a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

bool operator==(const CString& a, const CString& b)
{
    return a.Compare(b) == 0;
}
bool operator==(const CString& a, LPCSTR b)
{
    return a.Compare(b) == 0;
}
bool operator==(LPCSTR a, const CString& b)
{
    return b.Compare(a) == 0;
}
bool operator!=(const CString& a, const CString& b)
{
    return !(a == b);
}
bool operator!=(const CString& a, LPCSTR b)
{
    return !(a == b);
}
bool operator!=(LPCSTR a, const CString& b)
{
    return !(b == a);
}
