/*
 * Holds the position that a search changes in place: piece records by id, the id, seat and kind on
 * each point, the line bits, both sides' lists and their placed-value sums. InitialisePosition()
 * builds all of it from a board; DoMove() and UndoMove() then keep the parts in step and must
 * nest, the last move made being the first taken back. The check and facing tests read these parts
 * directly. A captured piece leaves its side's list but keeps its record, so its id stays valid
 * for its return.
 */
#include "games/chinese_chess/loop/loop_chinese_chess_ai_base.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace games::chinese_chess::loop {
namespace {

// PlacedValue for every kind and square, so make and unmake look it up.
constexpr auto kPlaced = [] {
    std::array<std::array<int, kSquares>, kChinesePieceTypeCount> table{};
    for (std::size_t kind = 0; kind < table.size(); ++kind) {
        for (int square = 0; square < kSquares; ++square) {
            table[kind][static_cast<std::size_t>(square)] =
                LoopChineseChessAIBase::PlacedValue(static_cast<ChinesePieceType>(kind), square);
        }
    }
    return table;
}();

int placedAt(const LoopPiece& piece, int square) {
    return kPlaced[static_cast<std::size_t>(piece.kind)][static_cast<std::size_t>(square)];
}

}  // namespace

// Closes the gap by shifting, not by swapping in the last id, because the order of the list is the
// order in which moves are generated.
void LoopChineseChessAIBase::PieceList::remove(PieceId id) {
    PieceId* at = std::find(ids_.data(), ids_.data() + size_, id);
    assert(at != ids_.data() + size_);
    std::copy(at + 1, ids_.data() + size_, at);
    --size_;
}

int LoopChineseChessAIBase::PieceList::indexOf(PieceId id) const {
    const PieceId* at = std::find(ids_.data(), ids_.data() + size_, id);
    assert(at != ids_.data() + size_);
    return static_cast<int>(at - ids_.data());
}

// Shifts the ids from index on by one place and puts the last one in the gap: a b c d with index 1
// becomes a d b c.
void LoopChineseChessAIBase::PieceList::moveLastTo(int index) {
    PieceId last = ids_[size_ - 1];
    std::copy_backward(ids_.data() + index, ids_.data() + size_ - 1, ids_.data() + size_);
    ids_[index] = last;
}

LoopChineseChessAIBase::LoopChineseChessAIBase(std::string owner, engine::Stopwatch* stopwatch)
    : owner_(std::move(owner)), stopwatch_(stopwatch) {
    if (!stopwatch_) {
        ownStopwatch_ = std::make_unique<engine::SteadyStopwatch>();
        stopwatch_ = ownStopwatch_.get();
    }
}

void LoopChineseChessAIBase::setLimits(int maxDepth, int nodeLimit, int timeLimitMs) {
    maxDepth_ = maxDepth;
    nodeLimit_ = nodeLimit;
    timeLimitMs_ = timeLimitMs;
}

// Resets and refills all the search state, so a player can be reused for another board. Ids are
// handed out in square order, which is also the first order of both lists.
void LoopChineseChessAIBase::InitialisePosition(const LoopBoardState& board) {
    source_ = board;
    aiPieces_.clear();
    enemyPieces_.clear();
    aiGeneral_ = enemyGeneral_ = kNone;
    placed_ = {0, 0};
    pieceCount_ = 0;
    pieceAt_.fill(kNone);
    seats_ = board.seats();
    lines_.clear();
    std::optional<std::int8_t> ownerSeat = board.findSeat(owner_);
    for (int square = 0; square < kSquares; ++square) {
        const LoopPiece* p = board.at(square);
        if (!p) continue;
        PieceId id = static_cast<PieceId>(pieceCount_++);
        // Pieces of any seat but the owner's count as the enemy, and so does the whole board when
        // the owner has no seat on it.
        bool ai = ownerSeat && p->seat == *ownerSeat;
        pieces_[id] = {*p, static_cast<std::int16_t>(square), ai, true};
        pieceAt_[square] = id;
        lines_.set(square);
        kindAt_[square] = p->kind;
        placed_[ai] += placedAt(*p, square);
        (ai ? aiPieces_ : enemyPieces_).push_back(id);
        if (p->kind == ChinesePieceType::将) (ai ? aiGeneral_ : enemyGeneral_) = id;
    }
}

