// `oddboards-bench score Loop_Go [RUNS]`: the Benson scorer on a full 19 x 19 loop Go position.
#include <cstdio>
#include <memory>
#include <string>

#include "bench_registry.h"
#include "bench_support.h"
#include "games/go/loop_go/loop_go_board_part.h"
#include "games/go/scoring/go_calculator.h"
#include "games/go/stones/stone_template.h"
#include "platform/assets/templates.h"
#include "platform/core/clock.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace {

using framework::ChessGridBase;
using framework::GridBWState;
using games::go::loop_go::Loop_Go_BoardPart;
using games::go::scoring::GoCalculator;

// A crowded middle-game position, the same every run: about two fifths black, two fifths white.
void fill(const Loop_Go_BoardPart& part) {
    // The fixed seed and the wrapping unsigned arithmetic give the same stones on each run. The
    // first step turns 12345 into 3554416254 (with 32-bit unsigned), whose upper bits are 54236;
    // modulo 5 that is 1, so the first cell is black.
    unsigned seed = 12345;
    for (ChessGridBase* c : part.Cells()) {
        seed = seed * 1103515245u + 12345u;
        // The low bits of this kind of generator repeat after a short period, so the draw uses the
        // bits from 16 up.
        unsigned r = (seed >> 16) % 5;
        c->SetState(r < 2 ? GridBWState::Black : r < 4 ? GridBWState::White : GridBWState::Null);
    }
}

int runScore(const std::vector<std::string>& args) {
    int runs = args.empty() ? 200 : std::atoi(args[0].c_str());
    // atoi() gives 0 for a word that is not a number, so this check catches that as well as zero
    // and negative counts.
    if (runs < 1) {
        std::fprintf(stderr, "score: RUNS must be a whole number from 1\n");
        return 2;
    }
    engine::Log::setQuiet(true);
    engine::World world(std::make_unique<engine::ManualClock>());
    engine::World::Scope scope(world);
    games::go::registerStoneTemplate(world.service<engine::Templates>(),
                                     Loop_Go_BoardPart::kPieceTemplate);
    engine::GameObject* tile = world.createObject("Tile");
    engine::GameObject* origin = world.createObject("Origin", tile);
    Loop_Go_BoardPart part({0, 0}, &tile->transform(), &origin->transform(), 19);
    part.BuildCells();
    fill(part);
    // The scorer gets the board's shape through these two functions, so the loop board's own idea
    // of a neighbour applies.
    auto orthogonal = [&](ChessGridBase* c) { return part.Neighbors(*c); };
    auto diagonal = [&](ChessGridBase* c) { return part.BiasNeighbors(*c); };
    std::vector<ChessGridBase*> cells = part.Cells();
    GoCalculator::CellSet black, white;
    // The clock starts after the board is built and filled, so only scoring is measured.
    auto start = bench::Clock::now();
    for (int i = 0; i < runs; ++i)
        GoCalculator::CalculateResult(cells, orthogonal, diagonal, black, white);
    double ms = bench::msSince(start);
    // The set sizes show whether a changed scorer still gives the same result on this fixed
    // position.
    std::printf("score Loop_Go: %d runs, %.3f ms per run, black %zu, white %zu\n", runs, ms / runs,
                black.size(), white.size());
    return 0;
}

const bench::Registration kScore{{"score", "Loop_Go", "[RUNS]", runScore}};

}  // namespace
