// A loop Chinese chess scene in a client World on a manual clock: single mode (every seat
// local) or seated in a room, with helpers to click points of any copy and to read every copy.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "games/chinese_chess/loop/board_picture.h"
#include "games/chinese_chess/loop/loop_chinese_chess_game_manager.h"
#include "games/chinese_chess/loop/loop_chinese_chess_game_ui.h"
#include "games/game_scenes.h"
#include "platform/core/log.h"
#include "support/test_client.h"

namespace games::chinese_chess::loop::testing {

class LoopGame {
public:
    // Single mode: no network managers, so the game starts locally.
    explicit LoopGame(const char* mode = "Loop_ChineseChess")
        : client_(std::make_unique<testgame::TestClient>(1, false)) {
        load(mode);
    }
    // Seated in `room` as client `id`, with the computer's think time at its shortest.
    LoopGame(const char* mode, const online::RoomInfo& room, std::uint64_t id = 1)
        : client_(std::make_unique<testgame::TestClient>(id, true)) {
        auto random = std::make_unique<testgame::ScriptedRandom>();
        random->ints = std::vector<int>(10, 1);  // the seat draw keeps room order
        client_->world().setRandom(std::move(random));
        client_->login("user" + std::to_string(id));
        client_->setRoom(room);
        client_->setOffline(false);
        load(mode);
    }

    testgame::TestClient& client() { return *client_; }
    engine::World& world() { return client_->world(); }
    LoopChineseChessGameManager& game() {
        return *world().findObjectOfType<LoopChineseChessGameManager>();
    }
    LoopChineseChessModelManager& model() { return *game().Model(); }
    LoopChineseChessGameUI& panel() {
        return *world().findObjectOfType<LoopChineseChessGameUI>(true);
    }

    ChineseChessGrid* point(int copy, int x, int y) {
        return model().chessBoards[static_cast<std::size_t>(copy)]->point({x, y});
    }
    // A click on a point of a copy, as the pointer would make it.
    void click(int x, int y, int copy = 0) {
        auto scope = client_->enter();
        game().ClickPoint(point(copy, x, y));
    }
    void move(GridCoord from, GridCoord to, int toCopy = 0) {
        click(from.x, from.y);
        click(to.x, to.y, toCopy);
    }
    std::string picture(int copy) {
        auto scope = client_->enter();
        return formatBoardPicture(model().chessBoards[static_cast<std::size_t>(copy)]->snapshot());
    }
    // Every copy holds the same position.
    void expectCopiesAgree() {
        for (std::size_t i = 1; i < model().chessBoards.size(); ++i) {
            EXPECT_EQ(picture(static_cast<int>(i)), picture(0)) << "copy " << i;
        }
    }
    // Clears a point on every copy, as a capture would.
    void clearEverywhere(int x, int y) {
        auto scope = client_->enter();
        for (auto& board : model().chessBoards) board->point({x, y})->ClearChess();
    }

private:
    void load(const char* mode) {
        engine::Log::setQuiet(true);
        engine::Log::clear();
        games::registerGameScenes(world());
        world().loadScene(mode);
        client_->frames(2);
    }

    std::unique_ptr<testgame::TestClient> client_;
};

}  // namespace games::chinese_chess::loop::testing
