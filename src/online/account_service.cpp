/*
 * Answers client requests about accounts and scores. A request passes a check of its sender, then
 * rate limits, then the database. Requests that need a password run in two halves: the first reads
 * what it needs and queues the slow hashing, the second runs as the hasher's callback and tests
 * the database state again, because it may have changed in between. When a database request fails
 * in login, registration or deletion, no reply is sent, only the log line. Logins live in a
 * separate table that deletion also updates.
 */
#include "online/account_service.h"

#include <sodium.h>

#include <algorithm>
#include <chrono>

#include "online/account_name.h"
#include "online/user_game_score_struct.h"
#include "platform/json/record.h"

namespace online {
namespace {

constexpr const char* kModule = "accounts";

constexpr const char* kUserOnline = "用户在线中";
constexpr const char* kNoSuchUserName = "用户名不存在";
constexpr const char* kWrongPassword = "密码错误";
constexpr const char* kAlreadyLoggedIn = "已有账号登录，请先退出登录";
constexpr const char* kUserNameTaken = "用户名已存在";
constexpr const char* kNicknameTaken = "昵称已存在";
constexpr const char* kRegistered = "注册成功";
constexpr const char* kNoSuchUser = "用户不存在";
constexpr const char* kDeleted = "删除成功";
constexpr const char* kTooManyAttempts = "尝试次数过多，请稍后再试";
constexpr const char* kTooFrequent = "操作过于频繁，请稍后再试";

// The bound is exclusive, so the last name tried is V99999998.
constexpr int kAutoRegisterEnd = 99999999;

// Eight characters of lower-case letters and digits from the system's secure generator.
std::string generatedPassword() {
    constexpr std::string_view alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    if (sodium_init() < 0) return out;
    // randombytes_uniform draws evenly below its bound, which a plain remainder of a random number
    // would not do for 36 characters.
    for (int i = 0; i < 8; ++i) out += alphabet[randombytes_uniform(alphabet.size())];
    return out;
}

// A secret nobody knows, hashed at the service's cost: what an owner's password is checked
// against when there is no account, so that check costs what a real one does.
std::string standInHash(PasswordHasher::Cost cost) {
    unsigned char bytes[32];
    // Two hex digits per byte and the terminator: 32 bytes need 65 characters.
    char hex[sizeof bytes * 2 + 1];
    // sodium_init returns 1 when the library was already set up, so only a negative value is a
    // failure.
    if (sodium_init() < 0) return {};
    randombytes_buf(bytes, sizeof bytes);
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return PasswordHasher::hashNow(hex, cost);
}

// The steady clock does not jump when the system time is set, so rate limits measured with it keep
// their length.
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A rank row as it goes out: its names cut as a room record cuts them, so a hundred rows
// always fit one call whatever was stored.
UserGameScore fitted(UserGameScore row) {
    row.userName = UserGameScoreStruct::Fit(row.userName);
    row.name = UserGameScoreStruct::Fit(row.name);
    return row;
}

// Minutes of play that earn one score point at a level.
int bonusThreshold(int level) {
    // Each bound belongs to the lower band: level 10 needs 60 minutes, level 11 needs 120 and
    // level 22 needs 480.
    if (level <= 10) return 60;
    if (level <= 18) return 120;
    if (level <= 21) return 240;
    return 480;
}

// Whether `type` has a score table; a request naming another mode is logged and ignored.
bool scoredMode(ChessGameType type, std::string_view what) {
    // The mode may be a number cast straight from a request, so a missing table is the test for an
    // unknown one.
    if (UserGameScore::table(type)) return true;
    engine::Log::errorf(kModule, "{} for mode {}: no such mode, ignored", what, int(type));
    return false;
}

// The changes a finished game can report: -2 to 2 points with exactly one of win, lose, draw.
bool gameResultPossible(int scoreChange, int win, int lose, int draw) {
    auto flag = [](int v) { return v == 0 || v == 1; };
    // Each flag must be 0 or 1 before the sum is tested; otherwise 2, -1, 0 would also add up to
    // 1. A win with 2 points passes, while a win and a loss together do not.
    return scoreChange >= -2 && scoreChange <= 2 && flag(win) && flag(lose) && flag(draw) &&
           win + lose + draw == 1;
}

}  // namespace

AccountService::AccountService(AccountDatabase& db, LoginTable& logins, AccountSettings settings)
    : db_(db), logins_(logins), settings_(std::move(settings)), hasher_(settings_.hashCost) {
    // Once hashed, the plain code is overwritten before the string is cleared, since clear alone
    // may leave the characters in memory. sodium_memzero is used because the compiler may not drop
    // it as a useless write.
    if (!settings_.adminCode.empty()) {
        adminHash_ = PasswordHasher::hashNow(settings_.adminCode, settings_.hashCost);
        sodium_memzero(settings_.adminCode.data(), settings_.adminCode.size());
        settings_.adminCode.clear();
        if (adminHash_.empty())
            engine::Log::error(kModule, "the administrator code could not be hashed: path off");
    }
    standInHash_ = standInHash(settings_.hashCost);
    // Installs the default clock and address lookup, so both can be called before the real links
    // are set.
    setLinks({});
}

void AccountService::setLinks(Links links) {
    links_ = std::move(links);
    // These two links are called without a test, so they must not stay empty. The report links
    // may: the score handlers treat an unset one as a refusal.
    if (!links_.now) links_.now = steadySeconds;
    if (!links_.addressOf) links_.addressOf = [](ClientId) { return std::string(); };
}

bool AccountService::callerChecked(ClientId sender, ClientId user, std::string_view what) const {
    // A client may act only for itself. On a mismatch the callers stop without a reply, leaving
    // just this log entry.
    if (sender == user) return true;
    engine::Log::errorf(kModule, "{} from client {} names client {}: ignored", what, sender, user);
    return false;
}

bool AccountService::writeAllowed(ClientId sender, std::string_view what) {
    auto verdict = writes_.take(sender, now());
    // A log entry is written just for a refusal marked as the first, so a flood of requests does
    // not fill the log.
    if (verdict.firstRefusal)
        engine::Log::errorf(kModule, "{} from client {}: over its rate of database writes, dropped",
                            what, sender);
    return verdict.allowed;
}

bool AccountService::takeFromBoth(RateLimit<ClientId>& byConnection,
                                  RateLimit<std::string>& byAddress, ClientId sender,
                                  std::string_view what) {
    std::string address = links_.addressOf(sender);
    double t = now();
    // Both limits are checked before either is spent. If the address is over its limit, the
    // connection does not lose an attempt for a request that was refused anyway.
    auto connection = byConnection.check(sender, t);
    auto place = byAddress.check(address, t);
    if (connection.allowed && place.allowed) {
        byConnection.spend(sender, t);
        byAddress.spend(address, t);
        return true;
    }
    if (connection.firstRefusal || place.firstRefusal)
        engine::Log::errorf(kModule, "{} from client {} at {}: over its limit, refused", what,
                            sender, engine::Log::clientText(address));
    return false;
}

const std::string* AccountService::loggedInName(ClientId user, std::string_view what) const {
    // The name comes from the login, not from the request, so a client can reach only the scores
    // of the account it is logged in to. Callers must test for null.
    const std::string* name = logins_.nameOf(user);
    if (!name)
        engine::Log::errorf(kModule, "{} from client {} without a login: ignored", what, user);
    return name;
}

void AccountService::hashRefused(ClientId user, std::string_view what) const {
    // This only writes the log; each caller sends its own refusal.
    engine::Log::errorf(kModule, "{} from client {}: {} password checks already waiting, refused",
                        what, user, PasswordHasher::kMaxJobsPerOwner);
}

void AccountService::ConnectionClosed(ClientId user) {
    // With no checks waiting the count is 0 and nothing is logged.
    if (int dropped = hasher_.drop(user))
        engine::Log::infof(kModule, "client {} left: {} password checks dropped", user, dropped);
}

// --- login and log-out ---

std::optional<LoginReply> AccountService::loginRefusal(ClientId user, const std::string& userName) {
    // The order decides which message the client sees: the name is in use, this connection already
    // has a login, or the account is unknown. An empty result means the login may go on, and also
    // that the account was found.
    if (logins_.holdsName(userName)) return LoginReply{false, kUserOnline, {}, {}, {}};
    if (logins_.nameOf(user)) return LoginReply{false, kAlreadyLoggedIn, {}, {}, {}};
    if (!db_.GetUserInfo(userName)) return LoginReply{false, kNoSuchUserName, {}, {}, {}};
    return std::nullopt;
}

void AccountService::TryLogin(ClientId sender, ClientId user, const std::string& userName,
                              const std::string& password,
                              std::function<void(const LoginReply&)> reply) {
    if (!callerChecked(sender, user, "login")) return;
    std::optional<LoginReply> refusal;
    std::string stored;
    if (!db_.request("login", [&] {
            refusal = loginRefusal(user, userName);
            // loginRefusal has just found this account in the same request, so the result can be
            // read without a test.
            if (!refusal) stored = db_.GetUserInfo(userName)->Password;
        }))
        return;
    if (refusal) return reply(*refusal);
    // The stored hash travels with the callback, so finishLogin can tell whether the account still
    // has the password that was checked.
    bool queued =
        hasher_.verify(user, stored, password, [this, user, userName, stored, reply](auto verdict) {
            finishLogin(user, userName, stored, verdict, reply);
        });
    if (!queued) {
        hashRefused(user, "login");
        reply({false, kWrongPassword, {}, {}, {}});
    }
}

// The account may have changed while its password was checked, so the refusals are tested again.
void AccountService::finishLogin(ClientId user, const std::string& userName,
                                 const std::string& checked, const PasswordHasher::Verdict& verdict,
                                 const std::function<void(const LoginReply&)>& reply) {
    std::optional<LoginReply> result;
    if (!db_.request("login", [&] {
            // The assignment is intended: any refusal becomes the reply and ends the request's
            // body.
            if ((result = loginRefusal(user, userName))) return;
            User account = *db_.GetUserInfo(userName);
            // A match proves the password against the hash read earlier. If the account was given
            // another password meanwhile, or was deleted and made again, the hashes differ and the
            // old verdict does not count.
            if (!verdict.match || account.Password != checked) {
                result = LoginReply{false, kWrongPassword, {}, {}, {}};
                return;
            }
            // The hasher supplies a new form when the stored one should be replaced. It is saved
            // only here, after the match, in the same request as the login.
            if (!verdict.rehashed.empty()) {
                account.Password = verdict.rehashed;
                db_.rewrite(account);
                engine::Log::infof(kModule, "password of {} now stored hashed",
                                   engine::Log::clientText(userName));
            }
            result = LoginReply{true, {}, account.UserName, {}, account.Name};
        }))
        return;
    // The login is entered after the request has committed, so a database error leaves nobody
    // logged in.
    if (result->success) logins_.add(user, userName);
    reply(*result);
}

void AccountService::ExitLogin(ClientId sender, ClientId user) {
    if (callerChecked(sender, user, "log-out")) logins_.remove(user);
}

// --- quick registration and registration ---

void AccountService::AutoRegister(ClientId sender, ClientId user,
                                  std::function<void(const AutoRegisterReply&)> reply) {
    if (!callerChecked(sender, user, "quick registration")) return;
    // The general write limit is asked first, and a request it refuses does not use up a
    // quick-registration attempt.
    if (!writeAllowed(sender, "quick registration") ||
        !takeFromBoth(quickByConnection_, quickByAddress_, sender, "quick registration"))
        return reply({false, {}, {}});
    std::string password = generatedPassword();
    // The plain password stays in the callback because the player has to be told it; the database
    // gets the hash.
    bool queued = hasher_.hash(user, password, [this, password, reply](const std::string& hashed) {
        finishAutoRegister(password, hashed, reply);
    });
    if (!queued) {
        hashRefused(user, "quick registration");
        reply({false, {}, {}});
    }
}

void AccountService::finishAutoRegister(
    const std::string& password, const std::string& hashed,
    const std::function<void(const AutoRegisterReply&)>& reply) {
    if (hashed.empty()) {
        engine::Log::error(kModule, "quick registration: password hashing failed");
        return;
    }
    // Works on a copy, so the shared counter moves only after the account is stored.
    int index = autoRegisterIndex_;
    std::string name;
    if (!db_.request("quick registration", [&] {
            // Continues from the last number used and skips taken names. From 5 with V5 taken, V6
            // is registered and the counter becomes 6; the next call finds V6 taken and goes on to
            // V7.
            for (; index < kAutoRegisterEnd; ++index) {
                std::string candidate = "V" + std::to_string(index);
                if (db_.nameTaken(candidate)) continue;
                db_.addAccount(User(candidate, hashed, candidate), {});
                name = candidate;
                return;
            }
        }))
        return;
    // The loop ran to its end without finding a free name.
    if (name.empty()) {
        engine::Log::error(kModule, "quick registration: no free name left");
        return;
    }
    autoRegisterIndex_ = index;
    reply({true, name, password});
}

std::optional<ResultReply> AccountService::registrationRefusal(const std::string& userName,
                                                               const std::string& name) {
    if (db_.GetUserInfo(userName)) return ResultReply{false, kUserNameTaken};
    if (db_.findByNickname(name)) return ResultReply{false, kNicknameTaken};
    return std::nullopt;
}

void AccountService::TryRegister(ClientId sender, ClientId user, const std::string& userName,
                                 const std::string& password, const std::string& name,
                                 std::function<void(const ResultReply&)> reply) {
    if (!callerChecked(sender, user, "registration")) return;
    if (!writeAllowed(sender, "registration")) return reply({false, kTooFrequent});
    if (nameTooLong(userName) || nameTooLong(name)) {
        engine::Log::errorf(kModule, "registration of {} / {} from client {}: name too long",
                            engine::Log::clientText(userName), engine::Log::clientText(name),
                            sender);
        return reply({false, kNameTooLong});
    }
    std::optional<ResultReply> refusal;
    // This early test spares the hashing when a name is already taken; it reserves nothing.
    if (!db_.request("registration", [&] { refusal = registrationRefusal(userName, name); }))
        return;
    if (refusal) return reply(*refusal);
    bool queued =
        hasher_.hash(user, password, [this, userName, name, reply](const std::string& hashed) {
            if (hashed.empty()) {
                engine::Log::error(kModule, "registration: password hashing failed");
                return;
            }
            std::optional<ResultReply> result;
            if (!db_.request("registration", [&] {
                    // Another registration may have taken either name during the hashing, so both
                    // are tested again in the request that inserts the account.
                    if ((result = registrationRefusal(userName, name))) return;
                    db_.addAccount(User(userName, hashed, name), {});
                    result = ResultReply{true, kRegistered};
                }))
                return;
            reply(*result);
        });
    if (!queued) {
        hashRefused(user, "registration");
        reply({false, {}});
    }
}

// --- deletion ---

// Every deletion that fails while the administrator path is on may be a guess at the code, so
// each one spends an attempt of the connection and of its address before any hashing, and one
// that succeeds gets its attempt back.
void AccountService::DeleteUser(ClientId sender, ClientId user, const std::string& userName,
                                const std::string& password,
                                std::function<void(const ResultReply&)> reply) {
    if (!callerChecked(sender, user, "deletion")) return;
    if (adminOn() && !takeFromBoth(adminByConnection_, adminByAddress_, sender,
                                   "deletion (failed administrator attempts)"))
        return reply({false, kTooManyAttempts});
    if (!writeAllowed(sender, "deletion")) return reply({false, kTooFrequent});
    // Without an administrator code just the owner's password can count, so the first check is
    // skipped.
    if (!adminOn()) return checkOwner(sender, userName, password, false, std::move(reply));
    bool queued = hasher_.verify(sender, adminHash_, password,
                                 [this, sender, userName, password, reply](auto v) {
                                     // The owner check follows whatever the administrator verdict
                                     // was, so both outcomes go through the same second hashing.
                                     checkOwner(sender, userName, password, v.match, reply);
                                 });
    if (!queued) {
        hashRefused(sender, "deletion");
        reply({false, kWrongPassword});
    }
}

void AccountService::checkOwner(ClientId sender, const std::string& userName,
                                const std::string& password, bool admin,
                                std::function<void(const ResultReply&)> reply) {
    std::optional<User> account;
    if (!db_.request("deletion", [&] { account = db_.GetUserInfo(userName); })) return;
    std::string stored = account ? account->Password : standInHash_;
    bool queued = hasher_.verify(
        sender, stored, password,
        [this, sender, userName, stored, owner = account.has_value(), admin, reply](auto v) {
            finishDelete(sender, userName, stored, owner && v.match, admin, reply);
        });
    if (!queued) {
        hashRefused(sender, "deletion");
        reply({false, kWrongPassword});
    }
}

void AccountService::finishDelete(ClientId sender, const std::string& userName,
                                  const std::string& checked, bool owner, bool admin,
                                  const std::function<void(const ResultReply&)>& reply) {
    std::optional<ResultReply> result;
    if (!db_.request("deletion", [&] {
            // The administrator path wins when both apply; it also finds accounts by nickname and
            // needs no owner match.
            result = admin ? adminDelete(userName) : ownerDelete(userName, checked, owner);
        }))
        return;
    // The refund follows the password verdicts, not the result: a correct administrator code with
    // an unknown user name still gets its attempt back, as it was no wrong guess.
    if (adminOn() && (admin || owner)) {
        adminByConnection_.refund(sender, now());
        adminByAddress_.refund(links_.addressOf(sender), now());
    }
    reply(*result);
}

ResultReply AccountService::adminDelete(const std::string& userName) {
    // A user name takes priority over a nickname. If one account has the given text as user name
    // and another as nickname, the first is deleted.
    std::optional<User> account = db_.GetUserInfo(userName);
    if (!account) account = db_.findByNickname(userName);
    if (!account) return {false, kNoSuchUser};
    deleteAccount(account->UserName);
    return {true, kDeleted};
}

// The account may have changed while its password was checked, so it is looked up again.
ResultReply AccountService::ownerDelete(const std::string& userName, const std::string& checked,
                                        bool match) {
    std::optional<User> account = db_.GetUserInfo(userName);
    if (!account) return {false, kNoSuchUser};
    // As in finishLogin, the verdict holds only for the hash that was checked, so a changed
    // password refuses the deletion.
    if (!match || account->Password != checked) return {false, kWrongPassword};
    deleteAccount(userName);
    return {true, kDeleted};
}

void AccountService::deleteAccount(const std::string& userName) {
    db_.deleteAccount(userName);
    // A player still logged in to the account is logged out too, otherwise the name would stay
    // marked as online.
    logins_.removeName(userName);
    engine::Log::infof(kModule, "account {} deleted", engine::Log::clientText(userName));
}

// --- scores ---

bool AccountService::ScoreChange(ClientId sender, const std::string& userName, int chessGameType,
                                 int scoreChange, int win, int lose, int draw) {
    // The tests run from the general to the specific: rate, mode, plausible numbers, and last
    // whether this sender may report for this player. The game side is asked only about reports
    // that are otherwise acceptable.
    if (!writeAllowed(sender, "score change")) return false;
    auto type = ChessGameType(chessGameType);
    if (!scoredMode(type, "score change")) return false;
    if (!gameResultPossible(scoreChange, win, lose, draw)) {
        engine::Log::errorf(kModule, "score change ({}, {}, {}, {}, {}) for {}: not a game result",
                            chessGameType, scoreChange, win, lose, draw,
                            engine::Log::clientText(userName));
        return false;
    }
    if (!links_.takeResultReport || !links_.takeResultReport(sender, userName, type)) {
        engine::Log::errorf(kModule,
                            "score change for {} from client {}: not a seat it reports for",
                            engine::Log::clientText(userName), sender);
        return false;
    }
    bool changed = false;
    db_.request("score change", [&] {
        changed = db_.ScoreChange(userName, chessGameType, scoreChange, win, lose, draw);
    });
    return changed;
}

bool AccountService::SingleModeTimer(ClientId sender, ClientId user, int chessGameType,
                                     int timeAdd) {
    if (!callerChecked(sender, user, "play-time report")) return false;
    const std::string* name = loggedInName(user, "play-time report");
    if (!name) return false;
    auto type = ChessGameType(chessGameType);
    if (!scoredMode(type, "play-time report")) return false;
    // Reports come in steps of 1 or 5 minutes; other amounts are dropped before they spend a
    // database write.
    if (timeAdd != 1 && timeAdd != 5) {
        engine::Log::errorf(kModule, "play-time report of {} minutes: ignored", timeAdd);
        return false;
    }
    if (!writeAllowed(sender, "play-time report")) return false;
    if (!links_.takePlayTimeReport || !links_.takePlayTimeReport(sender, type, timeAdd)) {
        engine::Log::errorf(kModule, "play-time report from client {}: not playing that mode now",
                            sender);
        return false;
    }
    bool changed = false;
    db_.request("play-time report", [&] {
        auto row = db_.findScore(type, *name);
        if (!row) return;
        int threshold = bonusThreshold(row->level);
        row->singlePlayerModeMinutes += timeAdd;
        // The threshold must be passed, not just reached. At level 5, 58 stored minutes plus 5
        // make 63, which earns one point and keeps 3; exactly 60 earns nothing yet. A report adds
        // at most 5 minutes, so one point at a time is enough.
        if (row->singlePlayerModeMinutes > threshold) {
            row->singlePlayerModeMinutes -= threshold;
            row->SetScore(row->score + 1);
            engine::Log::info(kModule, "SingleModeScore+" + engine::Log::clientText(*name));
        }
        db_.rewrite(type, *row);
        changed = true;
    });
    return changed;
}

std::optional<RankReply> AccountService::Rank100Request(ClientId sender, ClientId user,
                                                        ChessGameType type) {
    if (!callerChecked(sender, user, "rank list")) return std::nullopt;
    const std::string* name = loggedInName(user, "rank list");
    if (!name) return std::nullopt;
    if (!scoredMode(type, "rank list")) return std::nullopt;
    std::optional<RankReply> result;
    db_.request("rank list", [&] {
        // The player's own row is made if it is missing. This happens before the list is read, so
        // a new row can already appear in it.
        auto own = db_.GetUserGameScore(type, *name);
        if (!own) return;
        std::vector<UserGameScore> rows = db_.topScores(type);
        // The names are cut in place after sorting, so the order still follows the stored rows.
        std::transform(rows.begin(), rows.end(), rows.begin(), fitted);
        result = RankReply{engine::json::toText(rows), engine::json::toText(fitted(*own))};
    });
    return result;
}

bool AccountService::ClearNegScore(ClientId sender, ClientId user, ChessGameType type) {
    if (!callerChecked(sender, user, "negative-score clearing")) return false;
    const std::string* name = loggedInName(user, "negative-score clearing");
    if (!name || !scoredMode(type, "negative-score clearing")) return false;
    if (!writeAllowed(sender, "negative-score clearing")) return false;
    bool changed = false;
    db_.request("negative-score clearing", [&] {
        auto row = db_.findScore(type, *name);
        if (!row) return;
        // A score of zero or more is written back as it was, and the call still reports true.
        if (row->score < 0) row->SetScore(0);
        db_.rewrite(type, *row);
        changed = true;
    });
    return changed;
}

// --- test accounts ---

void AccountService::AddTestUser(const std::string& userName, int score, int win) {
    // Two settings are needed, the switch and a password, so a password alone makes no accounts
    // here.
    if (!settings_.testUsers || settings_.testUserPassword.empty()) {
        engine::Log::error(kModule, "test accounts are off in the settings: none made");
        return;
    }
    // The job is queued under the server's own owner id, so it takes no place in a client's share
    // of waiting checks.
    hasher_.hash(PasswordHasher::kServerOwner, settings_.testUserPassword,
                 [this, userName, score, win](const std::string& hashed) {
                     if (hashed.empty()) return;
                     db_.request("test account", [&] {
                         // An older account of that name is replaced in the same request, so
                         // repeated runs end with the given score and wins.
                         if (db_.GetUserInfo(userName)) db_.deleteAccount(userName);
                         UserGameScore row;
                         row.win = win;
                         row.SetScore(score);
                         db_.addAccount(User(userName, hashed, userName), row);
                     });
                 });
}

void AccountService::AddTestUsers() {
    // A listed score of 100 gives the account score100 with 100 points and 100 wins.
    for (int score : kTestUserScores) AddTestUser("score" + std::to_string(score), score, score);
}

// --- maintenance ---

int AccountService::ClearLongNameUsers() {
    int deleted = 0;
    bool ok = db_.request("clearing long names", [&] {
        deleted = 0;
        // The accounts are read into a vector first, so deleting rows does not disturb the loop.
        // All deletions belong to one request: if one fails in the database, all are rolled back
        // and the result is -1.
        for (const User& account : db_.allAccounts()) {
            // One name over the limit, user name or nickname, is enough for deletion.
            if (!nameTooLong(account.UserName) && !nameTooLong(account.Name)) continue;
            if (adminDelete(account.UserName).success) ++deleted;
        }
    });
    return ok ? deleted : -1;
}

// Every test account has the one test password, so one hashed form serves them all.
int AccountService::TestAdd100Random(engine::RandomSource& random) {
    // This needs the test password but does not look at the testUsers switch.
    if (settings_.testUserPassword.empty()) {
        engine::Log::error(kModule, "random test accounts: no test password in the settings");
        return -1;
    }
    std::string hashed = PasswordHasher::hashNow(settings_.testUserPassword, settings_.hashCost);
    if (hashed.empty()) {
        engine::Log::error(kModule, "random test accounts: password hashing failed");
        return -1;
    }
    // Names are drawn from 19,998 numbers, so a taken one is drawn again, a bounded number of
    // times.
    constexpr int kDraws = 100 * kRandomTestUsers;
    int made = 0;
    bool ok = db_.request("random test accounts", [&] {
        made = 0;
        for (int draw = 0; draw < kDraws && made < kRandomTestUsers; ++draw) {
            std::string name = "test" + std::to_string(random.range(-9999, 9999));
            // Accounts added earlier in this request are found as well, so a number drawn twice
            // makes one account.
            if (db_.nameTaken(name)) continue;
            UserGameScore row;
            // The upper bound is exclusive, so scores run from 0 to 1999.
            row.SetScore(random.range(0, 2000));
            db_.addAccount(User(name, hashed, name), row);
            ++made;
        }
    });
    return ok ? made : -1;
}

}  // namespace online
