// `oddboards-bench compute MODE POSITION [RUNS]`: the computer player of a Go or lattice mode
// choosing its move in the mode's scene (every seat local, the computer playing white) on a
// position file under bench/: a first line "to move: white", then one character per point of
// the logical board in board order ('X' black, 'O' white, '.' empty; spaces and line ends
// ignored). Prints the milliseconds per whole choice, and per choice the milliseconds the frame
// still spends when the choice runs off it (copying the position, then playing the answer).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/scene_table.h"
#include "bench_registry.h"
#include "bench_support.h"
#include "framework/chess_grid_base.h"
#include "games/go/stones/go_game_manager.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace {

using framework::ChessGridBase;
using framework::GridBWState;

const char* const kModes[] = {"Go_12", "Loop_Go",   "Loop_Go_Hole",
                              "Go_3D", "Wuziqi_3D", "BlackWhite_3D"};

std::optional<std::vector<GridBWState>> readStones(const std::string& picture) {
    std::vector<GridBWState> stones;
    for (char c : picture) {
        if (c == 'X')
            stones.push_back(GridBWState::Black);
        else if (c == 'O')
            stones.push_back(GridBWState::White);
        else if (c == '.')
            stones.push_back(GridBWState::Null);
        else if (c != ' ' && c != '\n')
            return std::nullopt;
    }
    return stones;
}

struct Times {
    std::vector<double> ms;
    void print(const char* what) {
        std::sort(ms.begin(), ms.end());
        std::printf("  %s: median %.3f ms, min %.3f, max %.3f\n", what, ms[ms.size() / 2],
                    ms.front(), ms.back());
    }
};

int runCompute(const std::string& mode, const std::vector<std::string>& args) {
    if (args.empty()) {
        std::fprintf(stderr, "compute: give a position file under bench/\n");
        return 2;
    }
    std::optional<bench::PositionText> text = bench::readPositionText(args[0]);
    if (!text) return 2;
    std::optional<std::vector<GridBWState>> stones = readStones(text->picture);
    int runs = args.size() > 1 ? std::atoi(args[1].c_str()) : 20;
    if (text->toMove != "white" || !stones || runs < 1) {
        std::fprintf(stderr,
                     "compute: the computer plays white; points 'X', 'O', '.'; RUNS >= 1\n");
        return 2;
    }
    engine::Log::setQuiet(true);
    engine::World world(std::make_unique<engine::ManualClock>());
    app::registerScenes(world, app::StartupSettings{});
    world.loadScene(mode);
    for (int i = 0; i < 3; ++i) world.runFrame();
    engine::World::Scope scope(world);
    auto* game = dynamic_cast<games::go::GoGameManager*>(framework::GameManagerBase::Instance());
    std::vector<ChessGridBase*> points =
        game ? game->LogicalPoints() : std::vector<ChessGridBase*>{};
    if (points.size() != stones->size()) {
        std::fprintf(stderr, "compute: %s has %zu points, the file %zu\n", mode.c_str(),
                     points.size(), stones->size());
        return 2;
    }
    auto setUp = [&](int run) {
        for (std::size_t i = 0; i < points.size(); ++i) points[i]->SetState((*stones)[i]);
        game->lastStepInfo.reset();
        world.setRandom(std::make_unique<engine::Random>(static_cast<std::uint64_t>(run) + 1));
    };
    Times whole, frame;
    for (int run = 0; run < runs; ++run) {
        setUp(run);
        auto start = bench::Clock::now();
        game->AIRandomMove();
        whole.ms.push_back(bench::msSince(start));
        setUp(run);
        start = bench::Clock::now();
        engine::Workers::Job job = game->AIChoice();
        double asking = bench::msSince(start);
        engine::Workers::Finish play = job();
        start = bench::Clock::now();
        play();
        frame.ms.push_back(asking + bench::msSince(start));
    }
    std::printf("compute %s %s: %d choices\n", mode.c_str(), text->name.c_str(), runs);
    whole.print("ms per choice");
    frame.print("ms per choice in the frame");
    return 0;
}

const bool kRegistered = [] {
    for (const char* mode : kModes)
        bench::benchCommands().push_back(
            {"compute", mode, "POSITION [RUNS]",
             [mode](const std::vector<std::string>& args) { return runCompute(mode, args); }});
    return true;
}();

}  // namespace
