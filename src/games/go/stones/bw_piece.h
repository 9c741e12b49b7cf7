// The stone of every stone board: one per point for the whole game, showing a black stone, a
// white stone or neither by its state, and an area cross that counting tints.
#pragma once

#include "framework/piece_base.h"

namespace games::go {

class BWPiece : public framework::PieceBase {
public:
    static constexpr int kBlackChild = 0;
    static constexpr int kWhiteChild = 1;
    static constexpr int kCrossChild = 2;

    void SetState(framework::GridBWState value) override;
    void ShowCross(bool show, bool black) override;

    bool crossShown() const;
};

}  // namespace games::go
