// The server's account and score database "UserDB": the table of accounts and one score table
// per mode, with the look-ups and score updates the room and account services use.
//
// The row operations throw SQLite::Exception on a database error; callers group one request's
// operations with request(), which makes them one transaction and turns an error into a log line.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "online/chess_game_type.h"
#include "online/user.h"
#include "online/user_game_score.h"
#include "platform/core/log.h"
#include "platform/sql/database.h"

namespace online {

class AccountDatabase {
public:
    static constexpr const char* DatabaseName = "UserDB";

    // Opens or creates `dataFolder`/UserDB and makes sure every table exists; a score table that
    // was missing gets a zero row for every account. Null (with a log line) on failure.
    static std::unique_ptr<AccountDatabase> MakeSureServerUserTableExist(
        const std::filesystem::path& dataFolder);

    // Runs `body` as one request: one transaction, rolled back with one log line naming `what`
    // when the database fails. True when it was committed.
    // A request inside another one is part of it: its error rolls back the outer request too.
    template <class F>
    bool request(std::string_view what, F&& body) {
        if (db_->inTransaction()) {
            body();
            return true;
        }
        try {
            db_->transaction(body);
            return true;
        } catch (const std::exception& e) {
            engine::Log::errorf("accounts", "{} failed: {}", what, e.what());
            return false;
        }
    }

    bool DBHasTable(std::string_view tableName);
    std::optional<User> GetUserInfo(const std::string& userName);
    std::optional<User> findByNickname(const std::string& name);
    // Taken as a user name or as a nickname.
    bool nameTaken(const std::string& name);
    bool IsAI(const std::string& uName);
    // Every account, in the database's order.
    std::vector<User> allAccounts();
    // User names of all computer accounts, in the database's order.
    std::vector<std::string> computerAccountNames();

    // The account's row in `type`, made with zeros when the account has none; none without
    // an account or for a mode without a table.
    std::optional<UserGameScore> GetUserGameScore(ChessGameType type, const std::string& userName);
    // The row as stored, never made.
    std::optional<UserGameScore> findScore(ChessGameType type, const std::string& userName);
    // Adds a game's result to a row; nothing without a row. True when a row changed.
    bool ScoreChange(const std::string& userName, int chessGameType, int scoreChange, int win,
                     int lose, int draw);
    // Up to 100 rows of `type` by score, then win rate, then total games, each descending.
    std::vector<UserGameScore> topScores(ChessGameType type);

    // A row is changed by deleting the old one and inserting the new one.
    void rewrite(const User& user);
    void rewrite(ChessGameType type, const UserGameScore& row);
    // Inserts the account and, in every score table, a copy of `row` under its names.
    void addAccount(const User& user, UserGameScore row);
    // Deletes the account and its row in every score table.
    void deleteAccount(const std::string& userName);

    engine::sql::Database& sql() { return *db_; }

private:
    explicit AccountDatabase(std::unique_ptr<engine::sql::Database> db) : db_(std::move(db)) {}
    void makeTables();

    std::unique_ptr<engine::sql::Database> db_;
};

}  // namespace online
