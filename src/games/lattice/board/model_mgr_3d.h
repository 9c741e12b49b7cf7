// The board manager of the lattice games: builds the layers (a plane with grid lines each),
// the point markers and one stone per point, answers range and neighbour queries on (x, layer,
// z), picks the point nearest a hit, shows or hides layers, and applies stone changes, its own
// and relayed ones, with the last-move mark.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/model_manager_base.h"
#include "games/go/stones/get_neighbors.h"
#include "games/lattice/board/chess_grid_3d.h"
#include "games/lattice/board/lattice_stones.h"
#include "platform/render/renderers.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace games::lattice {

class Highlight;

// One starting stone of a scene.
struct InitState {
    LatticeCoord coord{0, 0, 0};
    framework::GridBWState state = framework::GridBWState::Null;
};

// One layer: its plane and every renderer that hides with it.
struct ChessBoardLayer {
    engine::GameObject* boardTrans = nullptr;
    std::vector<Highlight*> allMat;
    bool show = true;
};

class ModelMgr3D : public framework::ModelManagerBase {
public:
    static constexpr const char* kPlaneName = "3DChessPlane";

    online::ChessGameType gameType = online::ChessGameType::None;  // the scene's mode
    std::vector<InitState> initStates;
    std::string planePrefab;  // its object's name holds "3DChessPlane"; carries the click collider
    std::string gridPrefab;   // marker of a point on a line crossing
    std::string bwPiecePrefab;  // the stone of a point
    std::string linePrefab;     // one unit long along its z axis, centred
    float gridSize = 1;
    int dimensionXZ = 7;
    std::vector<ChessBoardLayer> layers;
    bool gridIsOnLineCross = true;
    std::vector<std::unique_ptr<ChessGrid3D>> chessGrid3Ds;  // at LatticeShape::index of each point

    // The number of layers of this scene's mode and room, fixed on first use.
    int dimensionY() const;
    LatticeShape Shape() const { return {dimensionXZ, dimensionY()}; }

    void InitModel() override;
    bool Built() const { return !chessGrid3Ds.empty(); }

    ChessGrid3D* Get(LatticeCoord c) const;
    bool Valid(LatticeCoord c) const { return Shape().Valid(c); }
    // Every point in [x, y, z] order.
    std::vector<framework::ChessGridBase*> Points() const;
    LatticeStones Snapshot() const;

    std::vector<framework::ChessGridBase*> GetDirectNeighbors(framework::ChessGridBase* cell) const;
    std::vector<framework::ChessGridBase*> GetBiasNeighbours(framework::ChessGridBase* cell) const;
    std::vector<framework::ChessGridBase*> GetAllNeighbors(framework::ChessGridBase* cell) const;
    go::GetNeighbors DirectNeighbors() const;
    go::GetNeighbors BiasNeighbours() const;

    // The point nearest a world point, hidden layers included; the first of equals wins.
    ChessGrid3D* GetGrid3DByHitPos(engine::Vec3 point) const;
    // Shows exactly the layers up to `top`.
    void SetLayerHighLight(int top);

    void SetManyGridState(const std::vector<LatticeCoord>& coords,
                          const std::vector<framework::GridBWState>& states, bool toAll);
    void SetManyGridStateRPC(const std::vector<int>& xs, const std::vector<int>& ys,
                             const std::vector<int>& zs, const std::vector<int>& states);
    void SetGridStateByPoint(LatticeCoord coord, framework::GridBWState s, bool toAll);
    void SetGridStateRPC(int x, int y, int z, int s);
    // Replay: states only, no mark, no message.
    void SetManyGridStateLocal(const std::vector<framework::ChessGridBase*>& points,
                               const std::vector<framework::GridBWState>& states);

    // Draws the planes and lines with these materials; a plane keeps its own faint tint, scaled
    // by the material's alpha.
    void ApplyMaterials(const engine::Material& plane, const engine::Material& line);

    void ProcessMessage(const std::string& message, const online::NetworkParas& para) override;

private:
    void buildLayers(int layerCount);
    void buildPoints(int layerCount);
    void registerHighlights(engine::GameObject& object, int layer);
    engine::GameObject* clearedChild(const char* name);
    void receiveSetMany(const online::NetworkParas& para);
    void receiveSetOne(const online::NetworkParas& para);
    std::vector<framework::ChessGridBase*> around(framework::ChessGridBase* cell,
                                                  const LatticeCoord* offsets,
                                                  std::size_t count) const;

    std::vector<engine::MeshRenderer*> planeRenderers_;
    std::vector<engine::Color> planeTints_;
    std::vector<engine::MeshRenderer*> lineRenderers_;
    mutable int dimensionYCache_ = 0;
};

}  // namespace games::lattice
