/*
 * Turns a score and its game counts into level, total and win rate, and describes the tables that
 * store such records. The private helpers build one column layout and copy it under a name per
 * mode; table() keeps those copies for the life of the program. Counts changed directly leave the
 * derived fields stale until CalculateLevel runs.
 */
#include "online/user_game_score.h"

#include <vector>

namespace online {
namespace {

// Integer division gives steps of 25, 50, 100 and then 200 points: 300 gives 11 + 25 / 50 = 11,
// and 325 gives 12. Level 28 is reached at 1925.
int levelOf(int score) {
    if (score <= 275) return score < 0 ? 0 : score / 25;
    if (score <= 725) return 11 + (score - 275) / 50;
    if (score <= 1125) return 20 + (score - 725) / 100;
    if (score <= 2124) return 24 + (score - 1125) / 200;
    return 28;
}

using ScoreTable = engine::sql::Table<UserGameScore>;

ScoreTable describe() {
    using namespace engine::sql;
    ScoreTable t("UserGameScore");
    t.column("UserName", &UserGameScore::userName, PrimaryKey)
        .column("Name", &UserGameScore::name)
        .column("Level", &UserGameScore::level)
        .column("Score", &UserGameScore::score, Indexed)
        .column("WinRate", &UserGameScore::winRate)
        .column("Win", &UserGameScore::win)
        .column("Lose", &UserGameScore::lose)
        .column("Draw", &UserGameScore::draw)
        .column("Total", &UserGameScore::total)
        .column("SinglePlayerModeMinutes", &UserGameScore::singlePlayerModeMinutes);
    return t;
}

std::vector<ScoreTable> describeAll() {
    ScoreTable base = describe();
    std::vector<ScoreTable> tables;
    // Modes go in ascending order from 1, because table() looks up mode m at index m - 1.
    for (int mode = 1; mode <= kChessGameTypeCount; ++mode)
        tables.push_back(
            base.renamed("UserGameScore_" + std::string(chessGameTypeName(ChessGameType(mode)))));
    return tables;
}

}  // namespace

UserGameScore UserGameScore::fresh(std::string userName, std::string name) {
    UserGameScore s;
    s.userName = std::move(userName);
    s.name = std::move(name);
    return s;
}

void UserGameScore::SetScore(int value) {
    score = value;
    CalculateLevel();
}

void UserGameScore::CalculateLevel() {
    level = levelOf(score);
    // The total must come before the win rate, which divides by it.
    total = win + lose + draw;
    winRate = total >= 1 ? float(win) / float(total) : 0.0f;
}

std::string UserGameScore::LevelToString(int Level) {
    return Level < 20 ? std::to_string(20 - Level) + "级" : std::to_string(Level - 19) + "段";
}

const engine::sql::Table<UserGameScore>* UserGameScore::table(ChessGameType type) {
    static const std::vector<ScoreTable> tables = describeAll();
    int i = int(type);
    return i >= 1 && i <= kChessGameTypeCount ? &tables[i - 1] : nullptr;
}

}  // namespace online
