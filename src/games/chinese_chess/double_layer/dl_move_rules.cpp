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
bool foreign(const DLPiece& mover, const DLPiece* other) {
    return other && other->seat != mover.seat;
}

void chariot(const DLBoardState& s, const DLPiece& me, GridCoord from, std::vector<DLTarget>& out) {
    for (GridCoord dir : kRays) {
        for (GridCoord c = from + dir; onBoard(c); c = c + dir) {
            const DLPiece* top = s.top(c);
            if (!top) {
                out.push_back({c, false});
                continue;
            }
            if (foreign(me, top))
                out.push_back({c, true});
            else if (s.height(c) == 1)
                out.push_back({c, false});
            break;
        }
    }
}

void cannon(const DLBoardState& s, const DLPiece& me, GridCoord from, std::vector<DLTarget>& out) {
    for (GridCoord dir : kRays) {
        GridCoord c = from + dir;
        for (; onBoard(c) && empty(s, c); c = c + dir) out.push_back({c, false});
        if (!onBoard(c)) continue;
        // The screen, a stacking target of either seat when it is a single piece.
        if (s.height(c) == 1) out.push_back({c, false});
        for (c = c + dir; onBoard(c) && empty(s, c); c = c + dir) {
        }
        if (onBoard(c) && foreign(me, s.top(c))) out.push_back({c, true});
    }
}

// A fixed step to `to`, allowed when `block` (if any) is empty and the piece may end there.
void step(const DLBoardState& s, const DLPiece& me, GridCoord to, const GridCoord* block,
          std::vector<DLTarget>& out) {
    if (!onBoard(to) || (block && (!onBoard(*block) || !empty(s, *block))) || !CanMoveTo(s, me, to))
        return;
    out.push_back({to, foreign(me, s.top(to))});
}

void horse(const DLBoardState& s, const DLPiece& me, GridCoord from, std::vector<DLTarget>& out) {
    constexpr GridCoord kJumps[] = {{1, 2},   {2, 1},   {-1, 2}, {-2, 1},
                                    {-1, -2}, {-2, -1}, {1, -2}, {2, -1}};
    for (GridCoord j : kJumps) {
        bool longY = j.y == 2 || j.y == -2;
        GridCoord leg =
            longY ? GridCoord{from.x, from.y + j.y / 2} : GridCoord{from.x + j.x / 2, from.y};
        step(s, me, from + j, &leg, out);
    }
}

void elephant(const DLBoardState& s, const DLPiece& me, GridCoord from,
              std::vector<DLTarget>& out) {
    constexpr GridCoord kJumps[] = {{-2, 2}, {-2, -2}, {2, 2}, {2, -2}};
    for (GridCoord j : kJumps) {
        GridCoord to = from + j;
        GridCoord eye{from.x + j.x / 2, from.y + j.y / 2};
        if (onBoard(to) && !CrossRiver(from.y, to.y)) step(s, me, to, &eye, out);
    }
}

// The palace the piece stands in: the lower one when it is inside it, else the upper one.
bool inPalaceOf(GridCoord from, GridCoord c) {
    auto inside = [](GridCoord p, int minY) {
        return p.x >= 3 && p.x <= 5 && p.y >= minY && p.y <= minY + 2;
    };
    int minY = inside(from, 0) ? 0 : 7;
    return inside(c, minY);
}

void palaceSteps(const DLBoardState& s, const DLPiece& me, GridCoord from,
                 const GridCoord (&steps)[4], std::vector<DLTarget>& out) {
    for (GridCoord d : steps) {
        GridCoord to = from + d;
        if (inPalaceOf(from, to)) step(s, me, to, nullptr, out);
    }
}

void soldier(const DLBoardState& s, const DLPiece& me, GridCoord from, std::vector<DLTarget>& out) {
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

std::vector<DLTarget> moveTargets(const DLBoardState& state, GridCoord from) {
    std::vector<DLTarget> out;
    const DLPiece* me = state.top(from);
    if (!me) return out;
    switch (me->kind) {
        case 车:
            chariot(state, *me, from, out);
            break;
        case 炮:
            cannon(state, *me, from, out);
            break;
        case 马:
            horse(state, *me, from, out);
            break;
        case 象:
            elephant(state, *me, from, out);
            break;
        case 士:
            palaceSteps(state, *me, from, {{-1, 1}, {-1, -1}, {1, 1}, {1, -1}}, out);
            break;
        case 将:
            palaceSteps(state, *me, from, {kLeft, kRight, kUp, kDown}, out);
            break;
        case 卒:
            soldier(state, *me, from, out);
            break;
    }
    return out;
}

DLMoveKind classifyMove(const DLBoardState& state, GridCoord from, GridCoord to) {
    const DLPiece* me = state.top(from);
    if (!me) return DLMoveKind::None;
    std::vector<DLTarget> list = moveTargets(state, from);
    auto inList = [&](bool capture) {
        return std::find(list.begin(), list.end(), DLTarget{to, capture}) != list.end();
    };
    if (!inList(false) && !inList(true)) return DLMoveKind::None;
    if (foreign(*me, state.top(to)) && inList(true)) return DLMoveKind::Capture;
    if (state.height(to) < kMaxLayer && !inList(true)) return DLMoveKind::Stack;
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
