/*
 * Opens the SQLite file and holds the non-template half of the SQL layer: quoting names, filling
 * in the table placeholder, binding values and running statements. The header's templates build
 * their text with these helpers, send writes through run and bind reads through bindAll. Names
 * become quoted text; values travel as parameters.
 */
#include "platform/sql/database.h"

#include "platform/core/log.h"

namespace engine::sql {

std::unique_ptr<Database> Database::open(const std::filesystem::path& file) {
    try {
        // The constructor is private, so make_unique cannot reach it.
        return std::unique_ptr<Database>(new Database(file));
    } catch (const std::exception& e) {
        Log::errorf("sql", "cannot open {}: {}", file.string(), e.what());
        return nullptr;
    }
}

Database::Database(const std::filesystem::path& file)
    : db_(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE) {
    // A second process (the account tool) may write while the server runs.
    db_.setBusyTimeout(5000);
    db_.exec("PRAGMA journal_mode=WAL");
}

std::string Database::quoted(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        // A quote inside the name is doubled: a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

const char* Database::affinityName(Affinity a) {
    switch (a) {
        case Affinity::Integer:
            return "INTEGER";
        case Affinity::Real:
            return "REAL";
        case Affinity::Text:
            return "TEXT";
    }
    return "";
}

std::string Database::withTableName(std::string_view text, std::string_view table) {
    constexpr std::string_view mark = "{table}";
    std::string out;
    size_t at = 0;
    for (size_t hit; (hit = text.find(mark, at)) != std::string_view::npos; at = hit + mark.size())
        out.append(text.substr(at, hit - at)).append(quoted(table));
    return out.append(text.substr(at));
}

void Database::bindAll(SQLite::Statement& s, const std::vector<Value>& params) {
    // SQLite numbers parameters from 1, so params[0] binds to parameter 1.
    for (size_t i = 0; i < params.size(); ++i)
        std::visit([&](const auto& v) { s.bind(int(i) + 1, v); }, params[i]);
}

int Database::run(const std::string& sql, const std::vector<Value>& params) {
    SQLite::Statement s(db_, sql);
    bindAll(s, params);
    int changed = s.exec();
    // Reached only when exec did not throw, so a failed statement does not call the hook.
    if (writeHook_) writeHook_();
    return changed;
}

}  // namespace engine::sql
