/*
 * Builds the opening layout by placing the same army twice, and turns that layout into a plain
 * position for use without a scene.
 */
#include "games/international_chess/loop/loop_international_chess_grid_init_config.h"

#include "games/international_chess/loop/loop_ring.h"
#include "games/international_chess/model/international_chess_grid_init_config.h"

namespace games::international_chess::loop {

framework::ChessLayout<InternationalChessPieceType>
Loop_InternationalChessGridInitConfig::GetInitConfigs(const std::string& upPawnName,
                                                      const std::string& downPawnName) const {
    framework::ChessLayout<InternationalChessPieceType> layout;
    // The back rank goes on row 3 with pawns on rows 2 and 4; adding seven gives the upper side's
    // 10, 9 and 11.
    placeArmy(layout, downPawnName, 3, {2, 4});
    placeArmy(layout, upPawnName, 10, {9, 11});
    return layout;
}

InternationalChessPosition LoopOpening() {
    // The upper seat is the first argument, so white must be passed before black.
    auto layout = Loop_InternationalChessGridInitConfig().GetInitConfigs(std::string(kWhiteSeat),
                                                                         std::string(kBlackSeat));
    return InternationalChessPosition::fromLayout(kLoopBoard, layout, 2, 11, kFirstUpperRow);
}

}  // namespace games::international_chess::loop
