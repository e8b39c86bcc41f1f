// The last game as it is kept on disk, so that a game closed by mistake (Escape, the close box,
// a crash, a power cut) can be taken up again: the seed and the count drawn give the order and
// every roulette back (CallerState::ResumeGame), and the title label's message is all the
// window shows beyond them. A few lines of text, a format version first:
//
//     # the caller's last game (bingo --continue)
//     version 1
//     seed 123456
//     drawn 37
//     title reach
//
// Reading is strict: an unknown line, a value out of range, a key twice or missing, or a title
// that cannot stand with the count drawn is a damaged file, never a game made up from it.
#pragma once

#include "platform/api/Types.h"
#include "platform/runtime/CString.h"

struct SavedGame {
    // The message the title label shows: the template's own title, an announcement's, or the
    // end of the game's.
    enum Title { TITLE_TEMPLATE, TITLE_REACH, TITLE_BINGO, TITLE_QUESTION, TITLE_GAME_OVER };
    // The format this program writes, and the newest it reads.
    static constexpr int FORMAT_VERSION = 1;
    // A file longer than this is not one this program wrote.
    static constexpr int MAX_FILE_BYTES = 4096;

    DWORD m_dwSeed = 0;
    int m_nDrawn = 0;
    Title m_title = TITLE_TEMPLATE;

    CString Format() const;

    enum ParseResult { PARSE_OK, PARSE_DAMAGED, PARSE_NEWER };
    // Fills the game from the file's bytes; on anything but PARSE_OK the game is left as it
    // was and *pnLine (when not null) says the first line that is wrong (0: the file as a whole).
    ParseResult Parse(const char* pBytes, int nLength, int* pnLine = NULL);
};
