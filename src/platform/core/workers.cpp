/*
 * Runs jobs in order on a single thread and hands each result back through a future. run() queues
 * a packaged task, work() executes it, and the caller asks ready() before calling take(). The
 * mutex guards the queue and the stop flag.
 */
#include "platform/core/workers.h"

#include <chrono>
#include <exception>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine {

bool Workers::Pending::ready() const {
    if (!result_.valid()) return false;
    if (lockstep_) {
        result_.wait();
        return true;
    }
    return result_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

Workers::Finish Workers::Pending::take() {
    try {
        // get() empties the future, so valid() is false afterwards, even when the job threw.
        return result_.get();
    } catch (const std::exception& e) {
        Log::errorf("Workers", "a job failed: {}", e.what());
        return {};
    }
}

Workers::Workers(World& world) : lockstep_(world.clock().manual()) {}

Workers::~Workers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Queued jobs that never started are dropped; their owners are gone with the world.
        jobs_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

Workers::Pending Workers::run(Job job) {
    std::packaged_task<Finish()> task(std::move(job));
    Pending pending(task.get_future(), lockstep_);
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(task));
        if (!thread_.joinable()) thread_ = std::thread([this] { work(); });
    }
    wake_.notify_one();
    return pending;
}

void Workers::work() {
    for (;;) {
        std::packaged_task<Finish()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Stopping wins over queued work, so the thread ends after the job in hand.
            if (stopping_) return;
            task = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Run without the lock, so run() can queue more meanwhile; an exception goes into the
        // future.
        task();
    }
}

}  // namespace engine
