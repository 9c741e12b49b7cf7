// The board manager of both loop Go modes: builds the 3 x 3 tiling of full board copies,
// answers the wrapping neighbour functions, picks the point under a hit, applies every stone
// change to all tiles with the last-move mark on each, scrolls the tiling without end, and
// handles the stone messages. Tile (0, 0), the first, is the logical board.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/model_manager_base.h"
#include "games/go/loop_go/loop_go_board_part.h"
#include "games/go/stones/get_neighbors.h"
#include "platform/core/math.h"

namespace games::go::loop_go {

class Loop_Go_ModelManager : public framework::ModelManagerBase {
public:
    std::vector<std::string> partPrefabs;  // [0] the standard tile, [1] the small-board tile
    std::vector<std::unique_ptr<Loop_Go_BoardPart>> boardParts;
    engine::Vec2 dir{0, 0};
    float speed = 3;
    int totalPartSize = 3;
    framework::GridCoord baseSize{19, 19};
    float boardScale = 1;

    void InitModel() override;
    // The tile template of the current room; sets the small-board size and scale.
    virtual std::string GetPrefab();

    Loop_Go_BoardPart* FirstPart() const {
        return boardParts.empty() ? nullptr : boardParts.front().get();
    }
    std::vector<framework::ChessGridBase*> GetNeighbors(framework::ChessGridBase* cell) const;
    std::vector<framework::ChessGridBase*> GetBiasNeighbours(framework::ChessGridBase* cell) const;
    go::GetNeighbors Neighbors() const;
    go::GetNeighbors BiasNeighbours() const;
    // The cell nearest to a world point on the tile nearest to it; none when the point of the
    // board nearest to it is a hole.
    framework::ChessGridBase* GetGridPos(engine::Vec3 point) const;
    // Whether (x, y) is a point of the board (in range and no hole).
    bool IsPoint(int x, int y) const;

    void SetManyGridState(const std::vector<framework::GridCoord>& coords,
                          const std::vector<framework::GridBWState>& states, bool toAll);
    void SetManyGridStateRPC(const std::vector<int>& xs, const std::vector<int>& ys,
                             const std::vector<int>& states);
    // Replay: each listed cell's coordinate on every tile, no mark, no message.
    void SetManyGridStateLocal(const std::vector<framework::ChessGridBase*>& cells,
                               const std::vector<framework::GridBWState>& states);
    void SetGridStateByPoint(framework::GridCoord coord, framework::GridBWState s, bool toAll);
    void SetGridStateRPC(int x, int y, int s);
    void SetMovement(engine::Vec2 movement) { dir = movement; }
    // Marks (x, y) on every tile, each under its tile; clears the marks when it is no point.
    void MarkEverywhere(int x, int y);
    // Hides (or tints) the cross of (x, y) on every tile.
    void ShowCrossEverywhere(framework::GridCoord at, bool show, bool black);

    void ProcessMessage(const std::string& message, const online::NetworkParas& para) override;

protected:
    void update() override;
    virtual std::unique_ptr<Loop_Go_BoardPart> MakePart(framework::GridCoord coord,
                                                        engine::Transform* tile,
                                                        engine::Transform* origin) const;
    // Sets the small-board size and scale when the room asks for it; true when it does.
    bool UseRoomSize();

private:
    Loop_Go_BoardPart* partOf(const framework::ChessGridBase* cell) const;
    void wrapTile(Loop_Go_BoardPart& part) const;
    void receiveSetMany(const online::NetworkParas& para);
    void receiveSetOne(const online::NetworkParas& para);
};

class Loop_Go_HoleModelManager : public Loop_Go_ModelManager {
public:
    std::vector<std::string> standard_holePrefabs;  // by map number
    std::vector<std::string> mini_holePrefabs;

    std::string GetPrefab() override;

protected:
    std::unique_ptr<Loop_Go_BoardPart> MakePart(framework::GridCoord coord, engine::Transform* tile,
                                                engine::Transform* origin) const override;
};

}  // namespace games::go::loop_go
