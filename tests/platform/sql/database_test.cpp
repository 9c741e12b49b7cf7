/*
 * Checks that plain structs go into a SQL database file and come back unchanged. A Table ties
 * column names to struct members, and the Database calls take that table to write rows and to turn
 * results back into structs. The fixture gives each test its own folder and an open database with
 * an empty Item table, so no rows pass between tests. The connection has to be closed before its
 * folder is removed, and the reopening test closes it before opening the file again.
 */
#include "platform/sql/database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace engine::sql {
namespace {

struct Item {
    std::string key;
    int count = 0;
    float ratio = 0;
    bool flag = false;
};

// Maps each column to a member by pointer. Key is the primary key, which makes a second insert of
// the same key fail; the transaction test depends on that.
Table<Item> itemTable() {
    Table<Item> t("Item");
    t.column("Key", &Item::key, PrimaryKey)
        .column("Count", &Item::count, Indexed)
        .column("Ratio", &Item::ratio)
        .column("Flag", &Item::flag);
    return t;
}

class SqlDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name in the path keeps tests of one run apart. An earlier run may have left
        // the same folder behind, so it is emptied before use.
        dir_ =
            std::filesystem::temp_directory_path() /
            ("oddboards_sql_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        db_ = Database::open(dir_ / "test.db");
        // A fatal failure in SetUp also skips the test body, so no test runs with a null database.
        ASSERT_TRUE(db_);
        db_->createTable(table_);
    }
    void TearDown() override {
        db_.reset();
        std::filesystem::remove_all(dir_);
    }

    std::filesystem::path dir_;
    std::unique_ptr<Database> db_;
    Table<Item> table_ = itemTable();
};

TEST_F(SqlDatabase, InsertFindWhereRemove) {
    db_->insert(table_, {"a", 3, 0.75f, true});
    db_->insert(table_, {"b", 3, 0.5f, false});
    db_->insert(table_, {"c", 7, 0, false});

    auto a = db_->find(table_, std::string("a"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->count, 3);
    EXPECT_FLOAT_EQ(a->ratio, 0.75f);
    EXPECT_TRUE(a->flag);
    EXPECT_FALSE(db_->find(table_, std::string("z")));

    EXPECT_EQ(db_->where(table_, "Count", std::int64_t(3)).size(), 2u);
    EXPECT_TRUE(db_->remove(table_, std::string("a")));
    // The result tells whether a row was removed, so repeating the call gives false rather than an
    // error.
    EXPECT_FALSE(db_->remove(table_, std::string("a")));
    EXPECT_EQ(db_->where(table_, "Count", std::int64_t(3)).size(), 1u);
}

TEST_F(SqlDatabase, ValuesAreBoundNotSpliced) {
    // Pasted into the statement, the quote would end the string literal early. Bound as a value,
    // the text is stored and compared character for character.
    const std::string hostile = "x'; DROP TABLE Item; --";
    db_->insert(table_, {hostile, 1, 0, false});
    auto found = db_->where(table_, "Key", hostile);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].key, hostile);
    EXPECT_TRUE(db_->find(table_, hostile));
}

TEST_F(SqlDatabase, QueryNamesItsTableAndSkipsUndescribedColumns) {
    db_->insert(table_, {"a", 1, 0, false});
    db_->insert(table_, {"b", 9, 0, false});
    // {table} stands for the table's own name, and Extra matches no described column, so it must
    // not disturb the reading of a row. The bound 0 lets both rows through, with count 9 before 1.
    auto rows =
        db_->query(table_, "SELECT *, 42 AS Extra FROM {table} WHERE Count > ? ORDER BY Count DESC",
                   {std::int64_t(0)});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].key, "b");
    EXPECT_EQ(rows[1].key, "a");
}

TEST_F(SqlDatabase, RenamedTableKeepsColumnsApart) {
    auto other = table_.renamed("Item_Other");
    db_->createTable(other);
    db_->insert(other, {"a", 1, 0, false});
    EXPECT_TRUE(db_->find(other, std::string("a")));
    EXPECT_FALSE(db_->find(table_, std::string("a")));
}

TEST_F(SqlDatabase, FailedTransactionLeavesOldRows) {
    db_->insert(table_, {"a", 1, 0, false});
    // The inner transaction finishes normally, yet its row "b" must vanish too: the duplicate
    // insert throws, and the outer transaction undoes everything back to the removal of "a". The
    // exception still reaches the caller.
    EXPECT_THROW(db_->transaction([&] {
        db_->remove(table_, std::string("a"));
        db_->transaction([&] { db_->insert(table_, {"b", 2, 0, false}); });
        db_->insert(table_, {"b", 3, 0, false});  // duplicate key: the whole change fails
    }),
                 std::exception);
    EXPECT_TRUE(db_->find(table_, std::string("a")));
    EXPECT_FALSE(db_->find(table_, std::string("b")));
    EXPECT_FALSE(db_->inTransaction());

    // The callback's return value is handed through once the work is committed.
    int n = db_->transaction([&] {
        db_->insert(table_, {"c", 1, 0, false});
        return 5;
    });
    EXPECT_EQ(n, 5);
    EXPECT_TRUE(db_->find(table_, std::string("c")));
}

TEST_F(SqlDatabase, ReopenedFileKeepsRowsAndUsesWal) {
    db_->insert(table_, {"a", 1, 0, false});
    db_.reset();
    db_ = Database::open(dir_ / "test.db");
    ASSERT_TRUE(db_);
    db_->createTable(table_);  // an existing table is left as it is
    EXPECT_TRUE(db_->find(table_, std::string("a")));
    // Checked while the database is open, because SQLite normally deletes the write-ahead log when
    // the last connection closes.
    EXPECT_TRUE(std::filesystem::exists(dir_ / "test.db-wal"));
}

TEST(SqlOpen, UnopenableFileGivesNull) {
    EXPECT_FALSE(Database::open("/nonexistent-folder/sub/test.db"));
}

}  // namespace
}  // namespace engine::sql
