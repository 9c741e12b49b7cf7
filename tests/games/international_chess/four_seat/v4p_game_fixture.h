// A four-seat international chess scene in a client World on a manual clock: single mode (every
// seat local) or seated in a room, with helpers to click cells, to set up positions from pictures
// and to draw both boards.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "games/game_scenes.h"
#include "games/international_chess/four_seat/crossed_board_picture.h"
#include "games/international_chess/four_seat/v4p_international_chess_game_manager.h"
#include "games/international_chess/four_seat/v4p_international_chess_grid.h"
#include "games/international_chess/model/international_chess_piece_base.h"
#include "platform/core/log.h"
#include "support/test_client.h"

namespace games::international_chess::four_seat::testing {

class V4PGame {
public:
    // Single mode: no network managers, so the game starts locally.
    V4PGame() : client_(std::make_unique<testgame::TestClient>(1, false)) { load(); }
    // Seated in `room` as client `id`.
    V4PGame(const online::RoomInfo& room, std::uint64_t id)
        : client_(std::make_unique<testgame::TestClient>(id, true)) {
        auto random = std::make_unique<testgame::ScriptedRandom>();
        random->ints = std::vector<int>(10, 1);  // the seat draw keeps room order
        client_->world().setRandom(std::move(random));
        client_->login("user" + std::to_string(id));
        client_->setRoom(room);
        client_->setOffline(false);
        load();
    }

    testgame::TestClient& client() { return *client_; }
    engine::World& world() { return client_->world(); }
    Vertical_4P_InternationalChessGameManager& game() {
        return *world().findObjectOfType<Vertical_4P_InternationalChessGameManager>();
    }
    Vertical_4P_InternationalChessModelManager& model() { return *game().V4PModel(); }
    Vertical_4P_InternationalChessGrid* cell(int b, int x, int y) {
        return model().grid({b, {x, y}});
    }

    // A click on a cell as the pointer would make it in move mode.
    void click(int b, int x, int y) {
        auto scope = client_->enter();
        game().ClickPoint(cell(b, x, y));
    }
    void move(BoardCell from, BoardCell to) {
        click(from.board, from.at.x, from.at.y);
        click(to.board, to.at.x, to.at.y);
    }
    // Replaces both boards by a picture's pieces (seats by digit, state as drawn).
    void setUp(const char* picture) {
        std::string error;
        auto parsed = parseCrossedPicture(picture, &error);
        ASSERT_TRUE(parsed) << error;
        auto scope = client_->enter();
        for (InternationalChessGrid* g : model().AllGrids()) {
            auto* cellHere = static_cast<Vertical_4P_InternationalChessGrid*>(g);
            const ChessPiece* p = parsed->at(cellHere->cell());
            g->ClearChess();
            if (!p) continue;
            InternationalChessPieceBase* piece =
                g->ClearAndCreateChess(parsed->seatName(p->seat), p->kind, 0.4f);
            piece->RestorePieceData(GetPieceData(*p));
        }
    }
    std::string picture() {
        auto scope = client_->enter();
        return formatCrossedPicture(model().snapshot());
    }

private:
    void load() {
        engine::Log::setQuiet(true);
        engine::Log::clear();
        games::registerGameScenes(world());
        world().loadScene("Vertical_4P_InternationalChess");
        client_->frames(2);
    }

    std::unique_ptr<testgame::TestClient> client_;
};

}  // namespace games::international_chess::four_seat::testing
