// The fourth deepening generation of the loop player: no tactical pre-pass, one root list for
// every iteration whose ordering bonuses accumulate, a cheap evaluation of pieces and of how
// near the attackers stand to the opposing general, deepening that stops early only on a won
// general, and one log line per move choice.
#pragma once

#include "games/chinese_chess/loop/loop_deepening_search.h"

namespace games::chinese_chess::loop {

class LoopChineseChessAI_v4 : public LoopDeepeningSearch {
public:
    static constexpr int Infinity = 2000000;

    explicit LoopChineseChessAI_v4(std::string owner, engine::Stopwatch* stopwatch = nullptr);

    std::optional<LoopMove> AIBestMove(const LoopBoardState& board) override;

private:
    int MoveOrderScore(PieceId moving, PieceId captured, int from, int to) override;
    int Evaluate() override;
    static int GetPieceWeightStatic(ChinesePieceType kind);
    int EvaluatePieceFast(PieceId id) const;
    int ApproachBonus(bool mySide) const;
    void LogSearchResult(int bestScore) const;
};

}  // namespace games::chinese_chess::loop
