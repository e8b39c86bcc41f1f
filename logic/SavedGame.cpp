#include "logic/SavedGame.h"

#include "logic/CallerState.h"

#include <stdlib.h>
#include <string.h>

namespace {

const char* const kTitleNames[] = {"template", "reach", "bingo", "question", "end"};
const int kTitleCount = static_cast<int>(sizeof(kTitleNames) / sizeof(kTitleNames[0]));

// A decimal number of at most ten digits, no sign, nothing around it, within 32 bits.
bool ParseNumber(const char* p, int n, unsigned long long* pValue)
{
    if (n < 1 || n > 10)
        return false;
    unsigned long long value = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(p[i] - '0');
    }
    if (value > 0xFFFFFFFFull)
        return false;
    *pValue = value;
    return true;
}

bool Is(const char* p, int n, const char* word)
{
    return static_cast<int>(strlen(word)) == n && memcmp(p, word, static_cast<size_t>(n)) == 0;
}

}  // namespace

CString SavedGame::Format() const
{
    CString text;
    text.Format("# the caller's last game (bingo --continue)\n"
                "version %d\n"
                "seed %lu\n"
                "drawn %d\n"
                "title %s\n",
        FORMAT_VERSION, static_cast<unsigned long>(m_dwSeed), m_nDrawn, kTitleNames[m_title]);
    return text;
}

SavedGame::ParseResult SavedGame::Parse(const char* pBytes, int nLength, int* pnLine)
{
    int nLineDummy = 0;
    int& nBad = pnLine ? *pnLine : nLineDummy;
    nBad = 0;
    if (nLength <= 0 || nLength > MAX_FILE_BYTES || pBytes[nLength - 1] != '\n')
        return PARSE_DAMAGED;  // empty, too long, or cut short
    enum { KEY_VERSION, KEY_SEED, KEY_DRAWN, KEY_TITLE, KEY_COUNT };
    const char* const keys[KEY_COUNT] = {"version", "seed", "drawn", "title"};
    bool seen[KEY_COUNT] = {};
    unsigned long long values[KEY_COUNT] = {};

    int nLine = 0;
    for (int at = 0; at < nLength;) {
        const char* line = pBytes + at;
        const char* newline = static_cast<const char*>(memchr(line, '\n', static_cast<size_t>(nLength - at)));
        const int n = static_cast<int>(newline - line);
        at += n + 1;
        ++nLine;
        if (n == 0 || line[0] == '#')
            continue;
        const char* space = static_cast<const char*>(memchr(line, ' ', static_cast<size_t>(n)));
        if (!space) {
            nBad = nLine;
            return PARSE_DAMAGED;
        }
        const int nKey = static_cast<int>(space - line);
        const char* value = space + 1;
        const int nValue = n - nKey - 1;
        int key = 0;
        while (key < KEY_COUNT && !Is(line, nKey, keys[key]))
            ++key;
        bool ok = key < KEY_COUNT && !seen[key];
        if (ok && key == KEY_TITLE) {
            int title = 0;
            while (title < kTitleCount && !Is(value, nValue, kTitleNames[title]))
                ++title;
            ok = title < kTitleCount;
            values[key] = static_cast<unsigned long long>(title);
        } else if (ok) {
            ok = ParseNumber(value, nValue, &values[key]);
        }
        // The version comes first: a newer format may say anything after it.
        if (ok && key != KEY_VERSION && !seen[KEY_VERSION])
            ok = false;
        if (ok && key == KEY_VERSION && values[key] > static_cast<unsigned>(FORMAT_VERSION))
            return PARSE_NEWER;
        if (ok && key == KEY_VERSION && values[key] < 1)
            ok = false;
        if (ok && key == KEY_DRAWN && values[key] > static_cast<unsigned>(CallerState::NUMBER_COUNT))
            ok = false;
        if (!ok) {
            nBad = nLine;
            return PARSE_DAMAGED;
        }
        seen[key] = true;
    }
    for (bool b : seen)
        if (!b)
            return PARSE_DAMAGED;
    const int nDrawn = static_cast<int>(values[KEY_DRAWN]);
    const Title title = static_cast<Title>(values[KEY_TITLE]);
    // The end of the game always puts its message in the title, and only a later announcement
    // replaces it; the end's message is never there before the end.
    const bool bFinished = nDrawn == CallerState::NUMBER_COUNT;
    if ((bFinished && title == TITLE_TEMPLATE) || (!bFinished && title == TITLE_GAME_OVER))
        return PARSE_DAMAGED;
    m_dwSeed = static_cast<DWORD>(values[KEY_SEED]);
    m_nDrawn = nDrawn;
    m_title = title;
    return PARSE_OK;
}
