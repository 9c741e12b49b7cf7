// The in-game panel of both loop Go modes: the Go panel, whose buttons 0 to 3 scroll the tiling.
#pragma once

#include "games/go/stones/go_12_game_ui.h"

namespace games::go::loop_go {

class Loop_Go_GameUI : public Go_12_GameUI {};

}  // namespace games::go::loop_go
