// Test helpers: a position from a picture (failing the test when it does not parse) and
// move lists written as "x,y x,y ...".
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "games/chinese_chess/loop/board_picture.h"

namespace games::chinese_chess::loop::testing {

inline LoopBoardState board(std::string_view picture) {
    std::string error;
    auto state = parseBoardPicture(picture, &error);
    EXPECT_TRUE(state) << error;
    return state ? *state : LoopBoardState{};
}

inline std::vector<GridCoord> coords(const std::string& text) {
    std::vector<GridCoord> out;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        std::size_t comma = word.find(',');
        out.push_back({std::stoi(word.substr(0, comma)), std::stoi(word.substr(comma + 1))});
    }
    return out;
}

inline std::string text(const std::vector<GridCoord>& list) {
    std::string out;
    for (GridCoord c : list)
        out += (out.empty() ? "" : " ") + std::to_string(c.x) + "," + std::to_string(c.y);
    return out;
}

}  // namespace games::chinese_chess::loop::testing
