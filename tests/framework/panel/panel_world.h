// A client world on a manual clock holding one game scene with the standard in-game panel, the
// account manager and, when asked, a small stone game that records every step.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/chess_grid_base.h"
#include "framework/game_manager_base.h"
#include "framework/game_ui_base.h"
#include "framework/game_ui_layout.h"
#include "framework/language_dic.h"
#include "online/db_manager.h"
#include "online/outbox.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/testing/driver.h"
#include "platform/ui/ui_system.h"

namespace framework::testing {

// Three points in a row; a move puts the mover's stone on a point. Every step is recorded and
// the replay writes the recorded stones back.
class LineGame : public GameManagerBase {
public:
    // The constructor lines the cells up so that a cell's index, its coord.x and its place in
    // stones are the same number. play() and ReplayProgressUpdated() both index stones by x, so a
    // new cell must keep that match.
    LineGame() {
        for (int x = 0; x < 3; ++x)
            cells.push_back(std::make_unique<ChessGridBase>(engine::Vec3(x, 0, 0), GridCoord(x, 0),
                                                            nullptr, nullptr));
        stones.assign(3, GridBWState::Null);
        // Seat 0 is the black side, which is the seat play() gives black stones to.
        allPawns = {Pawn("黑方"), Pawn("白方")};
    }

    // The stone takes its colour from the seat before NextPawn(), and RecordStep() runs last, so
    // that the recorded step holds the new stone together with the seat to move next. x must be 0
    // to 2, and a stone already on the point is replaced.
    void play(int x) {
        stones[size_t(x)] = currentPawnID == 0 ? GridBWState::Black : GridBWState::White;
        NextPawn();
        RecordStep();
    }

    // ". B W" as "-BW"
    std::string picture() const {
        std::string out;
        for (GridBWState s : stones)
            out += s == GridBWState::Black ? 'B' : s == GridBWState::White ? 'W' : '-';
        return out;
    }

    // Each step stores the whole row, not just the changed point, so any step can be restored
    // without replaying those before it. grids and records must stay parallel.
    void RecordStepRpc() override {
        std::vector<ChessGridBase*> grids;
        std::vector<GridStateRecord> records;
        for (size_t i = 0; i < cells.size(); ++i) {
            grids.push_back(cells[i].get());
            records.emplace_back(stones[i]);
        }
        progressRecorder.Record(grids, records, currentPawnID, "");
    }

    // Stones are placed by the coordinate of the returned cell, not by its place in the list,
    // because the recorder decides the order in which it hands cells back. Both seat fields take
    // the recorded seat.
    void ReplayProgressUpdated(float p) override {
        std::vector<ChessGridBase*> grids;
        std::vector<GridStateRecord> records;
        std::string mark;
        currentPawnID = myPawnID = progressRecorder.GetStepAt(p, grids, records, mark);
        for (size_t i = 0; i < grids.size(); ++i)
            stones[size_t(grids[i]->coord.x)] = records[i].state;
        ++restores;
    }

    std::vector<std::unique_ptr<ChessGridBase>> cells;
    std::vector<GridBWState> stones;
    // Counts the replay updates, so a test can tell a repeated restore from none at all.
    int restores = 0;
};

struct PanelWorld {
    // The world owns the clock through the unique_ptr below, and this raw pointer only steers it.
    // It must be declared before world, because members are initialised in order of declaration.
    engine::ManualClock* clock = new engine::ManualClock;
    engine::World world{std::unique_ptr<engine::Clock>(clock)};
    engine::World::Scope scope{world};
    engine::testing::Driver driver{world};
    GameUIBase* ui = nullptr;
    LineGame* game = nullptr;
    online::DBManager* db = nullptr;

    // Builds the scene; withGame adds the line game of mode Loop_Go.
    explicit PanelWorld(bool withGame = false, std::function<void(engine::World&)> extra = {}) {
        engine::Log::setQuiet(true);
        world.service<engine::Input>();
        world.service<engine::UiSystem>();
        GameManagerBase::setOfflineMode(true);
        world.registerScene(1, "Menu", [](engine::World&) {});
        // The builder captures this and fills the pointers above, so the PanelWorld has to stay at
        // its address while the world holds the builder.
        world.registerScene(2, "Loop_Go", [this, withGame, extra](engine::World& w) {
            db = w.createObject("DBManager")->addComponent<online::DBManager>();
            auto* dic = w.createObject("LanguageDic")->addComponent<LanguageDic>();
            dic->all = {{"您胜利了！", "You win!"},
                        {"平局", "Draw"},
                        {"黑方", "Black"},
                        {"排行榜", "Rank"}};
            ui = w.createObject("GameUI")->addComponent<GameUIBase>();
            BuildGameUILayout(*ui);
            if (withGame) {
                game = w.createObject("GameManager")->addComponent<LineGame>();
                game->gameType = online::ChessGameType::Loop_Go;
            }
            // The hook runs after db, ui and game are assigned, so it can use them. An empty
            // function is skipped.
            if (extra) extra(w);
        });
        world.loadScene(2);
        driver.frames(1);
    }

    void frames(int n = 1) { driver.frames(n); }
    bool click(std::string_view name) { return driver.click(name); }
    engine::Input& input() { return world.service<engine::Input>(); }
    online::Outbox& outbox() { return world.service<online::Outbox>(); }
    // A missing text gives a marker instead of an empty string, so a test can tell the two apart.
    std::string text(std::string_view name) const { return driver.text(name).value_or("<none>"); }
};

}  // namespace framework::testing
