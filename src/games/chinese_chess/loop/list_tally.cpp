#include "games/chinese_chess/loop/list_tally.h"

#include <cassert>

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

void ListTally::startMove() {
    marks_.push_back({log_.size(), now_});
}

void ListTally::change(int id, const ListSummary& summary, ListTerms terms) {
    assert(!marks_.empty());
    log_.push_back({id, entries_[id]});
    leave(id);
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
    while (log_.size() > mark.logSize) {
        entries_[log_.back().id] = log_.back().was;
        log_.pop_back();
    }
    now_ = mark.sums;
    marks_.pop_back();
}

void ListTally::enter(int id, const Entry& entry) {
    now_.listed += entry.terms.listed;
    now_.aligned += entry.terms.aligned;
    if (!entry.summary.victims.empty()) now_.attackers.insert(id);
}

void ListTally::leave(int id) {
    now_.listed -= entries_[id].terms.listed;
    now_.aligned -= entries_[id].terms.aligned;
    now_.attackers.erase(id);
}

}  // namespace games::chinese_chess::loop
