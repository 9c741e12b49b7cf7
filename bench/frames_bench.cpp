// `oddboards-bench frames SCENE [N] [--window]`: a mode's scene with every seat local, run for N
// frames on a manual clock; prints the milliseconds per frame of the main thread's CPU and of the
// wall clock (in the window both include drawing and showing the picture). With software GL,
// LP_NUM_THREADS=0 keeps the drawing on the main thread, so its CPU time is the whole frame's.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/scene_table.h"
#include "bench_registry.h"
#include "bench_support.h"
#include "online/chess_game_type.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

#ifdef ODDBOARDS_HAS_WINDOW
#include "platform/window/window.h"
#endif

namespace {

// The first frames load the scene and build its meshes; they are not what a player waits on.
constexpr int kWarmUpFrames = 10;

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double wallMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct FrameOptions {
    int frames = 600;
    bool window = false;
};

bool parse(const std::vector<std::string>& args, FrameOptions& o) {
    for (const std::string& a : args) {
        if (a == "--window") {
            o.window = true;
        } else {
            o.frames = std::atoi(a.c_str());
            if (o.frames < 1) return false;
        }
    }
    return true;
}

struct FrameTimes {
    std::vector<double> cpu, wall;
};

// Times `frame` N times after the warm-up, on this thread's CPU clock and on the wall clock.
FrameTimes timeFrames(int n, const std::function<void()>& frame) {
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    FrameTimes t;
    for (int i = 0; i < n; ++i) {
        double cpu = threadCpuMs(), wall = wallMs();
        frame();
        t.cpu.push_back(threadCpuMs() - cpu);
        t.wall.push_back(wallMs() - wall);
    }
    return t;
}

int runFrames(const std::string& scene, const std::vector<std::string>& args) {
    FrameOptions o;
    if (!parse(args, o)) {
        std::fprintf(stderr, "frames: N must be a whole number from 1\n");
        return 2;
    }
    bench::SceneWorld sceneWorld;
    engine::World& world = sceneWorld.world;
    engine::ManualClock& manual = *sceneWorld.clock;
    world.loadScene(scene);
    FrameTimes t;
    if (o.window) {
#ifdef ODDBOARDS_HAS_WINDOW
        auto window = engine::window::Window::open(world);
        if (!window) {
            std::fprintf(stderr, "frames: no window (no display or no OpenGL 3.3)\n");
            return 1;
        }
        t = timeFrames(o.frames, [&] {
            manual.advance(1.0 / 60);
            window->pumpEvents();
            world.runFrame();
        });
#else
        std::fprintf(stderr, "frames: this build has no window\n");
        return 2;
#endif
    } else {
        t = timeFrames(o.frames, [&] {
            manual.advance(1.0 / 60);
            world.runFrame();
        });
    }
    std::printf("frames %s: %d frames %s\n", scene.c_str(), o.frames,
                o.window ? "in the window" : "headless");
    std::printf(
        "scene %s frames %d cpu_p50_ms %.3f cpu_p99_ms %.3f wall_p50_ms %.3f wall_p99_ms %.3f "
        "wall_max_ms %.3f\n",
        scene.c_str(), o.frames, bench::percentile(t.cpu, 0.5), bench::percentile(t.cpu, 0.99),
        bench::percentile(t.wall, 0.5), bench::percentile(t.wall, 0.99),
        *std::max_element(t.wall.begin(), t.wall.end()));
    return 0;
}

// One command per mode, so the usage lists every scene.
const bool registered = [] {
    for (int v = 1; v <= online::kChessGameTypeCount; ++v) {
        std::string name(online::chessGameTypeName(static_cast<online::ChessGameType>(v)));
        bench::benchCommands().push_back(
            {"frames", name, "[N] [--window]",
             [name](const std::vector<std::string>& args) { return runFrames(name, args); }});
    }
    return true;
}();

}  // namespace
