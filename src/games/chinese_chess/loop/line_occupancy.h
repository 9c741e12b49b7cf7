// The occupied points of every file and rank of the ring as bits, kept up to date by the search's
// make and unmake, so that a chariot's or cannon's list is counted from the first pieces met on
// each ray instead of walking it point by point. Counts and captures are those of forEachTarget.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "games/chinese_chess/loop/loop_move_rules.h"

namespace games::chinese_chess::loop {

class LineOccupancy {
public:
    void clear() {
        files_.fill(0);
        ranks_.fill(0);
    }
    void set(int square) {
        files_[columnOf(square)] |= 1u << rowOf(square);
        ranks_[rowOf(square)] |= 1u << columnOf(square);
    }
    void reset(int square) {
        files_[columnOf(square)] &= ~(1u << rowOf(square));
        ranks_[rowOf(square)] &= ~(1u << columnOf(square));
    }

    // The occupied points of file x from row y - 2 to row y + 2 round the ring, as bits 0 to 4.
    std::uint32_t fileNear(int x, int y) const {
        int from = wrapNear(y - 2);
        std::uint32_t bits = files_[x];
        return ((bits >> from) | (bits << (kRows - from))) & 0x1Fu;
    }

    // Calls emit(square) for each entry of the list of a chariot or cannon on (x, y), in list
    // order: up the file round the ring, down it, then along the rank to lower and higher files.
    template <class Emit>
    void forEachLineTarget(const SeatGrid& seats, const LoopPiece& piece, int x, int y,
                           Emit&& emit) const {
        bool cannon = piece.kind == ChinesePieceType::炮;
        auto fileSquare = [&](int k) { return squareOf(x, wrapNear(y + k)); };
        auto take = [&](int square) {
            if (seats[square] != piece.seat) emit(square);
        };
        // The piece met first takes a chariot's capture; a cannon's goes to the next one.
        auto capture = [&](std::uint32_t met, int first, auto next, auto toSquare) {
            if (!cannon) return take(toSquare(first));
            if (std::uint32_t beyond = met & ~(1u << first)) take(toSquare(next(beyond)));
        };
        auto lowest = [](std::uint32_t bits) { return std::countr_zero(bits); };
        auto highest = [](std::uint32_t bits) { return 31 - std::countl_zero(bits); };
        auto rankSquare = [&](int cx) { return squareOf(cx, y); };
        std::uint32_t file = files_[x];
        std::uint32_t turned = ((file >> y) | (file << (kRows - y))) & kFileBits & ~1u;
        int up = turned ? lowest(turned) : kRows, down = turned ? highest(turned) : 0;
        for (int k = 1; k < up; ++k) emit(fileSquare(k));
        if (turned) capture(turned, up, lowest, fileSquare);
        for (int k = kRows - 1; k > down; --k) emit(fileSquare(k));
        if (turned) capture(turned, down, highest, fileSquare);
        std::uint32_t rank = ranks_[y];
        std::uint32_t left = rank & ((1u << x) - 1);
        std::uint32_t right = rank >> (x + 1) << (x + 1);
        int leftEnd = left ? highest(left) : -1, rightEnd = right ? lowest(right) : kColumns;
        for (int cx = x - 1; cx > leftEnd; --cx) emit(squareOf(cx, y));
        if (left) capture(left, leftEnd, highest, rankSquare);
        for (int cx = x + 1; cx < rightEnd; ++cx) emit(squareOf(cx, y));
        if (right) capture(right, rightEnd, lowest, rankSquare);
    }

