#include "online/account_service.h"

#include <sodium.h>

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

constexpr int kAutoRegisterEnd = 99999999;

// Eight characters of lower-case letters and digits from the system's secure generator.
std::string generatedPassword() {
    constexpr std::string_view alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    if (sodium_init() < 0) return out;
    for (int i = 0; i < 8; ++i) out += alphabet[randombytes_uniform(alphabet.size())];
    return out;
}

bool equalSecrets(const std::string& a, const std::string& b) {
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

// Minutes of play that earn one score point at a level.
int bonusThreshold(int level) {
    if (level <= 10) return 60;
    if (level <= 18) return 120;
    if (level <= 21) return 240;
    return 480;
}

// Whether `type` has a score table; a request naming another mode is logged and ignored.
bool scoredMode(ChessGameType type, std::string_view what) {
    if (UserGameScore::table(type)) return true;
    engine::Log::errorf(kModule, "{} for mode {}: no such mode, ignored", what, int(type));
    return false;
}

// The changes a finished game can report: -2 to 2 points with exactly one of win, lose, draw.
bool gameResultPossible(int scoreChange, int win, int lose, int draw) {
    auto flag = [](int v) { return v == 0 || v == 1; };
    return scoreChange >= -2 && scoreChange <= 2 && flag(win) && flag(lose) && flag(draw) &&
           win + lose + draw == 1;
}

}  // namespace

AccountService::AccountService(AccountDatabase& db, LoginTable& logins, AccountSettings settings)
    : db_(db), logins_(logins), settings_(std::move(settings)), hasher_(settings_.hashCost) {}

bool AccountService::callerChecked(ClientId sender, ClientId user, std::string_view what) const {
    if (sender == user) return true;
    engine::Log::errorf(kModule, "{} from client {} names client {}: ignored", what, sender, user);
    return false;
}

const std::string* AccountService::loggedInName(ClientId user, std::string_view what) const {
    const std::string* name = logins_.nameOf(user);
    if (!name)
        engine::Log::errorf(kModule, "{} from client {} without a login: ignored", what, user);
    return name;
}

void AccountService::hashRefused(ClientId user, std::string_view what) const {
    engine::Log::errorf(kModule, "{} from client {}: {} password checks already waiting, refused",
                        what, user, PasswordHasher::kMaxJobsPerOwner);
}

void AccountService::ConnectionClosed(ClientId user) {
    if (int dropped = hasher_.drop(user))
        engine::Log::infof(kModule, "client {} left: {} password checks dropped", user, dropped);
}

// --- login and log-out ---

std::optional<LoginReply> AccountService::loginRefusal(ClientId user, const std::string& userName) {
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
            if (!refusal) stored = db_.GetUserInfo(userName)->Password;
        }))
        return;
    if (refusal) return reply(*refusal);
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
            if ((result = loginRefusal(user, userName))) return;
            User account = *db_.GetUserInfo(userName);
            if (!verdict.match || account.Password != checked) {
                result = LoginReply{false, kWrongPassword, {}, {}, {}};
                return;
            }
            if (!verdict.rehashed.empty()) {
                account.Password = verdict.rehashed;
                db_.rewrite(account);
                engine::Log::infof(kModule, "password of {} now stored hashed", userName);
            }
            result = LoginReply{true, {}, account.UserName, {}, account.Name};
        }))
        return;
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
    std::string password = generatedPassword();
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
    int index = autoRegisterIndex_;
    std::string name;
    if (!db_.request("quick registration", [&] {
            for (; index < kAutoRegisterEnd; ++index) {
                std::string candidate = "V" + std::to_string(index);
                if (db_.nameTaken(candidate)) continue;
                db_.addAccount(User(candidate, hashed, candidate), {});
                name = candidate;
                return;
            }
        }))
        return;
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
    std::optional<ResultReply> refusal;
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

void AccountService::DeleteUser(ClientId sender, ClientId user, const std::string& userName,
                                const std::string& password,
                                std::function<void(const ResultReply&)> reply) {
    if (!callerChecked(sender, user, "deletion")) return;
    bool admin = !settings_.adminCode.empty() && equalSecrets(password, settings_.adminCode);
    std::optional<User> account;
    if (!db_.request("deletion", [&] {
            account = db_.GetUserInfo(userName);
            if (!account && admin) account = db_.findByNickname(userName);
            if (account && admin) deleteAccount(account->UserName);
        }))
        return;
    if (!account) return reply({false, kNoSuchUser});
    if (admin) {
        logins_.removeName(account->UserName);
        return reply({true, kDeleted});
    }
    bool queued = hasher_.verify(user, account->Password, password,
                                 [this, name = account->UserName, checked = account->Password,
                                  reply](auto v) { finishDelete(name, checked, v.match, reply); });
    if (!queued) {
        hashRefused(user, "deletion");
        reply({false, kWrongPassword});
    }
}

