// A double-layer Chinese chess scene in a client World on a manual clock: single mode (every
// seat local) or seated in a room, with helpers to tap points and to draw the board.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "games/chinese_chess/double_layer/dl_board_picture.h"
#include "games/chinese_chess/double_layer/dl_chinese_chess_game_manager.h"
#include "games/chinese_chess/double_layer/dl_chinese_chess_game_ui.h"
#include "games/chinese_chess/double_layer/dl_chinese_chess_piece.h"
#include "games/game_scenes.h"
#include "platform/core/log.h"
#include "platform/testing/driver.h"
#include "support/test_client.h"

namespace games::chinese_chess::double_layer::testing {

class DLGame {
public:
    // Single mode: no network managers, so the game starts locally.
    DLGame() : client_(std::make_unique<testgame::TestClient>(1, false)) { load(); }
    // Seated in `room` as client `id`.
    DLGame(const online::RoomInfo& room, std::uint64_t id)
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
    engine::testing::Driver& driver() { return driver_; }
    DL_ChineseChessGameManager& game() {
        return *world().findObjectOfType<DL_ChineseChessGameManager>();
    }
    DL_ChineseChessModelManager& model() { return *game().Model; }
    DL_ChineseChessGrid* point(int x, int y) { return model().point({x, y}); }

    // Leaves rotation mode by the panel's switch, so that taps play.
    void switchToMoveMode() {
        ASSERT_TRUE(driver_.click("btn_switch"));
        ASSERT_FALSE(game().isRotationMode);
    }
    // A tap on a point through the camera.
    void tap(GridCoord at) { ASSERT_TRUE(driver_.tap({at.x, at.y})) << at; }
    void move(GridCoord from, GridCoord to) {
        tap(from);
        tap(to);
    }
    // A click on a point as the pointer would make it, without the camera.
    void click(GridCoord at) {
        auto scope = client_->enter();
        game().ClickPoint(point(at.x, at.y));
    }
    // Empties every point, then puts single pieces as the opening would: {x, y, seat name, kind}.
    struct Single {
        GridCoord at;
        const char* seat;
        ChinesePieceType kind;
    };
    void setUp(std::initializer_list<Single> pieces) {
        auto scope = client_->enter();
        for (DL_ChineseChessGrid* p : model().AllGrids()) p->ClearChess();
        for (const Single& s : pieces) {
            point(s.at.x, s.at.y)->ClearAndCreateChess(s.seat, s.kind);
            point(s.at.x, s.at.y)->ClearTopChess();
            for (DL_ChineseChessPieceBase* piece : point(s.at.x, s.at.y)->LayerPieces)
                piece->OnGameStart();
        }
    }
    std::string picture() {
        auto scope = client_->enter();
        return formatBoardPicture(model().board->snapshot());
    }

private:
    void load() {
        engine::Log::setQuiet(true);
        engine::Log::clear();
        games::registerGameScenes(world());
        world().loadScene("DoubleLayer_ChineseChess");
        client_->frames(2);
    }

    std::unique_ptr<testgame::TestClient> client_;
    engine::testing::Driver driver_{client_->world()};
};

}  // namespace games::chinese_chess::double_layer::testing
