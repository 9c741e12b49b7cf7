// The base of every Chinese chess in-game panel.
#pragma once

#include "framework/game_ui_base.h"

namespace games::chinese_chess {

class ChineseChessGameUI : public framework::GameUIBase {};

}  // namespace games::chinese_chess
