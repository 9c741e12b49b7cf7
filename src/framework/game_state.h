// The state of a game: waiting for its start, playing, over, or replaying its recorded steps.
#pragma once

namespace framework {

enum class GameState : int {
    Wait = 0,
    InGame = 1,
    Over = 2,
    Replay = 3,
};

}  // namespace framework
