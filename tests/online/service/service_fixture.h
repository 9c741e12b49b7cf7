// A server and two clients over loopback TLS, with each account call made the way the login
// screen makes it (subscribe to the callback, send, step until the reply) and the server's
// database at hand for setting up and checking rows.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "online/account_database.h"
#include "online/chess_room_manager.h"
#include "online/db_manager.h"
#include "online/login_table.h"
#include "online/room_info.h"
#include "online/room_service.h"
#include "online/user.h"
#include "platform/core/log.h"
#include "platform/net/network.h"
#include "support/online_cluster.h"

namespace onlinetest {

struct LoginAnswer {
    bool success = false;
    std::string info;
    online::User user;
};

struct ResultAnswer {
    bool success = false;
    std::string info;
    bool operator==(const ResultAnswer&) const = default;
};

struct AutoRegisterAnswer {
    bool success = false;
    std::string userName;
    std::string password;
};

struct RankAnswer {
    std::vector<online::UserGameScore> rows;
    online::UserGameScore mine;
};

inline std::ostream& operator<<(std::ostream& out, const ResultAnswer& a) {
    return out << "{" << a.success << ", \"" << a.info << "\"}";
}

class ServiceTest : public ::testing::Test {
protected:
    explicit ServiceTest(std::string serverSettings = {},
                         std::vector<std::string> computerAccounts = {})
        : serverSettings_(std::move(serverSettings)),
          computerAccounts_(std::move(computerAccounts)) {}

    void SetUp() override {
        engine::Log::setQuiet(true);
        OnlineCluster::Options options;
        options.serverSettings = serverSettings_;
        options.computerAccounts = computerAccounts_;
        cluster_.emplace(2, options);
        ASSERT_TRUE(cluster_->ready(0) && cluster_->ready(1));
    }
    void TearDown() override { cluster_.reset(); }

    OnlineCluster& cluster() { return *cluster_; }
    std::uint64_t id(int client) { return cluster().clientId(client); }
    online::AccountDatabase& db() { return *cluster().serverAccounts().Database(); }
    online::LoginTable& logins() { return cluster().serverAccounts().Logins(); }

    // Sends with client's world current, then steps until `answer` holds a value.
    template <typename T, typename Send>
    std::optional<T> ask(int client, std::optional<T>& answer, Send send) {
        cluster().in(cluster().client(client), send);
        cluster().stepUntil([&] { return answer.has_value(); });
        return answer;
    }

    LoginAnswer login(int client, const std::string& userName, const std::string& password) {
        std::optional<LoginAnswer> answer;
        online::DBManager& accounts = cluster().accounts(client);
        auto sub = accounts.LoginCallback.subscribe(
            [&](bool success, const std::string& info, const online::User& user) {
                answer = {success, info, user};
            });
        ask(client, answer, [&] { accounts.TryLoginServerRpc(id(client), userName, password); });
        accounts.LoginCallback.unsubscribe(sub);
        EXPECT_TRUE(answer) << "no login reply";
        return answer.value_or(LoginAnswer{});
    }

    ResultAnswer registerAccount(int client, const std::string& userName,
                                 const std::string& password, const std::string& name) {
        std::optional<ResultAnswer> answer;
        online::DBManager& accounts = cluster().accounts(client);
        auto sub = accounts.RegisterCallback.subscribe([&](bool success, const std::string& info) {
            answer = ResultAnswer{success, info};
        });
        ask(client, answer,
            [&] { accounts.TryRegisterServerRpc(id(client), userName, password, name); });
        accounts.RegisterCallback.unsubscribe(sub);
        EXPECT_TRUE(answer) << "no registration reply";
        return answer.value_or(ResultAnswer{});
    }

    ResultAnswer deleteAccount(int client, const std::string& userName,
                               const std::string& password) {
        std::optional<ResultAnswer> answer;
        online::DBManager& accounts = cluster().accounts(client);
        auto sub = accounts.DeleteCallback.subscribe([&](bool success, const std::string& info) {
            answer = ResultAnswer{success, info};
        });
        ask(client, answer, [&] { accounts.DeleteUserServerRpc(id(client), userName, password); });
        accounts.DeleteCallback.unsubscribe(sub);
        EXPECT_TRUE(answer) << "no deletion reply";
        return answer.value_or(ResultAnswer{});
    }

