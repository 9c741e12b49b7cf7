// Test helpers: a ring position from a picture (failing the test when it does not parse), a cell
// by coordinate, and move lists written as "x,y x,y ..." in list order.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "games/international_chess/loop/board_picture.h"
#include "games/international_chess/loop/loop_ring.h"

namespace games::international_chess::loop::testing {

inline InternationalChessPosition board(std::string_view picture) {
    std::string error;
    auto pos = parseBoardPicture(picture, &error);
    EXPECT_TRUE(pos) << error;
    return pos ? *pos : InternationalChessPosition(kLoopBoard);
}

inline int sq(int x, int y) {
    return kLoopBoard.squareOf(x, y);
}

inline std::string text(const std::vector<MoveTarget>& list) {
    std::string out;
    for (const MoveTarget& t : list) {
        out += (out.empty() ? "" : " ") + std::to_string(t.reached.x) + "," +
               std::to_string(t.reached.y);
    }
    return out;
}

}  // namespace games::international_chess::loop::testing
