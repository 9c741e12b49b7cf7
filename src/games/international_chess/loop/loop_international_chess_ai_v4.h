// The fourth deepening generation of the loop international chess player: no tactical pre-pass,
// one root list for every iteration whose ordering bonuses accumulate, an evaluation of pieces
// and of how near the officers stand to the opposing king, deepening that stops early only on a
// won king, and one log line per move choice.
#pragma once

#include "games/international_chess/loop/loop_deepening_search.h"

namespace games::international_chess::loop {

class Loop_InternationalChessAI_v4 : public LoopDeepeningSearch {
public:
    static constexpr int Infinity = 2000000;

    explicit Loop_InternationalChessAI_v4(std::string owner,
                                          engine::Stopwatch* stopwatch = nullptr);

    std::optional<AIRestlt> AIBestMove(const InternationalChessPosition& board) override;

private:
    // Weights are those of the kinds before the move, so a promoting pawn counts as a pawn.
    int MoveOrderScore(PieceId moving, const MoveUndo& undo, int to,
                       bool isPromotion) const override;
    int Evaluate() override;
    void LogSearchResult(int bestScore);
};

}  // namespace games::international_chess::loop
