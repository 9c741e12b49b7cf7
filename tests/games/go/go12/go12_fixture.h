// A Go scene on the twelve-faced body in a client World on a manual clock: single mode (every
// seat local, with or without a one-seat room, small board or not) or seated in a two-seat
// room, with helpers to play points by face and coordinate and to draw one face.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "games/game_scenes.h"
#include "games/go/go12/go_12_game_manager.h"
#include "games/go/stones/go_12_game_ui.h"
#include "platform/core/log.h"
#include "support/test_client.h"

namespace games::go::go12::testing {

using framework::ChessGridBase;
using framework::GridBWState;

class Go12Game {
public:
    // Single mode without network managers.
    Go12Game() : client_(std::make_unique<testgame::TestClient>(1, false)) { load(); }
    // In `room` as client `id`; offline is single mode in a one-seat room.
    Go12Game(const online::RoomInfo& room, bool offline, std::uint64_t id = 1)
        : client_(std::make_unique<testgame::TestClient>(id, true)) {
        auto random = std::make_unique<testgame::ScriptedRandom>();
        random->ints = std::vector<int>(10, 1);  // the seat draw keeps room order
        client_->world().setRandom(std::move(random));
        client_->login("user" + std::to_string(id));
        client_->setRoom(room);
        client_->setOffline(offline);
        load();
    }

    testgame::TestClient& client() { return *client_; }
    engine::World& world() { return client_->world(); }
    GO_12_GameManager& game() { return *world().findObjectOfType<GO_12_GameManager>(); }
    Go_12_ModelMgr& model() { return *game().modelMgr; }
    Go_12_GameUI& panel() { return *world().findObjectOfType<Go_12_GameUI>(true); }

    FaceChessGrid* point(int face, int x, int y) { return model().Point(face, {x, y}); }
    void play(int face, int x, int y) {
        auto scope = client_->enter();
        game().TryClick(point(face, x, y));
    }
    void pass() {
        auto scope = client_->enter();
        game().OnGiveUp();
    }
    // One face drawn as 'X', 'O' and '.', row y per line.
    std::string picture(int face) {
        std::string out;
        int s = model().segment();
        for (int y = 0; y < s; ++y) {
            for (int x = 0; x < s; ++x) {
                GridBWState st = point(face, x, y)->State();
                out += st == GridBWState::Black ? 'X' : st == GridBWState::White ? 'O' : '.';
            }
            out += '\n';
        }
        return out;
    }

private:
    void load() {
        engine::Log::setQuiet(true);
        engine::Log::clear();
        games::registerGameScenes(world());
        world().loadScene("Go_12");
        client_->frames(2);
    }

    std::unique_ptr<testgame::TestClient> client_;
};

}  // namespace games::go::go12::testing
