// The scenes of the two loop modes, each registered under its mode's name: camera, three board
// copies, the two seats, the panel with its scroll and zoom controls, and the piece templates.
#pragma once

namespace engine {
class World;
}

namespace games::chinese_chess::loop {

void registerLoopChineseChessScenes(engine::World& world);

}  // namespace games::chinese_chess::loop
