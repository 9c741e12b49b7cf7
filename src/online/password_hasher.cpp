#include "online/password_hasher.h"

#include <sodium.h>

namespace online {

PasswordHasher::Cost PasswordHasher::Cost::interactive() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHasher::Cost PasswordHasher::Cost::minimum() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

PasswordHasher::PasswordHasher(Cost cost) : cost_(cost) {
    worker_ = std::thread([this] { run(); });
}

PasswordHasher::~PasswordHasher() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void PasswordHasher::hash(std::string password, std::function<void(std::string)> done) {
    submit([this, password = std::move(password), done = std::move(done)]() -> Finish {
        return [done, hashed = hashNow(password, cost_)] { done(hashed); };
    });
}

void PasswordHasher::verify(std::string stored, std::string password,
                            std::function<void(Verdict)> done) {
    submit([this, stored = std::move(stored), password = std::move(password),
            done = std::move(done)]() -> Finish {
        return [done, verdict = verifyNow(stored, password, cost_)] { done(verdict); };
    });
}

int PasswordHasher::poll() {
    std::deque<Finish> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(finished_);
    }
    for (auto& finish : ready) finish();
    return int(ready.size());
}

bool PasswordHasher::busy() const {
    std::lock_guard lock(mutex_);
    return !jobs_.empty() || running_ > 0 || !finished_.empty();
}

std::string PasswordHasher::hashNow(std::string_view password, Cost cost) {
    if (sodium_init() < 0) return {};
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), cost.ops, cost.memory) != 0)
        return {};
    return out;
}

PasswordHasher::Verdict PasswordHasher::verifyNow(std::string_view stored,
                                                  std::string_view password, Cost cost) {
    if (sodium_init() < 0) return {};
    if (isHashed(stored)) {
        std::string terminated(stored);
        return {crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0,
                {}};
    }
    // A value from before hashing: compared as stored, and an empty one never matches.
    bool match = !stored.empty() && stored.size() == password.size() &&
                 sodium_memcmp(stored.data(), password.data(), stored.size()) == 0;
    return {match, match ? hashNow(password, cost) : std::string()};
}

bool PasswordHasher::isHashed(std::string_view stored) {
    return stored.starts_with("$argon2");
}

void PasswordHasher::submit(std::function<Finish()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void PasswordHasher::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        ++running_;
        lock.unlock();
        Finish finish = job();
        lock.lock();
        --running_;
        finished_.push_back(std::move(finish));
    }
}

}  // namespace online
