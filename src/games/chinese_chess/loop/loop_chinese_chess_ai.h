// The first generation of the loop player: a full-width minimax of fixed depth with alpha-beta
// cut-offs, no budget, a material-and-file evaluation, and a uniform random pick among the root
// moves of equal best score. The only legality test is that the generals do not face each other.
#pragma once

#include <memory>
#include <vector>

#include "games/chinese_chess/loop/loop_chinese_chess_ai_base.h"
#include "platform/core/random.h"

namespace games::chinese_chess::loop {

class LoopChineseChessAI : public LoopChineseChessAIBase {
public:
    // `random` draws among equal moves; a clock-seeded one is used when none is given.
    explicit LoopChineseChessAI(std::string owner, engine::RandomSource* random = nullptr);

    std::optional<LoopMove> AIBestMove(const LoopBoardState& board) override;

protected:
    // How a generation walks a node's moves: captures first (and a cut-off ends the node), or
    // every piece in turn (and a cut-off ends only the current piece's targets).
    enum class Ordering { PieceByPiece, CapturesFirst };

    LoopChineseChessAI(std::string owner, engine::RandomSource* random, int maxDepth,
                       Ordering ordering);

private:
    struct Triple {
        PieceId piece;
        std::int16_t from;
        std::int16_t to;
    };
    using TripleList = std::vector<Triple>;

    // A side's moves from a copy of its list, in the walk order of the generation; inner nodes
    // of the piece-by-piece walk take the pieces from last to first.
    void BuildOrderedMoves(bool ai, bool root, TripleList& moves) const;
    int Minimax(int depth, int alpha, int beta, bool isMaximizing);
    int EvaluateBoard() const;
    int GetPositionalBonus(PieceId id) const;
    bool lacksGeneral(bool ai) const;
    std::optional<LoopMove> FirstTargetOfAnyPiece() const;

    Ordering ordering_;
    std::unique_ptr<engine::RandomSource> ownRandom_;
    engine::RandomSource* random_;
    std::vector<TripleList> depthMoves_;  // one reused buffer per remaining depth
};

}  // namespace games::chinese_chess::loop
