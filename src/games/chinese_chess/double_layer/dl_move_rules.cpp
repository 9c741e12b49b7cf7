/*
 * Lists where the top piece of a point may go and decides what playing a listed target does.
 * listTargets picks the rule by kind; the ray pieces walk outward point by point, while the others
 * try fixed offsets through one shared step check. Each entry carries a capture flag, and
 * classifyMove combines that flag with the target's stack to choose between capture, stacking and
 * nothing. The position is only read here, and whether a move leaves the generals facing is a
 * separate question, answered by generalsFacing.
 */
#include "games/chinese_chess/double_layer/dl_move_rules.h"

#include <algorithm>

namespace games::chinese_chess::double_layer {
namespace {

using enum ChinesePieceType;

constexpr GridCoord kUp{0, 1}, kDown{0, -1}, kLeft{-1, 0}, kRight{1, 0};
constexpr GridCoord kRays[] = {kUp, kDown, kLeft, kRight};

bool empty(const DLBoardState& s, GridCoord c) {
    return s.height(c) == 0;
}
// A null piece is not foreign, so an empty point is never marked as a capture.
bool foreign(const DLPiece& mover, const DLPiece* other) {
    return other && other->seat != mover.seat;
}

void chariot(const DLBoardState& s, const DLPiece& me, GridCoord from, DLTargetList& out) {
    for (GridCoord dir : kRays) {
        for (GridCoord c = from + dir; onBoard(c); c = c + dir) {
            const DLPiece* top = s.top(c);
            if (!top) {
                out.push_back({c, false});
                continue;
            }
            // The first occupied point ends the ray. A foreign top is taken whatever the stack's
            // height; an own single piece can be stacked on; an own pair only blocks. With an own
            // single piece three points up, the ray lists two empty points and then that one.
            if (foreign(me, top))
                out.push_back({c, true});
            else if (s.height(c) == 1)
                out.push_back({c, false});
            break;
        }
    }
}

void cannon(const DLBoardState& s, const DLPiece& me, GridCoord from, DLTargetList& out) {
    for (GridCoord dir : kRays) {
        GridCoord c = from + dir;
        // Leaves c on the first occupied point, the screen, or off the board when the ray has
        // none. A stack of two still counts as one screen.
        for (; onBoard(c) && empty(s, c); c = c + dir) out.push_back({c, false});
        if (!onBoard(c)) continue;
        // The screen, a stacking target of either seat when it is a single piece.
        if (s.height(c) == 1) out.push_back({c, false});
        // Empty points behind the screen are skipped, not listed; only the next occupied point
        // matters, and only if its top is foreign.
        for (c = c + dir; onBoard(c) && empty(s, c); c = c + dir) {
        }
        if (onBoard(c) && foreign(me, s.top(c))) out.push_back({c, true});
    }
}

// A fixed step to `to`, allowed when `block` (if any) is empty and the piece may end there.
void step(const DLBoardState& s, const DLPiece& me, GridCoord to, const GridCoord* block,
          DLTargetList& out) {
    // The board test on the target must come before CanMoveTo reads its stack, and likewise the
    // block is checked to be on the board before its height is read.
    if (!onBoard(to) || (block && (!onBoard(*block) || !empty(s, *block))) || !CanMoveTo(s, me, to))
        return;
    out.push_back({to, foreign(me, s.top(to))});
}

void horse(const DLBoardState& s, const DLPiece& me, GridCoord from, DLTargetList& out) {
    constexpr GridCoord kJumps[] = {{1, 2},   {2, 1},   {-1, 2}, {-2, 1},
                                    {-1, -2}, {-2, -1}, {1, -2}, {2, -1}};
    for (GridCoord j : kJumps) {
        // The leg is the neighbour along the longer part of the jump: (1, 2) gives (x, y + 1), and
        // (-2, 1) gives (x - 1, y). Halving the 2 is exact in either sign.
        bool longY = j.y == 2 || j.y == -2;
        GridCoord leg =
            longY ? GridCoord{from.x, from.y + j.y / 2} : GridCoord{from.x + j.x / 2, from.y};
        step(s, me, from + j, &leg, out);
    }
}

void elephant(const DLBoardState& s, const DLPiece& me, GridCoord from, DLTargetList& out) {
    constexpr GridCoord kJumps[] = {{-2, 2}, {-2, -2}, {2, 2}, {2, -2}};
    for (GridCoord j : kJumps) {
        GridCoord to = from + j;
        GridCoord eye{from.x + j.x / 2, from.y + j.y / 2};
        // The half is that of the current row, not of the seat: from row 4 a jump to row 6 gives
        // 0.5 * -1.5, below zero, and is refused.
        if (onBoard(to) && !CrossRiver(from.y, to.y)) step(s, me, to, &eye, out);
    }
}

// The palace the piece stands in: the lower one when it is inside it, else the upper one.
bool inPalaceOf(GridCoord from, GridCoord c) {
    auto inside = [](GridCoord p, int minY) {
        return p.x >= 3 && p.x <= 5 && p.y >= minY && p.y <= minY + 2;
    };
    // From (4, 1) the allowed rows are 0 to 2; from anywhere outside the lower palace they are 7
    // to 9.
    int minY = inside(from, 0) ? 0 : 7;
    return inside(c, minY);
}

void palaceSteps(const DLBoardState& s, const DLPiece& me, GridCoord from,
                 const GridCoord (&steps)[4], DLTargetList& out) {
    for (GridCoord d : steps) {
        GridCoord to = from + d;
        if (inPalaceOf(from, to)) step(s, me, to, nullptr, out);
    }
}

void soldier(const DLBoardState& s, const DLPiece& me, GridCoord from, DLTargetList& out) {
    // Forward is derived from the half the soldier stands on, not from its seat, so the sign flips
    // at the river and the test below flips with it. Starting on row 3, it steps only up on rows 3
    // and 4; on row 5 it is two rows away and counts as passed, halfSign is -1, and the allowed
    // steps are up, left and right. Starting on row 6 mirrors this downwards.
    int halfSign = from.y <= 4 ? 1 : -1;
    bool passed = HasPassRiver(me, from.y);
    for (GridCoord d : kRays) {
        bool allowed =
            d.y != 0 ? (!passed && d.y == halfSign) || (passed && d.y != halfSign) : passed;
        if (allowed) step(s, me, from + d, nullptr, out);
    }
}

}  // namespace

bool CanMoveTo(const DLBoardState& state, const DLPiece& mover, GridCoord target) {
    int h = state.height(target);
    return h < kMaxLayer || foreign(mover, state.top(target));
}

// Entries are appended to `out`, which is not cleared first, so callers pass a fresh list.
void listTargets(const DLBoardState& state, GridCoord from, DLTargetList& out) {
    const DLPiece* me = state.top(from);
    if (!me) return;
    switch (me->kind) {
        case 车:
            return chariot(state, *me, from, out);
        case 炮:
            return cannon(state, *me, from, out);
        case 马:
            return horse(state, *me, from, out);
        case 象:
            return elephant(state, *me, from, out);
        case 士:
            return palaceSteps(state, *me, from, {{-1, 1}, {-1, -1}, {1, 1}, {1, -1}}, out);
        case 将:
            return palaceSteps(state, *me, from, {kLeft, kRight, kUp, kDown}, out);
        case 卒:
            return soldier(state, *me, from, out);
    }
}

std::vector<DLTarget> moveTargets(const DLBoardState& state, GridCoord from) {
    DLTargetList list;
    listTargets(state, from, list);
    return {list.begin(), list.end()};
}

DLMoveKind classifyMove(const DLBoardState& state, GridCoord from, GridCoord to) {
    DLTargetList list;
    listTargets(state, from, list);
    return classifyMove(state, from, list, to);
}

DLMoveKind classifyMove(const DLBoardState& state, GridCoord from, const DLTargetList& list,
                        GridCoord to) {
    const DLPiece* me = state.top(from);
    if (!me) return DLMoveKind::None;
    // The flag matters as much as the point: a cannon's single foreign screen is listed without
    // capture, so choosing it stacks on that piece instead of taking it.
    bool takes = list.contains({to, true});
    if (!takes && !list.contains({to, false})) return DLMoveKind::None;
    if (foreign(*me, state.top(to)) && takes) return DLMoveKind::Capture;
    if (state.height(to) < kMaxLayer && !takes) return DLMoveKind::Stack;
    return DLMoveKind::None;
}

bool generalsFacing(const DLBoardState& state) {
    for (int x = 0; x < ChineseChessboardGeometry::Size.x; ++x) {
        for (int y = 0; y <= 4; ++y) {
            const DLPiece* low = state.top({x, y});
            if (!low || low->kind != 将) continue;
            GridCoord c{x, y + 1};
            while (onBoard(c) && state.height(c) == 0) c = c + kUp;
            const DLPiece* high = state.top(c);
            if (high && high->kind == 将 && high->seat != low->seat) return true;
        }
    }
    return false;
}

}  // namespace games::chinese_chess::double_layer
