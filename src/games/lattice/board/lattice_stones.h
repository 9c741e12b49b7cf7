// The stones of a lattice as plain data: one state per point, read by the lattice games' rules
// and computer players on their own copy. Drawn as text, the layers stand side by side, bottom
// layer first, separated by a space; each text row is one z, each column one x: '.' empty,
// 'X' black, 'O' white.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/grid_bw_state.h"
#include "games/lattice/board/lattice_coord.h"

namespace games::lattice {

class LatticeStones {
public:
    explicit LatticeStones(LatticeShape shape);

    const LatticeShape& shape() const { return shape_; }
    bool Valid(LatticeCoord c) const { return shape_.Valid(c); }
    // The state of a point inside the lattice.
    framework::GridBWState at(LatticeCoord c) const { return states_[shape_.index(c)]; }
    void set(LatticeCoord c, framework::GridBWState s) { states_[shape_.index(c)] = s; }

    // A lattice from its picture; none (and the reason in *error) when rows or layers differ.
    static std::optional<LatticeStones> FromPicture(std::string_view picture,
                                                    std::string* error = nullptr);
    std::string Picture() const;

private:
    LatticeShape shape_;
    std::vector<framework::GridBWState> states_;
};

char StoneChar(framework::GridBWState s);

}  // namespace games::lattice
