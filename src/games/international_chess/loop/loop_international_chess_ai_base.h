// The base of the loop international chess search players: the limits and weights, the piece
// lists of both sides and the board operations every generation shares. A move choice loads the
// logical board into its own closed ring of 14 rows, makes and unmakes moves there in place (a
// pawn reaching the other back rank is a queen until its move is undone; nothing is allocated per
// node) and leaves the ring as it found it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "games/international_chess/loop/index_set.h"
#include "games/international_chess/loop/loop_ring.h"
#include "games/international_chess/loop/ring_occupancy.h"
#include "games/international_chess/model/international_chess_position.h"
#include "platform/core/stopwatch.h"

namespace games::international_chess::loop {

// A move choice's answer: the cells of copy 0, whether the pawn promotes and to what, and whether
// the move exchanges king and rook (the search never asks for that).
struct AIRestlt {
    CellCoord from;
    CellCoord to;
    bool promotion = false;
    InternationalChessPieceType promotionType = InternationalChessPieceType::王;
    bool wangcheSwitch = false;

    bool operator==(const AIRestlt&) const = default;
};

class Loop_InternationalChessAIBase {
public:
    static constexpr std::array<int, kInternationalChessPieceTypeCount> PieceWeights{
        100000, 900, 300, 500, 100, 300};
    static constexpr int MateScore = 1000000;

    // `stopwatch` times each choice; a steady one is used when none is given.
    Loop_InternationalChessAIBase(std::string owner, engine::Stopwatch* stopwatch);
    virtual ~Loop_InternationalChessAIBase() = default;
    Loop_InternationalChessAIBase(const Loop_InternationalChessAIBase&) = delete;
    Loop_InternationalChessAIBase& operator=(const Loop_InternationalChessAIBase&) = delete;

    // The move of the owner's seat in `board`, or nothing when a king is missing or no piece of
    // the seat has any target.
    virtual std::optional<AIRestlt> AIBestMove(const InternationalChessPosition& board) = 0;
    // The king of a side is absent or attacked.
    virtual bool IsInCheck(bool aiSide) const;

    int MaxDepth() const { return maxDepth_; }
    int NodeLimit() const { return nodeLimit_; }
    int TimeLimitMs() const { return timeLimitMs_; }
    void setLimits(int maxDepth, int nodeLimit, int timeLimitMs);
    const std::string& owner() const { return owner_; }
    int nodesSearched() const { return nodesSearched_; }

    // The ring the last choice worked on, as it stands now.
    const InternationalChessPosition& workingBoard() const { return board_; }

protected:
    using PieceId = std::int16_t;
    static constexpr PieceId kNone = -1;

    struct SearchPiece {
        std::int16_t square = 0;  // kept when captured, so it still names the capture cell
        bool ai = false;
        bool inList = false;
    };

    struct MoveUndo {
        PieceId captured = kNone;
        ChessPiece capturedPiece;
        std::int32_t pieceStep = 0;
        InternationalChessPieceType origType = InternationalChessPieceType::王;
        bool isPromotion = false;
    };

    // A side's pieces in generation order; make and unmake move a captured piece to the end.
    class PieceList {
    public:
        int size() const { return size_; }
        const PieceId* begin() const { return ids_.data(); }
        const PieceId* end() const { return ids_.data() + size_; }
        void clear() { size_ = 0; }
        void push_back(PieceId id) { ids_[static_cast<std::size_t>(size_++)] = id; }
        void remove(PieceId id);

    private:
        std::array<PieceId, kMaxSquares> ids_{};
        int size_ = 0;
    };

    void InitialisePosition(const InternationalChessPosition& board);
    bool IsAIControl(PieceId id) const {
        return id != kNone && pieces_[static_cast<std::size_t>(id)].ai;
    }
    // What the make of a move would note, read from the board before it.
    MoveUndo NoteMove(PieceId piece, int to) const;
    MoveUndo DoMove(PieceId piece, int from, int to);
    void UndoMove(PieceId piece, int from, int to, const MoveUndo& undo);
    bool CanPromoteAt(int square, PieceId pawn) const;
    // Moves a piece to the back of its side's list, where a capture's unmake puts it.
    void moveToBack(PieceId id) {
        PieceList& list = pieces_[static_cast<std::size_t>(id)].ai ? aiPieces_ : enemyPieces_;
        list.remove(id);
        list.push_back(id);
    }
    bool IsTimeUp() const { return stopwatch_->elapsedMilliseconds() > timeLimitMs_; }
    InternationalChessPieceType PieceKind(PieceId id) const {
        return board_.at(piece(id).square)->kind;
    }
    int Weight(PieceId id) const { return PieceWeights[static_cast<std::size_t>(PieceKind(id))]; }
    static int CentreBonus(int x) { return (7 - (2 * x - 7 < 0 ? 7 - 2 * x : 2 * x - 7)) >> 1; }
    static constexpr int columnOf(int square) { return kLoopBoard.columnOf(square); }
    static constexpr int rowOf(int square) { return kLoopBoard.rowOf(square); }

