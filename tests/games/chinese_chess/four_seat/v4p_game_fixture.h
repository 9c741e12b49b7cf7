// A four-seat Chinese chess scene in a client World on a manual clock: single mode (every seat
// local) or seated in a room, with helpers to click points of both boards, to set pieces up and
// to read the position as a picture.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "games/chinese_chess/four_seat/v4p_board_picture.h"
#include "games/chinese_chess/four_seat/v4p_chinese_chess_game_manager.h"
#include "games/chinese_chess/four_seat/v4p_chinese_chess_game_ui.h"
#include "games/chinese_chess/model/chinese_piece_base.h"
#include "games/game_scenes.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "support/test_client.h"

namespace games::chinese_chess::four_seat::testing {

inline constexpr const char* kScene = "Vertical_4P_ChineseChess";

class V4PGame {
public:
    // Single mode: no network managers, so the game starts locally.
    V4PGame() : client_(std::make_unique<testgame::TestClient>(1, false)) { load(); }
    // Seated in `room` as client `id`; the computer's draws come from a seeded source.
    V4PGame(const online::RoomInfo& room, std::uint64_t id, std::uint64_t seed = 7)
        : client_(std::make_unique<testgame::TestClient>(id, true)) {
        client_->world().setRandom(std::make_unique<engine::Random>(seed));
        client_->login("user" + std::to_string(id));
        client_->setRoom(room);
        client_->setOffline(false);
        load();
    }

    testgame::TestClient& client() { return *client_; }
    engine::World& world() { return client_->world(); }
    V4P_ChineseChessGameManager& game() {
        return *world().findObjectOfType<V4P_ChineseChessGameManager>();
    }
    V4P_ChineseChessModelManager& model() { return *game().Model; }
    V4P_ChineseChessGameUI& panel() {
        return *world().findObjectOfType<V4P_ChineseChessGameUI>(true);
    }

    V4P_ChineseChessGrid* point(V4PPoint p) { return model().grid(p); }
    void click(V4PPoint p) {
        auto scope = client_->enter();
        game().ClickPoint(point(p));
    }
    void move(V4PPoint from, V4PPoint to) {
        click(from);
        click(to);
    }
    // Sets a point up directly, on this client only: a piece of a seat, or none.
    void place(V4PPoint p, int seat, ChinesePieceType kind) {
        auto scope = client_->enter();
        point(p)->ClearAndCreateChess(game().allPawns.at(static_cast<std::size_t>(seat)).pawnName,
                                      kind);
        if (auto* piece = point(p)->chinesePiece()) piece->OnGameStart();
    }
    void clear(V4PPoint p) {
        auto scope = client_->enter();
        point(p)->ClearChess();
    }
    std::string picture() {
        auto scope = client_->enter();
        return formatBoardPicture(model().snapshot());
    }
    std::string label(const std::string& name) { return client_->label(name); }
    // The number of pieces of a seat on both boards.
    int pieces(int seat) {
        auto scope = client_->enter();
        V4PBoardState state = model().snapshot();
        std::vector<V4PPoint> all = state.occupied();
        return static_cast<int>(std::count_if(
            all.begin(), all.end(), [&](V4PPoint p) { return state.at(p)->seat == seat; }));
    }

private:
    void load() {
        engine::Log::setQuiet(true);
        engine::Log::clear();
        games::registerGameScenes(world());
        world().loadScene(kScene);
        client_->frames(2);
        // Clicks play pieces rather than turn the view.
        game().isRotationMode = false;
    }

    std::unique_ptr<testgame::TestClient> client_;
};

}  // namespace games::chinese_chess::four_seat::testing
