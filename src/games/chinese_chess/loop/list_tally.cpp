#include "games/chinese_chess/loop/list_tally.h"

#include <cassert>

namespace games::chinese_chess::loop {

void ListTally::clear() {
    now_ = {};
    log_.clear();
    marks_.clear();
}

void ListTally::add(int id, const ListSummary& summary, int term) {
    entries_[id] = {summary, term};
    enter(id, entries_[id]);
}

void ListTally::startMove() {
    marks_.push_back({log_.size(), now_});
}

void ListTally::change(int id, const ListSummary& summary, int term) {
    assert(!marks_.empty());
    log_.push_back({id, entries_[id]});
    now_.total -= entries_[id].term;
    now_.attackers.erase(id);
    entries_[id] = {summary, term};
    enter(id, entries_[id]);
}

void ListTally::drop(int id) {
    assert(!marks_.empty());
    now_.total -= entries_[id].term;
    now_.attackers.erase(id);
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
    now_.total += entry.term;
    if (!entry.summary.victims.empty()) now_.attackers.insert(id);
}

}  // namespace games::chinese_chess::loop
