// The move rules of the seven kinds on the ring. A rule reads only which seat holds each point
// and reports each target as the ring square plus the unwrapped coordinate the move reaches, so
// the board copies resolve it through their indexer and the search through its own ring.
// Lists are pseudo-legal and not deduplicated: a point reached two ways is reported twice.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "games/chinese_chess/loop/loop_piece.h"
#include "games/chinese_chess/loop/loop_ring.h"

namespace games::chinese_chess::loop {

// The seat holding each square of the ring, kNoSeat where empty.
using SeatGrid = std::array<std::int8_t, kSquares>;

// The most targets one piece can have: a chariot's or cannon's 17 + 17 + 8.
inline constexpr int kMaxTargetsPerPiece = 42;

// True when two rows lie on different sides: black holds rows 1 to 9, red rows 10 to 17 and 0.
constexpr bool CrossRiver(int row1, int row2) {
    auto redSide = [](int y) { return y == 0 || y >= 10; };
    return redSide(row1) != redSide(row2);
}

// Whether a soldier standing on `row` has crossed the river in front of it.
constexpr bool HasPassRiver(const LoopPiece& soldier, int row) {
    int d = row > soldier.startY ? row - soldier.startY : soldier.startY - row;
    if (d >= kRows - 1) d -= kRows;
    return d > 1 || d < -1;
}

// The palace of the piece's seat, corners included.
constexpr bool insidePalace(const LoopPiece& piece, int x, int y) {
    int minY = piece.blackPalace ? 3 : 12;
    return x >= 3 && x <= 5 && y >= minY && y <= minY + 4;
}

namespace rules_detail {

// One ray of a chariot or cannon; returns false when the ray has ended.
template <class Emit>
bool rayStep(const LoopPiece& piece, std::int8_t seat, bool cannon, bool& screened, int square,
             int x, int y, Emit& emit) {
    if (!screened) {
        if (seat == kNoSeat) {
            emit(square, x, y);
            return true;
        }
        if (cannon) {
            screened = true;
            return true;
        }
    } else if (seat == kNoSeat) {
        return true;
    }
    if (seat != piece.seat) emit(square, x, y);
    return false;
}

// Along the file, round the ring until the piece's own point comes back.
template <class Emit>
void fileRay(const SeatGrid& seats, const LoopPiece& piece, int x, int y, int dy, bool cannon,
             Emit& emit) {
    bool screened = false;
    int base = squareOf(x, 0);
    for (int step = 1, wy = wrapNear(y + dy); wy != y; ++step, wy = wrapNear(wy + dy)) {
        int square = base + wy;
        if (!rayStep(piece, seats[square], cannon, screened, square, x, y + dy * step, emit))
            return;
    }
}

// Along the rank, to the board's side.
template <class Emit>
void rankRay(const SeatGrid& seats, const LoopPiece& piece, int x, int y, int dx, bool cannon,
             Emit& emit) {
    bool screened = false;
    for (int cx = x + dx; validColumn(cx); cx += dx) {
        int square = squareOf(cx, y);
        if (!rayStep(piece, seats[square], cannon, screened, square, cx, y, emit)) return;
    }
}

// A fixed step of a horse, elephant, advisor or general from a square: its target (-1 when
// the step is never possible from there), the point that blocks it (-1 for none) and its offset.
struct FixedStep {
    std::int16_t target = -1;
    std::int16_t block = -1;
    std::int8_t dx = 0;
    std::int8_t dy = 0;
};

// The steps of the kinds that move by fixed offsets, in list order, for every square; the
// steps that the board's side, the rivers or the palace forbid are marked impossible.
struct FixedStepTables {
    FixedStep horse[kSquares][8];
    FixedStep elephant[kSquares][4];
    FixedStep advisor[2][kSquares][4];  // by palace: [1] black's
    FixedStep general[2][kSquares][4];
    // By direction class (soldierDirClass) and state (soldierState).
    FixedStep soldier[4][3][kSquares][4];
};

// A soldier's direction as its rule tells them apart: +1, -1, 0 and any other value.
constexpr int soldierDirClass(int allowedDir) {
    return allowedDir == 1 ? 0 : allowedDir == -1 ? 1 : allowedDir == 0 ? 2 : 3;
}
// A soldier before the river (0), across it (1), or across it on the enemy back rank (2).
constexpr int soldierState(const LoopPiece& soldier, int row) {
    return !HasPassRiver(soldier, row) ? 0 : row == soldier.maxY ? 2 : 1;
}

constexpr FixedStepTables buildFixedStepTables() {
    constexpr int kHorse[8][2] = {{1, 2},   {2, 1},   {-1, 2}, {-2, 1},
                                  {-1, -2}, {-2, -1}, {1, -2}, {2, -1}};
    constexpr int kElephant[4][2] = {{-2, 2}, {-2, -2}, {2, 2}, {2, -2}};
    constexpr int kAdvisor[4][2] = {{-1, 1}, {-1, -1}, {1, 1}, {1, -1}};
    constexpr int kGeneral[4][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    FixedStepTables t{};  // every step is written below, the impossible ones as FixedStep{}
    auto step = [](int target, int block, int dx, int dy) {
        return FixedStep{static_cast<std::int16_t>(target), static_cast<std::int16_t>(block),
                         static_cast<std::int8_t>(dx), static_cast<std::int8_t>(dy)};
    };
    constexpr int kSoldier[4][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    constexpr int kClassDir[4] = {1, -1, 0, 2};
    for (int sq = 0; sq < kSquares; ++sq) {
        int x = columnOf(sq), y = rowOf(sq);
        for (int c = 0; c < 4; ++c) {
            for (int state = 0; state < 3; ++state) {
                int dir = kClassDir[c], n = 0;
                for (const auto& d : kSoldier) {
                    bool allowed = d[1] != -dir && (state > 0 || (d[0] == 0 && d[1] == dir)) &&
                                   !(state == 2 && d[1] != 0) && validColumn(x + d[0]);
                    if (allowed)
                        t.soldier[c][state][sq][n++] =
                            step(squareOf(x + d[0], wrapNear(y + d[1])), -1, d[0], d[1]);
                }
                while (n < 4) t.soldier[c][state][sq][n++] = FixedStep{};
            }
        }
        for (int i = 0; i < 8; ++i) {
            int dx = kHorse[i][0], dy = kHorse[i][1];
            t.horse[sq][i] = FixedStep{};
            if (!validColumn(x + dx)) continue;
            bool longY = dy == 2 || dy == -2;
            int leg = longY ? squareOf(x, wrapNear(y + dy / 2)) : squareOf(x + dx / 2, y);
            t.horse[sq][i] = step(squareOf(x + dx, wrapNear(y + dy)), leg, dx, dy);
        }
        for (int i = 0; i < 4; ++i) {
            int dx = kElephant[i][0], dy = kElephant[i][1];
            t.elephant[sq][i] = FixedStep{};
            if (!validColumn(x + dx) || CrossRiver(y, wrapNear(y + dy))) continue;
            t.elephant[sq][i] = step(squareOf(x + dx, wrapNear(y + dy)),
                                     squareOf(x + dx / 2, wrapNear(y + dy / 2)), dx, dy);
        }
        for (int palace = 0; palace < 2; ++palace) {
            LoopPiece owner{};
            owner.blackPalace = palace == 1;
            for (int i = 0; i < 4; ++i) {
                t.advisor[palace][sq][i] = t.general[palace][sq][i] = FixedStep{};
                int ax = x + kAdvisor[i][0], ay = y + kAdvisor[i][1];
                if (insidePalace(owner, ax, ay)) {
                    t.advisor[palace][sq][i] =
                        step(squareOf(ax, ay), -1, kAdvisor[i][0], kAdvisor[i][1]);
                }
                // The general's steps never wrap, even on the ring.
                int gx = x + kGeneral[i][0], gy = y + kGeneral[i][1];
                if (validColumn(gx) && gy >= 0 && gy < kRows && insidePalace(owner, gx, gy)) {
                    t.general[palace][sq][i] =
                        step(squareOf(gx, gy), -1, kGeneral[i][0], kGeneral[i][1]);
                }
            }
        }
    }
    return t;
}

inline constexpr FixedStepTables kFixedSteps = buildFixedStepTables();

template <class Emit, std::size_t N>
void fixedSteps(const SeatGrid& seats, const LoopPiece& piece, int x, int y,
                const FixedStep (&steps)[N], Emit& emit) {
    for (const FixedStep& s : steps) {
        if (s.target < 0 || (s.block >= 0 && seats[s.block] != kNoSeat)) continue;
        if (seats[s.target] != piece.seat) emit(s.target, x + s.dx, y + s.dy);
    }
}

template <class Emit>
void soldier(const SeatGrid& seats, const LoopPiece& piece, int x, int y, Emit& emit) {
    fixedSteps(seats, piece, x, y,
               kFixedSteps.soldier[soldierDirClass(piece.allowedDir)][soldierState(piece, y)]
                                  [squareOf(x, y)],
               emit);
}

}  // namespace rules_detail

// Calls emit(square, x, unwrappedY) for every entry of the piece's move list, in list order; the
// piece is taken to stand on (x, y) of the ring, whatever `seats` holds there.
template <class Emit>
void forEachTarget(const SeatGrid& seats, const LoopPiece& piece, int x, int y, Emit&& emit) {
    using enum ChinesePieceType;
    switch (piece.kind) {
        case 车:
        case 炮: {
            bool cannon = piece.kind == 炮;
            rules_detail::fileRay(seats, piece, x, y, 1, cannon, emit);
            rules_detail::fileRay(seats, piece, x, y, -1, cannon, emit);
            rules_detail::rankRay(seats, piece, x, y, -1, cannon, emit);
            rules_detail::rankRay(seats, piece, x, y, 1, cannon, emit);
            return;
        }
        case 马:
            return rules_detail::fixedSteps(seats, piece, x, y,
                                            rules_detail::kFixedSteps.horse[squareOf(x, y)], emit);
        case 象:
            return rules_detail::fixedSteps(
                seats, piece, x, y, rules_detail::kFixedSteps.elephant[squareOf(x, y)], emit);
        case 士:
            return rules_detail::fixedSteps(
                seats, piece, x, y,
                rules_detail::kFixedSteps.advisor[piece.blackPalace][squareOf(x, y)], emit);
        case 将:
            return rules_detail::fixedSteps(
                seats, piece, x, y,
                rules_detail::kFixedSteps.general[piece.blackPalace][squareOf(x, y)], emit);
        case 卒:
            return rules_detail::soldier(seats, piece, x, y, emit);
    }
}

// The number of entries of the piece's move list.
inline int moveCount(const SeatGrid& seats, const LoopPiece& piece, int x, int y) {
    int n = 0;
    forEachTarget(seats, piece, x, y, [&n](int, int, int) { ++n; });
    return n;
}

// The piece's move list as unwrapped coordinates, as a board copy resolves them.
std::vector<GridCoord> moveTargets(const SeatGrid& seats, const LoopPiece& piece, GridCoord at);

}  // namespace games::chinese_chess::loop

namespace games::chinese_chess::loop {

namespace rules_detail {

// Pieces on the ring strictly between (x, y) and the target along a line, walking by (dx, dy).
inline int piecesBetween(const SeatGrid& seats, int x, int y, int dx, int dy, int target) {
    int count = 0;
    for (int cx = x + dx, cy = wrapNear(y + dy);; cx += dx, cy = wrapNear(cy + dy)) {
        int square = squareOf(cx, cy);
        if (square == target) return count;
        if (seats[square] != kNoSeat) ++count;
    }
}

}  // namespace rules_detail

// Whether the piece's move list, taken with the piece on (x, y), names the ring square `target`:
// the same answer as searching forEachTarget, without walking the whole list.
inline bool reachesSquare(const SeatGrid& seats, const LoopPiece& piece, int x, int y, int target) {
    using enum ChinesePieceType;
    int tx = columnOf(target), ty = rowOf(target);
    if (seats[target] == piece.seat || (tx == x && ty == y)) return false;
    int dx = tx - x;
    int dy = ty - y;  // on the ring, the nearest way round
    if (dy > kRows / 2) dy -= kRows;
    if (dy <= -kRows / 2) dy += kRows;
    switch (piece.kind) {
        case 车:
        case 炮: {
            int allowed = piece.kind == 炮 && seats[target] != kNoSeat ? 1 : 0;
            if (ty == y) {
                return rules_detail::piecesBetween(seats, x, y, dx > 0 ? 1 : -1, 0, target) ==
                       allowed;
            }
            if (dx != 0) return false;
            return rules_detail::piecesBetween(seats, x, y, 0, 1, target) == allowed ||
                   rules_detail::piecesBetween(seats, x, y, 0, -1, target) == allowed;
        }
        case 马: {
            int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
            if (!((ax == 1 && ay == 2) || (ax == 2 && ay == 1))) return false;
            int lx = ay == 2 ? x : x + dx / 2;
            int ly = ay == 2 ? y + dy / 2 : y;
            return seats[squareOf(lx, wrapNear(ly))] == kNoSeat;
        }
        case 象:
            if ((dx != 2 && dx != -2) || (dy != 2 && dy != -2) || CrossRiver(y, ty)) return false;
            return seats[squareOf(x + dx / 2, wrapNear(y + dy / 2))] == kNoSeat;
        case 士:
            // Palace moves never wrap: compare the plain rows.
            return (dx == 1 || dx == -1) && (ty - y == 1 || ty - y == -1) &&
                   insidePalace(piece, tx, ty);
        case 将: {
            int step = (dx < 0 ? -dx : dx) + (ty - y < 0 ? y - ty : ty - y);
            return step == 1 && insidePalace(piece, tx, ty);
        }
        case 卒: {
            if (!((dx == 0 && (dy == 1 || dy == -1)) || (dy == 0 && (dx == 1 || dx == -1))))
                return false;
            if (dy == -piece.allowedDir) return false;
            bool crossed = HasPassRiver(piece, y);
            if (!crossed) return dx == 0 && dy == piece.allowedDir;
            return !(y == piece.maxY && dy != 0);
        }
    }
    return false;
}

}  // namespace games::chinese_chess::loop
