/*
 * Stores a face's points in one flat list and finds them by coordinate or by walking an edge
 * between two corners. ClearGrids sets the side length first, then AddGrid must be called with x
 * outer and y inner, because Grid computes the index from that order.
 */
#include "games/go/go12/face.h"

#include <algorithm>

#include "platform/core/log.h"

namespace games::go::go12 {

void Face::ClearGrids(int segment) {
    grids_.clear();
    segment_ = segment;
}

void Face::AddGrid(std::unique_ptr<FaceChessGrid> grid) {
    grids_.push_back(std::move(grid));
}

FaceChessGrid* Face::Grid(framework::GridCoord at) const {
    if (at.x < 0 || at.y < 0 || at.x >= segment_ || at.y >= segment_) return nullptr;
    auto index = static_cast<std::size_t>(at.x * segment_ + at.y);
    // With a side of 5, (2, 3) is entry 13. The size test returns null while the face is only
    // partly filled.
    return index < grids_.size() ? grids_[index].get() : nullptr;
}

FaceChessGrid* Face::GetEdgeGrid(int fromVert, int toVert, int count) const {
    const int last = segment_ - 1;
    // Both corners are packed into one key, from * 4 + to. Count 0 is corner fromVert and count
    // last is toVert: with a side of 5, one place from corner 1 towards 0 is (3, 0).
    switch (fromVert * kCorners + toVert) {
        case 0 * kCorners + 1:
            return Grid({count, 0});
        case 0 * kCorners + 3:
            return Grid({0, count});
        case 1 * kCorners + 0:
            return Grid({last - count, 0});
        case 1 * kCorners + 2:
            return Grid({last, count});
        case 2 * kCorners + 3:
            return Grid({last - count, last});
        case 2 * kCorners + 1:
            return Grid({last, last - count});
        case 3 * kCorners + 0:
            return Grid({0, last - count});
        case 3 * kCorners + 2:
            return Grid({count, last});
        default:
            engine::Log::error("Go12Board", "Error");
            return nullptr;
    }
}

int Face::CornerIndex(const engine::Transform* corner) const {
    auto it = std::find(verts.begin(), verts.end(), corner);
    return it == verts.end() ? -1 : static_cast<int>(it - verts.begin());
}

}  // namespace games::go::go12
