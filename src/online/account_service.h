// The account service's request logic, free of any network: each request takes the id of the
// connection it came from and its arguments, and gives the reply values to send back.
//
// Requests that check or set a password finish later: their reply callback runs from poll(),
// which the owner calls every frame, once a hash worker is done. A connection with too many
// such requests outstanding gets the request's refusal at once, and the outstanding requests of
// a connection that closed are never answered. A reply callback runs at most
// once; a request that is ignored (wrong caller id, bad values) never calls it.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "online/account_database.h"
#include "online/account_settings.h"
#include "online/login_table.h"
#include "online/password_hasher.h"

namespace online {

struct LoginReply {
    bool success = false;
    std::string info;
    std::string username;
    std::string password;  // always empty: the client keeps what its user typed
    std::string name;
};

struct AutoRegisterReply {
    bool success = false;
    std::string u;
    std::string p;
};

// The reply of registration and deletion.
struct ResultReply {
    bool success = false;
    std::string info;
};

struct RankReply {
    std::string scoresJ;
    std::string myScore;
};

class AccountService {
public:
    // Whether `name` is the display name of a computer seat in the room holding `caller`.
    using ComputerSeatTest = std::function<bool(ClientId caller, const std::string& name)>;

    // The scores of the test accounts "score125" .. "score1725".
    static constexpr std::array<int, 7> kTestUserScores = {125, 250, 475, 675, 725, 1025, 1725};

    AccountService(AccountDatabase& db, LoginTable& logins, AccountSettings settings);

    void setComputerSeatTest(ComputerSeatTest test) { computerSeat_ = std::move(test); }

    // In each request `sender` is the id of the connection the call came from and `user` the id
    // the call names; the request is ignored unless they are equal.
    void TryLogin(ClientId sender, ClientId user, const std::string& userName,
                  const std::string& password, std::function<void(const LoginReply&)> reply);
    void ExitLogin(ClientId sender, ClientId user);
    void AutoRegister(ClientId sender, ClientId user,
                      std::function<void(const AutoRegisterReply&)> reply);
    void TryRegister(ClientId sender, ClientId user, const std::string& userName,
                     const std::string& password, const std::string& name,
                     std::function<void(const ResultReply&)> reply);
    void DeleteUser(ClientId sender, ClientId user, const std::string& userName,
                    const std::string& password, std::function<void(const ResultReply&)> reply);
    // A finished game's result for the caller's own account or a computer seat of its room;
    // true when it was applied.
    bool ScoreChange(ClientId sender, const std::string& userName, int chessGameType,
                     int scoreChange, int win, int lose, int draw);
    // A play-time report; true when the row was rewritten.
    bool SingleModeTimer(ClientId sender, ClientId user, int chessGameType, int timeAdd);
    // The top-100 list and the caller's own row as JSON texts; none when no reply is due.
    std::optional<RankReply> Rank100Request(ClientId sender, ClientId user, ChessGameType type);
    // Sets the caller's negative score in `type` to 0; true when the row was rewritten.
    bool ClearNegScore(ClientId sender, ClientId user, ChessGameType type);

    // Replaces the account `userName` with a test account of that score and win count in every
    // mode, only when the test-user setting is on; for requests from the server process itself.
    void AddTestUser(const std::string& userName, int score, int win);
    // The test accounts "score{n}" for every n of kTestUserScores, in that order.
    void AddTestUsers();

    // Forgets the requests of a connection that has gone: none of them will be answered.
    void ConnectionClosed(ClientId user);

    // Finishes the requests whose hashing is done; call once a frame.
    void poll() { hasher_.poll(); }
    bool busy() const { return hasher_.busy(); }
    const PasswordHasher& hasher() const { return hasher_; }

private:
    bool callerChecked(ClientId sender, ClientId user, std::string_view what) const;
    // Logs a request refused because its connection has too many hash jobs outstanding.
    void hashRefused(ClientId user, std::string_view what) const;
    std::optional<LoginReply> loginRefusal(ClientId user, const std::string& userName);
    void finishLogin(ClientId user, const std::string& userName, const std::string& checked,
                     const PasswordHasher::Verdict& verdict,
                     const std::function<void(const LoginReply&)>& reply);
    void finishAutoRegister(const std::string& password, const std::string& hashed,
                            const std::function<void(const AutoRegisterReply&)>& reply);
    std::optional<ResultReply> registrationRefusal(const std::string& userName,
                                                   const std::string& name);
    void finishDelete(const std::string& userName, const std::string& checked, bool match,
                      const std::function<void(const ResultReply&)>& reply);
    void deleteAccount(const std::string& userName);
    // The login name of `user`, or null (with a log line naming `what`) when it has none.
    const std::string* loggedInName(ClientId user, std::string_view what) const;

    AccountDatabase& db_;
    LoginTable& logins_;
    AccountSettings settings_;
    PasswordHasher hasher_;
    ComputerSeatTest computerSeat_;
    int autoRegisterIndex_ = 10000001;
};

}  // namespace online
