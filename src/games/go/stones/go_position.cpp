/*
 * Holds a board as plain numbered points so that moves can be tried without touching the real
 * cells. Copy() reads states, neighbours and ko memory once, and the constructor groups the stones
 * into strings with their liberty counts. Play() then judges a move from these tables alone and
 * leaves them unchanged, so many moves can be tried on one position. MakeGoPlay() carries a chosen
 * move back to the cells, which must be listed in the order used for the copy.
 */
#include "games/go/stones/go_position.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "framework/chess_grid_base.h"

namespace games::go {

using framework::ChessGridBase;
using framework::GridBWState;

std::vector<framework::ChessGridChange> MakeGoPlay(const std::vector<ChessGridBase*>& points,
                                                   const GoPlay& play, GridBWState colour) {
    std::vector<framework::ChessGridChange> changes{
        {points.at(static_cast<std::size_t>(play.placed)), colour}};
    for (int p : play.captured)
        changes.emplace_back(points.at(static_cast<std::size_t>(p)), GridBWState::Null);
    // Nothing is applied until every index has been looked up, so one out of range throws with the
    // board still untouched.
    for (const framework::ChessGridChange& c : changes) c.Do();
    return changes;
}

GoPosition::GoPosition(std::vector<GridBWState> states, std::vector<std::vector<int>> neighbours,
                       GoKo ko)
    : states_(std::move(states)), neighbours_(std::move(neighbours)), ko_(ko) {
    assert(states_.size() == neighbours_.size());
    // This reads both tables, so it has to follow their initialisation.
    findStrings();
}

GoPosition GoPosition::Copy(const GoBoardView& board, const KoMemory& ko) {
    std::unordered_map<const ChessGridBase*, int> index;
    for (std::size_t i = 0; i < board.points.size(); ++i)
        index.emplace(board.points[i], static_cast<int>(i));
    // Most lookups are settled by address. A cell that is not in points, such as one on another
    // copy of the board, is matched by samePoint, and -1 means it has no counterpart.
    auto indexOf = [&](const ChessGridBase* g) {
        if (auto it = index.find(g); it != index.end()) return it->second;
        for (std::size_t i = 0; i < board.points.size(); ++i)
            if (board.samePoint(*board.points[i], *g)) return static_cast<int>(i);
        return -1;
    };
    std::vector<GridBWState> states;
    std::vector<std::vector<int>> neighbours;
    for (ChessGridBase* p : board.points) {
        states.push_back(p->State());
        std::vector<int>& around = neighbours.emplace_back();
        for (ChessGridBase* n : board.neighbors(p))
            if (int i = indexOf(n); i >= 0) around.push_back(i);
    }
    GoKo plainKo;
    if (ko && ko->current.target) {
        // If the stone isn't found this is -1, which equals no captured point, so no retake is
        // refused.
        plainKo.placed = indexOf(ko->current.target);
        plainKo.captures = static_cast<int>(ko->otherChanges.size());
    }
    return GoPosition(std::move(states), std::move(neighbours), plainKo);
}

void GoPosition::findStrings() {
    stringOf_.assign(states_.size(), -1);
    // Each empty point remembers the last string that counted it. Strings are filled one after
    // another, so a single id is enough: a point beside two stones of string 3 adds one liberty
    // there and can still add one to string 4.
    std::vector<int> libertyMark(states_.size(), -1);
    std::vector<int> pending;
    for (int start = 0; start < size(); ++start) {
        if (state(start) == GridBWState::Null || stringOf(start) >= 0) continue;
        const int id = static_cast<int>(members_.size());
        std::vector<int>& members = members_.emplace_back();
        int libs = 0;
        // Points are marked when pushed, not when popped, so none enters the stack twice.
        stringOf_[static_cast<std::size_t>(start)] = id;
        pending.push_back(start);
        while (!pending.empty()) {
            int p = pending.back();
            pending.pop_back();
            members.push_back(p);
            for (int n : neighbours(p)) {
                auto at = static_cast<std::size_t>(n);
                if (states_[at] == GridBWState::Null) {
                    if (libertyMark[at] != id) ++libs;
                    libertyMark[at] = id;
                } else if (states_[at] == state(start) && stringOf_[at] < 0) {
                    stringOf_[at] = id;
                    pending.push_back(n);
                }
            }
        }
        std::sort(members.begin(), members.end());
        liberties_.push_back(libs);
        // Strings without a liberty are listed apart because Play() must take them wherever they
        // stand.
        if (libs == 0) breathless_.push_back(id);
    }
}

std::vector<int> GoPosition::EmptyPoints() const {
    std::vector<int> out;
    for (int p = 0; p < size(); ++p)
        if (state(p) == GridBWState::Null) out.push_back(p);
    return out;
}

std::optional<GoPlay> GoPosition::Play(int point, GridBWState colour) const {
    assert(state(point) == GridBWState::Null && colour != GridBWState::Null);
    const GridBWState other = Opponent(colour);
    std::vector<int> taken;
    // A string may touch the point on several sides; it is entered once, so its stones are not
    // listed twice.
    auto take = [&](int string) {
        if (std::find(taken.begin(), taken.end(), string) == taken.end()) taken.push_back(string);
    };
    // A neighbouring opponent string whose one liberty is this point loses it.
    for (int n : neighbours(point))
        if (state(n) == other && liberties(stringOf(n)) == 1) take(stringOf(n));
    // A string that has no liberty already is taken by any move, as a scan of the board finds.
    bool remote = false;
    for (int s : breathless_) {
        if (state(members_[static_cast<std::size_t>(s)].front()) != other) continue;
        take(s);
        remote = true;
    }
    GoPlay play{point, {}};
    for (int s : taken) {
        const std::vector<int>& m = members_[static_cast<std::size_t>(s)];
        play.captured.insert(play.captured.end(), m.begin(), m.end());
    }
    // Gives the captures in board order, which breathes() also relies on for its binary search.
    std::sort(play.captured.begin(), play.captured.end());
    // The ko test in numbers: if the last move placed a stone at 40 and took one, a move that
    // takes only 40 is refused.
    const bool koRetake =
        play.captured.size() == 1 && ko_.captures == 1 && play.captured.front() == ko_.placed;
    if (koRetake || !breathes(point, colour, play.captured, remote)) return std::nullopt;
    return play;
}

// Decides whether the new stone's string would have a liberty, using the counts from before the
// move instead of filling the string again.
bool GoPosition::breathes(int point, GridBWState colour, const std::vector<int>& captured,
                          bool remoteCaptures) const {
    auto removed = [&](int p) { return std::binary_search(captured.begin(), captured.end(), p); };
    for (int n : neighbours(point)) {
        // A neighbour list may name the point itself. It is still Null in the table and would pass
        // as a liberty of its own.
        if (n == point) continue;
        if (state(n) == GridBWState::Null || removed(n)) return true;
        // This point was one liberty of a string of its own colour; another one stays.
        if (state(n) == colour && liberties(stringOf(n)) >= 2) return true;
    }
    // A captured string beside the point has already returned true above, so only captures made
    // elsewhere need the longer search.
    if (!remoteCaptures) return false;
    // Stones taken elsewhere may open a liberty to a joined string.
    for (int n : neighbours(point)) {
        if (state(n) != colour) continue;
        // Each stone of a joined string is checked for a captured neighbour, since the opened
        // liberty may lie far from the point.
        for (int m : members_[static_cast<std::size_t>(stringOf(n))])
            for (int around : neighbours(m))
                if (removed(around)) return true;
    }
    return false;
}

}  // namespace games::go
