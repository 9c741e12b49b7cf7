/*
 * Registers the 3D Gomoku scene under its mode's index. The stored function runs when the scene is
 * built: the lattice comes first, with no opening stones, then the manager object, whose component
 * is given its seats.
 */
#include "games/lattice/gomoku3d/gomoku3d_scene.h"

#include "games/game_scenes.h"
#include "games/lattice/board/lattice_scene.h"
#include "games/lattice/gomoku3d/game_manager_3d_wuziqi.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace games::lattice::gomoku3d {

void registerGomoku3DScene(engine::World& world) {
    using online::ChessGameType;
    world.registerScene(
        gameSceneIndex(ChessGameType::Wuziqi_3D), "Wuziqi_3D", [](engine::World& w) {
            BuildLatticeScene(w, {ChessGameType::Wuziqi_3D, {}, false, false});
            AddLatticeSeats(*w.createObject("GameManager")->addComponent<GameManager3DWuziqi>(),
                            ChessGameType::Wuziqi_3D);
        });
}

}  // namespace games::lattice::gomoku3d
