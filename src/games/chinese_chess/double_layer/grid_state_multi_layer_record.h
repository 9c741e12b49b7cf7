// The replay record of one double-layer point: one record per stacked piece. The stack is kept
// with its top last, and the point's top piece is recorded first, so the bottom piece's record
// ends on top and restoring from the top rebuilds the stack in its own order.
#pragma once

#include <vector>

#include "framework/grid_state_record.h"

namespace games::chinese_chess::double_layer {

struct GridStateMultiLayerRecord : framework::GridStateRecord {
    std::vector<framework::GridStateRecord> stackLayers;  // back() is the top of the stack

    GridStateMultiLayerRecord() = default;
    explicit GridStateMultiLayerRecord(framework::GridBWState s) : GridStateRecord(s) {}
};

}  // namespace games::chinese_chess::double_layer
