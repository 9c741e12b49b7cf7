// The occupied cells of every file, rank and diagonal of the ring as bits, kept up to date by
// the search's make and unmake, so that a rook's, bishop's or queen's closed-ring list is
// counted from the first piece met on each ray instead of walking it cell by cell, and the
// nearest pieces round a cell are found the same way. Counts and captures are those of
// forEachTarget on the closed ring, a cell two rays list once for a rook or queen.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "games/international_chess/loop/loop_ring.h"
#include "games/international_chess/model/chess_piece.h"

namespace games::international_chess::loop {

class RingOccupancy {
public:
    void clear() {
        files_.fill(0);
        ranks_.fill(0);
        rising_.fill(0);
        falling_.fill(0);
    }
    void set(int square) { toggle(square, true); }
    void reset(int square) { toggle(square, false); }

    // The number of entries of the closed-ring list of a rook, bishop or queen on `square` whose
    // cells hold `seats`; capture(cell) is called for each entry that takes a piece.
    template <class Seats, class Capture>
    int sliderTargets(const Seats& seats, const ChessPiece& piece, int square,
                      Capture&& capture) const {
        using enum InternationalChessPieceType;
        const Lines& at = linesOf(square);
        int x = at.file, y = at.rank;
        bool straight = piece.kind != 象, diagonal = piece.kind != 车;
        bool once = piece.kind != 象;
        auto ends = [&](int cell) {
            if (seats[static_cast<std::size_t>(cell)] == piece.seat) return 0;
            capture(cell);
            return 1;
        };
        int count = 0;
        if (straight) {
            // A straight piece reads the file once: alone on it, it lists the other cells once;
            // with one other piece, both rays end on that piece, listed once.
            std::uint32_t turned =
                ((files_[x] >> y) | (files_[x] << (kRows - y))) & kFileBits & ~1u;
            if (turned == 0) {
                count += kRows - 1;
            } else {
                int up = std::countr_zero(turned), down = 31 - std::countl_zero(turned);
                count += up - 1 + (kRows - down - 1);
                count += ends(onFile(x, y, up));
                if (up != down) count += ends(onFile(x, y, down));
            }
            count += lineSides(ranks_[y], x, y, onRank, ends);
        }
        if (diagonal) {
            int r = at.rising, f = at.falling;
            count += lineSides(rising_[r], x, r, onRising, ends) +
                     lineSides(falling_[f], x, f, onFalling, ends);
            // From an end file the two forward diagonals meet on the far end file.
            if (once && (x == 0 || x == kColumns - 1)) {
                int far = kColumns - 1 - x;
                std::uint32_t between = 0x7Eu;  // the six middle files
                if ((rising_[r] & between) == 0 && (falling_[f] & between) == 0 &&
                    seats[static_cast<std::size_t>(onRising(far, r))] != piece.seat) {
                    --count;
                }
            }
        }
        return count;
    }

    // Calls fn(cell, straight) for the nearest occupied cell on each of the eight rays from
    // `square` (straight along the file or rank, else diagonal); a cell two rays meet is named
    // by each.
    template <class Fn>
    void forEachNearest(int square, Fn&& fn) const {
        forEachRay(square, [&](int first, int, bool straight) { fn(first, straight); });
    }

    // Calls fn(first, second, straight) for each of the eight rays from `square` that meets an
    // occupied cell: the nearest one and the one after it, or -1 when there is none.
    template <class Fn>
    void forEachRay(int square, Fn&& fn) const {
        const Lines& at = linesOf(square);
        int x = at.file, y = at.rank;
        std::uint32_t turned = ((files_[x] >> y) | (files_[x] << (kRows - y))) & kFileBits & ~1u;
        auto up = [&](int bits) { return onFile(x, y, bits); };
        if (turned != 0) {
            std::uint32_t after = turned & (turned - 1);
            fn(up(std::countr_zero(turned)), after ? up(std::countr_zero(after)) : -1, true);
            int top = 31 - std::countl_zero(turned);
            std::uint32_t below = turned & ~(1u << top);
            fn(up(top), below ? up(31 - std::countl_zero(below)) : -1, true);
        }
        auto sides = [&](std::uint32_t bits, int line, auto cellOf, bool straight) {
            std::uint32_t right = bits >> (x + 1) << (x + 1);
            if (right) {
                std::uint32_t after = right & (right - 1);
                fn(cellOf(std::countr_zero(right), line),
                   after ? cellOf(std::countr_zero(after), line) : -1, straight);
            }
            std::uint32_t left = bits & ((1u << x) - 1);
            if (left) {
                int top = 31 - std::countl_zero(left);
                std::uint32_t below = left & ~(1u << top);
                fn(cellOf(top, line), below ? cellOf(31 - std::countl_zero(below), line) : -1,
                   straight);
            }
        };
        sides(ranks_[y], y, onRank, true);
        sides(rising_[at.rising], at.rising, onRising, false);
        sides(falling_[at.falling], at.falling, onFalling, false);
    }

private:
    static constexpr std::uint32_t kFileBits = (1u << kRows) - 1;

