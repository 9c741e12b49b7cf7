// The board-view manager of four-seat international chess: the two crossed boards, the selection
// and the board changes named by board index, each relayed with the board index first, the move
// markers on either board, the boards' transparency and their crossed (3D) or side-by-side (2D)
// placement. Received arguments are checked before they touch a board.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "games/international_chess/four_seat/crossed_boards.h"
#include "games/international_chess/model/international_chess_model_manager.h"
#include "platform/render/renderers.h"

namespace games::international_chess::four_seat {

class Vertical_4P_InternationalChessBoard;
class Vertical_4P_InternationalChessGrid;

class Vertical_4P_InternationalChessModelManager : public InternationalChessModelManager {
public:
    static constexpr const char* kBaseColor = "_BaseColor";

    std::array<Vertical_4P_InternationalChessBoard*, kBoards> boards{};
    std::array<engine::Material, 2>
        boardMats;  // [0] opaque, [1] transparent with a settable colour

    Vertical_4P_InternationalChessModelManager();
    ~Vertical_4P_InternationalChessModelManager() override;

    using InternationalChessModelManager::SelectChessRPC;
    using InternationalChessModelManager::WorldToGrid;

    // Board 0 under the first child (seats 0 below, 2 above), board 1 under the second (3 below, 1
    // above).
    void InitModel() override;
    void ProcessMessage(const std::string& message, const online::NetworkParas& para) override;
    std::vector<InternationalChessGrid*> AllGrids() const override;
    void Network_SelectChess(InternationalChessGrid* g) override;
    void ClearHighlights() override;
    void SetHighlights(const std::vector<InternationalChessGrid*>* cells) override;

    // The cell of board b nearest a world point within one unit, or null.
    virtual InternationalChessGrid* WorldToGrid(int b, engine::Vec3 worldPos) const;
    virtual void SetHighLights(const std::vector<int>& boardOf, const std::vector<int>& x,
                               const std::vector<int>& y);
    virtual void Network_MoveChess(int boardFrom, framework::GridCoord f, int boardTo,
                                   framework::GridCoord t);
    // Castling stays on one board: the exchange is sent with boardFrom alone.
    virtual void Network_SwapPiecePosition(int boardFrom, framework::GridCoord f, int boardTo,
                                           framework::GridCoord t);
    virtual void Network_SwitchPiece(int b, framework::GridCoord coord,
                                     InternationalChessPieceType type);
    virtual void SwapPiecePositionRPC(int b, int x1, int y1, int x2, int y2);
    virtual void SwitchPieceRPC(int b, int x, int y, InternationalChessPieceType t);
    virtual void ClearChessRPC(int b, int x, int y);
    // A capture empties the target first; the mark then stands on the target under its board.
    virtual void MoveChessRPC(int fromBoard, int fromX, int fromY, int toBoard, int toX, int toY);

    // The index of a board in `boards`, -1 when it is not one of them.
    int BoardIndex(const framework::Chessboard2DBase* b) const;
    // board -1 clears the selection.
    void SelectChessRPC(int b, int x, int y);
    void Network_ClearChess(int b, framework::GridCoord t);
    // Above 0.9 the boards are opaque; otherwise transparent with that alpha.
    void AlphaChange(float v);
    void Set3DMode(bool d3);

    // The cell of a board, or null off the boards.
    Vertical_4P_InternationalChessGrid* grid(BoardCell c) const;
    // Both boards as plain data, seats in the game's order.
    CrossedBoards snapshot() const;

protected:
    void PlaceHighlight(engine::GameObject& marker,
                        const InternationalChessGrid& cell) const override;

private:
    bool occupied(int b, int x, int y) const;
    // The manager's first two children, the board objects in board order.
    std::vector<engine::Transform*> boardTransforms() const;

    std::array<std::unique_ptr<Vertical_4P_InternationalChessBoard>, kBoards> ownBoards_;
};

}  // namespace games::international_chess::four_seat
