// CLastGameFile: the file the caller keeps its game in, so that a game lost to an accidental
// close, a crash or a power cut can be taken up again with bingo --continue. The caller writes
// it at each draw and each announcement, whole or not at all, and on the disk before the new
// file takes the old one's place: a kill at any instant leaves the old game or the new one.
//
// Failures are said on standard error, one line each, naming the file: a file that cannot be
// taken up ends the program (the file is left as it was, so nothing is lost); a game that cannot
// be kept (a read-only home, a full disk) is said once, and the game goes on.
#pragma once

#include "logic/SavedGame.h"
#include "platform/runtime/CString.h"

class CLastGameFile {
public:
    // pszPath: where the game is kept; NULL when the program is to keep none.
    explicit CLastGameFile(LPCSTR pszPath);

    enum LoadResult { LOAD_OK, LOAD_NONE, LOAD_FAILED };
    // LOAD_NONE: there is no game to take up (said in one line); LOAD_FAILED: there is one that
    // cannot be read or trusted (said in one line).
    LoadResult Load(SavedGame& game) const;
    // Keeps the game; says the first failure only.
    void Store(const SavedGame& game);

    BOOL IsKept() const { return !m_strPath.IsEmpty(); }

protected:
    CString m_strPath;
    BOOL m_bFailureSaid;
};
