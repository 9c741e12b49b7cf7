// The computer player of loop international chess: an immediate tactical answer when there is
// one (a profitable safe capture, or saving an attacked piece), else iterative deepening over a
// fail-soft alpha-beta negamax, bounded by node entries over all iterations and by wall time
// from the start of the choice. A pawn promotes to a queen inside the search; castling is never
// chosen. Equal ordering keys keep generation order, so a choice repeats.
#pragma once

#include <vector>

#include "games/international_chess/loop/loop_international_chess_ai_base.h"

namespace games::international_chess::loop {

class Loop_InternationalChessAI_v3 : public Loop_InternationalChessAIBase {
public:
    // What the last choice did, for the benchmarks and the tests.
    struct SearchReport {
        bool tactical = false;  // the pre-pass answered
        int depth = 0;          // deepest completed iteration
        int nodes = 0;          // search nodes entered
        bool aborted = false;   // an iteration ran out of nodes or time
        std::string logLine;    // the summary written to the log, "" when none was written
    };

    explicit Loop_InternationalChessAI_v3(std::string owner, engine::Stopwatch* stopwatch = nullptr);

    std::optional<AIRestlt> AIBestMove(const InternationalChessPosition& board) override;
    const SearchReport& lastReport() const { return report_; }

private:
    struct TacticalMove {
        PieceId Piece;
        std::int16_t From;
        std::int16_t To;
        bool IsPromotion;
    };
    struct SearchMove {
        PieceId Piece;
        std::int16_t From;
        std::int16_t To;
        std::int32_t Order;
        bool IsPromotion;
        std::int16_t seq;  // generation order, the tie-break of equal keys
    };
    using TacticalList = std::vector<TacticalMove>;
    using MoveList = std::vector<SearchMove>;

    std::optional<TacticalMove> TryTacticalResponse();
    void GenerateTacticalMoves(TacticalList& captures, TacticalList& quiet);
    std::vector<PieceId> FindThreatenedPieces() const;
    std::optional<TacticalMove> FindBestSafeCapture(const TacticalList& captures, const std::vector<PieceId>& threatened);
    std::optional<TacticalMove> FindBestEvasion(const std::vector<PieceId>& threatened, const TacticalList& captures,
                                                const TacticalList& quiet);
    std::vector<PieceId> FindAttackers(int square) const;
    bool IsSquareAttackedByEnemy(int square) const { return attackedBy(sideList(false), square); }
    bool IsAttackerOfThreatened(PieceId piece, const std::vector<PieceId>& threatened) const;
    // The same for a victim that stands on its cell after the capturer has left its own.
    bool VictimDefends(PieceId victim, int capturerFrom, const std::vector<PieceId>& threatened);

    std::optional<SearchMove> IterativeDeepeningSearch();
    void GenerateSearchMoves(bool forAI, MoveList& moves);
    static void OrderMoves(MoveList& moves, const SearchMove* hashMove);
    int MoveOrderScore(PieceId moving, const MoveUndo& undo, int to, bool isPromotion) const;
    int Negamax(int depth, int alpha, int beta, bool aiToMove, int ply);
    int Evaluate();
    int EvaluatePiece(PieceId id) const;
    int ApproachBonus(bool mySide, PieceId targetKing) const;
    std::optional<AIRestlt> FallbackAnyMove() const;
    void LogSearchResult();

    static AIRestlt FillResult(int from, int to, bool promotion);

    int CaptureThreshold = 0;
    SearchReport report_;
    std::vector<MoveList> plyMoves_;                  // one reused buffer per ply, so nodes allocate nothing
    std::array<int, kMaxSquares> aiAttackMin_{};     // lightest computer piece reaching each cell
    std::array<int, kMaxSquares> enemyAttackMin_{};  // lightest other piece reaching each cell
};

}  // namespace games::international_chess::loop
