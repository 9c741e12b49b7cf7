/*
 * Clears the evaluation terms and undoes the changes of the latest make.
 */
#include "games/international_chess/loop/piece_terms.h"

#include <cassert>

namespace games::international_chess::loop {

void PieceTerms::clear() {
    terms_.fill({});
    noted_.clear();
    marks_.clear();
    valueTotal_ = movesTotal_ = 0;
}

void PieceTerms::rollBack() {
    assert(!marks_.empty());
    Mark mark = marks_.back();
    marks_.pop_back();
    // Newest first, so a piece replaced twice ends with its oldest noted terms.
    for (auto n = static_cast<int>(noted_.size()); n > mark.noted; --n) {
        const Noted& back = noted_.back();
        terms_[static_cast<std::size_t>(back.id)] = back.terms;
        noted_.pop_back();
    }
    // Restored from the mark because drop changes the totals without a note.
    valueTotal_ = mark.valueTotal;
    movesTotal_ = mark.movesTotal;
}

}  // namespace games::international_chess::loop
