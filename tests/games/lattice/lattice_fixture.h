// A lattice game's scene in a client World on a manual clock: single mode (no network, every
// seat local) or seated in a room, with helpers to play points and to draw the lattice as its
// layers side by side.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/game_manager_base.h"
#include "games/game_scenes.h"
#include "games/lattice/board/game_manager_3d.h"
#include "games/lattice/board/game_ui_3d.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"
#include "support/test_client.h"

namespace games::lattice::testing {

using framework::GridBWState;

template <typename Manager>
class LatticeGame {
public:
    // Single mode without network managers.
    explicit LatticeGame(const char* mode)
        : client_(std::make_unique<testgame::TestClient>(1, false)) {
        load(mode);
    }
    // In `room` as client `id`; offline is single mode in a one-seat room.
    LatticeGame(const char* mode, const online::RoomInfo& room, bool offline, std::uint64_t id = 1)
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
    Manager& game() { return *world().template findObjectOfType<Manager>(); }
    ModelMgr3D& model() { return *game().modelMgr3D; }
    GameUI3D& panel() { return *world().template findObjectOfType<GameUI3D>(true); }

    ChessGrid3D* point(int x, int y, int z) { return model().Get({x, y, z}); }
    GridBWState at(int x, int y, int z) { return point(x, y, z)->State(); }
    void play(int x, int y, int z) {
        auto scope = client_->enter();
        game().TryClick(point(x, y, z));
    }
    void play(LatticeCoord c) { play(c.x, c.y, c.z); }
    std::string picture() { return model().Snapshot().Picture(); }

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

}  // namespace games::lattice::testing