void AccountService::finishDelete(const std::string& userName, const std::string& checked,
                                  bool match,
                                  const std::function<void(const ResultReply&)>& reply) {
    std::optional<ResultReply> result;
    if (!db_.request("deletion", [&] {
            auto account = db_.GetUserInfo(userName);
            if (!account) {
                result = ResultReply{false, kNoSuchUser};
            } else if (!match || account->Password != checked) {
                result = ResultReply{false, kWrongPassword};
            } else {
                deleteAccount(userName);
                result = ResultReply{true, kDeleted};
            }
        }))
        return;
    if (result->success) logins_.removeName(userName);
    reply(*result);
}

void AccountService::deleteAccount(const std::string& userName) {
    db_.deleteAccount(userName);
    engine::Log::infof(kModule, "account {} deleted", userName);
}

// --- scores ---

bool AccountService::ScoreChange(ClientId sender, const std::string& userName, int chessGameType,
                                 int scoreChange, int win, int lose, int draw) {
    const std::string* own = logins_.nameOf(sender);
    bool allowed = (own && *own == userName) || (computerSeat_ && computerSeat_(sender, userName));
    if (!allowed) {
        engine::Log::errorf(kModule, "score change for {} from client {}: not its account",
                            userName, sender);
        return false;
    }
    if (!scoredMode(ChessGameType(chessGameType), "score change")) return false;
    if (!gameResultPossible(scoreChange, win, lose, draw)) {
        engine::Log::errorf(kModule, "score change ({}, {}, {}, {}, {}) for {}: not a game result",
                            chessGameType, scoreChange, win, lose, draw, userName);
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
    if (timeAdd != 1 && timeAdd != 5) {
        engine::Log::errorf(kModule, "play-time report of {} minutes: ignored", timeAdd);
        return false;
    }
    bool changed = false;
    db_.request("play-time report", [&] {
        auto row = db_.findScore(type, *name);
        if (!row) return;
        int threshold = bonusThreshold(row->level);
        row->singlePlayerModeMinutes += timeAdd;
        if (row->singlePlayerModeMinutes > threshold) {
            row->singlePlayerModeMinutes -= threshold;
            row->SetScore(row->score + 1);
            engine::Log::info(kModule, "SingleModeScore+" + *name);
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
        auto own = db_.GetUserGameScore(type, *name);
        if (!own) return;
        result = RankReply{engine::json::toText(db_.topScores(type)), engine::json::toText(*own)};
    });
    return result;
}

bool AccountService::ClearNegScore(ClientId sender, ClientId user, ChessGameType type) {
    if (!callerChecked(sender, user, "negative-score clearing")) return false;
    const std::string* name = loggedInName(user, "negative-score clearing");
    if (!name || !scoredMode(type, "negative-score clearing")) return false;
    bool changed = false;
    db_.request("negative-score clearing", [&] {
        auto row = db_.findScore(type, *name);
        if (!row) return;
        if (row->score < 0) row->SetScore(0);
        db_.rewrite(type, *row);
        changed = true;
    });
    return changed;
}

// --- test accounts ---

void AccountService::AddTestUser(const std::string& userName, int score, int win) {
    if (!settings_.testUsers || settings_.testUserPassword.empty()) {
        engine::Log::error(kModule, "test accounts are off in the settings: none made");
        return;
    }
    hasher_.hash(PasswordHasher::kServerOwner, settings_.testUserPassword,
                 [this, userName, score, win](const std::string& hashed) {
                     if (hashed.empty()) return;
                     db_.request("test account", [&] {
                         if (db_.GetUserInfo(userName)) db_.deleteAccount(userName);
                         UserGameScore row;
                         row.win = win;
                         row.SetScore(score);
                         db_.addAccount(User(userName, hashed, userName), row);
                     });
                 });
}

void AccountService::AddTestUsers() {
    for (int score : kTestUserScores) AddTestUser("score" + std::to_string(score), score, score);
}

}  // namespace online
