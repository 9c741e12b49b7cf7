// Argon2id password hashing on a pool of worker threads: the owner queues work and collects the
// results on its own thread through poll(), so slow hashes never hold up the server's frame.
// Work is queued per connection and served in turn, and each connection may have only a few
// jobs outstanding, so one client's burst never makes every other login wait. Each worker keeps
// its Argon2id work area while work comes, so hashing does not map memory on every password.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "online/argon2id.h"
#include "online/fair_queue.h"

namespace online {

class PasswordHasher {
public:
    // Argon2id cost; interactive by default, the minimum for fast test suites.
    struct Cost {
        unsigned long long ops;
        std::size_t memory;
        static Cost interactive();
        static Cost minimum();
    };

    // What a verification found; `rehashed` is set when a stored value that was never hashed
    // matched, and holds its hashed form.
    struct Verdict {
        bool match = false;
        std::string rehashed;
    };

    // Whose work a job is: a connection's client id, or kServerOwner.
    using Owner = std::uint64_t;
    // The server's own work (test accounts); it is never refused.
    static constexpr Owner kServerOwner = 0;
    // Jobs one connection may have queued, running or waiting for poll() at once.
    static constexpr int kMaxJobsPerOwner = 3;

    explicit PasswordHasher(Cost cost = Cost::interactive(), int workers = defaultWorkers());
    ~PasswordHasher();
    PasswordHasher(const PasswordHasher&) = delete;
    PasswordHasher& operator=(const PasswordHasher&) = delete;

    // `done` receives the hashed form, or the empty text when hashing failed. False, with
    // nothing queued, when `owner` has kMaxJobsPerOwner jobs outstanding.
    bool hash(Owner owner, std::string password, std::function<void(std::string)> done);
    // Compares `password` with a stored value, hashed or (from old accounts) not; refused as
    // hash() is.
    bool verify(Owner owner, std::string stored, std::string password,
                std::function<void(Verdict)> done);
    // Forgets the work of an owner that has gone: its queued jobs never run and the results of
    // its running ones are thrown away. Returns how many jobs it had outstanding.
    int drop(Owner owner);
    // Runs the callbacks of finished work on the calling thread; returns how many ran.
    int poll();
    // True while work is queued, running or waiting for poll().
    bool busy() const;
    // How many jobs the workers have taken up so far.
    std::uint64_t jobsStarted() const;

    // One worker per hardware thread but one, left to the main thread, and never fewer than 2.
    static int defaultWorkers();

    // The blocking forms, for tools that have no frame to keep.
    static std::string hashNow(std::string_view password, Cost cost);
    static Verdict verifyNow(std::string_view stored, std::string_view password, Cost cost);
    static bool isHashed(std::string_view stored);

private:
    using Finish = std::function<void()>;
    // An owner's count of outstanding jobs, shared with its jobs so a dropped owner's running
    // work knows to throw its result away.
    struct OwnerState {
        Owner id = kServerOwner;
        int outstanding = 0;
        bool dropped = false;
    };
    struct Job {
        std::shared_ptr<OwnerState> owner;
        std::function<Finish(Argon2id&)> work;
    };
    struct Done {
        std::shared_ptr<OwnerState> owner;
        Finish finish;
    };

    bool submit(Owner owner, std::function<Finish(Argon2id&)> work);
    // Counts one job of `state` off, forgetting an owner with none left; under the lock.
    void countOff(const std::shared_ptr<OwnerState>& state);
    void run();
    static std::string hashWith(Argon2id& argon, std::string_view password, Cost cost);
    static Verdict verifyWith(Argon2id& argon, std::string_view stored, std::string_view password,
                              Cost cost);

    Cost cost_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    FairQueue<Job> jobs_;
    std::unordered_map<Owner, std::shared_ptr<OwnerState>> owners_;
    std::deque<Done> finished_;
    int running_ = 0;
    std::uint64_t started_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace online