    AutoRegisterAnswer autoRegister(int client) {
        std::optional<AutoRegisterAnswer> answer;
        online::DBManager& accounts = cluster().accounts(client);
        auto sub = accounts.AutoRegisterCallback.subscribe(
            [&](bool success, const std::string& u, const std::string& p) {
                answer = {success, u, p};
            });
        ask(client, answer, [&] { accounts.AutoRegisterServerRpc(id(client)); });
        accounts.AutoRegisterCallback.unsubscribe(sub);
        EXPECT_TRUE(answer) << "no quick-registration reply";
        return answer.value_or(AutoRegisterAnswer{});
    }

    std::optional<RankAnswer> rank(int client, online::ChessGameType type, int maxFrames = 600) {
        std::optional<RankAnswer> answer;
        online::DBManager& accounts = cluster().accounts(client);
        auto sub = accounts.Rank100Callback.subscribe(
            [&](const std::vector<online::UserGameScore>& rows, const online::UserGameScore& mine) {
                answer = RankAnswer{rows, mine};
            });
        cluster().in(cluster().client(client),
                     [&] { accounts.Rank100RequestServerRpc(id(client), type); });
        cluster().stepUntil([&] { return answer.has_value(); }, maxFrames);
        accounts.Rank100Callback.unsubscribe(sub);
        return answer;
    }

    // Returns once the server has handled everything client sent so far: the calls of one
    // connection are handled in order, and a login of an unknown name is answered at once.
    void settle(int client) { login(client, "~settle~", "~"); }

    // Sends every call of `send` from client in one frame and steps until `count` replies of
    // `callback` came (or a bound passed); gives them in arrival order.
    template <typename T, typename Callback, typename Send>
    std::vector<T> burst(int client, Callback& callback, std::size_t count, Send send) {
        std::vector<T> answers;
        auto sub = callback.subscribe([&](auto... values) { answers.push_back(T{values...}); });
        cluster().in(cluster().client(client), send);
        cluster().stepUntil([&] { return answers.size() >= count; });
        callback.unsubscribe(sub);
        return answers;
    }

    // Seats client (logged in) in a room of key with that many seats through its room manager,
    // as the menu does. The client stays on the menu when the game starts, so it sends only the
    // reports a test sends.
    void joinRoom(int client, const online::RoomUnique& key, int seats) {
        for (const char* start : {"GameStartClientRpc", "StartGameWithAIClientRpc"})
            cluster().clientNetwork(client).onClientRpc<online::RoomInfo>(start,
                                                                          [](online::RoomInfo) {});
        bool sent = cluster().in(cluster().client(client), [&] {
            return cluster().rooms(client).JoinRandomOrCreateRoom(key, seats);
        });
        ASSERT_TRUE(sent);
        ASSERT_TRUE(cluster().stepUntil([&] { return serverRoomOf(client) != nullptr; }));
    }
    // A one-seat room of type, which starts at once.
    void playAlone(int client, online::ChessGameType type) {
        joinRoom(client, {type, false, false, 0, online::TimeLimitType::NoLimit}, 1);
    }
    // The server's room holding client, or null.
    const online::RoomInfo* serverRoomOf(int client) {
        for (const online::RoomInfo& room : cluster().serverRooms().Server()->rooms())
            for (std::uint64_t player : room.players)
                if (player == id(client)) return &room;
        return nullptr;
    }
    // Steps for `seconds` of server time in frames of half a second, so no connection falls
    // silent.
    void runFor(double seconds) {
        for (double t = 0; t < seconds; t += 0.5) {
            cluster().clock().advance(0.5 - OnlineCluster::kFrameSeconds);
            cluster().stepAll();
        }
    }

    int score(online::ChessGameType type, const std::string& userName) {
        auto row = db().findScore(type, userName);
        return row ? row->score : -9999;
    }
    void setScore(online::ChessGameType type, const std::string& userName, int value, int win = 0) {
        auto row = db().findScore(type, userName);
        ASSERT_TRUE(row) << userName;
        row->win = win;
        row->SetScore(value);
        ASSERT_TRUE(db().request("test set-up", [&] { db().rewrite(type, *row); }));
    }

private:
    std::string serverSettings_;
    std::vector<std::string> computerAccounts_;
    std::optional<OnlineCluster> cluster_;
};

}  // namespace onlinetest
