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
#include "online/rate_limit.h"
#include "platform/core/random.h"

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
    // What the service learns from the rest of the server. Each part has a default for a service
    // on its own: the steady clock, one address for every caller, and no rooms (so no game
    // report is accepted).
    struct Links {
        // Seconds on the server's clock.
        std::function<double()> now;
        // The network address of a connection, which the per-address limits count by.
        std::function<std::string(ClientId)> addressOf;
        // Whether `caller` may report a finished game's result for `userName` in `type` now;
        // a yes marks that seat's result as reported.
        std::function<bool(ClientId caller, const std::string& userName, ChessGameType type)>
            takeResultReport;
        // Whether `caller` may report `minutes` of its own play in `type` now; a yes counts them.
        std::function<bool(ClientId caller, ChessGameType type, int minutes)> takePlayTimeReport;
    };

    // The scores of the test accounts "score125" .. "score1725".
    static constexpr std::array<int, 7> kTestUserScores = {125, 250, 475, 675, 725, 1025, 1725};
    // How many random test accounts TestAdd100Random makes.
    static constexpr int kRandomTestUsers = 100;

    // Failed deletions while the administrator path is on, per connection and per address.
    static constexpr double kAdminAttempts = 5;
    static constexpr double kAdminAttemptSeconds = 60;
    // Quick registrations, per connection and per address.
    static constexpr double kQuickRegistrations = 3;
    static constexpr double kQuickRegistrationSeconds = 60;
    // Calls that write to the database, per connection.
    static constexpr double kWrites = 20;
    static constexpr double kWriteSeconds = 4;

    // Keeps the administrator code only in hashed form.
    AccountService(AccountDatabase& db, LoginTable& logins, AccountSettings settings);

    void setLinks(Links links);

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
    // Checks the password against the administrator code and the account's own password on the
    // hash worker, against a stand-in hash when there is no such account, so the reply takes as
    // long either way.
    void DeleteUser(ClientId sender, ClientId user, const std::string& userName,
                    const std::string& password, std::function<void(const ResultReply&)> reply);
    // A finished game's result for a seat of the caller's room; true when it was applied.
    bool ScoreChange(ClientId sender, const std::string& userName, int chessGameType,
                     int scoreChange, int win, int lose, int draw);
    // A play-time report; true when the row was rewritten.
    bool SingleModeTimer(ClientId sender, ClientId user, int chessGameType, int timeAdd);
    // The top-100 list and the caller's own row as JSON texts; none when no reply is due. The
    // rows' names are cut as a room record cuts them, so the reply always fits one call.
    std::optional<RankReply> Rank100Request(ClientId sender, ClientId user, ChessGameType type);
    // Sets the caller's negative score in `type` to 0; true when the row was rewritten.
    bool ClearNegScore(ClientId sender, ClientId user, ChessGameType type);

    // Replaces the account `userName` with a test account of that score and win count in every
    // mode, only when the test-user setting is on; for requests from the server process itself.
    void AddTestUser(const std::string& userName, int score, int win);
    // The test accounts "score{n}" for every n of kTestUserScores, in that order.
    void AddTestUsers();

    // ---- maintenance, for the account tools: these block while they hash
    // Deletes, as the administrator path does, every account whose user name or nickname is
    // longer than a name may be; returns how many, or -1 when the database failed.
    int ClearLongNameUsers();
    // Makes kRandomTestUsers accounts "test{n}" (n from -9999 to 9998, user name = nickname)
    // with the test password and a random score from 0 to 1999 in every mode; returns how many,
    // or -1 (with a log line) when the test password is not set or the database failed.
    int TestAdd100Random(engine::RandomSource& random);

    // Forgets the requests of a connection that has gone: none of them will be answered.
    void ConnectionClosed(ClientId user);

    // Finishes the requests whose hashing is done; call once a frame.
    void poll() { hasher_.poll(); }
    bool busy() const { return hasher_.busy(); }
    const PasswordHasher& hasher() const { return hasher_; }

private:
    bool callerChecked(ClientId sender, ClientId user, std::string_view what) const;
    // Spends one of the caller's database writes; false (logged once) when none is left.
    bool writeAllowed(ClientId sender, std::string_view what);
    // Spends one event of both the connection's and its address's budget; false (logged once
    // a burst) when either is used up. Nothing is spent unless both allow it.
    bool takeFromBoth(RateLimit<ClientId>& byConnection, RateLimit<std::string>& byAddress,
                      ClientId sender, std::string_view what);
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
    bool adminOn() const { return !adminHash_.empty(); }
    void checkOwner(ClientId sender, const std::string& userName, const std::string& password,
                    bool admin, std::function<void(const ResultReply&)> reply);
    void finishDelete(ClientId sender, const std::string& userName, const std::string& checked,
                      bool owner, bool admin, const std::function<void(const ResultReply&)>& reply);
    // The administrator path: the account by user name, else by nickname.
    ResultReply adminDelete(const std::string& userName);
    ResultReply ownerDelete(const std::string& userName, const std::string& checked, bool match);
    void deleteAccount(const std::string& userName);
    // The login name of `user`, or null (with a log line naming `what`) when it has none.
    const std::string* loggedInName(ClientId user, std::string_view what) const;
    double now() const { return links_.now(); }

    AccountDatabase& db_;
    LoginTable& logins_;
    AccountSettings settings_;
    PasswordHasher hasher_;
    Links links_;
    // The administrator code's hashed form (empty: the path is off), and the hash an owner's
    // password is checked against when there is no such account.
    std::string adminHash_;
    std::string standInHash_;
    RateLimit<ClientId> adminByConnection_{kAdminAttempts, kAdminAttemptSeconds};
    RateLimit<std::string> adminByAddress_{kAdminAttempts, kAdminAttemptSeconds};
    RateLimit<ClientId> quickByConnection_{kQuickRegistrations, kQuickRegistrationSeconds};
    RateLimit<std::string> quickByAddress_{kQuickRegistrations, kQuickRegistrationSeconds};
    RateLimit<ClientId> writes_{kWrites, kWriteSeconds};
    int autoRegisterIndex_ = 10000001;
};

}  // namespace online
