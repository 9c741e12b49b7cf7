// The move rules of the six kinds on any board shape. A rule reads the position and reports each
// entry of the piece's list as the cell reached and the (possibly unwrapped) coordinate it is
// reached by, in list order. Lists are pseudo-legal: nothing is left out because it leaves the
// mover's own king attacked, a king may step next to the other king, and an unmoved king lists
// the unmoved own pieces at both ends of its row as castling candidates.
#pragma once

#include <array>
#include <bitset>

#include "games/international_chess/model/international_chess_position.h"

namespace games::international_chess {

// The most entries one piece's list can hold: a queen's eight rays.
inline constexpr int kMaxTargetsPerPiece = 64;
// No ray lists more cells than this.
inline constexpr int kMaxRayLength = 17;

namespace rules_detail {

struct Step {
    int dx;
    int dy;
};

inline constexpr Step kRookRays[] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
inline constexpr Step kBishopRays[] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
inline constexpr Step kAllRays[] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                    {0, 1},   {1, -1}, {1, 0},  {1, 1}};
inline constexpr Step kKnightSteps[] = {{-1, 2}, {-2, 1}, {-2, -1}, {-1, -2},
                                        {1, -2}, {2, -1}, {2, 1},   {1, 2}};

// Sliding rays; with `once`, a cell an earlier ray listed is not listed again.
template <class Emit, std::size_t N>
void rays(const InternationalChessPosition& pos, const ChessPiece& piece, int x, int y,
          const Step (&dirs)[N], bool once, Emit& emit) {
    std::bitset<kMaxSquares> listed;
    auto fresh = [&](int square) {
        if (!once) return true;
        if (listed.test(static_cast<std::size_t>(square))) return false;
        listed.set(static_cast<std::size_t>(square));
        return true;
    };
    for (const Step& d : dirs) {
        for (int k = 1; k <= kMaxRayLength; ++k) {
            int tx = x + k * d.dx, ty = y + k * d.dy;
            int square = pos.shape().resolve(tx, ty);
            if (square < 0) break;
            std::int8_t seat = pos.seatAt(square);
            if (seat == kNoSeat) {
                if (fresh(square)) emit(square, tx, ty);
                continue;
            }
            if (seat != piece.seat && fresh(square)) emit(square, tx, ty);
            break;
        }
    }
}

template <class Emit>
void pawn(const InternationalChessPosition& pos, const ChessPiece& piece, int x, int y,
          Emit& emit) {
    const BoardShape& shape = pos.shape();
    int f = piece.forwardDir;
    auto sideCaptures = [&](int ax, int ay) {
        for (int dx : {-1, 1}) {
            int square = shape.resolve(ax + dx, ay);
            if (square >= 0 && pos.seatAt(square) != kNoSeat && pos.seatAt(square) != piece.seat) {
                emit(square, ax + dx, ay);
            }
        }
    };
    int a = shape.resolve(x, y + f);
    if (piece.stepCount == 0) {
        if (a < 0) return;
        if (pos.seatAt(a) == kNoSeat) {
            emit(a, x, y + f);
            int b = shape.resolve(x, y + 2 * f);
            if (b >= 0 && pos.seatAt(b) == kNoSeat) emit(b, x, y + 2 * f);
        }
        sideCaptures(x, y + f);
        return;
    }
    if (a >= 0) {
        if (pos.seatAt(a) == kNoSeat) emit(a, x, y + f);
        sideCaptures(x, y + f);
    }
    for (int dx : {-1, 1}) {
        int side = shape.resolve(x + dx, y);
        if (side < 0) continue;
        const ChessPiece* other = pos.at(side);
        if (!other || other->seat == piece.seat || !canBePassant(*other, pos.currentLoop()))
            continue;
        int behind = shape.resolve(x + dx, y + f);
        if (behind >= 0) emit(behind, x + dx, y + f);
    }
}

template <class Emit>
void king(const InternationalChessPosition& pos, const ChessPiece& piece, int x, int y,
          Emit& emit) {
    for (const Step& d : kAllRays) {
        int square = pos.shape().resolve(x + d.dx, y + d.dy);
        if (square >= 0 && pos.seatAt(square) != piece.seat) emit(square, x + d.dx, y + d.dy);
    }
    if (piece.stepCount != 0) return;
    for (int cx : {0, pos.shape().columns - 1}) {
        const ChessPiece* rook = pos.at(pos.shape().squareOf(cx, y));
        if (rook && rook->seat == piece.seat && rook->stepCount == 0)
            emit(pos.shape().squareOf(cx, y), cx, y);
    }
}

}  // namespace rules_detail

