/*
 * Registers the 3D Go scene under its mode's index. When the scene is built, the lattice is laid
 * out first, then the game manager is created and handed to the seat setup for the same mode.
 */
#include "games/lattice/go3d/go3d_scene.h"

#include "games/game_scenes.h"
#include "games/lattice/board/lattice_scene.h"
#include "games/lattice/go3d/game_manager_3d_go.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace games::lattice::go3d {

void registerGo3DScene(engine::World& world) {
    using online::ChessGameType;
    world.registerScene(gameSceneIndex(ChessGameType::Go_3D), "Go_3D", [](engine::World& w) {
        BuildLatticeScene(w, {ChessGameType::Go_3D, {}, true, true});
        AddLatticeSeats(*w.createObject("GameManager")->addComponent<GameManager3D_Go>(),
                        ChessGameType::Go_3D);
    });
}

}  // namespace games::lattice::go3d
