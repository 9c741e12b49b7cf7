// The base of every Chinese chess flow controller: the framework's game manager with the two
// general tests the modes fill.
#pragma once

#include <vector>

#include "framework/game_manager_base.h"

namespace games::chinese_chess {

class ChineseChessGrid;

class ChineseChessGameManager : public framework::GameManagerBase {
public:
    // Generals that see each other, their points in `meetWang`; none in this base.
    virtual bool CheckWangMeet(std::vector<ChineseChessGrid*>& meetWang) {
        meetWang.clear();
        return false;
    }
    // Two generals of different seats face each other on an open line; never in this base.
    virtual bool CheckWangFacing() { return false; }
};

}  // namespace games::chinese_chess