// Calls emit(square, x, reachedY) for every entry of the list of the piece on `square`.
template <class Emit>
void forEachTarget(const InternationalChessPosition& pos, int square, bool closedRing,
                   Emit&& emit) {
    using enum InternationalChessPieceType;
    const ChessPiece* piece = pos.at(square);
    if (!piece) return;
    int x = pos.shape().columnOf(square), y = pos.shape().rowOf(square);
    bool once = closedRing && pos.shape().ring;
    switch (piece->kind) {
        case 车:
            return rules_detail::rays(pos, *piece, x, y, rules_detail::kRookRays, once, emit);
        case 象:
            return rules_detail::rays(pos, *piece, x, y, rules_detail::kBishopRays, false, emit);
        case 后:
            return rules_detail::rays(pos, *piece, x, y, rules_detail::kAllRays, once, emit);
        case 马:
            for (const rules_detail::Step& s : rules_detail::kKnightSteps) {
                int target = pos.shape().resolve(x + s.dx, y + s.dy);
                if (target >= 0 && pos.seatAt(target) != piece->seat)
                    emit(target, x + s.dx, y + s.dy);
            }
            return;
        case 王:
            return rules_detail::king(pos, *piece, x, y, emit);
        case 兵:
            return rules_detail::pawn(pos, *piece, x, y, emit);
    }
}

// The number of entries of the piece's list.
inline int moveCount(const InternationalChessPosition& pos, int square, bool closedRing) {
    int n = 0;
    forEachTarget(pos, square, closedRing, [&n](int, int, int) { ++n; });
    return n;
}

// Whether the list of the piece on `from`, read as a closed ring, names `target`: the same answer
// as searching forEachTarget, without walking the sliding pieces' whole lists.
inline bool reachesSquare(const InternationalChessPosition& pos, int from, int target) {
    using enum InternationalChessPieceType;
    const ChessPiece* piece = pos.at(from);
    if (!piece) return false;
    if (piece->kind != 车 && piece->kind != 象 && piece->kind != 后) {
        bool found = false;
        forEachTarget(pos, from, true,
                      [&](int square, int, int) { found = found || square == target; });
        return found;
    }
    if (pos.seatAt(target) == piece->seat) return false;
    const BoardShape& shape = pos.shape();
    int x = shape.columnOf(from), y = shape.rowOf(from);
    int tx = shape.columnOf(target), ty = shape.rowOf(target);
    bool straight = piece->kind != 象, diagonal = piece->kind != 车;
    auto clearTo = [&](int dx, int dy, int steps) {
        for (int k = 1; k <= steps; ++k) {
            int square = shape.resolve(x + k * dx, y + k * dy);
            if (square < 0) return false;
            if (square == target) return true;
            if (pos.seatAt(square) != kNoSeat) return false;
        }
        return false;
    };
    if (straight && tx == x && (clearTo(0, -1, kMaxRayLength) || clearTo(0, 1, kMaxRayLength)))
        return true;
    if (tx == x) return false;
    int dx = tx > x ? 1 : -1, steps = tx > x ? tx - x : x - tx;
    if (straight && ty == y && clearTo(dx, 0, steps)) return true;
    return diagonal && (clearTo(dx, -1, steps) || clearTo(dx, 1, steps));
}

}  // namespace games::international_chess
