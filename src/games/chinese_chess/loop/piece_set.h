// A set of the piece ids of one search position as bits, wide enough for a piece on every point
// of the ring, so a list's victims and the pieces a move touches are kept without allocation.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "games/chinese_chess/loop/loop_ring.h"

namespace games::chinese_chess::loop {

class PieceSet {
public:
    void insert(int id) { words_[id >> 6] |= std::uint64_t{1} << (id & 63); }
    void erase(int id) { words_[id >> 6] &= ~(std::uint64_t{1} << (id & 63)); }
    bool contains(int id) const { return (words_[id >> 6] >> (id & 63)) & 1; }
    bool empty() const {
        for (std::uint64_t w : words_) {
            if (w) return false;
        }
        return true;
    }
    // Calls fn(id) for each member, lowest first.
    template <class Fn>
    void forEach(Fn&& fn) const {
        for (int w = 0; w < kWords; ++w) {
            for (std::uint64_t bits = words_[w]; bits; bits &= bits - 1)
                fn(w * 64 + std::countr_zero(bits));
        }
    }

    PieceSet& operator|=(const PieceSet& other) {
        for (int w = 0; w < kWords; ++w) words_[w] |= other.words_[w];
        return *this;
    }
    bool operator==(const PieceSet&) const = default;

private:
    static constexpr int kWords = (kSquares + 63) / 64;

    std::array<std::uint64_t, kWords> words_{};
};

}  // namespace games::chinese_chess::loop
