// The server load benchmarks: each starts a real `oddboards server` process (the one beside this
// program, or the one `--server` names, so an older build can be measured by the same client),
// drives it with real TLS clients spread over several threads, and prints its figures; the last
// line is one line of `key value` pairs.
//
//   oddboards-bench relay --clients N --rate R [--seconds S]   one-way relay latency, server CPU
//   oddboards-bench logins --count N --within S                 a burst of logins and a relay
//                                                               ping between two seated clients
//   oddboards-bench idle --clients N [--seconds S]              server memory and CPU at rest
//
// Common options: --server BINARY, --threads T (client threads, default 8).
#include <fmt/format.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench_registry.h"
#include "bench_support.h"
#include "client_fleet.h"
#include "online/account_database.h"
#include "online/password_hasher.h"
#include "online/user.h"
#include "platform/core/log.h"
#include "server_process.h"

namespace bench {
namespace {

using online::PasswordHasher;

constexpr const char* kPassword = "bench-password";
// Every client of the relay and idle commands asks for this room key, so the server pairs them
// as it pairs players.
const online::RoomUnique kRoomKey{online::ChessGameType::Go_12, false, false, 0,
                                  online::TimeLimitType::NoLimit};
constexpr double kSetUpSeconds = 120;

struct LoadOptions {
    std::map<std::string, double> numbers;
    std::string server = defaultServerBinary().string();
    int threads = 8;

