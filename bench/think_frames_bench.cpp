// `oddboards-bench think MODE [MOVES]`: a mode's scene in a room against the computer, the local
// seat passing each of its turns, run frame by frame on a manual clock until the computer has
// moved MOVES rounds (every computer seat once); prints the longest frame and the median frame in
// wall milliseconds, the number the player sees freeze while the computer thinks.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/scene_table.h"
#include "bench_registry.h"
#include "bench_support.h"
#include "framework/game_manager_base.h"
#include "online/chess_game_type.h"
#include "online/chess_message_manager.h"
#include "online/chess_room_manager.h"
#include "online/db_manager.h"
#include "online/local_user.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/workers.h"
#include "platform/core/world.h"

namespace {

constexpr std::uint64_t kLocalClient = 1;
// A run that has not seen its rounds after this long reports what it saw.
constexpr double kMaxSeconds = 120;
// The first frames load the scene and build its board; they are not what a player waits on.
constexpr int kWarmUpFrames = 10;

online::RoomInfo computerRoom(online::ChessGameType type, int seats) {
    online::RoomInfo room;
    room.roomID = 1;
    room.roomUnique.type = type;
    room.roomState = online::RoomState::Start;
    room.maxPlayer = seats;
    room.isAI = true;
    room.players.assign(static_cast<std::size_t>(seats), online::RoomInfo::aiID);
    room.players[0] = kLocalClient;
    for (int seat = 0; seat < seats; ++seat) {
        online::UserGameScore score;
        score.userName = score.name = "player" + std::to_string(seat);
        room.SetSeatInfo(seat, score.name, &score);
    }
    return room;
}

int runThink(const std::string& mode, const std::vector<std::string>& args) {
    int moves = args.empty() ? 5 : std::atoi(args[0].c_str());
    if (moves < 1) {
        std::fprintf(stderr, "think: MOVES must be a whole number from 1\n");
        return 2;
    }
    bench::SceneWorld sceneWorld;
    engine::World& world = sceneWorld.world;
    engine::ManualClock& manual = *sceneWorld.clock;
    // A player's client: the computer's result lands whenever it is done.
    world.service<engine::Workers>().setLockstep(false);
    online::ChessRoomManager* rooms = nullptr;
    {
        engine::World::Scope scope(world);
        engine::GameObject* managers = world.createObject("NetworkManagers");
        world.dontDestroyOnLoad(managers);
        rooms = managers->addComponent<online::ChessRoomManager>();
        managers->addComponent<online::ChessMessageManager>();
        managers->addComponent<online::DBManager>();
        rooms->SetMyClientID(kLocalClient);
        online::LocalUser::setLocalUser(online::User("player0", "", "player0"));
        framework::GameManagerBase::setOfflineMode(false);
    }
    world.loadScene(mode);
    world.runFrame();
    framework::GameManagerBase* game = nullptr;
    {
        engine::World::Scope scope(world);
        game = framework::GameManagerBase::Instance();
    }
    if (!game) {
        std::fprintf(stderr, "think: %s has no game\n", mode.c_str());
        return 2;
    }
    rooms->myRoom =
        computerRoom(online::chessGameTypeFromName(mode).value_or(online::ChessGameType::None),
                     static_cast<int>(game->allPawns.size()));
    world.loadScene(mode);  // again, now with the room set before the game starts
    std::vector<double> ms;
    int rounds = 0;  // the computer seats' turns that came back to the player
    const auto began = std::chrono::steady_clock::now();
    for (int frame = 0; rounds <= moves; ++frame) {
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() >
            kMaxSeconds)
            break;
        manual.advance(1.0 / 60);
        auto start = std::chrono::steady_clock::now();
        world.runFrame();
        if (frame >= kWarmUpFrames)
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        engine::World::Scope scope(world);
        game = framework::GameManagerBase::Instance();
        if (!game || game->state != framework::GameState::InGame) break;
        if (!game->IsMyTurn()) continue;
        ++rounds;
        game->NextPawn();  // the player passes, so the computer moves again
    }
    std::sort(ms.begin(), ms.end());
    std::printf(
        "think %s: %d rounds of computer moves in %zu frames, longest frame %.2f ms, "
        "median %.3f ms\n",
        mode.c_str(), rounds - 1, ms.size(), ms.back(), ms[ms.size() / 2]);
    return 0;
}

const bool kRegistered = [] {
    for (const char* mode :
         {"Loop_ChineseChess", "Loop_ChineseChess_MaChe_Ex", "Loop_InternationalChess",
          "DoubleLayer_ChineseChess", "Vertical_4P_ChineseChess", "Vertical_4P_InternationalChess",
          "Go_12", "Loop_Go", "Loop_Go_Hole", "Go_3D", "Wuziqi_3D", "BlackWhite_3D"})
        bench::benchCommands().push_back(
            {"think", mode, "[MOVES]",
             [mode](const std::vector<std::string>& args) { return runThink(mode, args); }});
    return true;
}();

}  // namespace
