// A set of the small numbers below `Size` (piece ids, points of a board) held as bits, so that
// membership, union and a walk over the members cost a few word operations and allocate nothing.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace framework {

template <int Size>
class IndexSet {
public:
    constexpr void insert(int index) { word(index) |= bit(index); }
    constexpr void erase(int index) { word(index) &= ~bit(index); }
    constexpr bool contains(int index) const { return (word(index) & bit(index)) != 0; }
    constexpr bool empty() const {
        for (std::uint64_t w : words_) {
            if (w != 0) return false;
        }
        return true;
    }
    constexpr IndexSet& operator|=(const IndexSet& other) {
        for (std::size_t w = 0; w < kWords; ++w) words_[w] |= other.words_[w];
        return *this;
    }
    constexpr IndexSet operator&(const IndexSet& other) const {
        IndexSet both;
        for (std::size_t w = 0; w < kWords; ++w) both.words_[w] = words_[w] & other.words_[w];
        return both;
    }
    // Calls fn(index) for each member, lowest first.
    template <class Fn>
    constexpr void forEach(Fn&& fn) const {
        for (std::size_t w = 0; w < kWords; ++w) {
            for (std::uint64_t bits = words_[w]; bits != 0; bits &= bits - 1)
                fn(static_cast<int>(w * 64) + std::countr_zero(bits));
        }
    }
    constexpr bool operator==(const IndexSet&) const = default;

private:
    static constexpr std::size_t kWords = (static_cast<std::size_t>(Size) + 63) / 64;

    static constexpr std::uint64_t bit(int index) { return std::uint64_t{1} << (index & 63); }
    constexpr std::uint64_t& word(int index) {
        return words_[static_cast<std::size_t>(index >> 6)];
    }
    constexpr std::uint64_t word(int index) const {
        return words_[static_cast<std::size_t>(index >> 6)];
    }

    std::array<std::uint64_t, kWords> words_{};
};

}  // namespace framework
