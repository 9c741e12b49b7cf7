/*
 * Keeps accounts and per-mode scores in one SQL database. Opening it creates missing tables, and
 * from then on each account is meant to have a row in every score table, which adding and deleting
 * keep up together. Changes to a stored row read it, alter the copy and write it back as a delete
 * plus an insert inside one transaction.
 */
#include "online/account_database.h"

#include <system_error>

#include "online/database_info.h"

namespace online {
namespace {

constexpr const char* kModule = "accounts";

// Every mode that has a score table, 1 to 12.
std::vector<ChessGameType> scoredModes() {
    std::vector<ChessGameType> modes;
    for (int m = 1; m <= kChessGameTypeCount; ++m) modes.push_back(ChessGameType(m));
    return modes;
}

}  // namespace

std::unique_ptr<AccountDatabase> AccountDatabase::MakeSureServerUserTableExist(
    const std::filesystem::path& dataFolder) {
    // The error code keeps create_directories from throwing; a folder that could not be made shows
    // up when the database fails to open.
    std::error_code ec;
    std::filesystem::create_directories(dataFolder, ec);
    auto path = dataFolder / DatabaseName;
    engine::Log::info(kModule, "Final PATH: " + path.string());
    auto db = engine::sql::Database::open(path);
    if (!db) return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<AccountDatabase> accounts(new AccountDatabase(std::move(db)));
    // All tables are made in one request, so a failure part-way rolls back and no half-filled
    // score table is left to be taken for a complete one.
    if (!accounts->request("opening the database", [&] { accounts->makeTables(); })) return nullptr;
    return accounts;
}

void AccountDatabase::makeTables() {
    // The account table has to come first, because filling a new score table reads all accounts.
    if (!DBHasTable(User::table().name())) db_->createTable(User::table());
    for (ChessGameType mode : scoredModes()) {
        const auto& table = *UserGameScore::table(mode);
        // An existing table is left alone, so the zero rows are added just once, when the table is
        // made.
        if (DBHasTable(table.name())) continue;
        engine::Log::info(kModule, "DB:" + table.name() + "not found,creating...");
        db_->createTable(table);
        for (const User& user : allAccounts())
            db_->insert(table, UserGameScore::fresh(user.UserName, user.Name));
    }
}

bool AccountDatabase::DBHasTable(std::string_view tableName) {
    // Table names are read from SQLite's own catalogue, sqlite_master, and compared exactly.
    for (const auto& info :
         db_->query(DatabaseInfo::table(), "SELECT name FROM sqlite_master WHERE type='table';"))
        if (info.name == tableName) return true;
    return false;
}

std::optional<User> AccountDatabase::GetUserInfo(const std::string& userName) {
    return db_->find(User::table(), userName);
}

std::optional<User> AccountDatabase::findByNickname(const std::string& name) {
    // Nicknames are not the lookup key, so this is a filtered query; if several rows match, the
    // first is returned.
    auto found = db_->where(User::table(), "Name", name);
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

bool AccountDatabase::nameTaken(const std::string& name) {
    return GetUserInfo(name) || findByNickname(name);
}

bool AccountDatabase::IsAI(const std::string& uName) {
    auto user = GetUserInfo(uName);
    return user && user->AI;
}

std::vector<User> AccountDatabase::allAccounts() {
    return db_->query(User::table(), "SELECT * FROM {table}");
}

std::vector<std::string> AccountDatabase::computerAccountNames() {
    std::vector<std::string> names;
    for (const User& user : db_->query(User::table(), "SELECT * FROM User WHERE AI=1;"))
        names.push_back(user.UserName);
    return names;
}

std::optional<UserGameScore> AccountDatabase::GetUserGameScore(ChessGameType type,
                                                               const std::string& userName) {
    const auto* table = UserGameScore::table(type);
    auto user = GetUserInfo(userName);
    // Both the mode and the account must exist before a row is made, so unknown names leave no
    // stray score rows.
    if (!table || !user) return std::nullopt;
    if (auto row = db_->find(*table, userName)) return row;
    auto row = UserGameScore::fresh(user->UserName, user->Name);
    db_->transaction([&] { db_->insert(*table, row); });
    return row;
}

std::optional<UserGameScore> AccountDatabase::findScore(ChessGameType type,
                                                        const std::string& userName) {
    const auto* table = UserGameScore::table(type);
    if (!table) return std::nullopt;
    return db_->find(*table, userName);
}

bool AccountDatabase::ScoreChange(const std::string& userName, int chessGameType, int scoreChange,
                                  int win, int lose, int draw) {
    auto type = chessGameTypeFromInt(chessGameType);
    // An unknown mode number and a missing row both end in false, and nothing is written.
    auto row = type ? findScore(*type, userName) : std::nullopt;
    if (!row) return false;
    row->win += win;
    row->lose += lose;
    row->draw += draw;
    // The change is relative: a stored 10 with a scoreChange of -2 becomes 8. The counts are added
    // the same way.
    row->SetScore(row->score + scoreChange);
    rewrite(*type, *row);
    engine::Log::infof(kModule, "Score Change:{}:{}", engine::Log::clientText(userName),
                       scoreChange);
    return true;
}

std::vector<UserGameScore> AccountDatabase::topScores(ChessGameType type) {
    const auto* table = UserGameScore::table(type);
    if (!table) return {};
    return db_->query(
        *table, "SELECT * FROM {table} ORDER BY Score DESC,WinRate DESC,Total DESC LIMIT 100;");
}

void AccountDatabase::rewrite(const User& user) {
    // Both steps share a transaction; if the insert failed on its own, the account would be gone.
    db_->transaction([&] {
        db_->remove(User::table(), user.UserName);
        db_->insert(User::table(), user);
    });
}

void AccountDatabase::rewrite(ChessGameType type, const UserGameScore& row) {
    const auto* table = UserGameScore::table(type);
    if (!table) return;
    db_->transaction([&] {
        db_->remove(*table, row.userName);
        db_->insert(*table, row);
    });
}

void AccountDatabase::addAccount(const User& user, UserGameScore row) {
    // The row is taken by value, so its names can be overwritten with the account's own; callers
    // may pass an empty row.
    row.userName = user.UserName;
    row.name = user.Name;
    db_->transaction([&] {
        db_->insert(User::table(), user);
        for (ChessGameType mode : scoredModes()) db_->insert(*UserGameScore::table(mode), row);
    });
}

void AccountDatabase::deleteAccount(const std::string& userName) {
    // The account and its scores go together, so a failure cannot leave scores without an owner.
    db_->transaction([&] {
        db_->remove(User::table(), userName);
        for (ChessGameType mode : scoredModes()) db_->remove(*UserGameScore::table(mode), userName);
    });
}

}  // namespace online
