#include "games/international_chess/loop/loop_international_chess_ai_base.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

namespace games::international_chess::loop {
namespace {

// For every cell, the cells within two files and two rows of it round the ring, where a knight,
// king or pawn that reaches it may stand.
constexpr auto kNearby = [] {
    std::array<std::array<std::int16_t, 24>, kMaxSquares> table{};
    for (int square = 0; square < kLoopBoard.squares(); ++square) {
        auto& row = table[static_cast<std::size_t>(square)];
        row.fill(-1);
        int n = 0, x = kLoopBoard.columnOf(square), y = kLoopBoard.rowOf(square);
        for (int dx = -2; dx <= 2; ++dx) {
            for (int dy = -2; dy <= 2; ++dy) {
                int at = kLoopBoard.resolve(x + dx, y + dy);
                if ((dx != 0 || dy != 0) && at >= 0)
                    row[static_cast<std::size_t>(n++)] = static_cast<std::int16_t>(at);
            }
        }
    }
    return table;
}();

// For every cell, the cells a knight reads it from, and those a pawn reads it from with the
// row direction that pawn must step in (0 for either): the cells behind it in that direction by
// one or two rows, and the cells beside and diagonally behind it, where the pawn looks to
// capture and to take in passing. The search's pawns step one row at a time.
struct StepReaders {
    std::array<std::int16_t, 8> knights;
    std::array<std::int16_t, 10> pawns;
    std::array<std::int8_t, 10> pawnDirections;
};

constexpr auto kStepReaders = [] {
    constexpr rules_detail::Step kPawnReads[] = {{0, 1}, {0, 2}, {-1, 1}, {1, 1}};
    std::array<StepReaders, kMaxSquares> table{};
    for (int square = 0; square < kLoopBoard.squares(); ++square) {
        StepReaders& readers = table[static_cast<std::size_t>(square)];
        readers.knights.fill(-1);
        readers.pawns.fill(-1);
        int x = kLoopBoard.columnOf(square), y = kLoopBoard.rowOf(square), n = 0;
        for (const rules_detail::Step& s : rules_detail::kKnightSteps)
            readers.knights[static_cast<std::size_t>(n++)] =
                static_cast<std::int16_t>(kLoopBoard.resolve(x + s.dx, y + s.dy));
        n = 0;
        auto pawnAt = [&](int dx, int dy, int direction) {
            int at = kLoopBoard.resolve(x + dx, y + dy);
            if (at < 0) return;
            readers.pawns[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(at);
            readers.pawnDirections[static_cast<std::size_t>(n++)] =
                static_cast<std::int8_t>(direction);
        };
        for (int direction : {1, -1}) {
            for (const rules_detail::Step& s : kPawnReads)
                pawnAt(-s.dx, -s.dy * direction, direction);
        }
        pawnAt(-1, 0, 0);
        pawnAt(1, 0, 0);
    }
    return table;
}();

}  // namespace

void Loop_InternationalChessAIBase::PieceList::remove(PieceId id) {
    PieceId* at = std::find(ids_.data(), ids_.data() + size_, id);
    assert(at != ids_.data() + size_);
    std::copy(at + 1, ids_.data() + size_, at);
    --size_;
}

Loop_InternationalChessAIBase::Loop_InternationalChessAIBase(std::string owner,
                                                             engine::Stopwatch* stopwatch)
    : owner_(std::move(owner)), stopwatch_(stopwatch) {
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
    assert(board.shape() == kLoopBoard);
    board_ = board;
    aiPieces_.clear();
    enemyPieces_.clear();
    aiKing_ = enemyKing_ = kNone;
    pieceAt_.fill(kNone);
    lines_.clear();
    std::optional<std::int8_t> ownerSeat = board.findSeat(owner_);
    PieceId count = 0;
    for (int square = 0; square < kLoopBoard.squares(); ++square) {
        const ChessPiece* p = board.at(square);
        if (!p) continue;
        PieceId id = count++;
        bool ai = ownerSeat && p->seat == *ownerSeat;
        pieces_[static_cast<std::size_t>(id)] = {static_cast<std::int16_t>(square), ai, true};
        pieceAt_[static_cast<std::size_t>(square)] = id;
        lines_.set(square);
        (ai ? aiPieces_ : enemyPieces_).push_back(id);
        if (p->isKing()) (ai ? aiKing_ : enemyKing_) = id;
    }
}

bool Loop_InternationalChessAIBase::CanPromoteAt(int square, PieceId pawn) const {
    return board_.halfOwner(square) != board_.at(piece(pawn).square)->seat &&
           kLoopBoard.promotionRow(rowOf(square));
}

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
    if (undo.captured != kNone) {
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
    return undo;
}

void Loop_InternationalChessAIBase::UndoMove(PieceId id, int from, int to, const MoveUndo& undo) {
    ChessPiece moving = *board_.at(to);
    moving.stepCount = undo.pieceStep;
    if (undo.isPromotion) moving.kind = undo.origType;
    board_.put(from, moving);
    pieceAt_[static_cast<std::size_t>(from)] = id;
    pieces_[static_cast<std::size_t>(id)].square = static_cast<std::int16_t>(from);
    pieceAt_[static_cast<std::size_t>(to)] = undo.captured;
    lines_.set(from);
    if (undo.captured == kNone) {
        lines_.reset(to);
        board_.clear(to);
        return;
    }
    board_.put(to, undo.capturedPiece);
    SearchPiece& taken = pieces_[static_cast<std::size_t>(undo.captured)];
    taken.square = static_cast<std::int16_t>(to);
    taken.inList = true;
    (taken.ai ? aiPieces_ : enemyPieces_).push_back(undo.captured);
}

bool Loop_InternationalChessAIBase::attackedBy(const PieceList& attackers, int square) const {
    for (PieceId id : attackers) {
        int from = piece(id).square;
        if (pieceAt(from) == id && reachesSquare(board_, from, square)) return true;
    }
    return false;
}

bool Loop_InternationalChessAIBase::IsInCheck(bool aiSide) const {
    PieceId k = king(aiSide);
    if (k == kNone || !piece(k).inList || pieceAt(piece(k).square) != k) return true;
    return kingAttacked(aiSide);
}

bool Loop_InternationalChessAIBase::kingAttacked(bool aiSide) const {
    using enum InternationalChessPieceType;
    int square = piece(king(aiSide)).square;
    auto enemyAt = [&](int at) { return pieceAt(at) != kNone && piece(pieceAt(at)).ai != aiSide; };
    bool attacked = false;
    lines_.forEachNearest(square, [&](int at, bool straight) {
        InternationalChessPieceType kind = board_.at(at)->kind;
        if (enemyAt(at) && (kind == 后 || kind == (straight ? 车 : 象))) attacked = true;
    });
    if (attacked) return true;
    // A knight, king or pawn stands within two files and two rows. A knight or king takes on
    // every step; a pawn takes one file aside and one of its steps ahead, where taking in passing
    // also lands; its steps straight ahead need an empty cell.
    int ky = rowOf(square);
    for (std::int16_t at : kNearby[static_cast<std::size_t>(square)]) {
        if (at < 0) break;
        if (!enemyAt(at)) continue;
        const ChessPiece& p = *board_.at(at);
        int dx = std::abs(columnOf(at) - columnOf(square));
        int rows = std::abs(rowOf(at) - ky);
        int dy = std::min(rows, kRows - rows);
        if ((p.kind == 马 && dx + dy == 3) || (p.kind == 王 && dx <= 1 && dy <= 1) ||
            (p.isPawn() && dx == 1 && ky == kLoopBoard.resolve(0, rowOf(at) + p.forwardDir)))
            return true;
    }
    return false;
}

void Loop_InternationalChessAIBase::addReadersOf(int square, IndexSet& ids) const {
    using enum InternationalChessPieceType;
    lines_.forEachNearest(square, [&](int at, bool straight) {
        InternationalChessPieceType kind = board_.at(at)->kind;
        if (kind == 后 || kind == (straight ? 车 : 象)) ids.insert(pieceAt(at));
    });
    const StepReaders& readers = kStepReaders[static_cast<std::size_t>(square)];
    for (std::int16_t at : readers.knights) {
        if (at >= 0 && board_.seatAt(at) != kNoSeat && board_.at(at)->kind == 马)
            ids.insert(pieceAt(at));
    }
    for (std::size_t i = 0; i < readers.pawns.size(); ++i) {
        std::int16_t at = readers.pawns[i];
        if (at < 0) break;
        const ChessPiece* p = board_.at(at);
        int direction = readers.pawnDirections[i];
        if (p && p->isPawn() && (direction == 0 || p->forwardDir == direction))
            ids.insert(pieceAt(at));
    }
    for (PieceId k : {aiKing_, enemyKing_}) {
        if (k != kNone && pieceAt(piece(k).square) == k && kingReads(k, square)) ids.insert(k);
    }
}

bool Loop_InternationalChessAIBase::kingReads(PieceId k, int square) const {
    int at = piece(k).square;
    int dx = std::abs(columnOf(square) - columnOf(at));
    int rows = std::abs(rowOf(square) - rowOf(at));
    if (dx <= 1 && (rows <= 1 || rows == kRows - 1)) return true;
    // An unmoved king finds its castling rooks in its row's corners, however far.
    bool corner = columnOf(square) == 0 || columnOf(square) == kColumns - 1;
    return rows == 0 && corner && board_.at(at)->stepCount == 0;
}

int Loop_InternationalChessAIBase::Mobility(const PieceList& side) const {
    int total = 0;
    for (PieceId id : side) {
        if (pieceAt(piece(id).square) == id) total += moveCount(board_, piece(id).square, true);
    }
    return total;
}

}  // namespace games::international_chess::loop
