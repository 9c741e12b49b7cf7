// What every lattice scene holds besides its game manager: the templates of plane, line, point
// marker, stone and last-move mark, the orbit camera, the panel, the mark and the lattice's
// board manager. A mode's scene builder calls it, then adds its manager and the two seats.
#pragma once

#include <vector>

#include "games/lattice/board/model_mgr_3d.h"

namespace engine {
class World;
}

namespace framework {
class GameManagerBase;
}

namespace games::lattice {

struct LatticeSceneOptions {
    online::ChessGameType type = online::ChessGameType::None;
    std::vector<InitState> initStates;
    bool withPass = false;
    bool withCounting = false;
};

void BuildLatticeScene(engine::World& w, const LatticeSceneOptions& options);
// The two seats: black "黑方" moves first, then white "白方".
void AddLatticeSeats(framework::GameManagerBase& game, online::ChessGameType type);

}  // namespace games::lattice
