// What fontconfig answered for the program's face requests, kept per user from one run to the
// next. Reading the system's fontconfig configuration costs more CPU at every start than the
// rest of the fonts together, and its answers change only when a file it read changes: the
// answers are written with the state of every file and folder they came from (configuration
// files, font folders, every face of every answer) and are used again only while each is as
// it was. They are kept under a key (the program's version, its rules, the library, the
// environment): the answers of other keys, another install or a build tree used in turn, are
// kept beside them, so that none makes the other ask again.
#pragma once

#include <cstddef>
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

    // The file is read only up to this size: anything longer is damaged, not read.
    static constexpr std::size_t kMaxFileBytes = 512 * 1024;
    // Keys kept side by side; the one written last goes first, the oldest beyond these goes.
    static constexpr std::size_t kMaxKeys = 8;

    // Reads the file's answers: kept only when they were written under the same key and every
    // path they watch is as it was then. The answers of other keys are held to be written
    // back. A missing, damaged or stale file gives none (ReadOwnFile: a pipe, a device, a
    // stranger's or an oversized file is damaged).
    void Load(const std::filesystem::path& file, const std::string& key);
    bool Loaded() const { return m_valid; }

    const FaceChain* Find(const std::string& request) const;
    void Add(const std::string& request, const FaceChain& chain);
    // Drops every answer of this key: one of them proved wrong.
    void Forget();
    // Whether there is anything new to write since Load or the last Kept.
    bool Changed() const { return m_changed; }
    void Kept() { m_changed = false; }

    // Writes every answer with the key and the present state of the watched paths and of every
    // face of every answer, then the other keys' answers as they were read, as a whole file (a
    // failure leaves the old one). Paths or answers that a line cannot hold (a newline or a
    // tab in them) are not kept. False when nothing was written.
    bool Save(const std::filesystem::path& file, const std::string& key, const std::vector<std::string>& watched) const;

    // How a path is now: "missing", or its type, size and modification time.
    static std::string PathState(const std::string& path);

private:
    bool m_valid = false;
    bool m_changed = false;
    std::map<std::string, FaceChain> m_answers;
    // The other keys' records, each from its key line to its end line, as read.
    std::vector<std::string> m_others;
};

}  // namespace plat::gfx
