// The scene of the double-layer mode, registered under its mode's name: the orbit camera, the
// board with its origin, the two seats, the panel with its mode switch, and the templates.
#pragma once

namespace engine {
class World;
}

namespace games::chinese_chess::double_layer {

void registerDoubleLayerChineseChessScene(engine::World& world);

}  // namespace games::chinese_chess::double_layer
