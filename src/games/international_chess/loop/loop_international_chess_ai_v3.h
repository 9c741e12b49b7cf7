// The computer player of loop international chess: an immediate tactical answer when there is
// one (a profitable safe capture, or saving an attacked piece), else iterative deepening over a
// fail-soft alpha-beta negamax, bounded by node entries over all iterations and by wall time
// from the start of the choice. A pawn promotes to a queen inside the search; castling is never
// chosen. Equal ordering keys keep generation order, so a choice repeats.
#pragma once

#include <vector>

#include "games/international_chess/loop/loop_deepening_search.h"

namespace games::international_chess::loop {

class Loop_InternationalChessAI_v3 : public LoopDeepeningSearch {
public:
    explicit Loop_InternationalChessAI_v3(std::string owner,
                                          engine::Stopwatch* stopwatch = nullptr);

    std::optional<AIRestlt> AIBestMove(const InternationalChessPosition& board) override;

protected:
    int Evaluate() override;

private:
    struct TacticalMove {
        PieceId Piece;
        std::int16_t From;
        std::int16_t To;
        bool IsPromotion;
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
    // The same for a victim that stands on its cell after the capturer has left its own.
    bool VictimDefends(PieceId victim, int capturerFrom, const std::vector<PieceId>& threatened);

    std::optional<SearchMove> IterativeDeepeningSearch();
    // A promoting pawn weighs as the queen it becomes.
    int MoveOrderScore(PieceId moving, const MoveUndo& undo, int to,
                       bool isPromotion) const override;
    void LogSearchResult();

    int CaptureThreshold = 0;
};

}  // namespace games::international_chess::loop
