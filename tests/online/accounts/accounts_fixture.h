// A real account database in a temporary folder, with the service, its login table and waits
// for the hash worker.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "online/account_database.h"
#include "online/account_service.h"
#include "online/login_table.h"

namespace online::testing {

// A fresh folder under the system's temporary folder, removed again at the end.
class TempFolder {
public:
    TempFolder() {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("oddboards_accounts_" + std::to_string(::getpid()) + "_" + info->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline AccountSettings fastSettings() {
    AccountSettings s;
    s.hashCost = PasswordHasher::Cost::minimum();
    return s;
}

// Runs the hash worker's finished work until nothing is left, within a generous bound.
inline void drain(AccountService& service) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (service.busy() && std::chrono::steady_clock::now() < deadline) {
        service.poll();
        std::this_thread::yield();
    }
    service.poll();
}

class AccountsTest : public ::testing::Test {
protected:
    explicit AccountsTest(AccountSettings settings = fastSettings()) : settings_(settings) {}

    void SetUp() override {
        engine::Log::setQuiet(true);
        db_ = AccountDatabase::MakeSureServerUserTableExist(folder_.path());
        ASSERT_TRUE(db_);
        service_ = std::make_unique<AccountService>(*db_, logins_, settings_);
    }

    // Starts a request with a reply callback, finishes it and gives the reply, if any came.
    template <class Reply, class Start>
    std::optional<Reply> await(Start start) {
        std::optional<Reply> got;
        int replies = 0;
        start([&](const Reply& r) {
            got = r;
            ++replies;
        });
        drain(*service_);
        EXPECT_LE(replies, 1);
        return got;
    }

    std::optional<LoginReply> login(ClientId id, const std::string& name, const std::string& pw) {
        return await<LoginReply>([&](auto cb) { service_->TryLogin(id, id, name, pw, cb); });
    }
    std::optional<ResultReply> registerUser(ClientId id, const std::string& name,
                                            const std::string& pw, const std::string& nick) {
        return await<ResultReply>(
            [&](auto cb) { service_->TryRegister(id, id, name, pw, nick, cb); });
    }
    std::optional<ResultReply> deleteUser(ClientId id, const std::string& name,
                                          const std::string& pw) {
        return await<ResultReply>([&](auto cb) { service_->DeleteUser(id, id, name, pw, cb); });
    }
    std::optional<AutoRegisterReply> quickRegister(ClientId id) {
        return await<AutoRegisterReply>([&](auto cb) { service_->AutoRegister(id, id, cb); });
    }

    // The hash jobs a deletion of `name` with a wrong password ran.
    std::uint64_t hashJobsOfFailedDeletion(const std::string& name) {
        std::uint64_t before = service_->hasher().jobsStarted();
        EXPECT_FALSE(deleteUser(2, name, "guess")->success);
        return service_->hasher().jobsStarted() - before;
    }

    // An account made straight in the database, with its password stored as given.
    void addRaw(const std::string& name, const std::string& stored, const std::string& nick) {
        db_->addAccount(User(name, stored, nick), {});
    }
    void setScore(ChessGameType type, const std::string& name, int score, int win = 0, int lose = 0,
                  int draw = 0, int minutes = 0) {
        auto row = *db_->findScore(type, name);
        row.win = win;
        row.lose = lose;
        row.draw = draw;
        row.singlePlayerModeMinutes = minutes;
        row.SetScore(score);
        db_->rewrite(type, row);
    }
    int accountRows(const std::string& name) {
        int rows = db_->GetUserInfo(name) ? 1 : 0;
        for (int m = 1; m <= kChessGameTypeCount; ++m)
            rows += db_->findScore(ChessGameType(m), name) ? 1 : 0;
        return rows;
    }

    TempFolder folder_;
    AccountSettings settings_;
    std::unique_ptr<AccountDatabase> db_;
    LoginTable logins_;
    std::unique_ptr<AccountService> service_;
};

}  // namespace online::testing
