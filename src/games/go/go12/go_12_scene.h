// The scene of Go on the twelve-faced body, registered under its mode's name: camera, the body's
// corners and faces, the board manager with its templates, the two seats and the Go panel with
// its four turning buttons.
#pragma once

namespace engine {
class World;
}

namespace games::go::go12 {

void registerGo12Scene(engine::World& world);

}  // namespace games::go::go12
