// The board-view manager of the four-seat mode: builds the two joined boards, picks the point
// nearest a hit on a board, applies and relays the selection, moves and removals on both
// boards, shows the selected piece's moves, and arranges the boards crossed (3D) or side by
// side (2D) with an opaque or a see-through material.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "framework/model_manager_base.h"
#include "games/chinese_chess/four_seat/v4p_chinese_chess_board.h"
#include "platform/render/renderers.h"

namespace games::chinese_chess::four_seat {

class V4P_ChineseChessModelManager : public framework::ModelManagerBase {
public:
    static constexpr const char* kSelectChess = "SelectChessRPC";
    static constexpr const char* kMoveChess = "MoveChessRPC";
    static constexpr const char* kClearChess = "ClearChessRPC";
    // A hit farther than this from every point of the hit board picks none.
    static constexpr float kPickDistance = 1.0f;
    // A slider value above this shows the boards opaque.
    static constexpr float kOpaqueAbove = 0.9f;

    std::array<std::unique_ptr<V4P_ChineseChessBoard>, kBoards> boards;
    std::vector<engine::GameObject*> highLights;
    ChineseChessGrid* currentSelected = nullptr;
    std::vector<engine::Material> boardMats;  // 0 the opaque board material, 1 the see-through one

    // Board i under the model object's i-th child, measured from that child's first child; board
    // 0 holds seats 0 (lower) and 2, board 1 seats 3 (lower) and 1.
    void InitModel() override;
    void ProcessMessage(const std::string& message, const online::NetworkParas& para) override;
    virtual V4P_ChineseChessGrid* WorldToGrid(const V4P_ChineseChessBoard& board,
                                              engine::Vec3 world) const;
    virtual void SetHighLights(const std::vector<int>* boardIndexes, const std::vector<int>& xs,
                               const std::vector<int>& ys);
    // Applies the move first, then relays it.
    virtual void Network_MoveChess(V4PPoint from, V4PPoint to);
    virtual void ClearChessRPC(int board, int x, int y);
    // Clears the target (destroying a captured piece), moves the source's piece there and marks it.
    virtual void MoveChessRPC(int fromBoard, int fromX, int fromY, int toBoard, int toX, int toY);

    // Every point of board 0, then of board 1, in list order.
    std::vector<V4P_ChineseChessGrid*> AllGrids() const;
    void Set3DMode(bool crossed);
    void AlphaChange(float value);
    int BoardIndex(const framework::Chessboard2DBase* board) const;
    // Relays the selection first, then applies it; none relays (-1, 0, 0).
    void Network_SelectChess(ChineseChessGrid* point);
    void SelectChessRPC(int board, int x, int y);
    void ClearHighlights();
    void SetHighlights(const std::vector<ChineseChessGrid*>* points);
    // Applies the removal first, then relays it.
    void Network_ClearChess(V4PPoint at);

    // The board's transform: the model object's first or second child.
    engine::Transform* boardTransform(int index) const;
    const V4P_ChineseChessBoard* otherBoard(const V4P_ChineseChessBoard& board) const;
    V4P_ChineseChessGrid* grid(V4PPoint p) const;
    // Both boards as plain data, seats numbered in the game's seat order.
    V4PBoardState snapshot() const;

private:
    void receiveSelect(const online::NetworkParas& para);
    void receiveMove(const online::NetworkParas& para);
    void receiveClear(const online::NetworkParas& para);
};

}  // namespace games::chinese_chess::four_seat