// Expects the piece to stand on from, and to to be a different point. The returned id must be
// handed to UndoMove(), which has no other record of the capture.
LoopChineseChessAIBase::PieceId LoopChineseChessAIBase::DoMove(PieceId piece, int from, int to) {
    PieceId captured = pieceAt_[to];
    pieceAt_[from] = kNone;
    seats_[from] = kNoSeat;
    pieceAt_[to] = piece;
    seats_[to] = pieces_[piece].piece.seat;
    pieces_[piece].square = static_cast<std::int16_t>(to);
    lines_.reset(from);
    lines_.set(to);
    const SearchPiece& moved = pieces_[piece];
    // The kind left behind on from is not cleared; the tests here read kindAt_ just at points that
    // lines_ marks as occupied.
    kindAt_[to] = moved.piece.kind;
    placed_[moved.ai] += placedAt(moved.piece, to) - placedAt(moved.piece, from);
    if (captured != kNone) {
        // The captured record still names this square, so comparing pieceAt_ there with its id
        // tells that it is gone.
        placed_[pieces_[captured].ai] -= placedAt(pieces_[captured].piece, to);
        (pieces_[captured].ai ? aiPieces_ : enemyPieces_).remove(captured);
        pieces_[captured].inList = false;
    }
    return captured;
}

// Restores the points and sums exactly, but a captured piece rejoins its list at the end, not at
// its former place. A caller that needs the old order takes listIndex() before the move and calls
// returnToListIndex() after this.
void LoopChineseChessAIBase::UndoMove(PieceId piece, int from, int to, PieceId captured) {
    pieceAt_[from] = piece;
    seats_[from] = pieces_[piece].piece.seat;
    pieces_[piece].square = static_cast<std::int16_t>(from);
    pieceAt_[to] = captured;
    seats_[to] = captured == kNone ? kNoSeat : pieces_[captured].piece.seat;
    lines_.set(from);
    // With a capture the bit stays set, since the returning piece occupies the point again.
    if (captured == kNone) lines_.reset(to);
    const SearchPiece& moved = pieces_[piece];
    kindAt_[from] = moved.piece.kind;
    if (captured != kNone) kindAt_[to] = pieces_[captured].piece.kind;
    placed_[moved.ai] += placedAt(moved.piece, from) - placedAt(moved.piece, to);
    if (captured != kNone) {
        placed_[pieces_[captured].ai] += placedAt(pieces_[captured].piece, to);
        pieces_[captured].square = static_cast<std::int16_t>(to);
        (pieces_[captured].ai ? aiPieces_ : enemyPieces_).push_back(captured);
        pieces_[captured].inList = true;
    }
}

void LoopChineseChessAIBase::moveToListEnd(PieceId id) {
    PieceList& list = pieces_[id].ai ? aiPieces_ : enemyPieces_;
    list.remove(id);
    list.push_back(id);
}

int LoopChineseChessAIBase::listIndex(PieceId id) const {
    return sideList(pieces_[id].ai).indexOf(id);
}

// Works just while id is last in its list, as it is right after UndoMove() has brought it back or
// moveToListEnd() has run.
void LoopChineseChessAIBase::returnToListIndex(PieceId id, int index) {
    PieceList& list = pieces_[id].ai ? aiPieces_ : enemyPieces_;
    assert(list[list.size() - 1] == id);
    list.moveLastTo(index);
}

bool LoopChineseChessAIBase::attacksSquare(PieceId attacker, int square) const {
    const SearchPiece& p = pieces_[attacker];
    return reachesSquare(seats_, p.piece, columnOf(p.square), rowOf(p.square), square);
}

namespace {

// A cheap first test of reach: a line piece must share a file or rank, any other piece must stand
// within two files and two ranks (round the ring) of the square.
bool mayReach(ChinesePieceType kind, int from, int square) {
    int dx = columnOf(square) - columnOf(from);
    // Rows upwards from the piece, 0 to 17. From row 17 to row 1 gives 1 - 17 + 18 = 2; from row 1
    // to row 17 gives 34, wrapped to 16, which is two rows down and passes as kRows - 2.
    int dy = wrapNear(rowOf(square) - rowOf(from) + kRows);
    if (kind == ChinesePieceType::车 || kind == ChinesePieceType::炮) return dx == 0 || dy == 0;
    return dx >= -2 && dx <= 2 && (dy <= 2 || dy >= kRows - 2);
}

}  // namespace

bool LoopChineseChessAIBase::attackedBy(const PieceList& attackers, int square) const {
    for (PieceId id : attackers) {
        const SearchPiece& p = pieces_[id];
        // The first comparison skips a captured piece whose point is now held by its taker;
        // mayReach() then spares most pieces the full rule.
        if (pieceAt_[p.square] == id && mayReach(p.piece.kind, p.square, square) &&
            attacksSquare(id, square)) {
            return true;
        }
    }
    return false;
}

bool LoopChineseChessAIBase::IsInCheck(bool aiSide) const {
    PieceId g = general(aiSide);
    // A general that is absent or captured counts as in check. This also guards generalAttacked(),
    // which indexes pieces_ by the general's id without a test.
    if (g == kNone || !pieces_[g].inList || pieceAt_[pieces_[g].square] != g) return true;
    // A cannon's attack is an entry of its move list, so the move lists alone decide.
    return generalAttacked(aiSide);
}

