// The board-view manager of the double-layer mode: builds the board, applies and relays the
// selection and the moves, picks the point nearest a hit on the board, and shows the selected
// piece's moves.
#pragma once

#include <memory>
#include <vector>

#include "framework/model_manager_base.h"
#include "games/chinese_chess/double_layer/dl_chinese_chess_board.h"

namespace games::chinese_chess::double_layer {

class DL_ChineseChessModelManager : public framework::ModelManagerBase {
public:
    static constexpr const char* kSelectChess = "SelectChessRPC";
    static constexpr const char* kMoveChess = "MoveChessRPC";
    // A hit farther than this from every point picks none.
    static constexpr float kPickDistance = 2.0f;

    std::unique_ptr<DL_ChineseChessBoard> board;
    std::vector<engine::GameObject*> highLights;
    ChineseChessGrid* currentSelected = nullptr;

    // The board under the model object's first child, measured from that child's first child.
    void InitModel() override;
    void ProcessMessage(const std::string& message, const online::NetworkParas& para) override;
    virtual ChineseChessGrid* WorldToGrid(engine::Vec3 world) const;
    virtual void SetHighLights(const std::vector<int>* xs, const std::vector<int>* ys);
    // Applies the move first, then relays it.
    virtual void Network_MoveChess(const ChineseChessGrid& from, const ChineseChessGrid& to,
                                   bool eat);
    // On the target, takes the top piece when `eat`, then receives the source's top piece.
    virtual void MoveChessRPC(int fromX, int fromY, int toX, int toY, bool eat);

    // The board's points in list order.
    std::vector<DL_ChineseChessGrid*> AllGrids() const;
    DL_ChineseChessGrid* point(GridCoord at) const { return board ? board->point(at) : nullptr; }
    // Relays the selection first, then applies it; none relays (-1, -1).
    void Network_SelectChess(ChineseChessGrid* point);
    // Selects the point (x, y); x = -1 selects none.
    void SelectChessRPC(int x, int y);
    void SetHighlights(const std::vector<ChineseChessGrid*>* points);
    void ClearHighlights();

private:
    void receiveSelect(const online::NetworkParas& para);
    void receiveMove(const online::NetworkParas& para);
};

}  // namespace games::chinese_chess::double_layer
