// The computer player of the loop games: an immediate tactical answer when there is one (a
// profitable safe capture, or saving an attacked piece), else iterative deepening over a
// fail-soft alpha-beta negamax, bounded by node entries over all iterations and by wall time
// from the start of the choice. Equal ordering keys keep generation order, so a choice repeats.
#pragma once

#include <vector>

#include "games/chinese_chess/loop/loop_deepening_search.h"

namespace games::chinese_chess::loop {

class LoopChineseChessAI_v3 : public LoopDeepeningSearch {
public:
    explicit LoopChineseChessAI_v3(std::string owner, engine::Stopwatch* stopwatch = nullptr);

    std::optional<LoopMove> AIBestMove(const LoopBoardState& board) override;

private:
    struct TacticalMove {
        PieceId Piece;
        std::int16_t From;
        std::int16_t To;
    };
    using TacticalList = std::vector<TacticalMove>;

    std::optional<TacticalMove> TryTacticalResponse();
    void GenerateTacticalMoves(TacticalList& captures, TacticalList& quiet);
    std::vector<PieceId> FindThreatenedPieces() const;
    std::optional<TacticalMove> FindBestSafeCapture(const TacticalList& captures,
                                                    const std::vector<PieceId>& threatened);
    std::optional<TacticalMove> FindBestEvasion(const std::vector<PieceId>& threatened,
                                                const TacticalList& captures,
                                                const TacticalList& quiet);
    std::vector<PieceId> FindAttackers(int square) const;
    bool IsSquareAttackedByEnemy(int square) const { return attackedBy(sideList(false), square); }
    bool IsAttackerOfThreatened(PieceId piece, const std::vector<PieceId>& threatened) const;

    int MoveOrderScore(PieceId moving, PieceId captured, int from, int to) override;
    int Evaluate() override { return EvaluateWith({.alignedBonus = 20, .hangingPieces = true}); }

    int CaptureThreshold = 0;
};

}  // namespace games::chinese_chess::loop
