#include "games/international_chess/four_seat/random_player.h"

#include "games/international_chess/four_seat/crossed_move_rules.h"

namespace games::international_chess::four_seat {

std::optional<RandomMove> chooseRandomMove(const CrossedBoards& boards, int seat,
                                           engine::RandomSource& random) {
    std::vector<BoardCell> pieces = boards.piecesOf(seat);
    while (!pieces.empty()) {
        int pick = random.range(0, static_cast<int>(pieces.size()));
        BoardCell from = pieces[static_cast<std::size_t>(pick)];
        std::vector<BoardCell> list = GetMoveable(boards, from);
        if (list.empty()) {
            pieces.erase(pieces.begin() + pick);
            continue;
        }
        BoardCell to =
            list[static_cast<std::size_t>(random.range(0, static_cast<int>(list.size())))];
        const ChessPiece* there = boards.at(to);
        if (there && there->seat == seat) return std::nullopt;
        return RandomMove{from, to, there != nullptr};
    }
    return std::nullopt;
}

}  // namespace games::international_chess::four_seat
