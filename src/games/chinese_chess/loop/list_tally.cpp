/*
 * Keeps entries and their running sums in step, and rewinds both to the last mark when a move is
 * taken back.
 */
#include "games/chinese_chess/loop/list_tally.h"

namespace games::chinese_chess::loop {

void ListTally::clear() {
    now_ = {};
    log_.clear();
    marks_.clear();
}

void ListTally::add(int id, const ListSummary& summary, ListTerms terms) {
    entries_[id] = {summary, terms};
    enter(id, entries_[id]);
}

void ListTally::drop(int id) {
    assert(!marks_.empty());
    leave(id);
}

void ListTally::takeBack() {
    assert(!marks_.empty());
    const Mark& mark = marks_.back();
    // Newest first, so a piece changed twice ends with its oldest entry.
    while (log_.size() > mark.logSize) {
        entries_[log_.back().id] = log_.back().was;
        log_.pop_back();
    }
    now_ = mark.sums;
    marks_.pop_back();
}

}  // namespace games::chinese_chess::loop
