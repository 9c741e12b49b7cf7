// Work that takes longer than a frame runs on a worker thread of the world; the main thread
// collects what it hands back in a later frame, so a slow computation never holds up a frame.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace engine {

class World;

class Workers {
public:
    // What a job hands back; it runs on the main thread, so it may touch the world.
    using Finish = std::function<void()>;
    // A job reads only what it owns (copies of its input), never the world.
    using Job = std::function<Finish()>;

    // One submitted job; dropping it discards its result.
    class Pending {
    public:
        Pending() = default;
        bool valid() const { return result_.valid(); }
        // Whether the result can be taken now. In lockstep this waits for the job, so the
        // result is always there in the frame after the request.
        bool ready() const;
        // The job's result, once ready; empty when the job failed.
        Finish take();

    private:
        friend class Workers;
        Pending(std::future<Finish> result, bool lockstep)
            : result_(std::move(result)), lockstep_(lockstep) {}

        std::future<Finish> result_;
        bool lockstep_ = false;
    };

    // Lockstep from the start when the world runs on a clock moved by hand (tests).
    explicit Workers(World& world);
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // Queues the job; jobs run one after another on one thread, started on first use.
    Pending run(Job job);
    // In lockstep a result is waited for when it is asked for, so a frame count alone decides
    // when it lands (tests, scripts); otherwise it lands in whichever frame finds it done.
    void setLockstep(bool lockstep) { lockstep_ = lockstep; }
    bool lockstep() const { return lockstep_; }

private:
    void work();

    bool lockstep_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<Finish()>> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
