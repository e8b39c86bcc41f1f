// Finding font files for a face name through fontconfig, with the program's own rules
// loaded on top of the system's: the faces the program names but no free system carries
// are replaced by free stand-ins, and every request falls back per character to a
// Japanese face, whatever the locale.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::gfx {

// One face inside a font file.
struct FaceFile {
    std::string path;
    int index = 0;
    std::string family;  // fontconfig's first family name for it (UTF-8)

    bool operator==(const FaceFile&) const = default;
};

struct FaceQuery {
    std::string familyUtf8;
    int weight = 400;  // LOGFONT weight: 0 means normal
    bool italic = false;
};

// The faces to draw one request with, best first. The first draws every character it has;
// a character it lacks comes from the first later face that has it.
using FaceChain = std::vector<FaceFile>;

class FontConfig {
public:
    // The process's configuration, set up on first use, with its answers kept in
    // FontAnswers::DefaultFile().
    static FontConfig& Instance();

    // A configuration of its own whose answers are kept in answersFile (none: not kept). The
    // file is read here and written when anything new was asked: by KeepInstanceAnswers, and
    // when this goes.
    explicit FontConfig(std::optional<std::filesystem::path> answersFile);
    ~FontConfig();
    FontConfig(const FontConfig&) = delete;
    FontConfig& operator=(const FontConfig&) = delete;

    // Never empty while any font is installed. Results are cached per query.
    std::shared_ptr<const FaceChain> Resolve(const FaceQuery& query);

    // For a query whose kept answer named a face that does not open (a file no longer a font,
    // an index it does not have): every kept answer is dropped, and fontconfig is asked again
    // for this query and every later one; the file is rewritten. nullptr when the query's
    // chain already came from fontconfig: asking again would give the same.
    std::shared_ptr<const FaceChain> Reask(const FaceQuery& query);

    // Whether fontconfig itself was consulted, rather than only the kept answers.
    bool AskedFontconfig() const;

    // Writes what was asked of fontconfig since the answers were read or last written, if
    // anything, for the configuration Instance() made (when it made one). The window system
    // calls it before it presents, which it does before the thread blocks: the requests of the
    // frames are all made by then, and the answers are kept even when the program does not end
    // normally.
    static void KeepInstanceAnswers();

    // The Japanese face every chain carries, so that kana and kanji always draw.
    static constexpr std::string_view kJapaneseFamily = "IPAPGothic";

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace plat::gfx
