#include "games/lattice/reversi3d/reversi3d_scene.h"

#include "games/game_scenes.h"
#include "games/lattice/board/lattice_scene.h"
#include "games/lattice/reversi3d/game_manager_3d_bw.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace games::lattice::reversi3d {
namespace {

// The opening: a 2 x 2 x 2 cube in the middle of the two middle layers, colours alternating
// like a chequerboard in all three directions, four stones of each.
std::vector<InitState> openingStones() {
    std::vector<InitState> stones;
    for (int x = 2; x <= 3; ++x)
        for (int y = 1; y <= 2; ++y)
            for (int z = 2; z <= 3; ++z)
                stones.push_back({{x, y, z},
                                  (x + y + z) % 2 == 0 ? framework::GridBWState::Black
                                                       : framework::GridBWState::White});
    return stones;
}

}  // namespace

void registerReversi3DScene(engine::World& world) {
    using online::ChessGameType;
    world.registerScene(
        gameSceneIndex(ChessGameType::BlackWhite_3D), "BlackWhite_3D", [](engine::World& w) {
            BuildLatticeScene(w, {ChessGameType::BlackWhite_3D, openingStones(), true, false});
            AddLatticeSeats(*w.createObject("GameManager")->addComponent<GameManager3D_BW>(),
                            ChessGameType::BlackWhite_3D);
        });
}

}  // namespace games::lattice::reversi3d
