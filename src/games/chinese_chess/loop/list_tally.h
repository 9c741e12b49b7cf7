// Per piece of a search position, the length of its move list and the pieces its captures would
// take, changed by the search's own moves only for the pieces a move can reach, so that a leaf's
// evaluation reads them instead of walking every list. Beside them it keeps the sums of the terms
// the search gives for each piece on the board, and the pieces whose lists capture. Each move's
// changes are logged, so taking the move back restores them.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <vector>

#include "games/chinese_chess/loop/piece_set.h"

namespace games::chinese_chess::loop {

// What a piece's move list amounts to for the evaluation.
struct ListSummary {
    int count = 0;     // entries of the list
    PieceSet victims;  // the pieces standing on its capture entries

    bool operator==(const ListSummary&) const = default;
};

// A piece's shares of the evaluation that the tally sums, from the computer's side.
struct ListTerms {
    int listed = 0;   // what its list decides
    int aligned = 0;  // 1 or -1 for a piece that the aligned bonus counts, else 0
};

class ListTally {
public:
    const ListSummary& operator[](int id) const { return entries_[id].summary; }
    // The sums of the terms of the pieces on the board.
    int listed() const { return now_.listed; }
    int aligned() const { return now_.aligned; }
    // The pieces on the board whose lists have a capture entry.
    const PieceSet& attackers() const { return now_.attackers; }

    // Empties the tally for a new position; add() then enters each piece on the board.
    void clear();
    void add(int id, const ListSummary& summary, ListTerms terms);
    // Opens the log of one move; change() and drop() then record what they replace.
    void startMove() { marks_.push_back({log_.size(), now_}); }
    void change(int id, const ListSummary& summary, ListTerms terms) {
        assert(!marks_.empty());
        log_.push_back({id, entries_[id]});
        leave(id);
        entries_[id] = {summary, terms};
        enter(id, entries_[id]);
    }
    // A captured piece leaves the board, its summary kept for its return.
    void drop(int id);
    // Restores what the last opened move changed.
    void takeBack();

private:
    struct Entry {
        ListSummary summary;
        ListTerms terms;
    };
    struct Sums {
        int listed = 0;
        int aligned = 0;
        PieceSet attackers;
    };
    struct Replaced {
        int id;
        Entry was;
    };
    struct Mark {
        std::size_t logSize;
        Sums sums;
    };

    void enter(int id, const Entry& entry) {
        now_.listed += entry.terms.listed;
        now_.aligned += entry.terms.aligned;
        if (!entry.summary.victims.empty()) now_.attackers.insert(id);
    }
    void leave(int id) {
        now_.listed -= entries_[id].terms.listed;
        now_.aligned -= entries_[id].terms.aligned;
        now_.attackers.erase(id);
    }

    std::array<Entry, kSquares> entries_{};
    Sums now_;
    std::vector<Replaced> log_;
    std::vector<Mark> marks_;
};

}  // namespace games::chinese_chess::loop
