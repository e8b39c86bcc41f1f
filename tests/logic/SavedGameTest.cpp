// The kept game: written and read back, refused whole when anything in it is wrong, and taken
// up where it stood, the generator included.
#include "logic/SavedGame.h"

#include "logic/CallerState.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Rand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bingo::test {
namespace {

SavedGame::ParseResult Parse(const std::string& text, SavedGame& game, int* line = nullptr)
{
    return game.Parse(text.data(), static_cast<int>(text.size()), line);
}

TEST(SavedGame, WhatIsWrittenIsReadBack)
{
    const SavedGame games[] = {
        {0, 0, SavedGame::TITLE_TEMPLATE},
        {4294967295u, 37, SavedGame::TITLE_REACH},
        {123456, 74, SavedGame::TITLE_QUESTION},
        {5, 75, SavedGame::TITLE_GAME_OVER},
        {5, 75, SavedGame::TITLE_BINGO},
    };
    for (const SavedGame& game : games) {
        const CString text = game.Format();
        SavedGame read;
        ASSERT_EQ(read.Parse(text, text.GetLength()), SavedGame::PARSE_OK) << static_cast<LPCSTR>(text);
        EXPECT_EQ(read.m_dwSeed, game.m_dwSeed);
        EXPECT_EQ(read.m_nDrawn, game.m_nDrawn);
        EXPECT_EQ(read.m_title, game.m_title);
    }
}

// Anything but a file this program wrote is refused, and the game is left as it was.
TEST(SavedGame, AnythingWrongIsRefusedWhole)
{
    const std::string good = "version 1\nseed 7\ndrawn 3\ntitle reach\n";
    struct Case {
        std::string text;
        SavedGame::ParseResult result;
        int line;  // the line named, 0 for the file as a whole
    };
    const Case cases[] = {
        {"", SavedGame::PARSE_DAMAGED, 0},
        {good.substr(0, good.size() - 1), SavedGame::PARSE_DAMAGED, 0},  // cut short
        {good.substr(0, 20), SavedGame::PARSE_DAMAGED, 0},
        {"version 1\nseed 7\ndrawn 3\n", SavedGame::PARSE_DAMAGED, 0},  // no title
        {"version 2\nseed 7\ndrawn 3\ntitle reach\n", SavedGame::PARSE_NEWER, 0},
        {"version 2\nwhatever a later caller keeps\n", SavedGame::PARSE_NEWER, 0},
        {"version 0\nseed 7\ndrawn 3\ntitle reach\n", SavedGame::PARSE_DAMAGED, 1},
        {"seed 7\nversion 1\ndrawn 3\ntitle reach\n", SavedGame::PARSE_DAMAGED, 1},  // the version comes first
        {"version 1\nseed 4294967296\ndrawn 3\ntitle reach\n", SavedGame::PARSE_DAMAGED, 2},
        {"version 1\nseed -7\ndrawn 3\ntitle reach\n", SavedGame::PARSE_DAMAGED, 2},
        {"version 1\nseed 7 \ndrawn 3\ntitle reach\n", SavedGame::PARSE_DAMAGED, 2},
        {"version 1\nseed 7\ndrawn 76\ntitle reach\n", SavedGame::PARSE_DAMAGED, 3},
        {"version 1\nseed 7\ndrawn 3\ndrawn 3\ntitle reach\n", SavedGame::PARSE_DAMAGED, 4},
        {"version 1\nseed 7\ndrawn 3\ntitle Reach\n", SavedGame::PARSE_DAMAGED, 4},
        {"version 1\nseed 7\ndrawn 3\ntitle reach\nlucky 7\n", SavedGame::PARSE_DAMAGED, 5},
        {"version 1\nseed 7\r\ndrawn 3\ntitle reach\n", SavedGame::PARSE_DAMAGED, 2},
        {std::string("version 1\nseed 7\0\ndrawn 3\ntitle reach\n", 38), SavedGame::PARSE_DAMAGED, 2},
        // The end's message stands only after the last number, and always does then.
        {"version 1\nseed 7\ndrawn 74\ntitle end\n", SavedGame::PARSE_DAMAGED, 0},
        {"version 1\nseed 7\ndrawn 75\ntitle template\n", SavedGame::PARSE_DAMAGED, 0},
        {good + std::string(SavedGame::MAX_FILE_BYTES, '\n'), SavedGame::PARSE_DAMAGED, 0},
        {"\x89PNG\r\n\x1a\n", SavedGame::PARSE_DAMAGED, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        SavedGame game {99, 9, SavedGame::TITLE_BINGO};
        int line = -1;
        EXPECT_EQ(Parse(c.text, game, &line), c.result);
        if (c.result == SavedGame::PARSE_DAMAGED) {
            EXPECT_EQ(line, c.line);
        }
        EXPECT_EQ(game.m_dwSeed, 99u);
        EXPECT_EQ(game.m_nDrawn, 9);
        EXPECT_EQ(game.m_title, SavedGame::TITLE_BINGO);
    }
    SavedGame game;
    EXPECT_EQ(Parse("# a comment\n\n" + good, game), SavedGame::PARSE_OK);
}

// A game taken up after any number of draws goes on exactly as the game itself would have:
// the same numbers still to come, and the same roulettes, whose dwells come from the generator
// the earlier roulettes stepped.
TEST(SavedGame, AResumedGameGoesOnAsTheGameWould)
{
    plat::ManualClock clock;
    plat::InstallClock(&clock);
    clock.Set(20050219);
    for (int drawn : {0, 1, 37, 50, 51, 74, 75}) {
        SCOPED_TRACE(drawn);
        CallerState played;
        played.NewGame();
        for (int i = 0; i < drawn; ++i) {
            for (const RouletteFrame& frame : played.RouletteFrames())
                static_cast<void>(frame);
            played.Advance();
        }
        std::vector<int> playedNext;
        for (const RouletteFrame& frame : played.RouletteFrames())
            playedNext.push_back(frame.number * 1000 + frame.dwell);
        playedNext.push_back(plat::rand());

        plat::srand(1);  // whatever the generator did meanwhile
        CallerState resumed;
        resumed.ResumeGame(played.m_dwSeed, drawn);
        std::vector<int> resumedNext;
        for (const RouletteFrame& frame : resumed.RouletteFrames())
            resumedNext.push_back(frame.number * 1000 + frame.dwell);
        resumedNext.push_back(plat::rand());

        EXPECT_EQ(resumed.m_dwSeed, 20050219u);
        EXPECT_EQ(resumed.m_drawn, drawn);
        EXPECT_TRUE(std::equal(std::begin(played.m_order), std::end(played.m_order), std::begin(resumed.m_order)));
        EXPECT_EQ(resumedNext, playedNext);
    }
    plat::InstallClock(nullptr);
}

}  // namespace
}  // namespace bingo::test
