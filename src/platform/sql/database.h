// An open SQLite file with typed operations over record tables; values are always bound.
#pragma once

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sql/table.h"

namespace engine::sql {

// SQL text written in the program itself: only a literal converts, so outside input cannot.
// "{table}" in the text stands for the quoted name of the table the query reads.
class Sql {
public:
    consteval Sql(const char* text) : text_(text) {}
    std::string_view text() const { return text_; }

private:
    const char* text_;
};

// Database errors surface as SQLite::Exception; a request handler catches them, so that its
// transaction rolls back and the old rows stay.
class Database {
public:
    // Opens `file` for reading and writing, creating it when missing, in WAL journal mode.
    // Logs one line and returns null when the file cannot be opened.
    static std::unique_ptr<Database> open(const std::filesystem::path& file);

    template <class R>
    void createTable(const Table<R>& t) {
        std::string sql = "CREATE TABLE IF NOT EXISTS " + quoted(t.name()) + " (";
        for (size_t i = 0; i < t.columns().size(); ++i) {
            const auto& c = t.columns()[i];
            if (i) sql += ", ";
            sql += quoted(c.name) + " " + affinityName(c.affinity);
            if (c.isKey()) sql += " PRIMARY KEY NOT NULL";
        }
        run(sql + ")", {});
        for (const auto& c : t.columns())
            if (c.isIndexed())
                run("CREATE INDEX IF NOT EXISTS " + quoted(t.name() + "_" + c.name) + " ON " +
                        quoted(t.name()) + " (" + quoted(c.name) + ")",
                    {});
    }

    template <class R>
    std::optional<R> find(const Table<R>& t, const Value& key) {
        auto rows = where(t, t.key().name, key);
        if (rows.empty()) return std::nullopt;
        return std::move(rows.front());
    }

    // Every row whose `column` equals `value`, in the database's order.
    template <class R>
    std::vector<R> where(const Table<R>& t, std::string_view column, const Value& value) {
        const auto* c = t.find(column);
        assert(c && "column not in the table description");
        return select(t, "SELECT * FROM " + quoted(t.name()) + " WHERE " + quoted(c->name) + " = ?",
                      {value});
    }

    template <class R>
    void insert(const Table<R>& t, const R& record) {
        std::string names, marks;
        std::vector<Value> values;
        for (const auto& c : t.columns()) {
            names += (values.empty() ? "" : ", ") + quoted(c.name);
            marks += values.empty() ? "?" : ", ?";
            values.push_back(c.read(record));
        }
        run("INSERT INTO " + quoted(t.name()) + " (" + names + ") VALUES (" + marks + ")", values);
    }

    // Deletes the row with primary key `key`; true when there was one.
    template <class R>
    bool remove(const Table<R>& t, const Value& key) {
        return run("DELETE FROM " + quoted(t.name()) + " WHERE " + quoted(t.key().name) + " = ?",
                   {key}) > 0;
    }

    // Runs a query of the program's own text with bound parameters; result columns are matched
    // to the description by name, and columns it does not describe are skipped.
    template <class R>
    std::vector<R> query(const Table<R>& t, Sql text, const std::vector<Value>& params = {}) {
        return select(t, withTableName(text.text(), t.name()), params);
    }

    // Runs `body` in one transaction: committed when it returns, rolled back when it throws.
    // A transaction begun inside another one joins it.
    template <class F>
    decltype(auto) transaction(F&& body) {
        if (depth_ > 0) return body();
        SQLite::Transaction tx(db_, SQLite::TransactionBehavior::IMMEDIATE);
        Depth depth(depth_);
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
            tx.commit();
        } else {
            decltype(auto) result = body();
            tx.commit();
            return result;
        }
    }

    bool inTransaction() const { return depth_ > 0; }

    // Called after every statement that writes; tests use it to stop a process mid-request.
    void setWriteHook(std::function<void()> hook) { writeHook_ = std::move(hook); }

private:
    explicit Database(const std::filesystem::path& file);

    struct Depth {
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
        int& depth;
    };

    static std::string quoted(std::string_view name);
    static const char* affinityName(Affinity a);
    static std::string withTableName(std::string_view text, std::string_view table);
    void bindAll(SQLite::Statement& s, const std::vector<Value>& params);
    // Runs a statement that returns no rows and gives the number of rows it changed.
    int run(const std::string& sql, const std::vector<Value>& params);

    template <class R>
    std::vector<R> select(const Table<R>& t, const std::string& sql,
                          const std::vector<Value>& params) {
        SQLite::Statement s(db_, sql);
        bindAll(s, params);
        std::vector<const typename Table<R>::Column*> bound(s.getColumnCount());
        for (int i = 0; i < s.getColumnCount(); ++i) bound[i] = t.find(s.getColumnName(i));
        std::vector<R> rows;
        while (s.executeStep()) {
            R& r = rows.emplace_back();
            for (int i = 0; i < s.getColumnCount(); ++i)
                if (bound[i]) bound[i]->write(r, s.getColumn(i));
        }
        return rows;
    }

    SQLite::Database db_;
    int depth_ = 0;
    std::function<void()> writeHook_;
};

}  // namespace engine::sql
