// A set of small numbers (piece ids, cells of the ring) held as bits, so that membership, union and
// a walk over the members cost a few word operations.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "games/international_chess/model/board_shape.h"

namespace games::international_chess::loop {

class IndexSet {
public:
    static_assert(kMaxSquares <= 128);

    constexpr void insert(int index) {
        words_[static_cast<std::size_t>(index >> 6)] |= std::uint64_t{1} << (index & 63);
    }
    constexpr void erase(int index) {
        words_[static_cast<std::size_t>(index >> 6)] &= ~(std::uint64_t{1} << (index & 63));
    }
    constexpr bool contains(int index) const {
        return (words_[static_cast<std::size_t>(index >> 6)] >> (index & 63) & 1) != 0;
    }
    constexpr IndexSet& operator|=(const IndexSet& other) {
        words_[0] |= other.words_[0];
        words_[1] |= other.words_[1];
        return *this;
    }
    constexpr IndexSet operator&(const IndexSet& other) const {
        IndexSet both;
        both.words_ = {words_[0] & other.words_[0], words_[1] & other.words_[1]};
        return both;
    }
    // Calls fn(index) for each member, lowest first.
    template <class Fn>
    void forEach(Fn&& fn) const {
        for (std::size_t w = 0; w < words_.size(); ++w) {
            for (std::uint64_t bits = words_[w]; bits != 0; bits &= bits - 1)
                fn(static_cast<int>(w * 64) + std::countr_zero(bits));
        }
    }
    constexpr bool operator==(const IndexSet&) const = default;

private:
    std::array<std::uint64_t, 2> words_{};
};

}  // namespace games::international_chess::loop
