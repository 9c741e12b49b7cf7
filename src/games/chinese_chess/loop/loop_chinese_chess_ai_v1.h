// The second generation of the loop player: the first generation's minimax one ply deeper, with
// captures searched first and a cut-off ending the whole node.
#pragma once

#include "games/chinese_chess/loop/loop_chinese_chess_ai.h"

namespace games::chinese_chess::loop {

class LoopChineseChessAI_v1 : public LoopChineseChessAI {
public:
    explicit LoopChineseChessAI_v1(std::string owner, engine::RandomSource* random = nullptr)
        : LoopChineseChessAI(std::move(owner), random, 3, Ordering::CapturesFirst) {}
};

}  // namespace games::chinese_chess::loop
