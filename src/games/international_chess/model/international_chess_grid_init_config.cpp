/*
 * Builds the opening layout by running `placeArmy` once per seat, each time with the shared
 * `kBackRank`.
 */
#include "games/international_chess/model/international_chess_grid_init_config.h"

namespace games::international_chess {

using enum InternationalChessPieceType;

// Indexed by column, so queens meet on column 3 for both seats.
const std::array<InternationalChessPieceType, 8> kBackRank{车, 马, 象, 后, 王, 象, 马, 车};

void placeArmy(framework::ChessLayout<InternationalChessPieceType>& layout, const std::string& seat,
               int backRow, std::initializer_list<int> pawnRows) {
    for (int x = 0; x < 8; ++x) {
        layout[{x, backRow}] = {seat, kBackRank[static_cast<std::size_t>(x)]};
        // Pawns are written after the back-rank cell of the same column, so a pawn row equal to
        // `backRow` would replace those pieces.
        for (int row : pawnRows) layout[{x, row}] = {seat, 兵};
    }
}

framework::ChessLayout<InternationalChessPieceType>
InternationalChessGridInitConfig::GetInitConfigs(const std::string& upPawnName,
                                                 const std::string& downPawnName) const {
    framework::ChessLayout<InternationalChessPieceType> layout;
    placeArmy(layout, downPawnName, 0, {1});
    // The upper seat faces down the board, so its pawn row is one below its back row.
    placeArmy(layout, upPawnName, 7, {6});
    return layout;
}

}  // namespace games::international_chess
