// One four-sided face of the twelve-faced body: its corners (shared, as the same transforms,
// with the faces around them), its mesh object and its square grid of points. Corner 0 is at
// point (0, 0), corner 1 at (s - 1, 0), corner 2 at (s - 1, s - 1), corner 3 at (0, s - 1).
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "framework/chess_grid_base.h"
#include "games/go/go12/face_chess_grid.h"
#include "platform/core/math.h"

namespace engine {
class Transform;
}

namespace games::go::go12 {

class Face {
public:
    static constexpr int kCorners = 4;

    engine::Vec3 localUp{0, 0, 0};  // (c0 - c1) x (c2 - c0); the body's outside is along -localUp
    std::array<engine::Transform*, kCorners> verts{};
    engine::Transform* face =
        nullptr;  // the mesh object, parent of the face's lines, label and stones

    // Drops the old points; the face now has segment x segment of them.
    void ClearGrids(int segment);
    void AddGrid(std::unique_ptr<FaceChessGrid> grid);
    // The point at (x, y), or null outside the face.
    FaceChessGrid* Grid(framework::GridCoord at) const;
    // The points in creation order: x outer, y inner.
    const std::vector<std::unique_ptr<FaceChessGrid>>& Grids() const { return grids_; }
    int Segment() const { return segment_; }

    // The point count places from corner fromVert along the edge to corner toVert; null (and a
    // log line) when the two corners are not the ends of an edge.
    FaceChessGrid* GetEdgeGrid(int fromVert, int toVert, int count) const;
    // The corner index of a corner transform, or -1.
    int CornerIndex(const engine::Transform* corner) const;

private:
    std::vector<std::unique_ptr<FaceChessGrid>> grids_;
    int segment_ = 0;
};

}  // namespace games::go::go12
