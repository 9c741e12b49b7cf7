/*
 * Keeps two ordinary chess positions in step as one four-seat board. Seats are entered in the same
 * order on both, so a seat index means the same on either, and turns advance on both together. A
 * move copies the piece out of one position and puts it into the other, or back into the same one.
 * The searches go through board 0 and then board 1.
 */
#include "games/international_chess/four_seat/crossed_boards.h"

#include <cassert>

#include "games/international_chess/model/international_chess_grid_init_config.h"

namespace games::international_chess::four_seat {

CrossedBoards::CrossedBoards(const std::array<std::string, kSeats>& seatNames)
    : boards_{InternationalChessPosition(kStandardBoard),
              InternationalChessPosition(kStandardBoard)} {
    for (int b = 0; b < kBoards; ++b) {
        InternationalChessPosition& pos = board(b);
        // Called for its effect on the seat numbering: the same order on both boards keeps the
        // indices alike.
        for (const std::string& name : seatNames) pos.seatIndex(name);
        pos.setHalves(seatNames[static_cast<std::size_t>(lowerSeat(b))],
                      seatNames[static_cast<std::size_t>(upperSeat(b))], kSide / 2);
    }
}

CrossedBoards CrossedBoards::opening(const std::array<std::string, kSeats>& seatNames) {
    CrossedBoards boards(seatNames);
    for (int b = 0; b < kBoards; ++b) {
        auto layout = InternationalChessGridInitConfig().GetInitConfigs(
            seatNames[static_cast<std::size_t>(upperSeat(b))],
            seatNames[static_cast<std::size_t>(lowerSeat(b))]);
        for (const auto& [coord, entry] : layout) {
            // The lookup can be dereferenced because the constructor has entered all four names on
            // each board.
            int seat = *boards.board(b).findSeat(entry.seatName);
            boards.put({b, coord}, seat, entry.kind, true);
        }
    }
    return boards;
}

ChessPiece& CrossedBoards::put(BoardCell c, int seat, InternationalChessPieceType kind,
                               bool opening) {
    assert(validCell(c) && seat >= 0 && seat < kSeats);
    ChessPiece& piece = board(c.board).put(c.at, seatName(seat), kind, opening);
    // A single position does not know which of the two boards it is, so the start board is set
    // here.
    if (opening && piece.isPawn()) piece.startParentBoard = c.board;
    return piece;
}

void CrossedBoards::clear(BoardCell c) {
    board(c.board).clear(square(c.at));
}

// `from` must hold a piece and `to` must be a valid cell.
void CrossedBoards::move(BoardCell from, BoardCell to) {
    const ChessPiece* piece = at(from);
    assert(piece && validCell(to));
    // Copied by value, since clearing the cell below would take away what the pointer refers to.
    ChessPiece moving = *piece;
    clear(from);
    clear(to);
    // The copy is updated before it is stored. Board 0's loop serves for both boards because
    // nextTurn advances them together.
    onMove(moving, to.at.y, board(0).currentLoop());
    board(to.board).put(square(to.at), moving);
}

void CrossedBoards::nextTurn() {
    for (InternationalChessPosition& pos : boards_) pos.nextTurn();
}

bool CrossedBoards::hasKing(int seat) const {
    for (int b = 0; b < kBoards; ++b) {
        for (int s = 0; s < kStandardBoard.squares(); ++s) {
            const ChessPiece* p = board(b).at(s);
            if (p && p->isKing() && p->seat == seat) return true;
        }
    }
    return false;
}

std::vector<BoardCell> CrossedBoards::piecesOf(int seat) const {
    std::vector<BoardCell> cells;
    for (int b = 0; b < kBoards; ++b) {
        for (int s = 0; s < kStandardBoard.squares(); ++s) {
            if (board(b).seatAt(s) == seat) cells.push_back({b, coordOf(s)});
        }
    }
    return cells;
}

}  // namespace games::international_chess::four_seat
