// Font handles: CreateFontIndirect, the point-size helper the framework's CFont uses, the
// stock GUI font and the dialog base units of template fonts.
#include "platform/graphics/Font.h"

#include "platform/api/Faces.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/FontObject.h"
#include "platform/runtime/CodePage.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

namespace plat::gfx {

namespace {

// "MS UI Gothic" in code page 932 (plain ASCII).
constexpr const char* kGuiFace = "MS UI Gothic";
constexpr int kGuiTenths = 90;

int g_screenDpi = kBaseDpi;

int MulDivRound(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

int PixelsFromTenths(int tenths, int dpi)
{
    long long px = (static_cast<long long>(tenths) * dpi + 360) / 720;
    return static_cast<int>(std::clamp<long long>(px, 1, 1 << 20));
}

int TenthsFromPixels(int px)
{
    return static_cast<int>((static_cast<long long>(px) * 720 + g_screenDpi / 2) / g_screenDpi);
}

std::string FaceOf(const LOGFONT& logfont)
{
    return std::string(logfont.lfFaceName, strnlen(logfont.lfFaceName, LF_FACESIZE));
}

// The Japanese faces the program names have the 1-em cell of the classic Japanese system
// faces (220/256 above the baseline, 36/256 below). Their stand-ins are taller (RocknRoll
// One's own cell is 1.45 em), which would push a 320-point number off the bottom of the
// popup; so a stand-in is drawn in the cell of the face it replaces. The display face is
// also fixed-pitch, and its stand-in wider ("10" at 320 points would not fit the popup and
// break in two), so its stand-in keeps its pitch too; "MS UI Gothic" is proportional, as
// IPAPGothic is. "Arial" needs no entry: its stand-in has the same metrics.
struct NamedFace {
    std::optional<CellShape> cell;
    bool fixedPitch = false;
};

NamedFace NamedFaceOf(std::string_view faceCp932)
{
    constexpr CellShape kJapaneseCell {220, 36, 256};
    if (faceCp932 == kGuiFace) {
        return {kJapaneseCell, false};
    }
    if (faceCp932 == FACE_NAME_DISPLAY) {
        return {kJapaneseCell, true};
    }
    return {};
}

FontKey KeyFor(std::string family, int emPixels, int weight, bool italic, std::string_view faceCp932)
{
    NamedFace named = NamedFaceOf(faceCp932);
    return FontKey {std::move(family), emPixels, weight, italic, named.cell, named.fixedPitch};
}

// request: what the caller asked for, when it asked in points; else derived from the LOGFONT.
HFONT Create(const LOGFONT& logfont, std::optional<FontRequest> request)
{
    std::string faceCp932 = FaceOf(logfont);
    std::string family = faceCp932.empty() ? std::string("sans-serif") : plat::Cp932ToUtf8(faceCp932);
    int weight = logfont.lfWeight > 0 ? std::min<LONG>(logfont.lfWeight, 1000) : FW_NORMAL;
    bool italic = logfont.lfItalic != 0;
    FontKey key = KeyFor(family, 0, weight, italic, faceCp932);
    key.emPixels = EmPixelsFor(key, logfont.lfHeight);
    const int em = key.emPixels;
    auto instance = GetFontInstance(key);
    if (!request) {
        request = FontRequest {faceCp932, TenthsFromPixels(em)};
    }
    auto object = std::make_unique<FontObject>(logfont, std::move(*request), std::move(instance));
    return static_cast<HFONT>(RegisterObject(std::move(object)));
}

LOGFONT LogFontFor(int tenths, std::string_view faceCp932)
{
    LOGFONT logfont {};
    logfont.lfHeight = -PixelsFromTenths(tenths, g_screenDpi);
    logfont.lfWeight = FW_DONTCARE;
    logfont.lfCharSet = DEFAULT_CHARSET;
    std::size_t n = std::min<std::size_t>(faceCp932.size(), LF_FACESIZE - 1);
    std::memcpy(logfont.lfFaceName, faceCp932.data(), n);
    return logfont;
}

// Base units of faces the program names, as they are on the system the templates were laid
// out for. Their stand-ins have other metrics (IPAPGothic at 9 points would give 7 x 13).
struct KnownUnits {
    const char* faceCp932;
    int pointSize;
    SIZE units;
};
constexpr std::array<KnownUnits, 1> kKnownUnits {{
    {"MS UI Gothic", 9, {6, 12}},
}};

}  // namespace

int ScreenDpi()
{
    return g_screenDpi;
}

void SetScreenDpi(int dpi)
{
    g_screenDpi = std::clamp(dpi, kMinDpi, kMaxDpi);
}

int ScaleToDpi(int value)
{
    return MulDivRound(value, g_screenDpi, kBaseDpi);
}

HFONT CreatePointFont(int tenths, LPCSTR faceCp932)
{
    if (!faceCp932 || tenths <= 0) {
        return nullptr;
    }
    std::string_view face(faceCp932);
    // The request keeps the face whole, even past what LOGFONT can hold.
    return Create(LogFontFor(tenths, face), FontRequest {std::string(face), tenths});
}

std::optional<FontRequest> GetFontRequest(HFONT font)
{
    if (auto* object = Lookup<FontObject>(font)) {
        return object->Request();
    }
    return std::nullopt;
}

HFONT DefaultGuiFont()
{
    // One stock font for each DPI the process has drawn at: stock objects are never freed, and
    // a handle given out at one DPI keeps its pixels.
    static std::map<int, HFONT> stock;
    HFONT& font = stock[g_screenDpi];
    if (!font) {
        LOGFONT logfont = LogFontFor(kGuiTenths, kGuiFace);
        FontKey key = KeyFor(plat::Cp932ToUtf8(kGuiFace), -logfont.lfHeight, FW_NORMAL, false, kGuiFace);
        auto object = std::make_unique<FontObject>(logfont, FontRequest {kGuiFace, kGuiTenths}, GetFontInstance(key));
        font = static_cast<HFONT>(RegisterObject(std::move(object), true));
    }
    return font;
}

SIZE DialogBaseUnits(LPCSTR faceCp932, int pointSize, int dpi)
{
    if (dpi <= 0) {
        dpi = g_screenDpi;
    }
    std::string_view face = faceCp932 ? std::string_view(faceCp932) : std::string_view(kGuiFace);
    if (pointSize <= 0) {
        pointSize = kGuiTenths / 10;
    }
    for (const KnownUnits& known : kKnownUnits) {
        if (face == known.faceCp932 && pointSize == known.pointSize) {
            return SIZE {MulDivRound(known.units.cx, dpi, kBaseDpi), MulDivRound(known.units.cy, dpi, kBaseDpi)};
        }
    }
    std::string family = face.empty() ? std::string("sans-serif") : plat::Cp932ToUtf8(face);
    auto instance = GetFontInstance(KeyFor(family, PixelsFromTenths(pointSize * 10, dpi), FW_NORMAL, false, face));
    const TEXTMETRIC& tm = instance->Metrics();
    // A face that cannot be opened at all still gives a usable layout.
    if (tm.tmAveCharWidth <= 0 || tm.tmHeight <= 0) {
        const SIZE fallback = kKnownUnits[0].units;
        return SIZE {MulDivRound(fallback.cx, dpi, kBaseDpi), MulDivRound(fallback.cy, dpi, kBaseDpi)};
    }
    return SIZE {tm.tmAveCharWidth, tm.tmHeight};
}

FontInstance& FontInstanceOf(HFONT font)
{
    if (auto* object = Lookup<FontObject>(font)) {
        return object->Instance();
    }
    return Lookup<FontObject>(DefaultGuiFont())->Instance();
}

FontInstance& FontInstanceOf(DeviceContext& dc)
{
    return FontInstanceOf(dc.SelectedFont());
}

}  // namespace plat::gfx

HFONT CreateFontIndirect(const LOGFONT* font)
{
    if (!font) {
        return nullptr;
    }
    return plat::gfx::Create(*font, std::nullopt);
}
