#include "online/db_manager.h"

#include "framework/world_instance.h"
#include "online/outbox.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/json/record.h"

namespace online {

using Instances = framework::WorldInstance<DBManager>;

DBManager* DBManager::Instance() { return Instances::get(); }

void DBManager::awake() {
    Instances::set(this);
    world().dontDestroyOnLoad(&gameObject());
}

void DBManager::onDestroy() { Instances::clear(this); }

void DBManager::ScoreChangeServerRpc(const std::string& userName, int chessGameType, int scoreChange,
                                     int win, int lose, int draw) {
    world().service<Outbox>().send("ScoreChangeServerRpc", userName, chessGameType, scoreChange, win, lose,
                                   draw);
}

void DBManager::SingleModeTimerServerRpc(std::uint64_t user, int chessGameType, int timeAdd) {
    world().service<Outbox>().send("SingleModeTimerServerRpc", user, chessGameType, timeAdd);
}

void DBManager::Rank100RequestServerRpc(std::uint64_t user, ChessGameType type) {
    world().service<Outbox>().send("Rank100RequestServerRpc", user, type);
}

void DBManager::ClearNegScoreServerRpc(std::uint64_t user, ChessGameType type) {
    world().service<Outbox>().send("ClearNegScoreServerRpc", user, type);
}

void DBManager::Rank100ClientRpc(const std::string& scoresJ, const std::string& myScore) {
    auto scoresJson = engine::json::parse(scoresJ);
    auto myJson = engine::json::parse(myScore);
    auto scores = scoresJson ? engine::json::fromJson<std::vector<UserGameScore>>(*scoresJson) : std::nullopt;
    auto mine = myJson ? engine::json::fromJson<UserGameScore>(*myJson) : std::nullopt;
    if (!scores || !mine) {
        engine::Log::error("DBManager", "rank answer dropped: its rows are not score records");
        return;
    }
    Rank100Callback.raise(*scores, *mine);
}

}  // namespace online
