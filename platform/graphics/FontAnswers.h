// What fontconfig answered for the program's face requests, kept per user from one run to the
// next. Reading the system's fontconfig configuration costs more CPU at every start than the
// rest of the fonts together, and its answers change only when a file it read changes: the
// answers are written with the state of every file and folder they came from (configuration
// files, font folders, the program's rules) and are used again only while each is as it was.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/FontConfig.h"

namespace plat::gfx {

class FontAnswers {
public:
    // $XDG_CACHE_HOME/bingo/font-answers, or ~/.cache/bingo/font-answers; nullopt without
    // either variable.
    static std::optional<std::filesystem::path> DefaultFile();

    // Reads the file's answers: kept only when it was written under the same key and every
    // path it watches is as it was then. A missing, damaged or stale file gives none.
    void Load(const std::filesystem::path& file, const std::string& key);
    bool Loaded() const { return m_valid; }

    const FaceChain* Find(const std::string& request) const;
    void Add(const std::string& request, const FaceChain& chain);

    // Writes every answer with the key and the present state of the watched paths, as a whole
    // file (a failure leaves the old one). Paths or answers that a line cannot hold (a newline
    // or a tab in them) are not kept. False when nothing was written.
    bool Save(const std::filesystem::path& file, const std::string& key, const std::vector<std::string>& watched) const;

    // How a path is now: "missing", or its type, size and modification time.
    static std::string PathState(const std::string& path);

private:
    bool m_valid = false;
    std::map<std::string, FaceChain> m_answers;
};

}  // namespace plat::gfx
