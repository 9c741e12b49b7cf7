// The search the deepening generations of the loop player share: iterative deepening at the root
// over a fail-soft alpha-beta negamax, with per-ply move buffers so that nodes allocate nothing.
// A generation gives its move-ordering key and its evaluation, may keep a table of searched
// positions through the recall and remember hooks, and chooses how its deepening is bounded.
#pragma once

#include <cstdint>
#include <vector>

#include "games/chinese_chess/loop/loop_chinese_chess_ai_base.h"
#include "games/chinese_chess/loop/step_watchers.h"

namespace games::chinese_chess::loop {

class LoopDeepeningSearch : public LoopChineseChessAIBase {
public:
    // The stopwatch is read at every node count that is a multiple of this, not at every node:
    // a read costs more than a node's own work.
    static constexpr int ClockNodes = 2048;

    // How one generation's deepening is bounded and when it stops early.
    struct DeepeningRules {
        bool budgetPerIteration = false;  // the node count starts afresh at every iteration
        bool timed = true;                // the stopwatch bounds the search
        bool keepRootList =
            false;  // one root list for every iteration, ordering bonuses accumulating
        int stopAbove =
            MateScore - 101;     // a best score above this ends the deepening (a general won)
        bool stopOnLoss = true;  // ... and so does one below its negation (a general lost)
        bool keptLists = true;   // search moves keep the list summaries EvaluateWith reads
    };

protected:
    struct SearchMove {
        PieceId Piece;
        std::int16_t From;
        std::int16_t To;
        std::int32_t Order;
        std::int16_t seq;  // generation order, the tie-break of equal keys
        bool tested;       // legality is still to be tested when the move is tried
    };
    using MoveList = std::vector<SearchMove>;

    // The weights of the evaluation terms the generations that share it differ in.
    struct EvaluationTerms {
        int alignedBonus;    // a chariot or cannon on the opposing general's file
        bool hangingPieces;  // attacked-general and hanging-piece terms
    };

    LoopDeepeningSearch(std::string owner, engine::Stopwatch* stopwatch, DeepeningRules rules);

    // The root's move list, sized buffers for every ply of `MaxDepth` ready.
    MoveList& rootMoves();
    // The best move of the deepening over a non-empty root list; fills the report's depth,
    // nodes and score.
    SearchMove Deepen(MoveList& root);
    // The root list generated and deepened; nothing when the computer has no legal move.
    std::optional<SearchMove> IterativeDeepeningSearch();

    // The legal moves of a side with their keys, in generation order.
    void GenerateSearchMoves(bool forAI, MoveList& moves);
    static void OrderMoves(MoveList& moves, const SearchMove* hashMove);
    int Negamax(int depth, int alpha, int beta, bool aiToMove, int ply);
    // The first pseudo-legal move of the computer's lists, without any legality test.
    std::optional<LoopMove> FallbackAnyMove() const;

    // A move of the search itself, which keeps the list summaries up to date, and its unmaking.
    // `toLeaf` says that the position after the move is only evaluated, never searched from, so
    // the stepping pieces' reading points need not follow the move.
    PieceId makeSearchMove(PieceId piece, int from, int to, bool toLeaf);
    void unmakeSearchMove(PieceId piece, int from, int to, PieceId captured, bool toLeaf);
    // Every list summary of the position taken afresh; a choice's search starts from these.
    void refreshListSummaries();
    const ListSummary& keptSummary(PieceId id) const { return tally_[id]; }
    // The same answer as sideSafe, read from the kept summaries where the search keeps them.
    bool safeInSearch(bool side) const;

    // The ordering key of a move, taken before it is made; a key that reads the position after
    // the move makes and unmakes it itself.
    virtual int MoveOrderScore(PieceId moving, PieceId captured, int from, int to) = 0;
    // The leaf score from the computer's side.
    virtual int Evaluate() = 0;
    // A score known for the node being entered, or nothing; `key` carries on to remember().
    virtual std::optional<int> recall(bool /*aiToMove*/, int /*depth*/, int /*alpha*/,
                                      std::uint64_t& /*key*/) {
        return std::nullopt;
    }
    // The result of a node all of whose moves were searched, `alphaAtEntry` its window's floor.
    virtual void remember(std::uint64_t /*key*/, int /*depth*/, int /*alphaAtEntry*/,
                          int /*result*/) {}

    // 16 x victim - mover + 10000 (and 500000 for a general) for a capture, 0 otherwise, the
    // weights as they stand after the move.
    int CaptureOrderScore(PieceId moving, PieceId captured, int from, int to) {
        return captured == kNone ? 0 : captureKey(moving, captured, from, to);
    }
    // Pieces by weight and file, mobility and, when asked, the attacked-general and hanging terms.
    int EvaluateWith(const EvaluationTerms& terms);

    static LoopMove toMove(int from, int to) { return {coordOf(from), coordOf(to)}; }

private:
    bool timeUp() const { return rules_.timed && IsTimeUp(); }
    // The search order: higher keys first, equal keys in generation order.
    // A move's place in the search order as one number, higher first: keys outrank generation
    // order, and the low 16 bits give the move's index in its generated list.
    static std::int64_t rank(const SearchMove& m) {
        return std::int64_t{m.Order} * 65536 + (65535 - m.seq);
    }
    static std::size_t indexOfRank(std::int64_t rank) {
        return static_cast<std::size_t>(65535 - (rank & 65535));
    }
    // Puts the i-th rank of the search order at i. The order is total, so picking the first one
    // alone and sorting the rest once gives the sorted sequence, while a cut-off after the first
    // move spares the sorting.
    static void bringNext(std::vector<std::int64_t>& ranks, std::size_t i);
    // Every move of a side's lists with its key, in generation order, legality left to be tested
    // when a move is tried; the lists are reordered as making and unmaking each capture would.
    void GenerateCandidates(bool forAI, MoveList& moves, std::vector<std::int64_t>& ranks);
    // Makes a candidate as a search move when it is legal, leaving everything as it was when not.
    bool makeIfLegal(const SearchMove& m, bool forAI, bool toLeaf, PieceId& captured);
    // After a search move is made: the summaries of the lists it can change.
    void keepListsAfter(PieceId piece, int from, int to, PieceId captured, bool toLeaf);
    // The stepping pieces' reading points moved with a search move, or back.
    void moveWatchers(PieceId piece, int from, int to, PieceId captured);
    // CaptureOrderScore of a move that takes a piece, apart so that a quiet move's key stays
    // inline.
    int captureKey(PieceId moving, PieceId captured, int from, int to);
    // A piece's weight as the evaluation counts it: a soldier with more than one move is heavier.
    int listedWeight(PieceId id) const;
    // A piece's shares of the evaluation that the tally keeps summed.
    ListTerms listTerms(PieceId id, const ListSummary& summary) const;

    DeepeningRules rules_;
    ListTally tally_;
    StepWatchers watchers_;
    std::vector<MoveList> plyMoves_;                   // one reused buffer per ply
    std::vector<std::vector<std::int64_t>> plyRanks_;  // and the ranks of its moves
    std::array<int, kSquares> attackMin_{};  // by piece id: the lightest other piece reaching it
};

}  // namespace games::chinese_chess::loop
