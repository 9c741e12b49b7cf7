// The account manager of both roles. On a client: the account service's calls (login, log-out,
// registrations, deletion, score and play-time reports, the rank list) and one callback per
// reply. On the server: the database "UserDB", the login table, the computer-account pool and
// the account service that answers the calls. One instance per process, kept across scene loads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "online/account_settings.h"
#include "online/chess_game_type.h"
#include "online/login_table.h"
#include "online/user.h"
#include "online/user_game_score.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace engine::net {
class Network;
}

namespace online {

class AccountDatabase;
class AccountService;
class ComputerAccountPool;

class DBManager : public engine::Component {
public:
    static DBManager* Instance();

    // The role flag, copied from the start-up scene's role component when this is created.
    bool isServer = false;

    // ---- client: the calls, each naming the local client id as `user`
    void TryLoginServerRpc(std::uint64_t user, const std::string& userName,
                           const std::string& password);
    void ExitLoginServerRpc(std::uint64_t user);
    void AutoRegisterServerRpc(std::uint64_t user);
    void TryRegisterServerRpc(std::uint64_t user, const std::string& userName,
                              const std::string& password, const std::string& name);
    void DeleteUserServerRpc(std::uint64_t user, const std::string& userName,
                             const std::string& password);
    // Adds the four values to the score record of userName in mode chessGameType.
    void ScoreChangeServerRpc(const std::string& userName, int chessGameType, int scoreChange,
                              int win, int lose, int draw);
    // Reports timeAdd play-time minutes of user in mode chessGameType.
    void SingleModeTimerServerRpc(std::uint64_t user, int chessGameType, int timeAdd);
    // Asks for the top-100 list of mode type and the own row of user.
    void Rank100RequestServerRpc(std::uint64_t user, ChessGameType type);
    // Asks the server to set a negative score of user in mode type to 0.
    void ClearNegScoreServerRpc(std::uint64_t user, ChessGameType type);
    // Makes a test account; honoured only in the server process itself.
    void AddTestUserServerRpc(const std::string& userName, int score, int win);

    // ---- client: the replies, each raising its callback
    void LoginResultClientRpc(bool success, const std::string& info, const std::string& username,
                              const std::string& password, const std::string& name);
    void AutoRegisterResultClientRpc(bool success, const std::string& u, const std::string& p);
    void RegisterResultClientRpc(bool success, const std::string& info);
    void DeleteUserResultClientRpc(bool success, const std::string& info);
    // The server's rank answer as two JSON texts; raises Rank100Callback with the parsed rows, or
    // logs and drops an answer that does not parse.
    void Rank100ClientRpc(const std::string& scoresJ, const std::string& myScore);

    engine::Event<bool, const std::string&, const User&> LoginCallback;
    engine::Event<bool, const std::string&> RegisterCallback;
    engine::Event<bool, const std::string&> DeleteCallback;
    engine::Event<bool, const std::string&, const std::string&> AutoRegisterCallback;
    engine::Event<const std::vector<UserGameScore>&, const UserGameScore&> Rank100Callback;

    // ---- both roles
    // Registers the calls of the endpoint's role: a server answers the account calls (once the
    // database is open), a client receives the replies and sends its calls over network.
    void AttachNetwork(engine::net::Network& network);

    // ---- server
    // Opens or creates dataFolder/UserDB with every table and starts the account service; false
    // (with a log line) when the database cannot be opened.
    bool MakeSureServerUserTableExist(const std::filesystem::path& dataFolder,
                                      AccountSettings settings);
    // The server's parts, null until the database is open.
    AccountDatabase* Database() { return db_.get(); }
    AccountService* Service() { return service_.get(); }
    ComputerAccountPool* Pool() { return pool_.get(); }
    LoginTable& Logins() { return logins_; }

    DBManager();
    ~DBManager() override;

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    void registerServerCalls(engine::net::Network& network);
    void registerClientCalls(engine::net::Network& network);
    // Sends a reply to the one connection a request came from.
    template <typename... Args>
    void reply(std::uint64_t caller, const char* call, const Args&... args);

    engine::net::Network* network_ = nullptr;
    LoginTable logins_;
    std::unique_ptr<AccountDatabase> db_;
    std::unique_ptr<ComputerAccountPool> pool_;
    std::unique_ptr<AccountService> service_;
};

}  // namespace online
