/*
 * Ties scene pieces to the four-seat rules, which work on plain points and piece values. A piece
 * finds its point and, through the board, the model; it asks the rules for targets on a snapshot
 * of the position and turns each target back into a grid of the model. A soldier also notes its
 * start row and board when the game starts and hands both to the rules, which decide from them
 * whether it has passed the river.
 */
#include "games/chinese_chess/four_seat/v4p_chinese_piece.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "framework/pawn.h"
#include "games/chinese_chess/four_seat/v4p_chinese_chess_board.h"
#include "games/chinese_chess/four_seat/v4p_chinese_chess_model_manager.h"
#include "games/chinese_chess/four_seat/v4p_move_rules.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/render/renderers.h"

namespace games::chinese_chess::four_seat {
namespace {

// Null for a null grid as well as for a grid of another kind, so callers test the result before
// use.
const V4P_ChineseChessGrid* pointOf(const framework::ChessGridBase* g) {
    return dynamic_cast<const V4P_ChineseChessGrid*>(g);
}

// True only when the whole field is a number: an empty field, a leading space or trailing text as
// in "3x" fails.
bool readInt(std::string_view field, int& value) {
    auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    return error == std::errc() && end == field.data() + field.size();
}

}  // namespace

void V4P_ChinesePieceBase::OnCreated(framework::ChessGridBase* g, framework::Pawn* pieceOwner) {
    ChinesePieceBase::OnCreated(g, pieceOwner);
    SetPawnColor();
}

void V4P_ChinesePieceBase::SetPawnColor() {
    if (!owner) return;
    engine::Color c{owner->pawnColor.r, owner->pawnColor.g, owner->pawnColor.b, 1};
    for (int i = 0; i < std::min(2, transform().childCount()); ++i) {
        engine::GameObject& child = transform().child(i)->gameObject();
        if (auto* text = child.getComponent<engine::TextLabel3D>()) text->color = c;
        if (auto* rim = child.getComponent<engine::MeshRenderer>()) rim->material.color = c;
    }
}

std::vector<ChineseChessGrid*> V4P_ChinesePieceBase::GetMoveable() const {
    std::vector<ChineseChessGrid*> out;
    const V4P_ChineseChessGrid* at = pointOf(ParentGrid());
    const V4P_ChineseChessModelManager* model = at && at->board() ? at->board()->model() : nullptr;
    // A piece that stands on no four-seat point, or on a board without a model, has an empty move
    // list.
    if (!at || !model) return out;
    for (V4PPoint target : moveTargets(model->snapshot(), at->point()))
        out.push_back(model->grid(target));
    return out;
}

// Compares addresses, so the point must be the model's own grid object and not a copy; the list is
// built anew on each call.
bool V4P_ChinesePieceBase::IsReachable(const ChineseChessGrid& point) const {
    std::vector<ChineseChessGrid*> list = GetMoveable();
    return std::find(list.begin(), list.end(), &point) != list.end();
}

bool V4P_ChinesePieceBase::CrossRiver(const ChineseChessGrid& g1,
                                      const ChineseChessGrid& g2) const {
    const V4P_ChineseChessGrid* a = pointOf(&g1);
    const V4P_ChineseChessGrid* b = pointOf(&g2);
    return a && b && four_seat::CrossRiver(a->point(), b->point());
}

void V4P_ChinesePiece_Zu::OnGameStart() {
    V4P_ChinesePieceBase::OnGameStart();
    if (const V4P_ChineseChessGrid* at = pointOf(ParentGrid())) {
        startY = at->coord.y;
        startBoardIndex = at->point().board;
    }
}

std::string V4P_ChinesePiece_Zu::GetPieceData() const {
    return fmt::format("{}|{}", startY, startBoardIndex);
}

void V4P_ChinesePiece_Zu::RestorePieceData(std::string_view data) {
    std::size_t bar = data.find('|');
    // The text is read into locals first, so a half-valid one changes nothing. "6|1" gives row 6
    // on board 1; "6|1|0" fails because its second field, "1|0", is not a number to its end.
    int row = 0, board = 0;
    bool valid = bar != std::string_view::npos && readInt(data.substr(0, bar), row) &&
                 readInt(data.substr(bar + 1), board) && onBoard({0, row}) &&
                 (board == 0 || board == 1);
    if (!valid) {
        engine::Log::errorf("FourSeatChineseChess",
                            "soldier data '{}' is no start row and board; kept {}|{}", data, startY,
                            startBoardIndex);
        return;
    }
    startY = row;
    startBoardIndex = board;
}

V4PPiece V4P_ChinesePiece_Zu::describe(std::int8_t seat) const {
    return V4PPiece{type, seat, static_cast<std::int8_t>(startY),
                    static_cast<std::int8_t>(startBoardIndex)};
}

bool V4P_ChinesePiece_Zu::HasPassRiver() const {
    const V4P_ChineseChessGrid* at = pointOf(ParentGrid());
    // Seat 0 is only a filler: the rule reads the start row and board, not the seat.
    return at && four_seat::HasPassRiver(describe(0), at->point());
}

}  // namespace games::chinese_chess::four_seat
