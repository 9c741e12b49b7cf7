/*
 * Builds move lists by walking from point to point over the two boards. Rays, jumps and soldier
 * steps go through GetOffsetGrids, which can answer with three points at the river, so a walk
 * branches there and continuedDy sets the vertical direction of each branch; advisor and general
 * stay in their palace. CheckWangDanger looks for generals in the move lists of the other pieces,
 * while CheckWangMeet walks the files itself. Nothing is kept between calls.
 */
#include "games/chinese_chess/four_seat/v4p_move_rules.h"

#include <algorithm>
#include <utility>

namespace games::chinese_chess::four_seat {
namespace {

using enum ChinesePieceType;

constexpr GridCoord kRayDirections[] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};

bool contains(const std::vector<V4PPoint>& list, V4PPoint p) {
    return std::find(list.begin(), list.end(), p) != list.end();
}

// The vertical part of a step that goes on from `p` for a piece standing on `own`: reversed where
// `p` lies on the other board in a half facing the same way as the piece's own, so the walk goes
// on away from the river.
int continuedDy(V4PPoint own, V4PPoint p, int dy) {
    // For a piece on row 4 of board 0 moving up, the walk enters board 1 at rows 5 and 4: from row
    // 5 it goes on with +1, from row 4 with -1 to row 3.
    return p.board != own.board && forwardDirOf(p.at.y) == forwardDirOf(own.at.y) ? -dy : dy;
}

class MoveList {
public:
    // Dereferences the piece on `from`, so that point must be occupied; moveTargets tests this
    // first. The state is held by reference and must outlive this object.
    MoveList(const V4PBoardState& state, V4PPoint from)
        : state_(state), from_(from), piece_(*state.at(from)) {}

    std::vector<V4PPoint> build() {
        switch (piece_.kind) {
            case 车:
                rays(false);
                break;
            case 炮:
                rays(true);
                break;
            case 马:
                horse();
                break;
            case 象:
                elephant();
                break;
            case 士:
                palace({{-1, 1}, {-1, -1}, {1, 1}, {1, -1}});
                break;
            case 将:
                palace({{-1, 0}, {1, 0}, {0, 1}, {0, -1}});
                break;
            case 卒:
                soldier();
                break;
        }
        // Moves the member out, so a MoveList is good for one build.
        return std::move(out_);
    }

private:
    bool ownPiece(V4PPoint p) const {
        const V4PPiece* other = state_.at(p);
        return other && other->seat == piece_.seat;
    }
    // Empty or holding another seat's piece.
    void addUnlessOwn(V4PPoint p) {
        if (!ownPiece(p)) out_.push_back(p);
    }

    // Depth-first walks of a chariot or cannon; every branch of a ray keeps its own screen.
    void rays(bool cannon) {
        for (GridCoord d : kRayDirections) {
            std::vector<std::pair<V4PPoint, bool>> stack{{from_, false}};
            while (!stack.empty()) {
                // Copies the entry, because pop_back destroys the stored one.
                auto [p, screened] = stack.back();
                stack.pop_back();
                for (V4PPoint q : GetOffsetGrids(p, {d.x, continuedDy(from_, p, d.y)})) {
                    // A chariot stops at the first piece, taking it if it belongs to another seat.
                    // A cannon passes that piece with `screened` set, adds no empty points behind
                    // it, and stops at the next piece on the branch, which it can take.
                    bool occupied = state_.at(q) != nullptr;
                    if (!occupied) {
                        if (!screened) out_.push_back(q);
                        stack.push_back({q, screened});
                    } else if (cannon && !screened) {
                        stack.push_back({q, true});
                    } else if (cannon || !screened) {
                        addUnlessOwn(q);
                    }
                }
            }
        }
    }

    void horse() {
        constexpr GridCoord kJumps[] = {{1, 2},   {2, 1},   {-1, 2}, {-2, 1},
                                        {-1, -2}, {-2, -1}, {1, -2}, {2, -1}};
        for (GridCoord j : kJumps) {
            bool longY = j.y == 2 || j.y == -2;
            GridCoord leg = longY ? GridCoord{0, j.y / 2} : GridCoord{j.x / 2, 0};
            // The second step is a single diagonal either way: jump {1, 2} splits into leg {0, 1}
            // and {1, 1}, jump {2, 1} into leg {1, 0} and {1, 1}.
            GridCoord second{longY ? j.x : j.x / 2, longY ? j.y / 2 : j.y};
            for (V4PPoint l : GetOffsetGrids(from_, leg)) {
                if (state_.at(l)) continue;
                // Only the mirrored leg point flips the sign, and GetOffsetGrids returns it last,
                // so the changed value is not carried over to another leg.
                second.y = continuedDy(from_, l, second.y);
                for (V4PPoint t : GetOffsetGrids(l, second)) addUnlessOwn(t);
            }
        }
    }

    // The eye is a point of this half, so the jump can never leave it.
    void elephant() {
        constexpr GridCoord kJumps[] = {{-2, 2}, {-2, -2}, {2, 2}, {2, -2}};
        for (GridCoord j : kJumps) {
            GridCoord eye{j.x / 2, j.y / 2};
            for (V4PPoint e : GetOffsetGrids(from_, eye)) {
                if (state_.at(e)) continue;
                eye.y = continuedDy(from_, e, eye.y);
                for (V4PPoint t : GetOffsetGrids(e, eye)) {
                    // From row 3 the jump {2, 2} has its eye on row 4, but its landing points lie
                    // on row 5 or on the other board, so CrossRiver drops them all.
                    if (!ownPiece(t) && !CrossRiver(from_, t)) out_.push_back(t);
                }
            }
        }
    }

