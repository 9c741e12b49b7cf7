// A set of piece ids or cells of the ring, as bits.
#pragma once

#include "framework/index_set.h"
#include "games/international_chess/model/board_shape.h"

namespace games::international_chess::loop {

using IndexSet = framework::IndexSet<kMaxSquares>;

}  // namespace games::international_chess::loop
