#include "platform/graphics/FontConfig.h"

#include <fontconfig/fontconfig.h>

#include <errno.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <tuple>

#include "platform/runtime/DataFile.h"

namespace plat::gfx {

namespace {

// The rules file beside the program (see fonts.conf for what it says).
constexpr std::string_view kRulesFile = "fonts.conf";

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
    // Without the rules the program still draws, in whatever the system gives for the named
    // faces; that is said once, since the window then looks unlike its design.
    m_impl->config = FcInitLoadConfig();
    if (m_impl->config) {
        const std::optional<std::filesystem::path> rules = plat::FindDataFile(kRulesFile);
        if (!rules) {
            const auto from = plat::ExecutableFolder();
            const std::string wanted = std::string(plat::DataFolder()) + "/" + std::string(kRulesFile);
            std::fprintf(stderr, "%s: no font rules %s at or above %s; the named faces are the system's\n",
                program_invocation_short_name, wanted.c_str(), from ? from->c_str() : "the program's folder");
        } else if (!FcConfigParseAndLoad(m_impl->config, reinterpret_cast<const FcChar8*>(rules->c_str()), FcTrue)) {
            std::fprintf(stderr, "%s: the font rules %s cannot be read; the named faces are the system's\n",
                program_invocation_short_name, rules->c_str());
        }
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
