// The scenes of loop Go and loop Go with holes, each registered under its mode's name: camera,
// the board manager with its tile templates, the two seats, the Go panel with scroll buttons.
#pragma once

namespace engine {
class World;
}

namespace games::go::loop_go {

void registerLoopGoScenes(engine::World& world);

}  // namespace games::go::loop_go