    // The list of a knight, or of a king without its castling candidates, from the step tables:
    // the number of entries, and the cells of those that take a piece added to `taken`.
    int stepTargets(int square, const ChessPiece& p, IndexSet& taken) const;
    // Whether a king's list reads a cell: its steps, and its row's corners while it is unmoved.
    bool kingReads(PieceId k, int square) const;
    bool attackedBy(const PieceList& attackers, int square) const;
    // Whether a piece of the other side reaches a side's king, looked for from the king outward:
    // the first piece on each of the eight rays, and the few cells a stepping piece can come
    // from.
    bool kingAttacked(bool aiSide) const;
    // Whether the piece on a cell is a rook, bishop or queen not of the side that slides along a
    // straight or a diagonal line.
    bool slidesAlong(int square, bool straight, bool aiSide) const;
    // The side's pieces that stand first on one of its unattacked king's lines with a sliding
    // piece of the other side next behind them: the only pieces whose move can open a line to
    // the king, since no move of the side brings another attacker.
    IndexSet kingShields(bool aiSide) const;
    // A cell a move changed, as its readers see it: whether it turned empty or occupied, and
    // whether a pawn that may be taken in passing came or went there.
    struct CellChange {
        int square;
        bool emptiness;
        bool passant;
    };
    // Adds to `ids` every piece whose list may change with a cell, the move made: the nearest
    // piece on each line through it that slides along that line, and the knights, kings and
    // pawns whose steps, captures or castling corners read it.
    void addReadersOf(const CellChange& change, IndexSet& ids) const;
    // Runs fn() with the cell emptied, then puts its piece back.
    template <class Fn>
    auto withCellLifted(int square, Fn&& fn) {
        ChessPiece lifted = *board_.at(square);
        PieceId id = pieceAt(square);
        board_.clear(square);
        pieceAt_[static_cast<std::size_t>(square)] = kNone;
        lines_.reset(square);
        markStepper(square, lifted, false);
        auto result = fn();
        board_.put(square, lifted);
        pieceAt_[static_cast<std::size_t>(square)] = id;
        lines_.set(square);
        markStepper(square, lifted, true);
        return result;
    }
    // Calls emit(square) for each entry of a piece's list on the closed ring.
    template <class Emit>
    void forEachTargetOf(PieceId id, Emit&& emit) const;
    // The number of entries of a piece's list on the closed ring; capture(square) is called for
    // each entry that holds another seat's piece.
    template <class Capture>
    int countTargets(PieceId id, Capture&& capture) const;
    // Calls fn(piece, from, to, undo, isPromotion) for each legal move of a side, before it is
    // made, `undo` what its make would note: a move that leaves the mover's king unattacked, or
    // one that takes the other king.
    template <class Fn>
    void forEachLegalMove(bool forAI, Fn&& fn);

    const SearchPiece& piece(PieceId id) const { return pieces_[static_cast<std::size_t>(id)]; }
    PieceId pieceAt(int square) const { return pieceAt_[static_cast<std::size_t>(square)]; }
    const PieceList& sideList(bool ai) const { return ai ? aiPieces_ : enemyPieces_; }
    PieceId king(bool ai) const { return ai ? aiKing_ : enemyKing_; }
    const InternationalChessPosition& board() const { return board_; }
    std::int64_t elapsedMs() const { return stopwatch_->elapsedMilliseconds(); }
    void restartStopwatch() { stopwatch_->restart(); }

    int nodesSearched_ = 0;
    bool aborted_ = false;
    int completedDepth_ = 0;

private:
    // The cells of the knights, of the pawns stepping up the rows and of those stepping down.
    enum StepperGroup { kKnights, kPawnsUp, kPawnsDown, kStepperGroups };

