/*
 * Checks the values a score record derives: the level its score falls into, the text shown for a
 * level, and the total and win rate worked out from the counts. A level is read right after
 * SetScore, while the counts are set directly and need CalculateLevel before total and winRate are
 * read. The last test looks up tables by mode and turns names and numbers into modes, including
 * ones that must give nothing.
 */
#include "online/user_game_score.h"

#include <gtest/gtest.h>

#include "online/chess_game_type.h"

namespace online {
namespace {

TEST(UserGameScore, LevelFollowsTheScoreBands) {
    struct Case {
        int score;
        int level;
    };
    // Neighbouring scores pin the steps: 24 is still level 0 and 25 is level 1, while -40 stays at
    // 0.
    const Case cases[] = {{-40, 0},   {0, 0},     {24, 0},    {25, 1},   {275, 11},  {276, 11},
                          {325, 12},  {725, 20},  {726, 20},  {825, 21}, {1125, 24}, {1126, 24},
                          {1325, 25}, {2124, 28}, {2125, 28}, {5000, 28}};
    for (const auto& c : cases) {
        UserGameScore s;
        s.SetScore(c.score);
        EXPECT_EQ(s.level, c.level) << "score " << c.score;
    }
}

TEST(UserGameScore, RankTexts) {
    struct Case {
        int level;
        const char* text;
    };
    const Case cases[] = {{0, "20级"}, {10, "10级"}, {19, "1级"}, {20, "1段"}, {28, "9段"}};
    for (const auto& c : cases) EXPECT_EQ(UserGameScore::LevelToString(c.level), c.text);
}

TEST(UserGameScore, TotalAndWinRateFollowTheCounts) {
    UserGameScore s;
    s.win = 3;
    s.lose = 1;
    s.CalculateLevel();
    EXPECT_EQ(s.total, 4);
    EXPECT_FLOAT_EQ(s.winRate, 0.75f);

    // No games must give exactly 0; 0/0 would be NaN and fail the comparison.
    UserGameScore none;
    none.CalculateLevel();
    EXPECT_EQ(none.total, 0);
    EXPECT_EQ(none.winRate, 0.0f);
}

TEST(UserGameScore, EveryModeHasItsOwnTable) {
    EXPECT_EQ(UserGameScore::table(ChessGameType::None), nullptr);
    EXPECT_EQ(UserGameScore::table(ChessGameType(13)), nullptr);
    EXPECT_EQ(UserGameScore::table(ChessGameType::Loop_Go)->name(), "UserGameScore_Loop_Go");
    EXPECT_EQ(UserGameScore::table(ChessGameType::Loop_InternationalChess)->name(),
              "UserGameScore_Loop_InternationalChess");
    EXPECT_EQ(chessGameTypeFromName("Loop_ChineseChess_MaChe_Ex"),
              ChessGameType::Loop_ChineseChess_MaChe_Ex);
    EXPECT_EQ(chessGameTypeFromName("Chess"), std::nullopt);
    EXPECT_EQ(chessGameTypeFromInt(-1), std::nullopt);
}

}  // namespace
}  // namespace online
