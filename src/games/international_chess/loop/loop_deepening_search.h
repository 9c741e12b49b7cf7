// The search the deepening generations of the loop international chess player share: iterative
// deepening at the root over a fail-soft alpha-beta negamax, with per-ply move buffers so that
// nodes allocate nothing, and the evaluation pieces, answer and summary line they have in common.
// A generation gives its move-ordering key and its evaluation and chooses how its deepening stops.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "games/international_chess/loop/loop_international_chess_ai_base.h"
#include "games/international_chess/loop/piece_terms.h"

namespace games::international_chess::loop {

class LoopDeepeningSearch : public Loop_InternationalChessAIBase {
public:
    // What the last choice did, for the benchmarks and the tests.
    struct SearchReport {
        bool tactical = false;  // a pre-pass answered
        int depth = 0;          // deepest completed iteration
        int nodes = 0;          // search nodes entered
        bool aborted = false;   // an iteration ran out of nodes or time
        int score = 0;          // best score of the deepest completed iteration
        std::string logLine;    // the summary written to the log, "" when none was written
    };

    // How one generation's deepening is bounded and when it stops early.
    struct DeepeningRules {
        int bound;          // the search window's outer bound
        bool keepRootList;  // one root list for every iteration, ordering bonuses accumulating
        int stopAbove;      // a best score above this ends the deepening (a king won)
        bool stopOnLoss;    // ... and so does one below its negation (a king lost)
        bool keepsReach;    // the evaluation reads each piece's list length and captures
    };

    const SearchReport& lastReport() const { return report_; }

protected:
    struct SearchMove {
        PieceId Piece;
        std::int16_t From;
        std::int16_t To;
        std::int32_t Order;
        bool IsPromotion;
        std::int16_t seq;  // generation order, the tie-break of equal keys
    };
    using MoveList = std::vector<SearchMove>;

    LoopDeepeningSearch(std::string owner, engine::Stopwatch* stopwatch, DeepeningRules rules);

    // Clears the counters and the report and loads the position; false when a king is missing.
    bool BeginChoice(const InternationalChessPosition& board);
    // The root's move list, sized buffers for every ply of `MaxDepth` ready.
    MoveList& rootMoves();
    // The best move of the deepening over a non-empty root list; fills `completedDepth_` and the
    // report's score.
    SearchMove Deepen(MoveList& root);

    void GenerateSearchMoves(bool forAI, MoveList& moves);
    // Make and unmake of a searched move: the board's, and that of the kept terms of every piece
    // whose list or value the move can change.
    MoveUndo MakeSearchMove(const SearchMove& move);
    void UnmakeSearchMove(const SearchMove& move, const MoveUndo& undo);
    // Sorts the root's moves by key, the last iteration's best move first.
    static void OrderMoves(MoveList& moves, const SearchMove& hashMove);
    // Moves in search order as numbers, the key above the generation order, so that they
    // compare in one step and name their move.
    using RankList = std::vector<std::int64_t>;
    static std::int64_t Rank(const SearchMove& m) {
        return static_cast<std::int64_t>(m.Order) * 65536 + (65535 - m.seq);
    }
    static std::size_t RankedMove(std::int64_t rank) {
        return static_cast<std::size_t>(65535 - (rank & 65535));
    }
    // Brings the highest of the ranks from `next` on to `next`, those before it in order: the
    // first one alone, for the nodes that cut off at once, then the rest sorted.
    static void BringNextForward(RankList& ranks, std::size_t next);
    int Negamax(int depth, int alpha, int beta, bool aiToMove, int ply);
    // The first pseudo-legal move of the computer's list, without any legality test.
    std::optional<AIRestlt> FallbackAnyMove() const;
    static AIRestlt FillResult(int from, int to, bool promotion);
    static AIRestlt FillResult(const SearchMove& move) {
        return FillResult(move.From, move.To, move.IsPromotion);
    }

    // The ordering key of a move, taken before it is made from what its make would note.
    virtual int MoveOrderScore(PieceId moving, const MoveUndo& undo, int to,
                               bool isPromotion) const = 0;
    // The leaf score from the computer's side.
    virtual int Evaluate() = 0;

    // A piece's weight with its kind's positional terms.
    int EvaluatePiece(PieceId id) const;
    // How near an officer stands to the other side's king, rows counted round the ring.
    int ApproachTerm(PieceId id) const;
    // A piece's terms as the board gives them now: all of them, its value alone, or the length
    // and threats of its list.
    PieceTerms::Terms FreshTerms(PieceId id) const;
    int FreshValue(PieceId id) const { return EvaluatePiece(id) + ApproachTerm(id); }
    void FreshReach(PieceId id, PieceTerms::Terms& terms) const;
    const PieceTerms& keptTerms() const { return terms_; }
    // The summary of the choice ("搜索完成 | 深度: ..."), with the score when one is given; fills
    // the report's depth, nodes and abort flag.
    std::string SearchSummary(std::optional<int> score);

    SearchReport report_;

private:
    DeepeningRules rules_;
    std::vector<MoveList> plyMoves_;  // one reused buffer per ply
    std::vector<RankList> plyRanks_;  // and the order of its moves
    PieceTerms terms_;
};

}  // namespace games::international_chess::loop
