// One point of the double-layer board: a stack of up to two pieces, bottom first. The point's
// piece is its top piece; the stack is the point's only store of pieces and owns their objects.
#pragma once

#include <string>
#include <vector>

#include "games/chinese_chess/double_layer/grid_state_multi_layer_record.h"
#include "games/chinese_chess/model/chinese_chess_grid.h"

namespace games::chinese_chess::double_layer {

class DL_ChineseChessPieceBase;

class DL_ChineseChessGrid : public ChineseChessGrid {
public:
    static constexpr int maxLayer = 2;
    float layerHeight =
        2.3f;  // world distance between two stacked pieces along the board's up axis
    std::vector<DL_ChineseChessPieceBase*> LayerPieces;  // bottom first

    DL_ChineseChessGrid(framework::Chessboard2DBase* board, framework::GridCoord coordinate,
                        framework::Pawn* halfOwner);

    framework::PieceBase* Piece() const override;
    std::string PiecePath() const override { return "DL_ChinesePiece"; }
    // The templates are shared by both seats.
    bool DifferentPiece() const override { return false; }
    // Moves the source point's top piece onto this point's stack.
    void ReceiveChess(ChineseChessGrid& source) override;
    // Replaces the point's contents by a two-piece stack; null when no template fits.
    ChinesePieceBase* ClearAndCreateChess(const std::string& seatName,
                                          ChinesePieceType kind) override;
    ChinesePieceBase* ClearAndCreateChess(const std::string& seatName,
                                          const std::string& templateName) override;
    void ClearChess() override;
    // Rebuilds the stack from a replay record's layers.
    virtual void RestoreStackPieces(const std::vector<framework::GridStateRecord>& records);
    // Removes the top piece and its object: a capture.
    virtual void ClearTopChess();

    int TotalLayers() const { return static_cast<int>(LayerPieces.size()); }
    DL_ChineseChessPieceBase* topPiece() const {
        return LayerPieces.empty() ? nullptr : LayerPieces.back();
    }
    // This point's replay record.
    GridStateMultiLayerRecord record() const;

private:
    // The template of the folder that `matches`, made twice into a fresh stack.
    template <class Match>
    ChinesePieceBase* createStack(const std::string& seatName, Match matches);
    // A new piece from a template on top of the stack, facing by `upperFacing`.
    DL_ChineseChessPieceBase* pushNew(const std::string& templateName, const std::string& seatName,
                                      bool upperFacing);
    engine::Vec3 layerPos(int layer) const;
};

}  // namespace games::chinese_chess::double_layer
