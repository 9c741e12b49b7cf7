/*
 * Exercises the account database on real SQLite files in temporary folders, then the pool that
 * lends computer accounts to rooms. The opening tests write and read the file through raw SQLite
 * connections, closing AccountDatabase before they count rows, while the fixture tests work on the
 * open db_. The pool sees the database only through a function that loads names, so its own tests
 * need no file and can fix the random draws.
 */
#include "online/account_database.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include "accounts_fixture.h"
#include "online/computer_account_pool.h"
#include "online/computer_accounts.h"
#include "platform/core/random.h"

namespace online::testing {
namespace {

using DatabaseTest = AccountsTest;

// Reads through its own connection, so the file's contents are checked apart from AccountDatabase.
// The table name is joined into the text because SQLite can't bind an identifier as a parameter.
int rowCount(const std::filesystem::path& file, const std::string& table) {
    SQLite::Database db(file.string());
    return db.execAndGet("SELECT COUNT(*) FROM \"" + table + "\"").getInt();
}

TEST(AccountDatabaseOpen, MissingScoreTablesAreMadeWithARowPerAccount) {
    engine::Log::setQuiet(true);
    TempFolder folder;
    auto file = folder.path() / "UserDB";
    {
        // A file from an older server: accounts and only one score table.
        SQLite::Database old(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        old.exec(
            "CREATE TABLE \"User\"(\"UserName\" varchar primary key not null, \"Password\" varchar,"
            " \"Name\" varchar, \"AI\" integer)");
        old.exec("INSERT INTO User VALUES ('amy', 'x', 'Amy', 0), ('bob', 'y', 'Bob', 1)");
        old.exec(
            "CREATE TABLE UserGameScore_Go_12(UserName varchar primary key not null, Name varchar,"
            " Level integer, Score integer, WinRate float, Win integer, Lose integer, Draw integer,"
            " Total integer, SinglePlayerModeMinutes integer)");
        // Only amy gets a Go_12 row. Bob's missing row later shows that a table already there
        // isn't filled in, while tables made at opening get a row for each account.
        old.exec(
            "INSERT INTO UserGameScore_Go_12 VALUES ('amy', 'Amy', 4, 100, 0.5, 1, 1, 0, 2, 7)");
    }
    engine::Log::clear();
    auto db = AccountDatabase::MakeSureServerUserTableExist(folder.path());
    ASSERT_TRUE(db);
    EXPECT_TRUE(engine::Log::contains("Final PATH: " + file.string()));
    EXPECT_TRUE(engine::Log::contains("DB:UserGameScore_Go_3Dnot found,creating..."));
    EXPECT_FALSE(engine::Log::contains("DB:UserGameScore_Go_12not"));

    auto kept = db->findScore(ChessGameType::Go_12, "amy");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->score, 100);
    EXPECT_EQ(kept->singlePlayerModeMinutes, 7);
    EXPECT_FALSE(db->findScore(ChessGameType::Go_12, "bob"));  // an existing table is left alone
    for (int m = 2; m <= kChessGameTypeCount; ++m) {
        auto row = db->findScore(ChessGameType(m), "bob");
        ASSERT_TRUE(row) << m;
        EXPECT_EQ(row->name, "Bob");
        EXPECT_EQ(row->score, 0);
    }
    EXPECT_TRUE(db->IsAI("bob"));
    EXPECT_EQ(db->computerAccountNames(), std::vector<std::string>{"bob"});
    db.reset();

    // A complete database opens unchanged.
    db = AccountDatabase::MakeSureServerUserTableExist(folder.path());
    ASSERT_TRUE(db);
    db.reset();
    EXPECT_EQ(rowCount(file, "UserGameScore_Go_12"), 1);
    EXPECT_EQ(rowCount(file, "UserGameScore_Loop_Go"), 2);
}

TEST(AccountDatabaseOpen, UnwritableFolderGivesNull) {
    engine::Log::setQuiet(true);
    EXPECT_FALSE(AccountDatabase::MakeSureServerUserTableExist("/proc/oddboards-no-such-folder"));
}

TEST_F(DatabaseTest, MissingRowIsMadeOnFirstLookUp) {
    db_->sql().insert(User::table(), User("cat", "", "Kitty"));  // an account without rows
    EXPECT_FALSE(db_->findScore(ChessGameType::Loop_Go, "cat"));
    // Unlike findScore, which only looks, this makes and stores the missing row, taking the name
    // from the account. With an unknown account or no game type it gives nothing.
    auto row = db_->GetUserGameScore(ChessGameType::Loop_Go, "cat");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->name, "Kitty");
    EXPECT_EQ(row->score, 0);
    EXPECT_TRUE(db_->findScore(ChessGameType::Loop_Go, "cat"));
    EXPECT_FALSE(db_->GetUserGameScore(ChessGameType::Loop_Go, "nobody"));
    EXPECT_FALSE(db_->GetUserGameScore(ChessGameType::None, "cat"));
}

TEST_F(DatabaseTest, ScoreChangeAddsAGameToTheRow) {
    addRaw("amy", "", "Amy");
    setScore(ChessGameType::Go_3D, "amy", 274, 2, 1, 0);
    // The arguments after the game type are the points to add, then the wins, losses and draws.
    // From 274 with 2 wins and 1 loss, one win for 2 points gives 276, 3 wins in 4 games and a
    // rate of 0.75.
    EXPECT_TRUE(db_->ScoreChange("amy", int(ChessGameType::Go_3D), 2, 1, 0, 0));
    auto row = *db_->findScore(ChessGameType::Go_3D, "amy");
    EXPECT_EQ(row.score, 276);
    EXPECT_EQ(row.level, 11);
    EXPECT_EQ(row.total, 4);
    EXPECT_FLOAT_EQ(row.winRate, 0.75f);
    EXPECT_TRUE(engine::Log::contains("Score Change:amy:2"));

    EXPECT_FALSE(db_->ScoreChange("nobody", int(ChessGameType::Go_3D), 1, 1, 0, 0));
    EXPECT_FALSE(db_->ScoreChange("amy", 0, 1, 1, 0, 0));
    EXPECT_FALSE(db_->ScoreChange("amy", 13, 1, 1, 0, 0));
}

TEST_F(DatabaseTest, FailureInsideANestedRequestRollsBackTheWholeRequest) {
    addRaw("amy", "", "Amy");
    bool done = db_->request("outer", [&] {
        db_->deleteAccount("amy");
        // The inner request succeeds, yet its work belongs to the outer one. When the second bob
        // fails, the deletion of amy and the first bob are both undone, and the outer request
        // returns false.
        db_->request("inner", [&] { db_->addAccount(User("bob", "", "Bob"), {}); });
        db_->addAccount(User("bob", "", "Bob"), {});  // a second account of that name fails
    });
    EXPECT_FALSE(done);
    EXPECT_EQ(accountRows("amy"), 13);
    EXPECT_EQ(accountRows("bob"), 0);
    EXPECT_TRUE(engine::Log::contains("outer failed"));
}

TEST_F(DatabaseTest, ComputerAccountsAreMadeOnceAndPooled) {
    addRaw("human", "", "Robo");
    db_.reset();
    // Of the five names only X and Y are made; the second X, the empty text and Robo, already a
    // human account's display name, are passed over. The database is closed before the call, which
    // works from the folder path, and reopened to read the result.
    EXPECT_EQ(AddComputerAccounts(folder_.path(), {"X", "Y", "X", "", "Robo"}), 2);
    db_ = AccountDatabase::MakeSureServerUserTableExist(folder_.path());
    ASSERT_TRUE(db_);
    auto x = db_->GetUserInfo("X");
    ASSERT_TRUE(x);
    EXPECT_TRUE(x->AI);
    EXPECT_EQ(x->Name, "X");
    EXPECT_TRUE(PasswordHasher::isHashed(x->Password));
    EXPECT_EQ(accountRows("Y"), 13);
    EXPECT_FALSE(db_->GetUserInfo("Robo"));

    engine::Random random(7);
    ComputerAccountPool pool([&] { return db_->computerAccountNames(); }, random);
    std::string first = pool.GetRandomAI();
    std::string second = pool.GetRandomAI();
    EXPECT_NE(first, second);
    EXPECT_EQ(pool.aiInGame().size(), 2u);

    // All seated: one of them again, without seating it twice in the list.
    std::string again = pool.GetRandomAI();
    EXPECT_TRUE(again == "X" || again == "Y");
    EXPECT_EQ(pool.aiInGame().size(), 2u);

    // With the other account still seated, the returned one is the only free one, so the next draw
    // must give it whatever the random source says.
    pool.ReturnAI(again);
    EXPECT_EQ(pool.aiInGame().size(), 1u);
    EXPECT_EQ(pool.GetRandomAI(), again);
    pool.ReturnAI("nobody");
    EXPECT_EQ(pool.aiInGame().size(), 2u);
}

// Every draw takes the low end of its range, so a reuse always picks the first candidate.
class LowestDraw : public engine::RandomSource {
public:
    int range(int min, int) override { return min; }
    float rangeFloat(float min, float) override { return min; }
};

TEST(ComputerAccountPool, WhenAllAreSeatedARoomGetsAccountsItDoesNotHoldYetBeforeRepeatingOne) {
    LowestDraw random;
    ComputerAccountPool pool([] { return std::vector<std::string>{"X", "Y", "Z"}; }, random);
    for (int n = 0; n < 3; ++n) pool.GetRandomAI();
    ASSERT_EQ(pool.aiInGame(), (std::vector<std::string>{"X", "Y", "Z"}));
    std::vector<std::string> room;
    // All accounts are seated, so each draw reuses one. Passing the seats filled so far leaves X,
    // then Y, then Z as the first candidate; the fourth seat finds all three in the room and
    // starts again at X.
    for (int seat = 0; seat < 4; ++seat) room.push_back(pool.GetRandomAI(room));
    EXPECT_EQ(room, (std::vector<std::string>{"X", "Y", "Z", "X"}))
        << "distinct while the seated accounts last, then a repeat";
    EXPECT_EQ(pool.aiInGame().size(), 3u);
}

TEST(ComputerAccountPool, EmptyPoolGivesTheEmptyText) {
    engine::Random random(1);
    int loads = 0;
    ComputerAccountPool pool(
        [&] {
            ++loads;
            return std::vector<std::string>{};
        },
        random);
    EXPECT_EQ(pool.GetRandomAI(), "");
    EXPECT_EQ(pool.GetRandomAI(), "");
    // An empty result counts as loaded, so the second draw doesn't ask the loader again.
    EXPECT_EQ(loads, 1);
}

}  // namespace
}  // namespace online::testing