    // A cell's file, rank, rising diagonal (row - column round the ring) and falling diagonal
    // (row + column), looked up rather than divided out on every call.
    struct Lines {
        std::int8_t file, rank, rising, falling;
    };
    static constexpr auto kLines = [] {
        std::array<Lines, kMaxSquares> table{};
        for (int square = 0; square < kLoopBoard.squares(); ++square) {
            int x = kLoopBoard.columnOf(square), y = kLoopBoard.rowOf(square);
            table[static_cast<std::size_t>(square)] = {
                static_cast<std::int8_t>(x), static_cast<std::int8_t>(y),
                static_cast<std::int8_t>((y - x + kRows) % kRows),
                static_cast<std::int8_t>((y + x) % kRows)};
        }
        return table;
    }();
    // The cell of each diagonal in each column.
    static constexpr auto kDiagonalCells = [](int slope) {
        std::array<std::array<std::int8_t, kColumns>, kRows> table{};
        for (int d = 0; d < kRows; ++d) {
            for (int cx = 0; cx < kColumns; ++cx) {
                int row = ((d + slope * cx) % kRows + kRows) % kRows;
                table[static_cast<std::size_t>(d)][static_cast<std::size_t>(cx)] =
                    static_cast<std::int8_t>(kLoopBoard.squareOf(cx, row));
            }
        }
        return table;
    };
    static constexpr auto kRisingCells = kDiagonalCells(1);
    static constexpr auto kFallingCells = kDiagonalCells(-1);

    static const Lines& linesOf(int square) { return kLines[static_cast<std::size_t>(square)]; }
    // The cell `bits` rows up the file from row y, round the ring.
    static int onFile(int x, int y, int bits) {
        int row = y + bits;
        return kLoopBoard.squareOf(x, row >= kRows ? row - kRows : row);
    }
    // The cell of a rank, a rising or a falling diagonal in a column.
    static int onRank(int cx, int row) { return kLoopBoard.squareOf(cx, row); }
    static int onRising(int cx, int d) {
        return kRisingCells[static_cast<std::size_t>(d)][static_cast<std::size_t>(cx)];
    }
    static int onFalling(int cx, int d) {
        return kFallingCells[static_cast<std::size_t>(d)][static_cast<std::size_t>(cx)];
    }

    // Both directions along a line of one cell per column, `bits` its occupied columns; `cellOf`
    // names the line's cell in a column.
    template <class CellOf, class Ends>
    static int lineSides(std::uint32_t bits, int x, int line, CellOf cellOf, Ends& ends) {
        std::uint32_t right = bits >> (x + 1) << (x + 1);
        std::uint32_t left = bits & ((1u << x) - 1);
        int count = (right ? std::countr_zero(right) : kColumns) - x - 1;
        count += left ? x - (31 - std::countl_zero(left)) - 1 : x;
        if (right) count += ends(cellOf(std::countr_zero(right), line));
        if (left) count += ends(cellOf(31 - std::countl_zero(left), line));
        return count;
    }

    void toggle(int square, bool on) {
        const Lines& at = linesOf(square);
        auto apply = [on](std::uint32_t& bits, int bit) {
            bits = on ? bits | (1u << bit) : bits & ~(1u << bit);
        };
        apply(files_[static_cast<std::size_t>(at.file)], at.rank);
        apply(ranks_[static_cast<std::size_t>(at.rank)], at.file);
        apply(rising_[static_cast<std::size_t>(at.rising)], at.file);
        apply(falling_[static_cast<std::size_t>(at.falling)], at.file);
    }

    std::array<std::uint32_t, kColumns> files_{};
    std::array<std::uint32_t, kRows> ranks_{};
    std::array<std::uint32_t, kRows> rising_{};   // by (row - column) round the ring
    std::array<std::uint32_t, kRows> falling_{};  // by (row + column) round the ring
};

}  // namespace games::international_chess::loop
