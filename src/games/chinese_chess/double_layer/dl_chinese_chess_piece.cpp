/*
 * Bridges the scene's pieces and the double-layer rules. A piece asks its board for a snapshot,
 * runs the rules on its own point and maps the resulting coordinates back to the board's grid
 * objects. The soldier also keeps a start row, taken at game start or restored from a record, and
 * passes it to the rules through its description.
 */
#include "games/chinese_chess/double_layer/dl_chinese_chess_piece.h"

#include <charconv>

#include "framework/pawn.h"
#include "games/chinese_chess/double_layer/dl_chinese_chess_board.h"
#include "games/chinese_chess/double_layer/dl_move_rules.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/render/renderers.h"

namespace games::chinese_chess::double_layer {

void DL_ChineseChessPieceBase::OnCreated(framework::ChessGridBase* g, framework::Pawn* pieceOwner) {
    ChinesePieceBase::OnCreated(g, pieceOwner);
    SetPawnColor();
}

// Does nothing when the child, its label or the owner is absent; the alpha is 1 whatever the
// pawn's own colour says.
void DL_ChineseChessPieceBase::SetPawnColor() {
    engine::Transform* sprite = transform().childCount() > 0 ? transform().child(0) : nullptr;
    auto* label = sprite ? sprite->gameObject().getComponent<engine::TextLabel3D>() : nullptr;
    if (!label || !owner) return;
    label->color = {owner->pawnColor.r, owner->pawnColor.g, owner->pawnColor.b, 1};
}

std::vector<ChineseChessGrid*> DL_ChineseChessPieceBase::targets(bool capturesOnly) const {
    std::vector<ChineseChessGrid*> out;
    auto* at = dynamic_cast<DL_ChineseChessGrid*>(ParentGrid());
    auto* board = at ? dynamic_cast<DL_ChineseChessBoard*>(at->ParentBoard()) : nullptr;
    // The rules answer for whatever lies on top of the point, so a covered piece must stop here or
    // it would be given the moves of the piece above it.
    if (!board || at->topPiece() != this) return out;
    for (const DLTarget& t : moveTargets(board->snapshot(), {at->coord.x, at->coord.y})) {
        if (!capturesOnly || t.capture) out.push_back(board->point(t.to));
    }
    return out;
}

std::vector<ChineseChessGrid*> DL_ChineseChessPieceBase::GetMoveable() const {
    return targets(false);
}

std::vector<ChineseChessGrid*> DL_ChineseChessPieceBase::GetEatable() const {
    return targets(true);
}

bool DL_ChineseChessPieceBase::CrossRiver(const ChineseChessGrid& g1,
                                          const ChineseChessGrid& g2) const {
    // Two different boards count as crossed whatever the rows; when either board is null, the rows
    // alone decide.
    if (g1.ParentBoard() && g2.ParentBoard() && g1.ParentBoard() != g2.ParentBoard()) return true;
    return double_layer::CrossRiver(g1.coord.y, g2.coord.y);
}

bool DL_ChineseChessPieceBase::CanMoveTo(const ChineseChessGrid& point) const {
    auto* grid = dynamic_cast<const DL_ChineseChessGrid*>(&point);
    if (!grid) return false;
    DL_ChineseChessPieceBase* top = grid->topPiece();
    // The top piece is read only when the stack is full, so an empty point, whose top may be null,
    // is accepted before the owner test.
    return grid->TotalLayers() < DL_ChineseChessGrid::maxLayer ||
           !framework::SamePawn(top->owner, owner);
}

void DL_ChineseChessPiece_Zu::OnGameStart() {
    DL_ChineseChessPieceBase::OnGameStart();
    if (ParentGrid()) startY = ParentGrid()->coord.y;
}

std::string DL_ChineseChessPiece_Zu::GetPieceData() const {
    return std::to_string(startY);
}

void DL_ChineseChessPiece_Zu::RestorePieceData(std::string_view data) {
    // Without a "|", find gives npos and substr keeps the whole text; "3|x" yields "3".
    std::string_view field = data.substr(0, data.find('|'));
    int value = 0;
    auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // Both tests are needed: from_chars reads "3a" as 3 without an error, and only the end pointer
    // shows the leftover. An empty field fails with an error.
    if (error != std::errc() || end != field.data() + field.size()) {
        engine::Log::errorf("DoubleLayerChineseChess", "soldier data '{}' is no start row; kept {}",
                            data, startY);
        return;
    }
    startY = value;
}

DLPiece DL_ChineseChessPiece_Zu::describe(std::int8_t seat) const {
    return DLPiece{type, seat, static_cast<std::int8_t>(startY)};
}

bool DL_ChineseChessPiece_Zu::HasPassRiver() const {
    // Seat 0 is only a filler, because the river test reads nothing but the start row.
    return ParentGrid() && double_layer::HasPassRiver(describe(0), ParentGrid()->coord.y);
}

}  // namespace games::chinese_chess::double_layer
