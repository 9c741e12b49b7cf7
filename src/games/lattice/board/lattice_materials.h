// The two materials the lattice scenes share, the layer planes' and the grid lines': they live
// as long as the world, like shared material assets, so the transparency a game sets must be
// put back when it ends.
#pragma once

#include "platform/render/renderers.h"

namespace games::lattice {

struct LatticeMaterials {
    engine::Material plane{"LatticePlane", {0.55f, 0.7f, 0.95f, 1}, true};
    engine::Material line{"LatticeLine", {0.1f, 0.15f, 0.3f, 1}};
};

}  // namespace games::lattice
