// The second deepening generation of the loop player: no tactical pre-pass, a node budget per
// iteration and no time limit, moves that give check ordered early, and a table of searched
// positions that lasts one move choice. A stored score carries whether it is exact or only an
// upper bound, so a later probe uses it only where its window allows.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "games/chinese_chess/loop/loop_deepening_search.h"

namespace games::chinese_chess::loop {

class LoopChineseChessAI_v2 : public LoopDeepeningSearch {
public:
    struct TTEntry {
        std::int32_t Depth;  // the remaining depth that was searched
        std::int32_t Score;
        bool upperBound;  // every move failed low: the position is worth at most Score
    };

    explicit LoopChineseChessAI_v2(std::string owner, engine::Stopwatch* stopwatch = nullptr);

    std::optional<LoopMove> AIBestMove(const LoopBoardState& board) override;
    // Also true when the two generals face each other along an open stretch of a file.
    bool IsInCheck(bool aiSide) const override;

    // The position key, from the side to move and both piece lists in their present order.
    std::uint64_t PositionKey(bool aiToMove) const;

protected:
    std::optional<int> recall(bool aiToMove, int depth, int alpha, std::uint64_t& key) override;
    void remember(std::uint64_t key, int depth, int alphaAtEntry, int result) override;

private:
    int MoveOrderScore(PieceId moving, PieceId captured, int from, int to) override;
    int Evaluate() override { return EvaluateWith({.alignedBonus = 18, .hangingPieces = false}); }
    void AddPiecesToKey(const PieceList& pieces, std::uint64_t side, std::uint64_t& key) const;

    std::unordered_map<std::uint64_t, TTEntry> transposition;
};

}  // namespace games::chinese_chess::loop