    double number(const std::string& name, double fallback) const {
        auto found = numbers.find(name);
        return found == numbers.end() ? fallback : found->second;
    }
};

// "--name VALUE" pairs; --server takes a path, every other option a number.
std::optional<LoadOptions> parseOptions(const std::vector<std::string>& args,
                                        const std::vector<std::string>& allowed) {
    LoadOptions o;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        if (i + 1 >= args.size() || !args[i].starts_with("--")) {
            std::fprintf(stderr, "bench: options come as --name VALUE pairs\n");
            return std::nullopt;
        }
        std::string name = args[i].substr(2);
        if (name == "server") {
            o.server = args[i + 1];
        } else if (name == "threads") {
            o.threads = std::max(1, std::atoi(args[i + 1].c_str()));
        } else if (std::find(allowed.begin(), allowed.end(), name) != allowed.end()) {
            o.numbers[name] = std::atof(args[i + 1].c_str());
        } else {
            std::fprintf(stderr, "bench: unknown option --%s\n", name.c_str());
            return std::nullopt;
        }
    }
    return o;
}

std::string userName(int i) {
    return fmt::format("load{:05}", i);
}

// Writes `count` accounts (user names from userName) straight into the server's database, all
// with the stored password `hashed`, so no set-up waits for the server to hash.
bool seedAccounts(const std::filesystem::path& folder, int count, const std::string& hashed) {
    auto db = online::AccountDatabase::MakeSureServerUserTableExist(folder);
    return db && db->request("seeding benchmark accounts", [&] {
        for (int i = 0; i < count; ++i)
            db->addAccount(online::User(userName(i), hashed, userName(i)), {});
    });
}

// The share of one core the server used between two readings.
struct CpuWindow {
    const ServerProcess& server;
    double cpu = server.cpuSeconds();
    Clock::time_point wall = Clock::now();
    double share() const { return (server.cpuSeconds() - cpu) / (msSince(wall) / 1000); }
};

// Connects every client, a few handshakes at a time, until each has its id.
bool connectAll(ClientFleet& fleet, const ServerProcess& server) {
    std::atomic<int> connecting{0};
    std::vector<char> state(std::size_t(fleet.size()), 0);  // 0 new, 1 connecting, 2 ready
    bool all = fleet.phase(
        [&](int i, LoadClient& c) {
            char& s = state[std::size_t(i)];
            if (s == 0 && connecting < 32) {
                ++connecting;
                s = c.start(server.port(), server.certificate()) ? 1 : 3;
            } else if (s == 1 && c.ready()) {
                --connecting;
                s = 2;
            }
            return s == 2;
        },
        kSetUpSeconds);
    if (!all) fmt::print(stderr, "bench: not every client could connect\n");
    return all;
}

// Logs client i in as userName(i); true when every login succeeded.
bool logInAll(ClientFleet& fleet) {
    std::vector<char> asked(std::size_t(fleet.size()), 0);
    bool answered = fleet.phase(
        [&](int i, LoadClient& c) {
            if (!asked[std::size_t(i)]) {
                c.login(userName(i), kPassword);
                asked[std::size_t(i)] = 1;
            }
            return c.loginAnswer().has_value();
        },
        kSetUpSeconds);
    int refused = 0;
    for (int i = 0; i < fleet.size(); ++i)
        refused += !fleet.client(i).loginAnswer().value_or(false);
    if (!answered || refused) fmt::print(stderr, "bench: {} logins failed\n", refused);
    return answered && refused == 0;
}

// Seats every client in a two-seat room; the server pairs them in the order they ask.
bool seatInPairs(ClientFleet& fleet) {
    std::vector<char> asked(std::size_t(fleet.size()), 0);
    return fleet.phase(
        [&](int i, LoadClient& c) {
            if (!asked[std::size_t(i)]) {
                c.join(kRoomKey);
                asked[std::size_t(i)] = 1;
            }
            return c.gameStarted();
        },
        kSetUpSeconds);
}

std::string nowStamp() {
    return std::to_string(Clock::now().time_since_epoch().count());
}

double msSinceStamp(const std::string& stamp) {
    return msSince(Clock::time_point(Clock::duration(std::stoll(stamp))));
}

// Keeps, for each client, the delay of every "BenchPing" relayed to it. The lists are written by
// the clients' threads and read once a phase has ended.
std::vector<std::vector<double>> collectPings(ClientFleet& fleet) {
    std::vector<std::vector<double>> received(static_cast<std::size_t>(fleet.size()));
    for (int i = 0; i < fleet.size(); ++i) {
        fleet.client(i).onRelayed([&list = received[std::size_t(i)]](const std::string& func,
                                                                     const std::string& message) {
            if (func == "BenchPing") list.push_back(msSinceStamp(message));
        });
    }
    return received;
}

// Starts the server with `accounts` seeded accounts stored with `hashed`.
std::unique_ptr<ServerProcess> startServer(const LoadOptions& o, int accounts,
                                           const std::string& hashed, const char* cost) {
    // Each client's own connection lines would bury the figures.
    engine::Log::setQuiet(true);
    // A thousand clients and their server need more descriptors than the usual soft limit.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    auto server = std::make_unique<ServerProcess>(o.server);
    if (!seedAccounts(server->dataFolder(), accounts, hashed)) {
        std::fprintf(stderr, "bench: cannot seed the database\n");
        return nullptr;
    }
    fmt::print(
        "server {}\n{} accounts seeded straight into the database (password hashed at the "
        "{} cost)\n",
        o.server, accounts, cost);
    std::fflush(stdout);
    if (!server->start()) return nullptr;
    return server;
}

std::string minimumCostHash() {
    return PasswordHasher::hashNow(kPassword, PasswordHasher::Cost::minimum());
}

// ---- relay

int runRelay(const std::vector<std::string>& args) {
    auto o = parseOptions(args, {"clients", "rate", "seconds"});
    if (!o) return 2;
    int clients = int(o->number("clients", 1000)) / 2 * 2;
    double rate = o->number("rate", 1), seconds = o->number("seconds", 20);
    if (clients < 2 || rate <= 0 || seconds <= 0) {
        std::fprintf(stderr, "relay: --clients from 2, --rate and --seconds above 0\n");
        return 2;
    }
    auto server = startServer(*o, clients, minimumCostHash(), "minimum");
    if (!server) return 1;
    ClientFleet fleet(clients, o->threads);
    if (!connectAll(fleet, *server) || !logInAll(fleet) || !seatInPairs(fleet)) return 1;
    fmt::print("{} clients logged in, {} rooms started\n", clients, clients / 2);

    std::vector<std::vector<double>> received = collectPings(fleet);
    // Each client sends every 1/rate seconds, the clients' first sends spread over one interval.
    double interval = 1 / rate;
    std::vector<double> due(static_cast<std::size_t>(clients));
    for (int i = 0; i < clients; ++i) due[std::size_t(i)] = interval * i / clients;
    std::atomic<long> sent{0};
    auto begin = Clock::now();
    CpuWindow cpu{*server};
    fleet.phase(
        [&](int i, LoadClient& c) {
            double now = msSince(begin) / 1000;
            if (now >= seconds) return true;
            if (now >= due[std::size_t(i)]) {
                c.relay("BenchPing", nowStamp());
                ++sent;
                due[std::size_t(i)] += interval;
            }
            return false;
        },
        seconds + 5);
    double share = cpu.share();
    std::vector<double> all;
    for (auto& list : received) all.insert(all.end(), list.begin(), list.end());
    fmt::print(
        "longest server frame: the server does not report it; the relay latency's max "
        "bounds it\n");
    fmt::print(
        "relay clients {} rooms {} rate {} seconds {} sent {} received {} p50_ms {:.3f} p99_ms "
        "{:.3f} max_ms {:.3f} server_cpu_pct {:.1f} server_rss_mb {:.1f} client_pass_max_ms "
        "{:.3f}\n",
        clients, clients / 2, rate, seconds, sent.load(), all.size(), percentile(all, 0.5),
        percentile(all, 0.99), percentile(all, 1), share * 100, server->rssKb() / 1024.0,
        fleet.longestPassMs());
    return 0;
}

// ---- logins

// The largest gap between consecutive arrival times.
double longestGapMs(const std::vector<double>& arrivals) {
    double longest = 0;
    for (std::size_t i = 1; i < arrivals.size(); ++i)
        longest = std::max(longest, arrivals[i] - arrivals[i - 1]);
    return longest;
}

int runLogins(const std::vector<std::string>& args) {
    auto o = parseOptions(args, {"count", "within"});
    if (!o) return 2;
    int count = int(o->number("count", 100));
    double within = o->number("within", 1);
    if (count < 1 || within < 0) {
        std::fprintf(stderr, "logins: --count from 1, --within from 0\n");
        return 2;
    }
    // Two seated clients (the first two accounts) keep a relay ping going; the others log in.
    auto server = startServer(
        *o, count + 2, PasswordHasher::hashNow(kPassword, PasswordHasher::Cost::interactive()),
        "interactive");
    if (!server) return 1;
    ClientFleet pair(2, 1);
    ClientFleet logins(count, o->threads);
    if (!connectAll(pair, *server) || !logInAll(pair) || !seatInPairs(pair) ||
        !connectAll(logins, *server))
        return 1;
    fmt::print("2 clients seated, {} clients connected\n", count);

    // The pinging client sends every 2 ms; the other notes when each ping arrives.
    constexpr double kPingMs = 2;
    std::vector<double> arrivals, delays;
    pair.client(1).onRelayed([&](const std::string& func, const std::string& message) {
        if (func != "BenchPing") return;
        arrivals.push_back(msSince(Clock::time_point{}));
        delays.push_back(msSinceStamp(message));
    });
    std::atomic<bool> burstOver{false};
    auto begin = Clock::now();
    double lastPing = -kPingMs;
    std::thread pinging([&] {
        pair.phase(
            [&](int i, LoadClient& c) {
                if (i == 0 && msSince(begin) - lastPing >= kPingMs) {
                    lastPing = msSince(begin);
                    c.relay("BenchPing", nowStamp());
                }
                return burstOver.load();
            },
            kSetUpSeconds);
    });
    CpuWindow cpu{*server};
    std::vector<char> asked(static_cast<std::size_t>(count), 0);
    logins.phase(
        [&](int i, LoadClient& c) {
            if (!asked[std::size_t(i)]) {
                if (msSince(begin) < within * 1000 * i / count) return false;
                c.login(userName(i + 2), kPassword);
                asked[std::size_t(i)] = 1;
            }
            return c.loginAnswer().has_value();
        },
        kSetUpSeconds);
    double share = cpu.share();
    burstOver = true;
    pinging.join();

    std::vector<double> answers;
    double last = 0;
    int refused = 0;
    for (int i = 0; i < count; ++i) {
        const LoadClient& c = logins.client(i);
        if (!c.loginAnswer()) continue;
        refused += !*c.loginAnswer();
        answers.push_back(
            std::chrono::duration<double, std::milli>(c.loginAnswered() - c.loginSent()).count());
        last = std::max(last, std::chrono::duration<double>(c.loginAnswered() - begin).count());
    }
    fmt::print(
        "logins count {} within {} answered {} refused {} answer_p50_ms {:.1f} answer_max_ms "
        "{:.1f} last_answer_s {:.3f} ping_gap_max_ms {:.1f} ping_max_ms {:.1f} server_cpu_pct "
        "{:.1f} server_peak_rss_mb {:.1f}\n",
        count, within, answers.size(), refused, percentile(answers, 0.5), percentile(answers, 1),
        last, longestGapMs(arrivals), percentile(delays, 1), share * 100,
        server->peakRssKb() / 1024.0);
    return 0;
}

// ---- idle

int runIdle(const std::vector<std::string>& args) {
    auto o = parseOptions(args, {"clients", "seconds"});
    if (!o) return 2;
    int clients = int(o->number("clients", 1000));
    double seconds = o->number("seconds", 10);
    if (clients < 1 || seconds <= 0) {
        std::fprintf(stderr, "idle: --clients from 1, --seconds above 0\n");
        return 2;
    }
    auto server = startServer(*o, clients, minimumCostHash(), "minimum");
    if (!server) return 1;
    long before = server->rssKb();
    ClientFleet fleet(clients, o->threads);
    if (!connectAll(fleet, *server) || !logInAll(fleet)) return 1;
    fmt::print("{} clients logged in and idle\n", clients);
    auto begin = Clock::now();
    CpuWindow cpu{*server};
    fleet.phase([&](int, LoadClient&) { return msSince(begin) >= seconds * 1000; }, seconds + 5);
    double share = cpu.share();
    long rss = server->rssKb();
    fmt::print(
        "idle clients {} seconds {} server_rss_mb {:.1f} server_rss_before_mb {:.1f} "
        "per_client_kb {:.1f} server_cpu_pct {:.1f}\n",
        clients, seconds, rss / 1024.0, before / 1024.0, double(rss - before) / clients,
        share * 100);
    return 0;
}

const Registration relay{{"relay", "", "--clients N --rate R [--seconds S]", runRelay}};
const Registration loginBurst{{"logins", "", "--count N --within S", runLogins}};
const Registration idle{{"idle", "", "--clients N [--seconds S]", runIdle}};

}  // namespace
}  // namespace bench
