#include "games/go/loop_go/hole_maps.h"

namespace games::go::loop_go {
namespace {

using Holes = std::vector<engine::Vec2>;

void square(Holes& h, int x0, int y0, int side) {
    for (int x = x0; x < x0 + side; ++x)
        for (int y = y0; y < y0 + side; ++y) h.emplace_back(x, y);
}

}  // namespace

std::vector<engine::Vec2> HoleMap(int mapId, int size) {
    const bool small = size < 19;
    const int c = size / 2;  // the centre point
    Holes h;
    switch (mapId) {
        case 0:  // one hole in the middle
            square(h, small ? c : c - 1, small ? c : c - 1, small ? 1 : 3);
            break;
        case 1:  // four holes, one in each quarter
            for (int qx : {0, 1})
                for (int qy : {0, 1})
                    square(h, small ? 2 + 4 * qx : 4 + 9 * qx, small ? 2 + 4 * qy : 4 + 9 * qy,
                           small ? 1 : 2);
            break;
        case 2:  // a cross through the middle
            for (int d = small ? -1 : -3; d <= (small ? 1 : 3); ++d) {
                h.emplace_back(c + d, c);
                if (d != 0) h.emplace_back(c, c + d);
            }
            break;
        case 3:  // single points along the diagonal
            for (int i = small ? 1 : 2; i < size; i += 3) h.emplace_back(i, i);
            break;
        default:
            break;
    }
    return h;
}

}  // namespace games::go::loop_go