    // Advisor and general: single steps on their own board inside the palace they stand in (the
    // upper one when they stand in neither).
    void palace(std::initializer_list<GridCoord> steps) {
        auto inLower = [](GridCoord c) { return c.x >= 3 && c.x <= 5 && c.y >= 0 && c.y <= 2; };
        auto inUpper = [](GridCoord c) { return c.x >= 3 && c.x <= 5 && c.y >= 7 && c.y <= 9; };
        bool lower = inLower(from_.at);
        for (GridCoord s : steps) {
            // Added directly, without GetOffsetGrids, so the step stays on its board. The palace
            // test also rejects points off the board, such as row -1 below (4, 0).
            V4PPoint t{from_.board, from_.at + s};
            if (lower ? inLower(t.at) : inUpper(t.at)) addUnlessOwn(t);
        }
    }

    void soldier() {
        constexpr GridCoord kSteps[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
        int half = forwardDirOf(from_.at.y);
        bool passed = HasPassRiver(piece_, from_);
        for (GridCoord s : kSteps) {
            // Before passing, only the half's forward step is open. A soldier that started on row
            // 3 and stands on row 5 of the same board has passed (5 - 3 > 1), so it moves sideways
            // or up, against that half's forward direction.
            bool allowed = s.y == 0 ? passed : (passed ? s.y != half : s.y == half);
            if (!allowed) continue;
            for (V4PPoint t : GetOffsetGrids(from_, s)) addUnlessOwn(t);
        }
    }

    const V4PBoardState& state_;
    V4PPoint from_;
    V4PPiece piece_;
    std::vector<V4PPoint> out_;
};

}  // namespace

std::vector<V4PPoint> GetOffsetGrids(V4PPoint source, GridCoord offset) {
    std::vector<V4PPoint> out;
    GridCoord t = source.at + offset;
    if (onBoard(t)) out.push_back({source.board, t});
    // Rows are whole numbers, so the product is never zero; it is negative when the step changes
    // sides. From row 4 of board 0, offset {0, 1} gives row 5 on board 0, then rows 5 and 4 on
    // board 1.
    if ((source.at.y - 4.5) * (t.y - 4.5) < 0) {
        int other = 1 - source.board;
        if (onBoard(t)) out.push_back({other, t});
        GridCoord mirrored{t.x, kRows - 1 - t.y};
        if (onBoard(mirrored)) out.push_back({other, mirrored});
    }
    return out;
}

std::vector<V4PPoint> moveTargets(const V4PBoardState& state, V4PPoint from) {
    if (!state.at(from)) return {};
    return MoveList(state, from).build();
}

bool IsReachable(const V4PBoardState& state, V4PPoint from, V4PPoint target) {
    return contains(moveTargets(state, from), target);
}

std::vector<V4PPoint> CheckWangMeet(const V4PBoardState& state) {
    std::vector<V4PPoint> out;
    for (V4PPoint g : state.occupied()) {
        const V4PPiece& general = *state.at(g);
        if (general.kind != 将) continue;
        int f = forwardDirOf(g.at.y);
        std::vector<V4PPoint> seen;
        std::vector<V4PPoint> stack{g};
        while (!stack.empty()) {
            V4PPoint p = stack.back();
            stack.pop_back();
            for (V4PPoint q : GetOffsetGrids(p, {0, continuedDy(g, p, f)})) {
                const V4PPiece* other = state.at(q);
                if (!other) {
                    stack.push_back(q);
                } else if (other->kind == 将 && other->seat != general.seat) {
                    seen.push_back(q);
                }
            }
        }
        if (seen.empty()) continue;
        seen.insert(seen.begin(), g);
        // Generals that see each other turn up from both ends, so the merge skips points already
        // listed.
        for (V4PPoint p : seen) {
            if (!contains(out, p)) out.push_back(p);
        }
    }
    return out;
}

WangDanger CheckWangDanger(const V4PBoardState& state) {
    WangDanger danger;
    std::vector<V4PPoint> pieces = state.occupied();
    std::vector<std::vector<V4PPoint>> reach;
    // reach[i] belongs to pieces[i]; building the lists once here saves doing it again for each
    // general.
    for (V4PPoint p : pieces) reach.push_back(moveTargets(state, p));
    for (V4PPoint g : pieces) {
        const V4PPiece& general = *state.at(g);
        if (general.kind != 将 || general.seat == kNoSeat) continue;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const V4PPiece& attacker = *state.at(pieces[i]);
            // A piece without a seat cannot be named in the warning.
            if (attacker.seat == general.seat || attacker.seat == kNoSeat) continue;
            // Ends the search for a seat that is already listed, so it appears once however many
            // pieces attack it, and attackers[i] stays paired with threatened[i].
            if (std::find(danger.threatened.begin(), danger.threatened.end(), general.seat) !=
                danger.threatened.end())
                break;
            if (!contains(reach[i], g)) continue;
            danger.attackers.push_back(attacker.seat);
            danger.threatened.push_back(general.seat);
        }
    }
    return danger;
}

}  // namespace games::chinese_chess::four_seat
