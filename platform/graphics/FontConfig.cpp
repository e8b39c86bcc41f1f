#include "platform/graphics/FontConfig.h"

#include <fontconfig/fontconfig.h>

#include <errno.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <tuple>

#include "platform/graphics/FontAnswers.h"
#include "platform/runtime/DataFile.h"
#include "platform/runtime/FileRead.h"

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

// A digest of the rules file's bytes (64-bit FNV-1a): a rebuilt program's rules keep the copied
// file's time stamp, so only the bytes tell a change.
std::string RulesDigest(const std::optional<std::filesystem::path>& rules)
{
    if (!rules)
        return "none";
    const std::optional<std::string> bytes = ReadWholeFile(rules->string());
    if (!bytes)
        return "unreadable";
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : *bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// What the answers depend on besides the files they watch: the program's version, the rules'
// bytes, the library, the environment it reads and how a chain is made.
std::string AnswersKey(const std::optional<std::filesystem::path>& rules)
{
    std::string key = "bingo ";
    key.append(ProgramVersion()).append(" rules ").append(RulesDigest(rules));
    key.append(" fontconfig ")
        .append(std::to_string(FcGetVersion()))
        .append(" chain ")
        .append(std::to_string(kMaxChain));
    key.append(" ").append(FontConfig::kJapaneseFamily);
    for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "FC_LANG", "LC_ALL",
             "LC_CTYPE", "LANG", "LANGUAGE", "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS"}) {
        const char* value = std::getenv(name);
        key.append(" | ").append(name);
        if (value)
            key.append("=").append(value);
        else
            key.append(" unset");
    }
    return key;
}

void AddAll(std::vector<std::string>& out, FcStrList* list)
{
    if (!list)
        return;
    while (FcChar8* item = FcStrListNext(list))
        out.emplace_back(reinterpret_cast<const char*>(item));
    FcStrListDone(list);
}

// The user's configuration and font folders that fontconfig reads when they exist: watched
// also while missing, so that the first one made is seen.
std::vector<std::string> UserPaths()
{
    std::vector<std::string> paths;
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* data = std::getenv("XDG_DATA_HOME");
    const std::string homeDir = home ? home : "";
    const std::string configDir = config && *config ? config : homeDir + "/.config";
    const std::string dataDir = data && *data ? data : homeDir + "/.local/share";
    for (const std::string& p :
        {configDir + "/fontconfig", configDir + "/fontconfig/fonts.conf", configDir + "/fontconfig/conf.d",
            dataDir + "/fonts", homeDir + "/.fonts", homeDir + "/.fonts.conf", homeDir + "/.fonts.conf.d"})
        paths.push_back(p);
    return paths;
}

std::string RequestOf(const FaceQuery& query)
{
    return std::to_string(query.weight) + (query.italic ? " italic " : " roman ") + query.familyUtf8;
}

}  // namespace

struct FontConfig::Impl {
    FcConfig* config = nullptr;
    bool loaded = false;
    bool rulesRead = false;
    std::optional<std::filesystem::path> rules;
    std::optional<std::filesystem::path> answersFile;
    std::string key;
    FontAnswers answers;
    struct Cached {
        std::shared_ptr<const FaceChain> chain;
        bool kept = false;  // from the kept answers rather than from fontconfig
    };
    std::map<std::tuple<std::string, int, bool>, Cached> cache;

