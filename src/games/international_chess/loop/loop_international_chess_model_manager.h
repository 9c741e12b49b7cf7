// The board-view manager of loop international chess: builds the copies, plays every change on
// every copy, relays the selection with its copy, picks the cell under the pointer among the
// copies and scrolls the copies round. Copy 0 is the logical board.
#pragma once

#include <memory>
#include <vector>

#include "games/international_chess/loop/loop_international_chessboard.h"
#include "games/international_chess/model/international_chess_model_manager.h"

namespace games::international_chess::loop {

class Loop_InternationalChessModelManager : public InternationalChessModelManager {
public:
    float scrollSpeed = 1;                            // world units per second
    std::vector<engine::Transform*> chessboardTrans;  // one per copy, in copy order
    std::vector<std::unique_ptr<Loop_InternationalChessboard>> chessBoards;

    void InitModel() override;
    // A fresh opening layout, upper seat "白方", lower seat "黑方".
    virtual framework::ChessLayout<InternationalChessPieceType> GetConfigs() const;
    std::vector<InternationalChessboard*> Boards() const override;

    int GetBoardID(const framework::Chessboard2DBase* copy) const;
    int GetBoardID(const InternationalChessGrid* cell) const;

    void Network_SelectChess(InternationalChessGrid* g) override;
    void SelectChessRPC(int board, int x, int y);
    InternationalChessGrid* WorldToGrid(engine::Vec3 worldPos) const override;
    void Scroll(int dir);

protected:
    bool ReceiveSelection(const online::NetworkParas& para) override;
    void PlaceHighlight(engine::GameObject& marker,
                        const InternationalChessGrid& cell) const override;
};

}  // namespace games::international_chess::loop
