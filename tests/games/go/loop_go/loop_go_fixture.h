// A loop Go scene in a client World on a manual clock: single mode (every seat local, with or
// without a one-seat room) or seated in a two-seat room, with helpers to play points of any tile
// and to draw any tile.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "games/game_scenes.h"
#include "games/go/loop_go/loop_go_game_manager.h"
#include "games/go/loop_go/loop_go_game_ui.h"
#include "platform/core/log.h"
#include "support/test_client.h"

namespace games::go::loop_go::testing {

using framework::ChessGridBase;
using framework::GridBWState;

class LoopGoGame {
public:
    // Single mode without network managers.
    explicit LoopGoGame(const char* mode = "Loop_Go")
        : client_(std::make_unique<testgame::TestClient>(1, false)) {
        load(mode);
    }
    // In `room` as client `id`; offline is single mode in a one-seat room.
    LoopGoGame(const char* mode, const online::RoomInfo& room, bool offline, std::uint64_t id = 1)
        : client_(std::make_unique<testgame::TestClient>(id, true)) {
        auto random = std::make_unique<testgame::ScriptedRandom>();
        random->ints = std::vector<int>(10, 1);  // the seat draw keeps room order
        client_->world().setRandom(std::move(random));
        client_->login("user" + std::to_string(id));
        client_->setRoom(room);
        client_->setOffline(offline);
        load(mode);
    }

    testgame::TestClient& client() { return *client_; }
    engine::World& world() { return client_->world(); }
    Loop_Go_GameManager& game() { return *game_; }
    Loop_Go_ModelManager& model() { return *game().modelManager; }
    Loop_Go_GameUI& panel() { return *world().findObjectOfType<Loop_Go_GameUI>(true); }

    ChessGridBase* cell(int tile, int x, int y) {
        return (*model().boardParts.at(static_cast<std::size_t>(tile)))[{x, y}];
    }
    void play(int x, int y, int tile = 0) {
        auto scope = client_->enter();
        game().TryClick(cell(tile, x, y));
    }
    void pass() {
        auto scope = client_->enter();
        game().OnGiveUp();
    }
    // One tile drawn as 'X', 'O', '.' and '#', row y per line.
    std::string picture(int tile = 0) {
        std::string out;
        int size = model().baseSize.x;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                ChessGridBase* c = cell(tile, x, y);
                out += !c                                 ? '#'
                       : c->State() == GridBWState::Black ? 'X'
                       : c->State() == GridBWState::White ? 'O'
                                                          : '.';
            }
            out += '\n';
        }
        return out;
    }
    void expectTilesAgree() {
        for (std::size_t i = 1; i < model().boardParts.size(); ++i)
            EXPECT_EQ(picture(static_cast<int>(i)), picture(0)) << "tile " << i;
    }

private:
    void load(const char* mode) {
        engine::Log::setQuiet(true);
        engine::Log::clear();
        games::registerGameScenes(world());
        world().loadScene(mode);
        client_->frames(2);
        game_ = world().findObjectOfType<Loop_Go_GameManager>();
    }

    std::unique_ptr<testgame::TestClient> client_;
    Loop_Go_GameManager* game_ = nullptr;
};

}  // namespace games::go::loop_go::testing