    // Notes a knight's or a pawn's cell in its group, or takes it out.
    void markStepper(int square, const ChessPiece& p, bool on) {
        int group = kStepperGroups;
        if (p.kind == InternationalChessPieceType::马) group = kKnights;
        if (p.isPawn() && p.forwardDir == 1) group = kPawnsUp;
        if (p.isPawn() && p.forwardDir == -1) group = kPawnsDown;
        if (group == kStepperGroups) return;
        IndexSet& cells = steppers_[static_cast<std::size_t>(group)];
        if (on) {
            cells.insert(square);
        } else {
            cells.erase(square);
        }
    }

    int maxDepth_ = 4;
    int nodeLimit_ = 80000;
    int timeLimitMs_ = 4000;
    std::string owner_;
    std::unique_ptr<engine::Stopwatch> ownStopwatch_;
    engine::Stopwatch* stopwatch_;

    InternationalChessPosition board_{kLoopBoard};
    std::array<SearchPiece, kMaxSquares> pieces_{};
    std::array<PieceId, kMaxSquares> pieceAt_{};
    RingOccupancy lines_;
    std::array<IndexSet, kStepperGroups> steppers_{};  // by stepper group
    PieceList aiPieces_;
    PieceList enemyPieces_;
    PieceId aiKing_ = kNone;
    PieceId enemyKing_ = kNone;
};

}  // namespace games::international_chess::loop

#include "games/international_chess/model/international_move_rules.h"

namespace games::international_chess::loop {

template <class Emit>
void Loop_InternationalChessAIBase::forEachTargetOf(PieceId id, Emit&& emit) const {
    forEachTarget(board_, piece(id).square, true, [&emit](int square, int, int) { emit(square); });
}

template <class Capture>
int Loop_InternationalChessAIBase::countTargets(PieceId id, Capture&& capture) const {
    using enum InternationalChessPieceType;
    int square = piece(id).square;
    const ChessPiece& p = *board_.at(square);
    if (p.kind == 车 || p.kind == 象 || p.kind == 后)
        return lines_.sliderTargets(board_.cells().seats, p, square, capture);
    if (p.kind == 马 || (p.kind == 王 && p.stepCount != 0)) {
        IndexSet taken;
        int n = stepTargets(square, p, taken);
        taken.forEach(capture);
        return n;
    }
    int n = 0;
    forEachTargetOf(id, [&](int target) {
        ++n;
        std::int8_t seat = board_.seatAt(target);
        if (seat != kNoSeat && seat != p.seat) capture(target);
    });
    return n;
}

template <class Fn>
void Loop_InternationalChessAIBase::forEachLegalMove(bool forAI, Fn&& fn) {
    PieceList snapshot = forAI ? aiPieces_ : enemyPieces_;
    // A side safe before the move stays safe after one that opens no line to its king, so only
    // the king's moves and those of its shields are tested.
    bool safeBefore = !IsInCheck(forAI);
    PieceId ownKing = king(forAI);
    IndexSet shields = safeBefore ? kingShields(forAI) : IndexSet{};
    for (PieceId id : snapshot) {
        int from = piece(id).square;
        if (pieceAt(from) != id) continue;
        std::array<std::int16_t, kMaxTargetsPerPiece> targets;
        int n = 0;
        forEachTargetOf(id, [&](int square) {
            targets[static_cast<std::size_t>(n++)] = static_cast<std::int16_t>(square);
        });
        bool pawn = PieceKind(id) == InternationalChessPieceType::兵;
        for (int i = 0; i < n; ++i) {
            int to = targets[static_cast<std::size_t>(i)];
            PieceId held = pieceAt(to);
            if (to == from || (held != kNone && piece(held).ai == forAI)) continue;
            bool promotion = pawn && CanPromoteAt(to, id);
            MoveUndo undo = NoteMove(id, to);
            // Taking the king ends the game, whatever it leaves attacked.
            bool takesKing = held != kNone && held == king(!forAI);
            bool tested = !safeBefore || id == ownKing || shields.contains(id);
            if (tested && !takesKing) {
                DoMove(id, from, to);
                bool legal = !IsInCheck(forAI);
                UndoMove(id, from, to, undo);
                if (legal) fn(id, from, to, undo, promotion);
            } else {
                fn(id, from, to, undo, promotion);
                // The order the lists would have after the capture's make and unmake.
                if (held != kNone) moveToBack(held);
            }
        }
    }
}

}  // namespace games::international_chess::loop
