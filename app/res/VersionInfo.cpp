// VS_VERSIONINFO: every block is wLength, wValueLength, wType, a UTF-16 key with its NUL,
// padding to 32 bits, the value, then the child blocks, each starting on a 32-bit boundary.
// wLength counts a block's bytes without the padding that follows it.
#include "app/res/VersionInfo.h"

#include <array>
#include <cstdint>
#include <string_view>

#ifndef BINGO_VERSION_MAJOR
#error "BINGO_VERSION_MAJOR ... BINGO_VERSION_TWEAK come from the CMake project version"
#endif

namespace {

constexpr unsigned kVersion[4] = {BINGO_VERSION_MAJOR, BINGO_VERSION_MINOR, BINGO_VERSION_PATCH, BINGO_VERSION_TWEAK};

constexpr std::uint32_t kFixedSignature = 0xFEEF04BD;
constexpr std::uint32_t kFixedStrucVersion = 0x00010000;
constexpr std::uint32_t kFileFlagsMask = 0x3F;
constexpr std::uint32_t kOsWindows32 = 0x00000004;
constexpr std::uint32_t kFileTypeApp = 0x00000001;
constexpr std::uint16_t kTypeBinary = 0;
constexpr std::uint16_t kTypeText = 1;
// Japanese (0x0411) in UTF-16 (code page 1200 = 0x04B0): the key is "041104B0", and the
// translation entry is the language in the low word and the code page in the high word.
constexpr std::uint32_t kTranslation = 0x04B00411;

constexpr std::size_t kCapacity = 2048;

struct Builder {
    std::array<unsigned char, kCapacity> bytes {};
    std::size_t size = 0;

    constexpr void Byte(unsigned v) { bytes[size++] = static_cast<unsigned char>(v & 0xFF); }
    constexpr void Word(std::uint16_t v)
    {
        Byte(v);
        Byte(v >> 8);
    }
    constexpr void Dword(std::uint32_t v)
    {
        Word(static_cast<std::uint16_t>(v & 0xFFFF));
        Word(static_cast<std::uint16_t>(v >> 16));
    }
    constexpr void Align()
    {
        while (size % 4 != 0) {
            Byte(0);
        }
    }
    // ASCII text as UTF-16 with its terminator.
    constexpr void Wide(std::string_view text)
    {
        for (char c : text) {
            Word(static_cast<std::uint16_t>(static_cast<unsigned char>(c)));
        }
        Word(0);
    }
    constexpr std::size_t Begin(std::string_view key, std::uint16_t valueLength, std::uint16_t type)
    {
        Align();
        const std::size_t start = size;
        Word(0);
        Word(valueLength);
        Word(type);
        Wide(key);
        Align();
        return start;
    }
    constexpr void End(std::size_t start)
    {
        const std::size_t length = size - start;
        bytes[start] = static_cast<unsigned char>(length & 0xFF);
        bytes[start + 1] = static_cast<unsigned char>(length >> 8);
    }
    constexpr void String(std::string_view key, std::string_view value)
    {
        const std::size_t start = Begin(key, static_cast<std::uint16_t>(value.size() + 1), kTypeText);
        Wide(value);
        End(start);
    }
};

// "1.0.0.0" from the four parts.
struct VersionText {
    char text[32] {};
    std::size_t length = 0;
    constexpr std::string_view View() const { return {text, length}; }
};

constexpr VersionText MakeVersionText()
{
    VersionText v;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            v.text[v.length++] = '.';
        }
        char digits[10] {};
        int count = 0;
        unsigned n = kVersion[part];
        do {
            digits[count++] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n != 0);
        while (count > 0) {
            v.text[v.length++] = digits[--count];
        }
    }
    return v;
}

constexpr Builder Build()
{
    constexpr VersionText version = MakeVersionText();
    const std::uint32_t ms = (kVersion[0] << 16) | (kVersion[1] & 0xFFFF);
    const std::uint32_t ls = (kVersion[2] << 16) | (kVersion[3] & 0xFFFF);

    Builder b;
    const std::size_t root = b.Begin("VS_VERSION_INFO", 13 * 4, kTypeBinary);
    b.Dword(kFixedSignature);
    b.Dword(kFixedStrucVersion);
    b.Dword(ms);  // file version
    b.Dword(ls);
    b.Dword(ms);  // product version
    b.Dword(ls);
    b.Dword(kFileFlagsMask);
    b.Dword(0);  // flags: a release build
    b.Dword(kOsWindows32);
    b.Dword(kFileTypeApp);
    b.Dword(0);  // subtype
    b.Dword(0);  // date
    b.Dword(0);

    const std::size_t strings = b.Begin("StringFileInfo", 0, kTypeText);
    const std::size_t table = b.Begin("041104B0", 0, kTypeText);
    b.String("FileDescription", "Orvel BINGO -Bridal Edition-");
    b.String("FileVersion", version.View());
    b.String("InternalName", "bingo");
    b.String("OriginalFilename", "bingo");
    b.String("ProductName", "Orvel BINGO -Bridal Edition-");
    b.String("ProductVersion", version.View());
    b.End(table);
    b.End(strings);

    const std::size_t vars = b.Begin("VarFileInfo", 0, kTypeText);
    const std::size_t translation = b.Begin("Translation", 4, kTypeBinary);
    b.Dword(kTranslation);
    b.End(translation);
    b.End(vars);

    b.End(root);
    return b;
}

constexpr Builder kBuilt = Build();

constexpr std::array<unsigned char, kBuilt.size> Trim()
{
    std::array<unsigned char, kBuilt.size> out {};
    for (std::size_t i = 0; i < kBuilt.size; ++i) {
        out[i] = kBuilt.bytes[i];
    }
    return out;
}

constexpr std::array<unsigned char, kBuilt.size> kVersionBlock = Trim();

}  // namespace

constinit const unsigned char* const g_versionInfo = kVersionBlock.data();
constinit const std::size_t g_versionInfoSize = kVersionBlock.size();
