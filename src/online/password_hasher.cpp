/*
 * Moves slow password work off the caller's thread. submit() queues a job under the mutex, a
 * worker in run() computes it with the mutex released, and the result comes back as a closure that
 * poll() calls on its own caller's thread. The mutex guards the queue, the owner table, the
 * finished list and the counters. An owner's state is shared by the table and its jobs, which is
 * how drop() reaches a job that is already running.
 */
#include "online/password_hasher.h"

#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

namespace online {
namespace {

// How long a worker keeps its work area after its last job.
constexpr auto kKeepWorkArea = std::chrono::seconds(5);

}  // namespace

PasswordHasher::Cost PasswordHasher::Cost::interactive() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHasher::Cost PasswordHasher::Cost::minimum() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

PasswordHasher::PasswordHasher(Cost cost, int workers) : cost_(cost) {
    // Threads start in the body, once every member is built, because run() uses them at once. A
    // count of zero or less still gives one worker.
    for (int i = 0; i < std::max(workers, 1); ++i) workers_.emplace_back([this] { run(); });
}

// Waits for jobs that are running, but leaves queued ones undone; callbacks not yet delivered by
// poll() never run.
PasswordHasher::~PasswordHasher() {
    {
        // The flag is set under the mutex so that a worker between testing its condition and
        // falling asleep cannot miss the wake-up.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& worker : workers_) worker.join();
}

int PasswordHasher::defaultWorkers() {
    int threads = int(std::thread::hardware_concurrency());
    // hardware_concurrency() may return 0 when the number is unknown, which gives 2 here; 8
    // threads give 7 workers.
    return std::max(2, threads - 1);
}

bool PasswordHasher::hash(Owner owner, std::string password,
                          std::function<void(std::string)> done) {
    return submit(
        owner,
        [this, password = std::move(password), done = std::move(done)](Argon2id& argon) -> Finish {
            // The worker only packs the callback with its result; poll() makes the call.
            return [done, hashed = hashWith(argon, password, cost_)] { done(hashed); };
        });
}

bool PasswordHasher::verify(Owner owner, std::string stored, std::string password,
                            std::function<void(Verdict)> done) {
    return submit(owner,
                  [this, stored = std::move(stored), password = std::move(password),
                   done = std::move(done)](Argon2id& argon) -> Finish {
                      return [done, verdict = verifyWith(argon, stored, password, cost_)] {
                          done(verdict);
                      };
                  });
}

int PasswordHasher::drop(Owner owner) {
    std::lock_guard lock(mutex_);
    auto found = owners_.find(owner);
    if (found == owners_.end()) return 0;
    std::shared_ptr<OwnerState> state = found->second;
    owners_.erase(found);
    // A running job holds this same state and reads the flag when it ends. Work queued later under
    // the same id gets a fresh state, since the table entry is gone.
    state->dropped = true;
    jobs_.drop(owner);
    std::erase_if(finished_, [&](const Done& d) { return d.owner == state; });
    return std::exchange(state->outstanding, 0);
}

int PasswordHasher::poll() {
    std::deque<Done> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(finished_);
        // Counted off first, so a callback that queues more work for its owner may.
        for (auto& done : ready) countOff(done.owner);
    }
    // The mutex is free by now, so a callback may call hash(), verify() or drop(), which lock it
    // themselves.
    for (auto& done : ready) done.finish();
    return int(ready.size());
}

bool PasswordHasher::busy() const {
    std::lock_guard lock(mutex_);
    return !jobs_.empty() || running_ > 0 || !finished_.empty();
}

std::uint64_t PasswordHasher::jobsStarted() const {
    std::lock_guard lock(mutex_);
    return started_;
}

std::string PasswordHasher::hashNow(std::string_view password, Cost cost) {
    Argon2id argon;
    return hashWith(argon, password, cost);
}

PasswordHasher::Verdict PasswordHasher::verifyNow(std::string_view stored,
                                                  std::string_view password, Cost cost) {
    Argon2id argon;
    return verifyWith(argon, stored, password, cost);
}

std::string PasswordHasher::hashWith(Argon2id& argon, std::string_view password, Cost cost) {
    return argon.hashString(password, cost.ops, cost.memory);
}

PasswordHasher::Verdict PasswordHasher::verifyWith(Argon2id& argon, std::string_view stored,
                                                   std::string_view password, Cost cost) {
    // sodium_init() may be called repeatedly and returns a negative value only on failure, which
    // is reported as no match.
    if (sodium_init() < 0) return {};
    if (isHashed(stored)) {
        if (std::optional<bool> match = argon.verifyString(stored, password)) return {*match, {}};
        // A hashed form of another kind: libsodium reads it, with memory of its own.
        std::string terminated(stored);
        // libsodium expects a zero-terminated string, which a string_view does not promise, and
        // returns 0 on a match.
        return {crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0,
                {}};
    }
    // A value from before hashing: compared as stored, and an empty one never matches.
    bool match = !stored.empty() && stored.size() == password.size() &&
                 sodium_memcmp(stored.data(), password.data(), stored.size()) == 0;
    // The new hash is made only after a match, so a wrong password yields an empty `rehashed`.
    return {match, match ? hashWith(argon, password, cost) : std::string()};
}

bool PasswordHasher::isHashed(std::string_view stored) {
    return stored.starts_with("$argon2");
}

bool PasswordHasher::submit(Owner owner, std::function<Finish(Argon2id&)> work) {
    {
        std::lock_guard lock(mutex_);
        std::shared_ptr<OwnerState>& state = owners_[owner];
        if (!state) state = std::make_shared<OwnerState>(OwnerState{owner});
        // With three jobs outstanding a fourth is refused until poll() counts one off. A refused
        // owner already has a table entry, so refusal leaves no empty one behind.
        if (owner != kServerOwner && state->outstanding >= kMaxJobsPerOwner) return false;
        ++state->outstanding;
        jobs_.push(owner, Job{state, std::move(work)});
    }
    wake_.notify_one();
    return true;
}

void PasswordHasher::countOff(const std::shared_ptr<OwnerState>& state) {
    // After a drop the table may hold a newer state under the same id, and erasing by id would
    // remove that one.
    if (--state->outstanding == 0 && !state->dropped) owners_.erase(state->id);
}

void PasswordHasher::run() {
    Argon2id argon;
    auto due = [this] { return stopping_ || !jobs_.empty(); };
    std::unique_lock lock(mutex_);
    for (;;) {
        // wait_for returns false only when the time has passed with no job and no stop request.
        if (!wake_.wait_for(lock, kKeepWorkArea, due)) {
            // Quiet for a while: the work area goes back until the next burst.
            lock.unlock();
            argon.release();
            lock.lock();
            // The condition is tested before sleeping, so a job queued while the lock was released
            // is not missed.
            wake_.wait(lock, due);
        }
        // Tested before taking a job, so stopping does not wait for the queue to empty.
        if (stopping_) return;
        Job job = std::move(jobs_.pop()->second);
        ++running_;
        ++started_;
        lock.unlock();
        Finish finish = job.work(argon);
        lock.lock();
        --running_;
        // Done under the same lock as the decrement above, so busy() never sees a gap between
        // running and finished.
        if (!job.owner->dropped) finished_.push_back({std::move(job.owner), std::move(finish)});
    }
}

}  // namespace online
