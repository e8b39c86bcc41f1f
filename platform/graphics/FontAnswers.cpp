// The file, one record a line, fields separated by tabs:
//   bingo-font-answers 1
//   key     KEY
//   watch   STATE   PATH          (every path the answers depend on, as it was when written)
//   request REQUEST
//   face    INDEX   PATH   FAMILY (the faces of the request above, best first)
//   end                           (a file without it is not whole)
#include "platform/graphics/FontAnswers.h"

#include <sys/stat.h>

#include <cstdlib>

#include "platform/runtime/FileRead.h"
#include "platform/runtime/FileWrite.h"

namespace plat::gfx {

namespace {

// Load compares the whole first line with this, so changing the number here makes it reject files
// written with the old one.
constexpr std::string_view kHeader = "bingo-font-answers 1";

// Splits at each tab and keeps empty pieces, so even an empty line gives one field and f[0] can be
// read without a check. A face line that ends in a tab has four fields, the last one an empty
// family.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', from);
        fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos)
            return fields;
        from = tab + 1;
    }
}

// A tab would add a field and a newline would start a new record, and Fields knows no escapes.
bool FitsAField(const std::string& text)
{
    return text.find_first_of("\t\n") == std::string::npos;
}

}  // namespace

// An empty or relative XDG_CACHE_HOME is passed over in favour of HOME, which must be absolute
// too.
std::optional<std::filesystem::path> FontAnswers::DefaultFile()
{
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
        return std::filesystem::path(cache) / "bingo" / "font-answers";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::filesystem::path(home) / ".cache" / "bingo" / "font-answers";
    return std::nullopt;
}

// The text is only ever compared for equality. It holds spaces but no tabs, so it fits one field
// of a watch line. Nanoseconds and the inode number let a file replaced by one of equal size
// within the same second be noticed. Whatever makes stat fail counts as missing.
std::string FontAnswers::PathState(const std::string& path)
{
    struct stat st { };
    if (stat(path.c_str(), &st) != 0)
        return "missing";
    return std::string(S_ISDIR(st.st_mode) ? "d " : "f ") + std::to_string(st.st_size) + ' '
        + std::to_string(st.st_mtim.tv_sec) + '.' + std::to_string(st.st_mtim.tv_nsec) + ' '
        + std::to_string(st.st_ino);
}

// Records go into a local map that becomes the member only at the end, so each early return leaves
// the object empty and Loaded() false.
void FontAnswers::Load(const std::filesystem::path& file, const std::string& key)
{
    m_valid = false;
    m_answers.clear();
    const std::optional<std::string> text = ReadWholeFile(file.string());
    if (!text)
        return;
    // The lines in turn, as getline gives them: the last one needs no newline.
    std::size_t at = 0;
    std::string line;
    auto nextLine = [&] {
        if (at >= text->size())
            return false;
        const std::size_t newline = text->find('\n', at);
        const std::size_t end = newline == std::string::npos ? text->size() : newline;
        line.assign(*text, at, end - at);
        at = end + 1;
        return true;
    };
    if (!nextLine() || line != kHeader)
        return;
    bool keyMatches = false;
    std::map<std::string, FaceChain> answers;
    // Stays valid while further requests are added, since a std::map does not move its elements.
    FaceChain* current = nullptr;
    bool ended = false;
    while (!ended && nextLine()) {
        const std::vector<std::string> f = Fields(line);
        if (f[0] == "end" && f.size() == 1) {
            ended = true;
        } else if (f[0] == "key" && f.size() == 2) {
            keyMatches = f[1] == key;
        } else if (f[0] == "watch" && f.size() == 3) {
            // One changed path drops the whole file: the records do not say which answer came from
            // which path.
            if (PathState(f[2]) != f[1])
                return;
        } else if (f[0] == "request" && f.size() == 2) {
            // Creates the entry even if no face line follows, so Find tells a request answered
            // with no faces (an empty chain) from an unknown one (null).
            current = &answers[f[1]];
        } else if (f[0] == "face" && f.size() == 4 && current) {
            char* end = nullptr;
            const long index = std::strtol(f[1].c_str(), &end, 10);
            // The whole field must be a number: an empty one or "2x" rejects the file.
            if (end == f[1].c_str() || *end != '\0')
                return;
            current->push_back(FaceFile {f[2], static_cast<int>(index), f[3]});
        } else {
            return;
        }
    }
    if (!ended || !keyMatches)
        return;
    m_answers = std::move(answers);
    m_valid = true;
}

const FaceChain* FontAnswers::Find(const std::string& request) const
{
    auto it = m_answers.find(request);
    return it == m_answers.end() ? nullptr : &it->second;
}

// A chain is stored whole or not at all, because one without some of its faces would change what
// is drawn. A second Add for a request replaces the first.
void FontAnswers::Add(const std::string& request, const FaceChain& chain)
{
    bool fits = FitsAField(request);
    for (const FaceFile& face : chain)
        fits = fits && FitsAField(face.path) && FitsAField(face.family);
    if (fits)
        m_answers[request] = chain;
}

bool FontAnswers::Save(
    const std::filesystem::path& file, const std::string& key, const std::vector<std::string>& watched) const
{
    if (!FitsAField(key))
        return false;
    std::string text(kHeader);
    text += "\nkey\t" + key + "\n";
    for (const std::string& path : watched) {
        if (!FitsAField(path))
            return false;
        text += "watch\t" + PathState(path) + "\t" + path + "\n";
    }
    for (const auto& [request, chain] : m_answers) {
        text += "request\t" + request + "\n";
        for (const FaceFile& face : chain)
            text += "face\t" + std::to_string(face.index) + "\t" + face.path + "\t" + face.family + "\n";
    }
    text += "end\n";
    // With an error_code the call reports failure instead of throwing, and a folder that already
    // exists is no error.
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error)
        return false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // WriteWholeFile's result tests true on failure, hence the negation.
    return !plat::WriteWholeFile(file.string(), std::span(bytes, text.size()));
}

}  // namespace plat::gfx
