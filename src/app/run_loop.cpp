/*
 * Builds a world for either role, fills its scene table, loads the first scene and runs frames
 * until the world asks to quit, a signal arrives or a frame limit is reached. Scenes must be
 * registered before one is looked up or loaded. The client then picks one of three ways to run: a
 * script, a counted or headless loop, or an open-ended window loop. Both roles share the stop flag
 * set by the signal handler.
 */
#include "app/run_loop.h"

#include <chrono>
#include <csignal>
#include <iostream>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/net/network_service.h"
#include "platform/testing/script.h"

#ifdef ODDBOARDS_HAS_WINDOW
#include "platform/window/window.h"
#endif

namespace app {
namespace {

// The type the language lets a signal handler write; volatile makes the loops read it again on
// each pass.
volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int) {
    stopRequested = 1;
}

// Runs frames at the world's target frame rate until it asks to quit or a signal arrives; between
// frames the world waits on its sockets, so calls are handled as they arrive.
void paceFrames(engine::World& world, int maxFrames = -1) {
    // n counts up from 0, so the default limit of -1 is not met and the loop has no frame limit; a
    // limit of 0 runs no frame.
    auto next = std::chrono::steady_clock::now();
    for (int n = 0; !world.quitRequested() && !stopRequested && n != maxFrames; ++n) {
        world.runFrame();
        // Read again after each frame, so a changed rate takes effect at once. Zero or less falls
        // back to 60, which also avoids dividing by zero; 60 gives steps of 16666 microseconds.
        int fps = world.time().targetFrameRate > 0 ? world.time().targetFrameRate : 60;
        // Advances from the previous deadline, not from now, so the time a frame took comes out of
        // its wait: a 5 ms frame at 60 leaves about 11.7 ms.
        next += std::chrono::microseconds(1000000 / fps);
        auto now = std::chrono::steady_clock::now();
        if (next < now) next = now;  // a slow frame does not make the next ones rush
        world.idleUntil(next);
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
    // A server that could not listen or open its database has asked to quit at once.
    return world.service<engine::net::NetworkService>().network().isServer() ? 0 : 1;
}

int runClient(const ClientOptions& o) {
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    engine::World world;
    StartupSettings s = o.startup;
    s.server = false;
    registerScenes(world, s);
    // Names are known only after registerScenes, and checking here rejects a wrong one before a
    // scene loads or a window opens.
    if (!o.scene.empty() && !world.hasScene(o.scene)) {
        std::cerr << "no scene named " << o.scene << "\n";
        return 2;
    }
    openFirstScene(world, o);
    // A screenshot needs a window to read from, so asking for one opens it even with --headless.
    bool wantWindow = !o.headless || !o.screenshot.empty();
#ifdef ODDBOARDS_HAS_WINDOW
    std::unique_ptr<engine::window::Window> window;
    if (wantWindow) {
        window = engine::window::Window::open(world);
        if (!window) {
            std::cerr << "cannot open a window (no display or no OpenGL 3.3); try --headless\n";
            return 1;
        }
    }
#else
    // Only headless runs get past this point in such a build, so the window-only branch below can
    // stay empty.
    if (wantWindow) {
        std::cerr << "this build has no client window; use --headless\n";
        return 2;
    }
#endif
    int status = 0;
    // A script takes precedence over --frames, and its result becomes the exit status.
    if (!o.script.empty()) {
        status = engine::testing::Script::runFile(world, o.script, std::cout);
    } else if (o.headless || o.frames > 0) {
#ifdef ODDBOARDS_HAS_WINDOW
        if (window) {
            for (int n = 0; n < o.frames && !world.quitRequested() && !stopRequested; ++n)
                window->runFrame();
        } else
#endif
            paceFrames(world, o.frames > 0 ? o.frames : -1);
    } else {
#ifdef ODDBOARDS_HAS_WINDOW
        while (!world.quitRequested() && !stopRequested) window->runFrame();
#endif
    }
#ifdef ODDBOARDS_HAS_WINDOW
    // Taken after whichever loop ran; a failed save returns 1 in place of a script's own status.
    if (window && !o.screenshot.empty() && !window->saveScreenshot(o.screenshot)) return 1;
#endif
    return status;
}

}  // namespace app
