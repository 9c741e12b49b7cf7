// A loop international chess scene in a client World on a manual clock, in single mode (every
// seat local), with helpers to click cells of any copy and to read every copy as a picture.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "games/game_scenes.h"
#include "games/international_chess/loop/board_picture.h"
#include "games/international_chess/loop/loop_international_chess_game_manager.h"
#include "games/international_chess/loop/loop_international_chess_game_ui.h"
#include "platform/core/log.h"
#include "support/test_client.h"

namespace games::international_chess::loop::testing {

class LoopGame {
public:
    // Single mode: no network managers, so the game starts locally.
    LoopGame() : client_(std::make_unique<testgame::TestClient>(1, false)) {
        engine::Log::setQuiet(true);
        engine::Log::clear();
        games::registerGameScenes(world());
        world().loadScene("Loop_InternationalChess");
        client_->frames(2);
    }

    testgame::TestClient& client() { return *client_; }
    engine::World& world() { return client_->world(); }
    Loop_InternationalChessGameManager& game() {
        return *world().findObjectOfType<Loop_InternationalChessGameManager>();
    }
    Loop_InternationalChessModelManager& model() { return *game().LoopModel(); }
    Loop_InternationalChessGameUI& panel() {
        return *world().findObjectOfType<Loop_InternationalChessGameUI>(true);
    }

    InternationalChessGrid* cell(int copy, int x, int y) {
        return model().chessBoards[static_cast<std::size_t>(copy)]->cell({x, y});
    }
    // A click on a cell of a copy, as the pointer would make it.
    void click(int x, int y, int copy = 0) {
        auto scope = client_->enter();
        game().ClickPoint(cell(copy, x, y));
    }
    void move(CellCoord from, CellCoord to, int toCopy = 0) {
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
    void clearEverywhere(int x, int y) {
        auto scope = client_->enter();
        for (auto& copy : model().chessBoards) copy->cell({x, y})->ClearChess();
    }

private:
    std::unique_ptr<testgame::TestClient> client_;
};

}  // namespace games::international_chess::loop::testing
