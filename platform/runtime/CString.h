// The dialog framework's string: a byte string in code page 932. Lengths and positions count
// bytes, not characters; every byte is kept as given, embedded zero bytes included. Conversion to
// Unicode happens only where text is drawn (platform/runtime/CodePage.h).
//
// Unlike the framework's own string, a CString cannot be passed through "..." as a %s argument;
// pass (LPCSTR)s or s.GetString().
#pragma once

#include "platform/api/Types.h"

#include <cstdarg>
#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    // A null pointer gives the empty string.
    CString(LPCSTR text);  // NOLINT(google-explicit-constructor): implicit as in the framework
    // The first len bytes of text, zero bytes included; a negative len or null text gives "".
    CString(LPCSTR text, int len);
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(LPCSTR text);

    // printf-style formatting of any length. Arguments may point into this string itself.
    void Format(LPCSTR format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    void FormatV(LPCSTR format, va_list args);

    int GetLength() const
    {
        return static_cast<int>(m_str.size());
    }
    bool IsEmpty() const
    {
        return m_str.empty();
    }
    void Empty()
    {
        m_str.clear();
    }
    // The byte at index; an index outside 0 ... GetLength()-1 gives 0 rather than a stray read.
    char GetAt(int index) const;
    char operator[](int index) const
    {
        return GetAt(index);
    }

    // Zero-terminated; bytes after an embedded zero are still there, counted by GetLength.
    LPCSTR GetString() const
    {
        return m_str.c_str();
    }
    operator LPCSTR() const
    {
        return m_str.c_str();
    }  // NOLINT(google-explicit-constructor)

    // Byte-wise comparison (bytes compared as unsigned): < 0, 0 or > 0.
    int Compare(LPCSTR other) const;
    int Compare(const CString& other) const;

    CString& operator+=(const CString& other);
    CString& operator+=(LPCSTR text);
    CString& operator+=(char ch);

    // All the bytes, for the platform layer's own code.
    std::string_view View() const
    {
        return m_str;
    }

private:
    std::string m_str;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, LPCSTR b);
CString operator+(LPCSTR a, const CString& b);

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, LPCSTR b);
bool operator==(LPCSTR a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, LPCSTR b);
bool operator!=(LPCSTR a, const CString& b);
