#include "app/run_loop.h"

#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/testing/script.h"

namespace app {
namespace {

volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int) { stopRequested = 1; }

// Runs frames at the world's target frame rate until it asks to quit or a signal arrives.
void paceFrames(engine::World& world, int maxFrames = -1) {
    auto next = std::chrono::steady_clock::now();
    for (int n = 0; !world.quitRequested() && !stopRequested && n != maxFrames; ++n) {
        world.runFrame();
        int fps = world.time().targetFrameRate > 0 ? world.time().targetFrameRate : 60;
        next += std::chrono::microseconds(1000000 / fps);
        auto now = std::chrono::steady_clock::now();
        if (next < now) next = now;  // a slow frame does not make the next ones rush
        std::this_thread::sleep_until(next);
    }
}

void openFirstScene(engine::World& world, const ClientOptions& o) {
    if (o.scene.empty()) {
        world.loadScene(kStartupScene);
        return;
    }
    world.loadScene(o.scene);
}

}  // namespace

int runServer(const StartupSettings& settings) {
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    engine::World world;
    StartupSettings s = settings;
    s.server = true;
    registerScenes(world, s);
    world.loadScene(kStartupScene);
    paceFrames(world);
    engine::Log::info("server", "stopped");
    return 0;
}

int runClient(const ClientOptions& o) {
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    engine::World world;
    StartupSettings s = o.startup;
    s.server = false;
    registerScenes(world, s);
    if (!o.scene.empty() && !world.hasScene(o.scene)) {
        std::cerr << "no scene named " << o.scene << "\n";
        return 2;
    }
    openFirstScene(world, o);
    if (!o.headless) {
        std::cerr << "this build has no client window; use --headless\n";
        return 2;
    }
    if (!o.script.empty()) return engine::testing::Script::runFile(world, o.script, std::cout);
    paceFrames(world, o.frames > 0 ? o.frames : -1);
    return 0;
}

}  // namespace app
