// The evaluation terms of every piece of a search position, kept up to date by the search's make
// and unmake so that a leaf adds them up instead of walking every piece's list: the length of the
// piece's list, the pieces of the other seat that list takes and that weigh no less than it,
// and the piece's weight with its positional and approach terms. A make replaces the terms of the
// pieces it changes and notes the old ones; its unmake puts back everything noted since.
#pragma once

#include <array>
#include <vector>

#include "games/international_chess/loop/index_set.h"

namespace games::international_chess::loop {

class PieceTerms {
public:
    // What one piece adds to its side's score.
    struct Terms {
        int moves = 0;     // entries of its list
        int value = 0;     // weight with positional and approach terms
        IndexSet threats;  // the other seat's pieces its list takes that weigh no less

        bool operator==(const Terms&) const = default;
    };

    // Forgets every piece and every note.
    void clear();
    const Terms& of(int id) const { return terms_[static_cast<std::size_t>(id)]; }
    // Sets the terms of a piece on the computer's side (`ai`) or the other, without a note.
    void set(int id, bool ai, const Terms& terms) {
        Terms& kept = terms_[static_cast<std::size_t>(id)];
        int sign = ai ? 1 : -1;
        valueTotal_ += sign * (terms.value - kept.value);
        movesTotal_ += sign * (terms.moves - kept.moves);
        kept = terms;
    }

    // A make starts: what follows until the matching rollBack is undone by it.
    void begin() { marks_.push_back({static_cast<int>(noted_.size()), valueTotal_, movesTotal_}); }
    // Sets a piece's terms, noting the old ones.
    void replace(int id, bool ai, const Terms& terms) {
        noted_.push_back({id, of(id)});
        set(id, ai, terms);
    }
    // A captured piece leaves the totals; its terms stay for its return.
    void drop(int id, bool ai) {
        int sign = ai ? 1 : -1;
        valueTotal_ -= sign * of(id).value;
        movesTotal_ -= sign * of(id).moves;
    }
    // Puts back every piece's terms and the totals as they were at the last begin.
    void rollBack();

    // The values, and the list lengths, of the computer's pieces less those of the other side's.
    int valueTotal() const { return valueTotal_; }
    int movesTotal() const { return movesTotal_; }

private:
    struct Noted {
        int id;
        Terms terms;
    };
    struct Mark {
        int noted;
        int valueTotal;
        int movesTotal;
    };

    std::array<Terms, kMaxSquares> terms_{};
    std::vector<Noted> noted_;
    std::vector<Mark> marks_;
    int valueTotal_ = 0;
    int movesTotal_ = 0;
};

}  // namespace games::international_chess::loop
