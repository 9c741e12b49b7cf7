// The board manager of Go on the twelve-faced body: builds the faces' meshes, number labels,
// grid lines and one stone per point from the corners set in the scene; answers the orthogonal
// and diagonal neighbours across face edges and corners; picks the point nearest to a hit; and
// applies, relays and checks the stone messages of the body.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "framework/grid_bw_state.h"
#include "framework/model_manager_base.h"
#include "games/go/go12/face.h"
#include "games/go/stones/get_neighbors.h"
#include "platform/render/renderers.h"

namespace games::go::go12 {

class Go_12_ModelMgr : public framework::ModelManagerBase {
public:
    static constexpr int kStandardSegment = 6;
    static constexpr int kSmallSegment = 3;
    static constexpr float kLineWidth = 0.02f;

    std::vector<Face> faces;  // set in the scene; a face's index is its face number
    int segmentCache = 0;
    engine::Material mat;      // the faces
    engine::Material lineMat;  // the grid lines
    std::string textPrefab;    // face-number label, a TextLabel3D among its children
    std::string chessPrefab;   // the stone, a BWPiece

    void InitModel() override;
    // Points per face edge: 3 on a small-board room, else 6; fixed on first use.
    int segment();

    // Every point in board order: faces by number, then x outer and y inner.
    std::vector<framework::ChessGridBase*> AllPoints() const;
    // The point (x, y) of a face, or null when there is none.
    FaceChessGrid* Point(int face, framework::GridCoord at) const;

    // The four orthogonal neighbours: x - 1, x + 1, y - 1, y + 1, across edges where needed.
    std::vector<FaceChessGrid*> GetNeighbors(int face, framework::GridCoord at) const;
    std::vector<framework::ChessGridBase*> GetNeighbors(framework::ChessGridBase* cell) const;
    // The diagonal neighbours, (-1, -1), (+1, -1), (-1, +1), (+1, +1); a corner point reaches
    // the opposite face's corner only where four faces meet.
    std::vector<FaceChessGrid*> GetBiasNeighbours(int face, framework::GridCoord at) const;
    std::vector<framework::ChessGridBase*> GetBiasNeighbours(framework::ChessGridBase* cell) const;
    go::GetNeighbors Neighbors() const;
    go::GetNeighbors BiasNeighbours() const;

    // The face other than excluded with p1 and p2 as consecutive corners, and their indexes
    // there; null (and a log line) when no face has that edge.
    const Face* GetFaceWithEdge(const Face* excluded, const engine::Transform* p1,
                                const engine::Transform* p2, int& vertp1, int& vertp2) const;
    // The point nearest to a world position; the first in board order among equally near ones.
    FaceChessGrid* GetGridPos(engine::Vec3 worldPosition) const;
    void ShowAllNull();

    // Applies (when toAll) and relays a stone change; the first entry gets the last-move mark.
    void SetManyGridState(const std::vector<int>& faceIds,
                          const std::vector<framework::GridCoord>& coords,
                          const std::vector<framework::GridBWState>& states, bool toAll);
    void SetManyGridStateRPC(const std::vector<int>& faceIds, const std::vector<int>& xs,
                             const std::vector<int>& ys, const std::vector<int>& states);
    void SetGridStateByPoint(int face, framework::GridCoord at, framework::GridBWState s,
                             bool toAll);
    void SetGridStateRPC(int face, int x, int y, int s);
    // Replay: states with no message and no mark.
    void SetManyGridStateLocal(const std::vector<framework::ChessGridBase*>& points,
                               const std::vector<framework::GridBWState>& states);

    void ProcessMessage(const std::string& message, const online::NetworkParas& para) override;

private:
    // The corners of a face in this object's own frame, so a turned body builds as an unturned one.
    std::array<engine::Vec3, Face::kCorners> corners(const Face& f) const;
    void CreateMesh();
    void CreateTexts();
    void GenLines();
    void GenPoints();
    // The point one step (dx, dy) from (x, y) on face f, across an edge or a corner if need be.
    FaceChessGrid* step(const Face& f, framework::GridCoord at, int dx, int dy) const;
    FaceChessGrid* across(const Face& f, int a, int b, int count) const;
    FaceChessGrid* beyondCorner(const Face& f, int corner) const;
    const Face* faceOf(const framework::ChessGridBase* cell) const;
    bool allPoints(const std::vector<int>& faceIds, const std::vector<int>& xs,
                   const std::vector<int>& ys) const;
    void receiveSetMany(const online::NetworkParas& para);
    void receiveSetOne(const online::NetworkParas& para);
};

}  // namespace games::go::go12
