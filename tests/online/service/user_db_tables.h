// The tables of a "UserDB" file, read straight from the file, and the thirteen it must hold.
#pragma once

#include <SQLiteCpp/SQLiteCpp.h>

#include <filesystem>
#include <set>
#include <string>

#include "online/chess_game_type.h"

namespace onlinetest {

inline std::set<std::string> userDbTables(const std::filesystem::path& file) {
    std::set<std::string> out;
    if (!std::filesystem::exists(file)) return out;
    SQLite::Database db(file.string(), SQLite::OPEN_READONLY);
    SQLite::Statement query(db, "SELECT name FROM sqlite_master WHERE type='table';");
    while (query.executeStep()) out.insert(query.getColumn(0).getString());
    return out;
}

inline std::set<std::string> expectedUserDbTables() {
    std::set<std::string> out{"User"};
    for (int type = 1; type <= 12; ++type)
        out.insert("UserGameScore_" + std::string(online::chessGameTypeName(
                                          static_cast<online::ChessGameType>(type))));
    return out;
}

}  // namespace onlinetest
