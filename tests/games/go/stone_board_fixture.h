// A looped stone board drawn as text, built as one real tile in a World of its own: one line
// per row y (top line y = 0), one character per column x: '.' empty, 'X' black, 'O' white,
// '#' a hole. Opposite edges join, as on the loop Go board.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/chess_grid_base.h"
#include "games/go/loop_go/board_holes.h"
#include "games/go/loop_go/loop_go_board_part.h"
#include "games/go/stones/go_move.h"
#include "games/go/stones/stone_template.h"
#include "platform/assets/templates.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "support/test_client.h"

namespace games::go::testing {

using framework::ChessGridBase;
using framework::GridBWState;

inline std::vector<std::string> pictureRows(std::string_view picture) {
    std::vector<std::string> rows;
    std::string row;
    for (char c : picture) {
        if (c == '\n') {
            if (!row.empty()) rows.push_back(row);
            row.clear();
        } else if (c != ' ') {
            row += c;
        }
    }
    if (!row.empty()) rows.push_back(row);
    return rows;
}

inline char stoneChar(GridBWState s) {
    return s == GridBWState::Black ? 'X' : s == GridBWState::White ? 'O' : '.';
}

class StoneBoard {
public:
    explicit StoneBoard(std::string_view picture) : client_(1, false), scope_(client_.world()) {
        engine::Log::setQuiet(true);
        std::vector<std::string> rows = pictureRows(picture);
        size_ = static_cast<int>(rows.size());
        engine::World& w = client_.world();
        registerStoneTemplate(w.service<engine::Templates>(),
                              loop_go::Loop_Go_BoardPart::kPieceTemplate);
        engine::GameObject* tile = w.createObject("Tile");
        engine::GameObject* origin = w.createObject("Origin", tile);
        auto* holes = tile->addComponent<loop_go::BoardHoles>();
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x)
                if (rows[y][x] == '#') holes->Holes.emplace_back(x, y);
        part_ = std::make_unique<loop_go::Loop_Go_HoleBoardPart>(
            framework::GridCoord{0, 0}, &tile->transform(), &origin->transform(), size_);
        part_->BuildCells();
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x)
                if (ChessGridBase* c = at(x, y)) c->SetState(stateOf(rows[y][x]));
    }

    ChessGridBase* at(int x, int y) const { return (*part_)[{x, y}]; }
    loop_go::Loop_Go_BoardPart& part() { return *part_; }
    std::vector<ChessGridBase*> cells() const { return part_->Cells(); }
    GetNeighbors neighbors() const {
        return [this](ChessGridBase* c) { return part_->Neighbors(*c); };
    }
    GetNeighbors biasNeighbors() const {
        return [this](ChessGridBase* c) { return part_->BiasNeighbors(*c); };
    }
    GoBoardView view() const { return GoBoardView{cells(), neighbors()}; }

    // The board drawn back, holes as '#'.
    std::string picture() const {
        return draw([](const ChessGridBase& c) { return stoneChar(c.State()); });
    }
    // One character per point, from `mark`.
    template <typename Mark>
    std::string draw(Mark mark) const {
        std::string out;
        for (int y = 0; y < size_; ++y) {
            for (int x = 0; x < size_; ++x) {
                const ChessGridBase* c = at(x, y);
                out += c ? mark(*c) : '#';
            }
            out += '\n';
        }
        return out;
    }

private:
    static GridBWState stateOf(char c) {
        return c == 'X' ? GridBWState::Black : c == 'O' ? GridBWState::White : GridBWState::Null;
    }

    testgame::TestClient client_;
    engine::World::Scope scope_;
    std::unique_ptr<loop_go::Loop_Go_BoardPart> part_;
    int size_ = 0;
};

// A picture as the fixture draws it back: rows without spaces, one per line.
inline std::string normalised(std::string_view picture) {
    std::string out;
    for (const std::string& row : pictureRows(picture)) out += row + "\n";
    return out;
}

}  // namespace games::go::testing
