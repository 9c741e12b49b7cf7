// The board-view manager of both loop modes: builds the copies, plays every move on every copy,
// picks the point under the pointer among the copies, scrolls the copies round, and shows the
// selection's highlights. Copy 0 is the logical board.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "framework/model_manager_base.h"
#include "games/chinese_chess/loop/loop_chinese_chessboard.h"

namespace games::chinese_chess::loop {

class LoopChineseChessModelManager : public framework::ModelManagerBase {
public:
    static constexpr const char* kSelectChess = "SelectChessRPC";
    static constexpr const char* kMoveChess = "MoveChessRPC";

    float scrollSpeed = 1;                            // world units per second
    std::vector<engine::Transform*> chessboardTrans;  // one per copy, in copy order
    std::vector<std::unique_ptr<LoopChineseChessboard>> chessBoards;
    std::vector<engine::GameObject*> highLights;
    ChineseChessGrid* currentSelected = nullptr;

    void InitModel() override;
    void ProcessMessage(const std::string& message, const online::NetworkParas& para) override;
    // A fresh opening layout, black seat first.
    virtual framework::ChessLayout<ChinesePieceType> GetConfigs() const;

    LoopChineseChessboard* ChessBoard() const {
        return chessBoards.empty() ? nullptr : chessBoards[0].get();
    }
    // The logical board as plain data.
    LoopBoardState LogicalBoard() const;
    int GetBoardID(const framework::Chessboard2DBase* board) const;
    int GetBoardID(const ChineseChessGrid* point) const;

    // Plays a move on every copy and marks its target on every copy.
    void MoveChessRPC(int fromX, int fromY, int toX, int toY);
    ChineseChessGrid* WorldToGrid(engine::Vec3 world) const;
    void Scroll(int dir);

    // Relays the selection first, then applies it.
    void Network_SelectChess(ChineseChessGrid* point);
    void SelectChessRPC(int board, int x, int y);
    // Applies the move first, then relays it.
    void Network_MoveChess(framework::GridCoord from, framework::GridCoord to);

    void SetHighLights(const std::vector<int>* boards, const std::vector<int>& x,
                       const std::vector<int>& y);
    void SetHighlights(const std::vector<ChineseChessGrid*>* points);
    void ClearHighlights();

private:
    bool onBoard(int x, int y) const { return validColumn(x) && y >= 0 && y < kRows; }
};

class LoopChineseChessMaCheExModelManager : public LoopChineseChessModelManager {
public:
    framework::ChessLayout<ChinesePieceType> GetConfigs() const override;
};

}  // namespace games::chinese_chess::loop
