// Argon2id password hashing on a worker thread: the owner queues work and collects the results
// on its own thread through poll(), so slow hashes never hold up the server's frame.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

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

    explicit PasswordHasher(Cost cost = Cost::interactive());
    ~PasswordHasher();
    PasswordHasher(const PasswordHasher&) = delete;
    PasswordHasher& operator=(const PasswordHasher&) = delete;

    // `done` receives the hashed form, or the empty text when hashing failed.
    void hash(std::string password, std::function<void(std::string)> done);
    // Compares `password` with a stored value, hashed or (from old accounts) not.
    void verify(std::string stored, std::string password, std::function<void(Verdict)> done);
    // Runs the callbacks of finished work on the calling thread; returns how many ran.
    int poll();
    // True while work is queued, running or waiting for poll().
    bool busy() const;

    // The blocking forms, for tools that have no frame to keep.
    static std::string hashNow(std::string_view password, Cost cost);
    static Verdict verifyNow(std::string_view stored, std::string_view password, Cost cost);
    static bool isHashed(std::string_view stored);

private:
    using Finish = std::function<void()>;
    void submit(std::function<Finish()> job);
    void run();

    Cost cost_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<Finish()>> jobs_;
    std::deque<Finish> finished_;
    int running_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace online
