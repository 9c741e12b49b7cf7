// One cell's state at one recorded step of a game: a stone colour for the stone games, or the
// owning seat, template name and extra data of a piece for the chess games.
#pragma once

#include <string>

#include "framework/grid_bw_state.h"

namespace framework {

struct GridStateRecord {
    GridBWState state = GridBWState::Null;
    std::string pawnName;
    std::string prefabName;
    std::string chessData;

    GridStateRecord() = default;
    explicit GridStateRecord(GridBWState s) : state(s) {}
    GridStateRecord(std::string pawn, std::string prefab, std::string data)
        : pawnName(std::move(pawn)), prefabName(std::move(prefab)), chessData(std::move(data)) {}
    // Games with stacked cells record them with a derived type.
    virtual ~GridStateRecord() = default;
    GridStateRecord(const GridStateRecord&) = default;
    GridStateRecord& operator=(const GridStateRecord&) = default;

    bool operator==(const GridStateRecord& other) const {
        return state == other.state && pawnName == other.pawnName &&
               prefabName == other.prefabName && chessData == other.chessData;
    }
};

}  // namespace framework
