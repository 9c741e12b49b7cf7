// The opening-layout interface of the chess games: from two seat names, a fresh map from cell to
// (seat name, piece kind). Each layout fixes which of its two parameters names which seat.
#pragma once

#include <map>
#include <string>

#include "framework/cell_coord.h"

namespace framework {

template <class T>
struct LayoutEntry {
    std::string seatName;
    T kind{};

    bool operator==(const LayoutEntry&) const = default;
};

// Only occupied cells appear; the caller owns the map.
template <class T>
using ChessLayout = std::map<CellCoord, LayoutEntry<T>>;

template <class T>
class ChessInitConfig {
public:
    virtual ~ChessInitConfig() = default;
    virtual ChessLayout<T> GetInitConfigs(const std::string& firstSeatName,
                                          const std::string& secondSeatName) const = 0;
};

}  // namespace framework
