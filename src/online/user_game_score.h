// One account's record in one mode: score, the level and rank derived from it, game counts and
// the play-time minutes carried towards the next bonus point.
#pragma once

#include <string>

#include "online/chess_game_type.h"
#include "platform/sql/table.h"

namespace online {

struct UserGameScore {
    std::string userName;
    std::string name;
    int level = 0;
    int score = 0;
    float winRate = 0;
    int win = 0;
    int lose = 0;
    int draw = 0;
    int total = 0;
    int singlePlayerModeMinutes = 0;

    // A fresh row: the account's key and nickname and every number 0.
    static UserGameScore fresh(std::string userName, std::string name);

    // Sets the score and recomputes what follows from it.
    void SetScore(int value);
    // Level from the score, total from the counts and the win rate from both.
    void CalculateLevel();
    // "20级" (level 0) .. "1级" (level 19), then "1段" (level 20) .. "9段" (level 28).
    static std::string LevelToString(int Level);

    // The score table of `type`, "UserGameScore_" + the mode's name; null for a mode without one.
    static const engine::sql::Table<UserGameScore>* table(ChessGameType type);

    // The JSON form of the rank list: the fields by these names, in this order.
    template <typename Visitor>
    void fields(Visitor& v) {
        v("userName", userName);
        v("name", name);
        v("level", level);
        v("score", score);
        v("winRate", winRate);
        v("win", win);
        v("lose", lose);
        v("draw", draw);
        v("total", total);
        v("singlePlayerModeMinutes", singlePlayerModeMinutes);
    }
};

}  // namespace online
