// The board-view manager of the international chess modes: the selection, the move markers and
// the four board changes, each with a receiving form that applies it to every board copy and a
// sending form that applies it and then relays it. Received arguments are checked before use.
#pragma once

#include <memory>
#include <vector>

#include "framework/model_manager_base.h"
#include "games/international_chess/model/international_chessboard.h"

namespace games::international_chess {

class InternationalChessGrid;

class InternationalChessModelManager : public framework::ModelManagerBase {
public:
    static constexpr const char* kSelectChess = "SelectChessRPC";
    static constexpr const char* kMoveChess = "MoveChessRPC";
    static constexpr const char* kSwapPiecePosition = "SwapPiecePositionRPC";
    static constexpr const char* kSwitchPiece = "SwitchPieceRPC";
    static constexpr const char* kClearChess = "ClearChessRPC";

    InternationalChessboard* board = nullptr;  // the logical board
    std::vector<engine::GameObject*> highLights;
    InternationalChessGrid* currentSelected = nullptr;

    // The plain board under the manager's first child, its origin that child's first child.
    void InitModel() override;
    void ProcessMessage(const std::string& message, const online::NetworkParas& para) override;

    // Every board that takes each change, the logical board first.
    virtual std::vector<InternationalChessboard*> Boards() const;
    virtual std::vector<InternationalChessGrid*> AllGrids() const;
    // Relays the selection first, then applies it.
    virtual void Network_SelectChess(InternationalChessGrid* g);
    virtual void SelectChessRPC(int x, int y);
    // The cell nearest a world point within one unit, or null.
    virtual InternationalChessGrid* WorldToGrid(engine::Vec3 worldPos) const;
    virtual void ClearHighlights();
    virtual void SetHighlights(const std::vector<InternationalChessGrid*>* cells);

    void Network_MoveChess(framework::GridCoord f, framework::GridCoord t);
    void Network_SwapPiecePosition(framework::GridCoord a, framework::GridCoord b);
    void Network_SwitchPiece(framework::GridCoord coord, InternationalChessPieceType type);
    void Network_ClearChess(framework::GridCoord t);
    // A capture empties the target first; the last-move mark stands on the target of every board.
    virtual void MoveChessRPC(int fromX, int fromY, int toX, int toY);
    virtual void SwapPiecePositionRPC(int x1, int y1, int x2, int y2);
    virtual void SwitchPieceRPC(int x, int y, InternationalChessPieceType t);
    virtual void ClearChessRPC(int x, int y);

protected:
    // The received selection's arguments; false when they name no selection this mode knows.
    virtual bool ReceiveSelection(const online::NetworkParas& para);
    // Where a move marker stands on its cell and how it is scaled.
    virtual void PlaceHighlight(engine::GameObject& marker,
                                const InternationalChessGrid& cell) const;
    // Shows one marker per cell, each on its own board.
    void ShowHighlights(const std::vector<InternationalChessGrid*>& cells);
    bool onLogicalBoard(int x, int y) const;

private:
    std::unique_ptr<InternationalChessboard> ownBoard_;
};

}  // namespace games::international_chess