    // The number of entries of the list of a chariot or cannon on (x, y); capture(square) is
    // called for each entry that takes a piece.
    template <class Capture>
    int lineTargets(const SeatGrid& seats, const LoopPiece& piece, int x, int y,
                    Capture&& capture) const {
        bool cannon = piece.kind == ChinesePieceType::炮;
        auto taken = [&](int square) {
            if (seats[square] == piece.seat) return 0;
            capture(square);
            return 1;
        };
        int count = 0;
        // The file, turned so that the piece's own row is bit 0: bit k is k rows up, 18 - k down.
        std::uint32_t file = files_[x];
        std::uint32_t turned = ((file >> y) | (file << (kRows - y))) & kFileBits & ~1u;
        if (turned == 0) {
            count += 2 * (kRows - 1);
        } else {
            int up = std::countr_zero(turned), down = 31 - std::countl_zero(turned);
            count += up - 1 + (kRows - down - 1);
            std::uint32_t upScreened = turned & (turned - 1);
            std::uint32_t downScreened = turned & ~(1u << down);
            if (!cannon) {
                count +=
                    taken(squareOf(x, wrapNear(y + up))) + taken(squareOf(x, wrapNear(y + down)));
            } else {
                if (upScreened)
                    count += taken(squareOf(x, wrapNear(y + std::countr_zero(upScreened))));
                if (downScreened)
                    count += taken(squareOf(x, wrapNear(y + 31 - std::countl_zero(downScreened))));
            }
        }
        // The rank, to either side of the board.
        std::uint32_t rank = ranks_[y];
        std::uint32_t right = rank >> (x + 1) << (x + 1);
        std::uint32_t left = rank & ((1u << x) - 1);
        count += (right ? std::countr_zero(right) : kColumns) - x - 1;
        count += left ? x - (31 - std::countl_zero(left)) - 1 : x;
        if (!cannon) {
            if (right) count += taken(squareOf(std::countr_zero(right), y));
            if (left) count += taken(squareOf(31 - std::countl_zero(left), y));
        } else {
            std::uint32_t rightScreened = right & (right - 1);
            if (rightScreened) count += taken(squareOf(std::countr_zero(rightScreened), y));
            if (left) {
                std::uint32_t leftScreened = left & ~(1u << (31 - std::countl_zero(left)));
                if (leftScreened) count += taken(squareOf(31 - std::countl_zero(leftScreened), y));
            }
        }
        return count;
    }

    // The points of the first pieces met up and down file x from row y round the ring, -1 where
    // the file holds no other piece; the same point twice when it holds one.
    std::array<int, 2> firstOnFile(int x, int y) const {
        std::uint32_t file = files_[x];
        std::uint32_t turned = ((file >> y) | (file << (kRows - y))) & kFileBits & ~1u;
        if (turned == 0) return {-1, -1};
        return {squareOf(x, wrapNear(y + std::countr_zero(turned))),
                squareOf(x, wrapNear(y + 31 - std::countl_zero(turned)))};
    }

    // Calls visit(square, nth) for the first (nth 0) and second (nth 1) piece met on each of the
    // four rays from (x, y), the file's rays round the ring; a visit returning true ends the walk
    // and the call answers true.
    template <class Visit>
    bool firstTwoOnLines(int x, int y, Visit&& visit) const {
        auto lowest = [](std::uint32_t bits) { return std::countr_zero(bits); };
        auto highest = [](std::uint32_t bits) { return 31 - std::countl_zero(bits); };
        auto pair = [&](std::uint32_t bits, auto first, auto toSquare) {
            if (bits == 0) return false;
            int a = first(bits);
            if (visit(toSquare(a), 0)) return true;
            std::uint32_t rest = bits & ~(1u << a);
            return rest != 0 && visit(toSquare(first(rest)), 1);
        };
        auto fileSquare = [&](int k) { return squareOf(x, wrapNear(y + k)); };
        auto rankSquare = [&](int cx) { return squareOf(cx, y); };
        std::uint32_t file = files_[x];
        std::uint32_t turned = ((file >> y) | (file << (kRows - y))) & kFileBits & ~1u;
        std::uint32_t rank = ranks_[y];
        return pair(turned, lowest, fileSquare) || pair(turned, highest, fileSquare) ||
               pair(rank >> (x + 1) << (x + 1), lowest, rankSquare) ||
               pair(rank & ((1u << x) - 1), highest, rankSquare);
    }

private:
    static constexpr std::uint32_t kFileBits = (1u << kRows) - 1;

    std::array<std::uint32_t, kColumns> files_{};
    std::array<std::uint32_t, kRows> ranks_{};
};

}  // namespace games::chinese_chess::loop
