// The kept game's reader on arbitrary bytes: it never reads past them, and what it accepts is
// a game the program can take up, written back to the same bytes' meaning.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "logic/CallerState.h"
#include "logic/SavedGame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 2 * SavedGame::MAX_FILE_BYTES)
        return 0;
    SavedGame game {1, 2, SavedGame::TITLE_BINGO};
    int line = -1;
    const SavedGame::ParseResult result
        = game.Parse(reinterpret_cast<const char*>(data), static_cast<int>(size), &line);
    FUZZ_CHECK(line >= 0);
    if (result != SavedGame::PARSE_OK) {
        FUZZ_CHECK(game.m_dwSeed == 1 && game.m_nDrawn == 2 && game.m_title == SavedGame::TITLE_BINGO);
        return 0;
    }
    FUZZ_CHECK(game.m_nDrawn >= 0 && game.m_nDrawn <= CallerState::NUMBER_COUNT);
    FUZZ_CHECK(game.m_title >= SavedGame::TITLE_TEMPLATE && game.m_title <= SavedGame::TITLE_GAME_OVER);
    // The end's message only after the last number, and some message always then.
    const bool finished = game.m_nDrawn == CallerState::NUMBER_COUNT;
    FUZZ_CHECK(finished || game.m_title != SavedGame::TITLE_GAME_OVER);
    FUZZ_CHECK(!finished || game.m_title != SavedGame::TITLE_TEMPLATE);
    const CString text = game.Format();
    SavedGame again;
    FUZZ_CHECK(again.Parse(text, text.GetLength()) == SavedGame::PARSE_OK);
    FUZZ_CHECK(again.m_dwSeed == game.m_dwSeed && again.m_nDrawn == game.m_nDrawn && again.m_title == game.m_title);
    return 0;
}