    // The system's configuration with the rules on top: only once a request comes that the
    // kept answers do not hold.
    void Load()
    {
        if (loaded)
            return;
        loaded = true;
        // A configuration of our own rather than the process default: the system's files,
        // then our rules on top, without changing what other fontconfig users in the process
        // see. Without the rules the program still draws, in whatever the system gives for
        // the named faces.
        config = FcInitLoadConfig();
        if (!config)
            return;
        if (rules) {
            rulesRead = FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(rules->c_str()), FcTrue);
            if (!rulesRead)
                std::fprintf(stderr, "%s: the font rules %s cannot be read; the named faces are the system's\n",
                    program_invocation_short_name, rules->c_str());
        }
        FcConfigBuildFonts(config);
    }

    // Every file and folder the answers came from, besides the faces (FontAnswers::Save
    // watches those of every answer) and the rules, whose bytes are in the key: where the
    // rules lie and when they were copied there is no change, so two installs of the same
    // program share their answers.
    std::vector<std::string> Watched() const
    {
        std::vector<std::string> configFiles;
        AddAll(configFiles, FcConfigGetConfigFiles(config));
        std::vector<std::string> paths;
        for (const std::string& file : configFiles) {
            if (rules && std::filesystem::path(file) == *rules)
                continue;
            paths.push_back(file);
            paths.push_back(std::filesystem::path(file).parent_path().string());
        }
        AddAll(paths, FcConfigGetConfigDirs(config));
        AddAll(paths, FcConfigGetFontDirs(config));
        for (const std::string& p : UserPaths())
            paths.push_back(p);
        std::sort(paths.begin(), paths.end());
        paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
        return paths;
    }

    // Kept for the next run, unless the rules could not be read: that is said again then.
    void Keep(const FaceQuery& query, const FaceChain& chain)
    {
        if (!answersFile || !config || (rules && !rulesRead))
            return;
        answers.Add(RequestOf(query), chain);
    }

    // Once the start's requests are made (KeepInstanceAnswers), and at the end if any came
    // later: a start that asks for several faces writes the file once. A write that fails is
    // not tried again in this run.
    void Save()
    {
        if (answersFile && config && answers.Changed()) {
            answers.Save(*answersFile, key, Watched());
            answers.Kept();
        }
    }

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

namespace {
FontConfig* g_instance = nullptr;  // once Instance() has made it
}  // namespace

FontConfig& FontConfig::Instance()
{
    static FontConfig instance(FontAnswers::DefaultFile());
    g_instance = &instance;
    return instance;
}

void FontConfig::KeepInstanceAnswers()
{
    if (g_instance)
        g_instance->m_impl->Save();
}

FontConfig::FontConfig(std::optional<std::filesystem::path> answersFile) : m_impl(std::make_unique<Impl>())
{
    // Said once at every start, whether the answers are kept or not, since the window then
    // looks unlike its design.
    m_impl->rules = plat::FindDataFile(kRulesFile);
    if (!m_impl->rules) {
        const auto from = plat::ExecutableFolder();
        const std::string wanted = std::string(plat::DataFolder()) + "/" + std::string(kRulesFile);
        std::fprintf(stderr, "%s: no font rules %s for the program in %s; the named faces are the system's\n",
            program_invocation_short_name, wanted.c_str(), from ? from->c_str() : "an unknown folder");
    }
    m_impl->key = AnswersKey(m_impl->rules);
    m_impl->answersFile = std::move(answersFile);
    if (m_impl->answersFile)
        m_impl->answers.Load(*m_impl->answersFile, m_impl->key);
}

FontConfig::~FontConfig()
{
    if (g_instance == this)
        g_instance = nullptr;
    m_impl->Save();
    if (m_impl->config) {
        FcConfigDestroy(m_impl->config);
    }
}

std::shared_ptr<const FaceChain> FontConfig::Resolve(const FaceQuery& query)
{
    auto key = std::make_tuple(query.familyUtf8, query.weight, query.italic);
    if (auto it = m_impl->cache.find(key); it != m_impl->cache.end()) {
        return it->second.chain;
    }

    if (const FaceChain* kept = m_impl->answers.Find(RequestOf(query))) {
        auto chain = std::make_shared<const FaceChain>(*kept);
        m_impl->cache.emplace(key, Impl::Cached {chain, true});
        return chain;
    }
    m_impl->Load();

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

    m_impl->Keep(query, *chain);
    m_impl->cache.emplace(key, Impl::Cached {chain, false});
    return chain;
}

std::shared_ptr<const FaceChain> FontConfig::Reask(const FaceQuery& query)
{
    auto it = m_impl->cache.find(std::make_tuple(query.familyUtf8, query.weight, query.italic));
    if (it == m_impl->cache.end() || !it->second.kept)
        return nullptr;
    // One wrong answer makes all of them suspect: none is served again.
    m_impl->answers.Forget();
    std::erase_if(m_impl->cache, [](const auto& entry) { return entry.second.kept; });
    return Resolve(query);
}

bool FontConfig::AskedFontconfig() const
{
    return m_impl->loaded;
}

}  // namespace plat::gfx