bool LoopChineseChessAIBase::generalAttacked(bool aiSide) const {
    using enum ChinesePieceType;
    int square = pieces_[general(aiSide)].square;
    int x = columnOf(square), y = rowOf(square);
    // Along a line, the first piece met attacks as a chariot, the second as a cannon.
    bool onLine = lines_.firstTwoOnLines(x, y, [&](int at, int nth) {
        const SearchPiece& p = pieces_[pieceAt_[at]];
        // The first piece met is the screen for a cannon behind it, so a cannon standing first or
        // a chariot standing second gives no check on that ray.
        return p.ai != aiSide && p.piece.kind == (nth == 0 ? 车 : 炮);
    });
    if (onLine) return true;
    // A stepping piece stands within two files and two rows; its own rule decides.
    for (int cx = std::max(x - 2, 0); cx <= std::min(x + 2, kColumns - 1); ++cx) {
        // Bits 0 to 4 stand for rows y - 2 to y + 2, taken lowest first. For a general on row 0,
        // bit 1 is row 0 + 1 - 2 = -1, which wraps to 17.
        for (std::uint32_t rows = lines_.fileNear(cx, y); rows; rows &= rows - 1) {
            int at = squareOf(cx, wrapNear(y + std::countr_zero(rows) - 2));
            const SearchPiece& p = pieces_[pieceAt_[at]];
            if (p.ai == aiSide || p.piece.kind == 车 || p.piece.kind == 炮 || at == square)
                continue;
            if (reachesSquare(seats_, p.piece, cx, rowOf(at), square)) return true;
        }
    }
    return false;
}

// Looks at the two tracked generals alone, and unequal files settle the answer before any line is
// read, which keeps the test cheap after each move.
bool LoopChineseChessAIBase::IsGeneralsFacing() const {
    if (aiGeneral_ == kNone || enemyGeneral_ == kNone) return false;
    const SearchPiece& mine = pieces_[aiGeneral_];
    const SearchPiece& theirs = pieces_[enemyGeneral_];
    if (!mine.inList || !theirs.inList || columnOf(mine.square) != columnOf(theirs.square))
        return false;
    // The first piece met either way along the file is the other general.
    for (int at : lines_.firstOnFile(columnOf(mine.square), rowOf(mine.square))) {
        if (at >= 0 && kindAt_[at] == ChinesePieceType::将 && seats_[at] != mine.piece.seat)
            return true;
    }
    return false;
}

int LoopChineseChessAIBase::GetPieceWeight(PieceId id) const {
    const SearchPiece& p = pieces_[id];
    int weight = PieceWeights[static_cast<std::size_t>(p.piece.kind)];
    // A soldier is worth 80 more while its list has at least two entries. The count is taken on
    // the current seats, so the weight can change when a neighbouring point does.
    if (p.piece.kind == ChinesePieceType::卒 &&
        moveCount(seats_, p.piece, columnOf(p.square), rowOf(p.square)) > 1) {
        weight += 80;
    }
    return weight;
}

ListSummary LoopChineseChessAIBase::listSummary(PieceId id) const {
    ListSummary summary;
    // An enemy met both up and down the ring can fill two entries, yet it appears once in victims
    // because that is a set.
    summary.count = countTargets(id, [&](int square) { summary.victims.insert(pieceAt_[square]); });
    return summary;
}

void LoopChineseChessAIBase::addLinesTouching(int square, PieceSet& touched) const {
    using enum ChinesePieceType;
    // Along a line, a chariot sees up to the first piece met, a cannon up to the second.
    lines_.firstTwoOnLines(columnOf(square), rowOf(square), [&](int at, int nth) {
        ChinesePieceType kind = kindAt_[at];
        if (kind == 炮 || (kind == 车 && nth == 0)) touched.insert(pieceAt_[at]);
        // Never ends the walk, so up to two pieces on each of the four rays are looked at.
        return false;
    });
}

LoopBoardState LoopChineseChessAIBase::workingBoard() const {
    LoopBoardState board;
    // Seats are registered in the source's order first, because the pieces carry seat indices, not
    // names, and would otherwise point to the wrong seat.
    for (int seat = 0; seat < source_.seatCount(); ++seat)
        board.seatIndex(source_.seatName(static_cast<std::int8_t>(seat)));
    for (int square = 0; square < kSquares; ++square) {
        if (pieceAt_[square] != kNone) board.put(coordOf(square), pieces_[pieceAt_[square]].piece);
    }
    return board;
}

}  // namespace games::chinese_chess::loop
