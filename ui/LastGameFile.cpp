#include "ui/LastGameFile.h"

#include "platform/runtime/FileRead.h"
#include "platform/runtime/FileWrite.h"
#include "platform/runtime/UserFolders.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <string>

CLastGameFile::CLastGameFile(LPCSTR pszPath) : m_strPath(pszPath ? pszPath : ""), m_bFailureSaid(FALSE)
{
}

CLastGameFile::LoadResult CLastGameFile::Load(SavedGame& game) const
{
    if (!IsKept()) {
        fprintf(stderr, "%s: no game is kept (HOME is not set): a new game starts\n", program_invocation_short_name);
        return LOAD_NONE;
    }
    const char* pszPath = m_strPath;
    int nError = 0;
    // Read only when it is a regular file of the user's own, and never past a saved game's
    // size: a pipe, a device or a huge file in its place is no saved game.
    const std::optional<std::string> bytes = plat::ReadOwnFile(pszPath, SavedGame::MAX_FILE_BYTES, &nError);
    if (!bytes && nError == ENOENT) {
        fprintf(stderr, "%s: no saved game in %s: a new game starts\n", program_invocation_short_name, pszPath);
        return LOAD_NONE;
    }
    if (!bytes && nError != EINVAL && nError != EFBIG) {
        fprintf(stderr, "%s: cannot continue the game in %s: %s\n", program_invocation_short_name, pszPath,
            strerror(nError));
        return LOAD_FAILED;
    }
    int nLine = 0;
    const int nLength = bytes ? static_cast<int>(bytes->size()) : -1;
    switch (game.Parse(bytes ? bytes->data() : "", nLength, &nLine)) {
    case SavedGame::PARSE_OK:
        return LOAD_OK;
    case SavedGame::PARSE_NEWER:
        fprintf(stderr, "%s: cannot continue the game in %s: it was saved by a newer version of the caller\n",
            program_invocation_short_name, pszPath);
        return LOAD_FAILED;
    case SavedGame::PARSE_DAMAGED:
    default:
        if (nLine > 0)
            fprintf(stderr, "%s: cannot continue the game in %s: the file is damaged (line %d)\n",
                program_invocation_short_name, pszPath, nLine);
        else
            fprintf(stderr, "%s: cannot continue the game in %s: the file is damaged or not a saved game\n",
                program_invocation_short_name, pszPath);
        return LOAD_FAILED;
    }
}

void CLastGameFile::Store(const SavedGame& game)
{
    if (!IsKept())
        return;
    const std::string path = static_cast<LPCSTR>(m_strPath);
    const CString text = game.Format();
    std::error_code error = plat::MakeParentFolders(path);
    if (!error) {
        const auto* pBytes = reinterpret_cast<const std::uint8_t*>(static_cast<LPCSTR>(text));
        // Replaces whatever is in the file's place (a link included, never written through).
        error = plat::WriteOwnFile(path, {pBytes, static_cast<size_t>(text.GetLength())}, plat::Durability::Synced);
    }
    if (error && !m_bFailureSaid) {
        m_bFailureSaid = TRUE;
        fprintf(stderr, "%s: cannot keep the game in %s: %s; the game goes on without it\n",
            program_invocation_short_name, path.c_str(), error.message().c_str());
    }
}
