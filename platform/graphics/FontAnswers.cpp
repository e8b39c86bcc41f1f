// The file, one record a line, fields separated by tabs:
//   bingo-font-answers 2
// then for each key, the one written last first:
//   key     KEY
//   watch   STATE   PATH          (every path the answers depend on, as it was when written)
//   request REQUEST
//   face    INDEX   PATH   FAMILY (the faces of the request above, best first)
//   end                           (a key's answers without it are not whole)
#include "platform/graphics/FontAnswers.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

#include "platform/runtime/FileRead.h"
#include "platform/runtime/FileWrite.h"

namespace plat::gfx {

namespace {

constexpr std::string_view kHeader = "bingo-font-answers 2";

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

// One key's records as read: whether they are well formed, whether every watched path is as
// it was, and the answers.
struct Record {
    std::string key;
    std::string text;
    bool fresh = true;
    std::map<std::string, FaceChain> answers;
};

// The lines of text in turn, as getline gives them: the last one needs no newline.
class Lines {
public:
    explicit Lines(const std::string& text) : m_text(text) { }
    bool Next(std::string& line)
    {
        if (m_at >= m_text.size())
            return false;
        const std::size_t newline = m_text.find('\n', m_at);
        const std::size_t end = newline == std::string::npos ? m_text.size() : newline;
        line.assign(m_text, m_at, end - m_at);
        m_at = end + 1;
        return true;
    }

private:
    const std::string& m_text;
    std::size_t m_at = 0;
};

// The next key's records, from its key line to its end line; nullopt at the end of the file or
// when they are not well formed (the whole file is then damaged). Paths are checked only for
// the key wanted: another key's are its own program's business.
std::optional<Record> ReadRecord(Lines& lines, const std::string& first, const std::string& wanted)
{
    std::vector<std::string> f = Fields(first);
    if (f.size() != 2 || f[0] != "key")
        return std::nullopt;
    Record record;
    record.key = f[1];
    record.text = first + "\n";
    const bool ours = record.key == wanted;
    FaceChain* current = nullptr;
    for (std::string line; lines.Next(line);) {
        record.text += line + "\n";
        f = Fields(line);
        if (f[0] == "end" && f.size() == 1) {
            return record;
        } else if (f[0] == "watch" && f.size() == 3) {
            if (ours && record.fresh && FontAnswers::PathState(f[2]) != f[1])
                record.fresh = false;
        } else if (f[0] == "request" && f.size() == 2) {
            current = &record.answers[f[1]];
        } else if (f[0] == "face" && f.size() == 4 && current) {
            char* end = nullptr;
            const long index = std::strtol(f[1].c_str(), &end, 10);
            if (end == f[1].c_str() || *end != '\0' || index < 0 || index > 0xFFFF)
                return std::nullopt;
            current->push_back(FaceFile {f[2], static_cast<int>(index), f[3]});
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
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

void FontAnswers::Load(const std::filesystem::path& file, const std::string& key)
{
    m_valid = false;
    m_changed = false;
    m_answers.clear();
    m_others.clear();
    const std::optional<std::string> text = ReadOwnFile(file.string(), kMaxFileBytes);
    if (!text)
        return;
    Lines lines(*text);
    std::string line;
    if (!lines.Next(line) || line != kHeader)
        return;
    std::vector<std::string> others;
    std::optional<std::map<std::string, FaceChain>> ours;
    while (lines.Next(line)) {
        std::optional<Record> record = ReadRecord(lines, line, key);
        if (!record)
            return;
        if (record->key != key) {
            if (others.size() + 1 < kMaxKeys)
                others.push_back(std::move(record->text));
        } else if (!ours && record->fresh) {
            ours = std::move(record->answers);
        }
    }
    m_others = std::move(others);
    if (ours) {
        m_answers = std::move(*ours);
        m_valid = true;
    }
}

const FaceChain* FontAnswers::Find(const std::string& request) const
{
    auto it = m_answers.find(request);
    return it == m_answers.end() ? nullptr : &it->second;
}

void FontAnswers::Add(const std::string& request, const FaceChain& chain)
{
    bool fits = FitsAField(request);
    for (const FaceFile& face : chain)
        fits = fits && FitsAField(face.path) && FitsAField(face.family);
    if (fits) {
        m_answers[request] = chain;
        m_changed = true;
    }
}

void FontAnswers::Forget()
{
    m_answers.clear();
    m_valid = false;
    m_changed = true;
}

bool FontAnswers::Save(
    const std::filesystem::path& file, const std::string& key, const std::vector<std::string>& watched) const
{
    if (!FitsAField(key))
        return false;
    std::vector<std::string> paths = watched;
    for (const auto& [request, chain] : m_answers)
        for (const FaceFile& face : chain)
            paths.push_back(face.path);
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());

    std::string text(kHeader);
    text += "\nkey\t" + key + "\n";
    for (const std::string& path : paths) {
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
    if (text.size() > kMaxFileBytes)
        return false;
    // The other keys after ours, as many as the file may hold.
    for (const std::string& other : m_others) {
        if (text.size() + other.size() > kMaxFileBytes)
            break;
        text += other;
    }
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error)
        return false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    return !plat::WriteOwnFile(file.string(), std::span(bytes, text.size()));
}

}  // namespace plat::gfx
