/*
 * Holds a position on a closed ring in several forms at once and makes and unmakes moves on it in
 * place. InitialisePosition fills the board copy, the id of each occupied cell, the occupancy
 * lines, the knight and pawn cell sets and the two side lists. DoMove and UndoMove keep them all
 * in step, so each query can read the form that answers it soonest. Check tests look outward from
 * the king with the help of a step table built at compile time, and addReadersOf uses the same
 * table to find the pieces whose move lists a changed cell can alter.
 */
#include "games/international_chess/loop/loop_international_chess_ai_base.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

namespace games::international_chess::loop {
namespace {

// For every cell, the cells a knight or a king reads it from (the cells of its steps from
// there), and those a pawn stepping in each row
// direction reads it from: diagonally behind it, where the pawn takes it (and lands when taking
// in passing); straight behind by one row, or by two through the cell between, where the pawn
// steps onto it; and beside it, where the pawn looks for a pawn to take in passing.
struct StepReaders {
    IndexSet knights;
    IndexSet neighbours;
    std::array<IndexSet, 2> pawnTakers;       // by stepping group, rows up then down
    std::array<std::int16_t, 2> oneBehind{};  // the same
    std::array<std::int16_t, 2> twoBehind{};
    IndexSet beside;
};

constexpr auto kStepReaders = [] {
    std::array<StepReaders, kMaxSquares> table{};
    for (int square = 0; square < kLoopBoard.squares(); ++square) {
        StepReaders& readers = table[static_cast<std::size_t>(square)];
        int x = kLoopBoard.columnOf(square), y = kLoopBoard.rowOf(square);
        auto at = [&](int dx, int dy) { return kLoopBoard.resolve(x + dx, y + dy); };
        // A negative cell is no cell of the board and is dropped, so the sets hold real cells
        // only.
        auto insert = [](IndexSet& set, int cell) {
            if (cell >= 0) set.insert(cell);
        };
        // Knight and king steps are symmetric, so the cells reached from here are also the cells
        // that reach here.
        for (const rules_detail::Step& s : rules_detail::kKnightSteps)
            insert(readers.knights, at(s.dx, s.dy));
        for (const rules_detail::Step& s : rules_detail::kAllRays)
            insert(readers.neighbours, at(s.dx, s.dy));
        for (std::size_t group = 0; group < 2; ++group) {
            // The offsets run against the pawn's direction: a pawn of group 0 moves to higher
            // rows, so one that takes on row 5 stands on row 4.
            int direction = group == 0 ? 1 : -1;
            for (int dx : {-1, 1}) insert(readers.pawnTakers[group], at(dx, -direction));
            readers.oneBehind[group] = static_cast<std::int16_t>(at(0, -direction));
            readers.twoBehind[group] = static_cast<std::int16_t>(at(0, -2 * direction));
        }
        for (int dx : {-1, 1}) insert(readers.beside, at(dx, 0));
    }
    return table;
}();

}  // namespace

// Shifts the tail down one place, so the remaining ids keep their generation order. The id must be
// in the list; only the assert checks it.
void Loop_InternationalChessAIBase::PieceList::remove(PieceId id) {
    PieceId* at = std::find(ids_.data(), ids_.data() + size_, id);
    assert(at != ids_.data() + size_);
    std::copy(at + 1, ids_.data() + size_, at);
    --size_;
}

Loop_InternationalChessAIBase::Loop_InternationalChessAIBase(std::string owner,
                                                             engine::Stopwatch* stopwatch)
    : owner_(std::move(owner)), stopwatch_(stopwatch) {
    // Both cases are read through the same raw pointer, so a stopwatch passed in must outlive this
    // object.
    if (!stopwatch_) {
        ownStopwatch_ = std::make_unique<engine::SteadyStopwatch>();
        stopwatch_ = ownStopwatch_.get();
    }
}

void Loop_InternationalChessAIBase::setLimits(int maxDepth, int nodeLimit, int timeLimitMs) {
    maxDepth_ = maxDepth;
    nodeLimit_ = nodeLimit;
    timeLimitMs_ = timeLimitMs;
}

void Loop_InternationalChessAIBase::InitialisePosition(const InternationalChessPosition& board) {
    // The step table and all cell indices are made for kLoopBoard, so a position of another shape
    // cannot be loaded.
    assert(board.shape() == kLoopBoard);
    board_ = board;
    aiPieces_.clear();
    enemyPieces_.clear();
    aiKing_ = enemyKing_ = kNone;
    pieceAt_.fill(kNone);
    lines_.clear();
    steppers_.fill({});
    std::optional<std::int8_t> ownerSeat = board.findSeat(owner_);
    PieceId count = 0;
    for (int square = 0; square < kLoopBoard.squares(); ++square) {
        const ChessPiece* p = board.at(square);
        if (!p) continue;
        // Ids run from 0 in square order, so both side lists start out in ascending square order.
        PieceId id = count++;
        // A piece of any other seat counts as the enemy's, and so does every piece when the owner
        // has no seat in this position.
        bool ai = ownerSeat && p->seat == *ownerSeat;
        pieces_[static_cast<std::size_t>(id)] = {static_cast<std::int16_t>(square), ai, true};
        pieceAt_[static_cast<std::size_t>(square)] = id;
        lines_.set(square);
        markStepper(square, *p, true);
        (ai ? aiPieces_ : enemyPieces_).push_back(id);
        // With no king on a side its id stays kNone; with several, the last in square order is the
        // one tracked.
        if (p->isKing()) (ai ? aiKing_ : enemyKing_) = id;
    }
}

// The seat is read from the pawn's present cell, so this must be asked before the move is made. A
// promotion row in the half of the pawn's own seat does not promote it.
bool Loop_InternationalChessAIBase::CanPromoteAt(int square, PieceId pawn) const {
    return board_.halfOwner(square) != board_.at(piece(pawn).square)->seat &&
           kLoopBoard.promotionRow(rowOf(square));
}

// Changes nothing and must run while the piece is still on its old cell. The fields for the
// captured piece and the original kind mean something only when `captured` is set or `isPromotion`
// is true.
Loop_InternationalChessAIBase::MoveUndo Loop_InternationalChessAIBase::NoteMove(PieceId id,
                                                                                int to) const {
    MoveUndo undo;
    const ChessPiece& moving = *board_.at(piece(id).square);
    undo.pieceStep = moving.stepCount;
    undo.captured = pieceAt(to);
    if (undo.captured != kNone) undo.capturedPiece = *board_.at(to);
    if (moving.isPawn() && CanPromoteAt(to, id)) {
        undo.origType = moving.kind;
        undo.isPromotion = true;
    }
    return undo;
}

Loop_InternationalChessAIBase::MoveUndo Loop_InternationalChessAIBase::DoMove(PieceId id, int from,
                                                                              int to) {
    MoveUndo undo = NoteMove(id, to);
    ChessPiece moving = *board_.at(from);
    // The mark goes while the piece still has its old kind. A promoting pawn leaves its pawn group
    // here, and as a queen it joins no group at the end.
    markStepper(from, moving, false);
    if (undo.captured != kNone) {
        // The captured piece must leave its group before the mover is marked on the same cell, or
        // a later check test would see a knight or pawn that is gone.
        markStepper(to, undo.capturedPiece, false);
        SearchPiece& taken = pieces_[static_cast<std::size_t>(undo.captured)];
        (taken.ai ? aiPieces_ : enemyPieces_).remove(undo.captured);
        taken.inList = false;
    }
    ++moving.stepCount;
    if (undo.isPromotion) moving.kind = InternationalChessPieceType::后;
    board_.clear(from);
    board_.put(to, moving);
    pieceAt_[static_cast<std::size_t>(from)] = kNone;
    pieceAt_[static_cast<std::size_t>(to)] = id;
    pieces_[static_cast<std::size_t>(id)].square = static_cast<std::int16_t>(to);
    lines_.reset(from);
    lines_.set(to);
    markStepper(to, moving, true);
    return undo;
}

// Moves must be undone in the reverse order they were made, since the record holds only what this
// one move changed. The mover is unmarked with the kind it has on arrival and marked again with
// its restored kind.
void Loop_InternationalChessAIBase::UndoMove(PieceId id, int from, int to, const MoveUndo& undo) {
    ChessPiece moving = *board_.at(to);
    markStepper(to, moving, false);
    moving.stepCount = undo.pieceStep;
    if (undo.isPromotion) moving.kind = undo.origType;
    markStepper(from, moving, true);
    board_.put(from, moving);
    pieceAt_[static_cast<std::size_t>(from)] = id;
    pieces_[static_cast<std::size_t>(id)].square = static_cast<std::int16_t>(from);
    pieceAt_[static_cast<std::size_t>(to)] = undo.captured;
    lines_.set(from);
    // Without a capture the arrival cell becomes empty. With one it stays occupied, so its bit in
    // the lines is left set and only the piece on it is replaced.
    if (undo.captured == kNone) {
        lines_.reset(to);
        board_.clear(to);
        return;
    }
    board_.put(to, undo.capturedPiece);
    markStepper(to, undo.capturedPiece, true);
    SearchPiece& taken = pieces_[static_cast<std::size_t>(undo.captured)];
    taken.square = static_cast<std::int16_t>(to);
    // The piece returns to the end of its list, not to its old place: if 5 is taken from 3, 5, 8
    // and put back, the list reads 3, 8, 5.
    taken.inList = true;
    (taken.ai ? aiPieces_ : enemyPieces_).push_back(undo.captured);
}

bool Loop_InternationalChessAIBase::attackedBy(const PieceList& attackers, int square) const {
    for (PieceId id : attackers) {
        int from = piece(id).square;
        // A piece counts only while its cell still holds its id, so one whose cell was taken over
        // or lifted gives no attack.
        if (pieceAt(from) == id && reachesSquare(board_, from, square)) return true;
    }
    return false;
}

bool Loop_InternationalChessAIBase::IsInCheck(bool aiSide) const {
    PieceId k = king(aiSide);
    // These cases are settled first because kingAttacked uses the king's id and cell as indices
    // without testing them.
    if (k == kNone || !piece(k).inList || pieceAt(piece(k).square) != k) return true;
    return kingAttacked(aiSide);
}

bool Loop_InternationalChessAIBase::kingAttacked(bool aiSide) const {
    using enum InternationalChessPieceType;
    int square = piece(king(aiSide)).square;
    // The knight and pawn groups mix both sides, so each cell found in them still needs this side
    // test.
    auto enemyAt = [&](int at) { return pieceAt(at) != kNone && piece(pieceAt(at)).ai != aiSide; };
    bool lined = false;
    lines_.forEachNearest(
        square, [&](int at, bool straight) { lined = lined || slidesAlong(at, straight, aiSide); });
    if (lined) return true;
    // A knight takes on every step, a pawn one file aside and a row ahead, a king next to it.
    const StepReaders& readers = kStepReaders[static_cast<std::size_t>(square)];
    bool stepped = false;
    auto enemyIn = [&](const IndexSet& cells) {
        cells.forEach([&](int at) { stepped = stepped || enemyAt(at); });
    };
    enemyIn(readers.knights & steppers_[kKnights]);
    enemyIn(readers.pawnTakers[0] & steppers_[kPawnsUp]);
    enemyIn(readers.pawnTakers[1] & steppers_[kPawnsDown]);
    if (stepped) return true;
    // Kings belong to no stepper group, so the other king is looked up by its id, and counts only
    // if it still stands on its cell.
    PieceId other = king(!aiSide);
    return other != kNone && pieceAt(piece(other).square) == other &&
           readers.neighbours.contains(piece(other).square);
}

bool Loop_InternationalChessAIBase::slidesAlong(int square, bool straight, bool aiSide) const {
    using enum InternationalChessPieceType;
    // The cell must be occupied, because neither the kind nor the id read here is tested for an
    // empty one.
    InternationalChessPieceType kind = board_.cells().pieces[static_cast<std::size_t>(square)].kind;
    return piece(pieceAt(square)).ai != aiSide && (kind == 后 || kind == (straight ? 车 : 象));
}

IndexSet Loop_InternationalChessAIBase::kingShields(bool aiSide) const {
    IndexSet shields;
    lines_.forEachRay(piece(king(aiSide)).square, [&](int first, int second, bool straight) {
        // A negative second cell means nothing stands behind the first piece. With an own bishop
        // first on a straight ray and an enemy rook next, the bishop's id is added; with an enemy
        // bishop second, it is not.
        if (second >= 0 && piece(pieceAt(first)).ai == aiSide &&
            slidesAlong(second, straight, aiSide))
            shields.insert(pieceAt(first));
    });
    return shields;
}

void Loop_InternationalChessAIBase::addReadersOf(const CellChange& change, IndexSet& ids) const {
    using enum InternationalChessPieceType;
    // A slider behind the nearest piece is blocked before it gets to this cell, so its list cannot
    // change. Sliders of both sides count, since either side's list may gain or lose the cell.
    lines_.forEachNearest(change.square, [&](int at, bool straight) {
        InternationalChessPieceType kind = board_.at(at)->kind;
        if (kind == 后 || kind == (straight ? 车 : 象)) ids.insert(pieceAt(at));
    });
    const StepReaders& readers = kStepReaders[static_cast<std::size_t>(change.square)];
    auto insertAll = [&](const IndexSet& cells) {
        cells.forEach([&](int at) { ids.insert(pieceAt(at)); });
    };
    insertAll(readers.knights & steppers_[kKnights]);
    for (std::size_t group = 0; group < 2; ++group) {
        const IndexSet& pawns = steppers_[kPawnsUp + group];
        insertAll(readers.pawnTakers[group] & pawns);
        // A capture leaves its arrival cell occupied before and after, so pawns that would step
        // straight onto it are unaffected and only those that take diagonally matter.
        if (!change.emptiness) continue;
        // A step ahead needs an empty cell, the two-row step an unmoved pawn and an empty cell
        // between.
        int one = readers.oneBehind[group], two = readers.twoBehind[group];
        if (pawns.contains(one)) ids.insert(pieceAt(one));
        if (pawns.contains(two) && board_.at(two)->stepCount == 0 && board_.seatAt(one) == kNoSeat)
            ids.insert(pieceAt(two));
    }
    if (change.passant) {
        insertAll(readers.beside & steppers_[kPawnsUp]);
        insertAll(readers.beside & steppers_[kPawnsDown]);
    }
    // Kings stand in no stepper group either, and an unmoved one also depends on the far corners
    // of its row.
    for (PieceId k : {aiKing_, enemyKing_}) {
        if (k != kNone && pieceAt(piece(k).square) == k && kingReads(k, change.square))
            ids.insert(k);
    }
}

// Cells held by the piece's own seat are no entries. A knight with 8 cells in reach, 2 of them its
// own side's and 1 an enemy's, gives 6 and adds one cell to `taken`.
int Loop_InternationalChessAIBase::stepTargets(int square, const ChessPiece& p,
                                               IndexSet& taken) const {
    const StepReaders& steps = kStepReaders[static_cast<std::size_t>(square)];
    int n = 0;
    (p.kind == InternationalChessPieceType::马 ? steps.knights : steps.neighbours)
        .forEach([&](int at) {
            std::int8_t seat = board_.seatAt(at);
            if (seat == p.seat) return;
            ++n;
            if (seat != kNoSeat) taken.insert(at);
        });
    return n;
}

bool Loop_InternationalChessAIBase::kingReads(PieceId k, int square) const {
    int at = piece(k).square;
    // The lookup starts from the changed cell, which works because king steps are symmetric.
    if (kStepReaders[static_cast<std::size_t>(square)].neighbours.contains(at)) return true;
    // An unmoved king finds its castling rooks in its row's corners, however far.
    bool corner = columnOf(square) == 0 || columnOf(square) == kColumns - 1;
    return rowOf(at) == rowOf(square) && corner && board_.at(at)->stepCount == 0;
}

}  // namespace games::international_chess::loop
