// The computer player of the loop games: an immediate tactical answer when there is one (a
// profitable safe capture, or saving an attacked piece), else iterative deepening over a
// fail-soft alpha-beta negamax, bounded by node entries over all iterations and by wall time
// from the start of the choice. Equal ordering keys keep generation order, so a choice repeats.
#pragma once

#include <vector>

#include "games/chinese_chess/loop/loop_chinese_chess_ai_base.h"

namespace games::chinese_chess::loop {

class LoopChineseChessAI_v3 : public LoopChineseChessAIBase {
public:
    // What the last choice did, for the benchmarks and the tests.
    struct SearchReport {
        bool tactical = false;  // the pre-pass answered
        int depth = 0;          // deepest completed iteration
        int nodes = 0;          // search nodes entered
    };

    explicit LoopChineseChessAI_v3(std::string owner, engine::Stopwatch* stopwatch = nullptr);

    std::optional<LoopMove> AIBestMove(const LoopBoardState& board) override;
    const SearchReport& lastReport() const { return report_; }

private:
    struct TacticalMove {
        PieceId Piece;
        std::int16_t From;
        std::int16_t To;
    };
    struct SearchMove {
        PieceId Piece;
        std::int16_t From;
        std::int16_t To;
        std::int32_t Order;
        std::int16_t seq;  // generation order, the tie-break of equal keys
    };
    using TacticalList = std::vector<TacticalMove>;
    using MoveList = std::vector<SearchMove>;

    std::optional<TacticalMove> TryTacticalResponse();
    void GenerateTacticalMoves(TacticalList& captures, TacticalList& quiet);
    std::vector<PieceId> FindThreatenedPieces() const;
    std::optional<TacticalMove> FindBestSafeCapture(const TacticalList& captures,
                                                    const std::vector<PieceId>& threatened);
    std::optional<TacticalMove> FindBestEvasion(const std::vector<PieceId>& threatened,
                                                const TacticalList& captures, const TacticalList& quiet);
    std::vector<PieceId> FindAttackers(int square) const;
    bool IsSquareAttackedByEnemy(int square) const { return attackedBy(sideList(false), square); }
    bool IsAttackerOfThreatened(PieceId piece, const std::vector<PieceId>& threatened) const;

    std::optional<SearchMove> IterativeDeepeningSearch();
    void GenerateSearchMoves(bool forAI, MoveList& moves);
    static void OrderMoves(MoveList& moves, const SearchMove* hashMove);
    int MoveOrderScore(PieceId moving, PieceId captured, int to) const;
    int Negamax(int depth, int alpha, int beta, bool aiToMove, int ply);
    int Evaluate();
    int EvaluatePiece(PieceId id, int weight, int moves) const;
    std::optional<LoopMove> FallbackAnyMove() const;

    static LoopMove toMove(int from, int to) { return {coordOf(from), coordOf(to)}; }

    int CaptureThreshold = 0;
    SearchReport report_;
    std::vector<MoveList> plyMoves_;  // one reused buffer per ply, so nodes allocate nothing
    std::array<int, kSquares> aiAttackMin_{};     // lightest computer piece reaching each square
    std::array<int, kSquares> enemyAttackMin_{};  // lightest other piece reaching each square
    std::array<int, kSquares> weightOf_{};        // by piece id, filled by Evaluate
};

}  // namespace games::chinese_chess::loop
