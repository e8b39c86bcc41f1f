#include "platform/graphics/FontConfig.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

namespace plat::gfx {

namespace {

// The program's rules. Each named face is tested as the family asked for and its stand-in is
// put in front of it, strongly, so it outranks every system alias for the same name.
// fontconfig compares family names ignoring ASCII case and blanks, as the classic system
// matches face names without regard to case; it never folds the half-width katakana of the
// display face into full-width ones, so only the exact display face name maps.
constexpr const char* kRules = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <match target="pattern">
    <test qual="any" name="family" compare="eq"><string>HG創英角ﾎﾟｯﾌﾟ体</string></test>
    <edit name="family" mode="prepend" binding="strong"><string>RocknRoll One</string></edit>
  </match>
  <match target="pattern">
    <test qual="any" name="family" compare="eq"><string>MS UI Gothic</string></test>
    <edit name="family" mode="prepend" binding="strong"><string>IPAPGothic</string></edit>
  </match>
  <match target="pattern">
    <test qual="any" name="family" compare="eq"><string>Arial</string></test>
    <edit name="family" mode="prepend" binding="strong"><string>Liberation Sans</string></edit>
  </match>
</fontconfig>
)";

// Fallback beyond this many faces only costs time: the chain is trimmed by coverage, so
// later faces add few characters.
constexpr std::size_t kMaxChain = 24;

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetSortDestroy(s); }
};
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

int FcWeightOf(int logfontWeight)
{
    if (logfontWeight <= 0) {
        logfontWeight = 400;
    }
    return FcWeightFromOpenType(std::clamp(logfontWeight, 1, 1000));
}

bool FaceOf(const FcPattern* font, FaceFile& out)
{
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || file == nullptr) {
        return false;
    }
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    FcChar8* family = nullptr;
    FcPatternGetString(font, FC_FAMILY, 0, &family);
    out.path = reinterpret_cast<const char*>(file);
    out.index = index;
    out.family = family ? reinterpret_cast<const char*>(family) : "";
    return true;
}

}  // namespace

struct FontConfig::Impl {
    FcConfig* config = nullptr;
    std::map<std::tuple<std::string, int, bool>, std::shared_ptr<const FaceChain>> cache;

    PatternPtr Prepared(const std::string& family, int weight, bool italic) const
    {
        PatternPtr pattern(FcPatternCreate());
        if (!pattern) {
            return pattern;
        }
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightOf(weight));
        FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
        FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());
        return pattern;
    }

    std::optional<FaceFile> Match(const std::string& family, int weight, bool italic) const
    {
        PatternPtr pattern = Prepared(family, weight, italic);
        if (!pattern) {
            return std::nullopt;
        }
        FcResult result = FcResultNoMatch;
        PatternPtr font(FcFontMatch(config, pattern.get(), &result));
        FaceFile face;
        if (!font || !FaceOf(font.get(), face)) {
            return std::nullopt;
        }
        return face;
    }
};

FontConfig& FontConfig::Instance()
{
    static FontConfig instance;
    return instance;
}

FontConfig::FontConfig() : m_impl(std::make_unique<Impl>())
{
    // A configuration of our own rather than the process default: the system's files, then
    // our rules on top, without changing what other fontconfig users in the process see.
    m_impl->config = FcInitLoadConfig();
    if (m_impl->config) {
        FcConfigParseAndLoadFromMemory(m_impl->config, reinterpret_cast<const FcChar8*>(kRules), FcTrue);
        FcConfigBuildFonts(m_impl->config);
    }
}

FontConfig::~FontConfig()
{
    if (m_impl->config) {
        FcConfigDestroy(m_impl->config);
    }
}

std::shared_ptr<const FaceChain> FontConfig::Resolve(const FaceQuery& query)
{
    auto key = std::make_tuple(query.familyUtf8, query.weight, query.italic);
    if (auto it = m_impl->cache.find(key); it != m_impl->cache.end()) {
        return it->second;
    }

    auto chain = std::make_shared<FaceChain>();
    auto add = [&](const FaceFile& face) {
        if (chain->size() < kMaxChain && std::find(chain->begin(), chain->end(), face) == chain->end()) {
            chain->push_back(face);
        }
    };

    if (m_impl->config) {
        if (auto primary = m_impl->Match(query.familyUtf8, query.weight, query.italic)) {
            add(*primary);
        }
        if (auto japanese = m_impl->Match(std::string(kJapaneseFamily), query.weight, query.italic)) {
            add(*japanese);
        }
        if (PatternPtr pattern = m_impl->Prepared(query.familyUtf8, query.weight, query.italic)) {
            FcResult result = FcResultNoMatch;
            FontSetPtr sorted(FcFontSort(m_impl->config, pattern.get(), FcTrue, nullptr, &result));
            for (int i = 0; sorted && i < sorted->nfont; ++i) {
                FaceFile face;
                if (FaceOf(sorted->fonts[i], face)) {
                    add(face);
                }
            }
        }
    }

    m_impl->cache.emplace(key, chain);
    return chain;
}

}  // namespace plat::gfx
