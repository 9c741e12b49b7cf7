/*
 * Drives a Go game from the panel's events and the room's messages to its result. Events are
 * subscribed while the manager is enabled. A local resignation or count is sent to the room and
 * then applied here, while a received one comes in through ProcessMessage; both meet in
 * applyResult, which lets only the first one through. The computer's move is split into a search
 * over a copied position and a closing step that changes the real board.
 */
#include "games/go/stones/go_game_manager.h"

#include <algorithm>

#include "framework/pawn.h"
#include "games/go/stones/go_12_game_ui.h"
#include "online/chess_message_manager.h"
#include "online/chess_room_manager.h"
#include "online/menu.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

namespace games::go {
namespace {

constexpr const char* kModule = "GoGame";

const online::RoomInfo* roomRecord() {
    online::ChessRoomManager* rooms = online::ChessRoomManager::Instance();
    return rooms ? rooms->CurrentRoom() : nullptr;
}

}  // namespace

bool RoomIsMini() {
    const online::RoomInfo* room = roomRecord();
    return room && room->roomUnique.isMini;
}

int RoomMapId() {
    const online::RoomInfo* room = roomRecord();
    return room ? room->roomUnique.mapId : 0;
}

framework::GridBWState GoGameManager::GetMyState() const {
    // at() throws when myPawnID is no index into allPawns; a negative id becomes a huge index and
    // throws too.
    const std::string& name = allPawns.at(static_cast<std::size_t>(myPawnID)).pawnName;
    return name.find("黑") != std::string::npos ? framework::GridBWState::Black
                                                : framework::GridBWState::White;
}

Go_12_GameUI* GoGameManager::GoPanel() const {
    return dynamic_cast<Go_12_GameUI*>(GameUI());
}

// ---- panel events

void GoGameManager::onEnable() {
    GameManagerBase::onEnable();
    subscribe();
}

void GoGameManager::onDisable() {
    // The reverse of onEnable: the panel's events are let go before the base class shuts down its
    // part.
    unsubscribe();
    GameManagerBase::onDisable();
}

void GoGameManager::subscribe() {
    Go_12_GameUI* panel = GoPanel();
    if (!panel) return;
    // The panel is remembered because the ids below are valid only for its events, so
    // unsubscribe() must address this very object.
    subscribed_ = panel;
    rotateSubscription_ =
        panel->RotateAction.subscribe([this](int id, bool down) { RotateAction(id, down); });
    // unsubscribe() finds these ids by position, 0 to 3, so a new or moved entry needs the same
    // change there. The rotate id is kept apart.
    subscriptions_ = {
        panel->OnGiveUp.subscribe([this] { OnGiveUp(); }),
        panel->OnCalculate.subscribe([this] { OnCalculate(); }),
        panel->OnGameOverClicked.subscribe([this] { OnGameOverClick(); }),
        panel->OnCloseCalculatePanel.subscribe([this] { OnCloseCalculatePanel(); }),
    };
}

void GoGameManager::unsubscribe() {
    // A scene is torn down root by root, so the panel may be gone before this manager.
    std::vector<Go_12_GameUI*> alive = world().findObjectsOfType<Go_12_GameUI>(true);
    // The stored pointer is only compared with the living panels here and not followed until it is
    // found among them.
    if (subscribed_ && std::find(alive.begin(), alive.end(), subscribed_) != alive.end()) {
        subscribed_->RotateAction.unsubscribe(rotateSubscription_);
        subscribed_->OnGiveUp.unsubscribe(subscriptions_[0]);
        subscribed_->OnCalculate.unsubscribe(subscriptions_[1]);
        subscribed_->OnGameOverClicked.unsubscribe(subscriptions_[2]);
        subscribed_->OnCloseCalculatePanel.unsubscribe(subscriptions_[3]);
    }
    // Clearing everything makes a second call harmless and lets a later onEnable() start afresh.
    subscribed_ = nullptr;
    subscriptions_.clear();
    rotateSubscription_ = 0;
}

// ---- passing, resigning, counting

void GoGameManager::OnGiveUp() {
    // After the end and in replay there is no turn to give away.
    if (state == framework::GameState::InGame && IsMyTurn()) NextPawn();
}

void GoGameManager::OnLoseClick() {
    if (state == framework::GameState::Replay) {
        world().loadScene(kMenuScene);
        return;
    }
    if (!IsMyTurn()) return;
    // The resignation carries whole-number zeros for the scores.
    online::ChessMessageManager::SendMessageToRoomPlayer(
        kGameOverWithScoreRpc, online::NetworkParas::of(myPawnID, false, 0, 0));
    // The same result is applied here with the local seat as the loser, and showScore false leaves
    // the score line empty.
    GameOverWithScoreRpc(myPawnID, false, 0, 0);
}

void GoGameManager::OnCalculate() {
    // The areas are counted once, so the scores shown and the crosses drawn come from the same
    // position.
    GoAreas areas = CountAreas();
    GoScore score = ScoreAreas(areas.black.size(), areas.white.size());
    if (Go_12_GameUI* panel = GoPanel()) panel->ShowScorePanel(score.black, score.white);
    ShowAreaCrosses(areas);
}

void GoGameManager::OnCloseCalculatePanel() {
    HideAllCrosses();
}

void GoGameManager::OnGameOverClick() {
    if (state == framework::GameState::Replay) {
        world().loadScene(kMenuScene);
        return;
    }
    if (!IsMyTurn() || state != framework::GameState::InGame) return;
    int threshold = CountingThreshold(RoomIsMini());
    // The threshold itself is enough: on a normal board 119 steps are refused and 120 pass; on a
    // small one the border lies at 40.
    if (StepCount() < threshold) {
        if (framework::GameUIBase* panel = GameUI())
            panel->ShowInfo(CountingRefusalText(threshold, online::Menu::isCn()));
        return;
    }
    GoAreas areas = CountAreas();
    GoScore score = ScoreAreas(areas.black.size(), areas.white.size());
    // The same struct is sent and applied, so the receiver shows the sender's scores and does no
    // counting of its own.
    GameOverWithScore result{score.losingSeat, true, score.black, score.white};
    online::ChessMessageManager::SendMessageToRoomPlayer(kGameOverWithScoreRpc,
                                                         GameOverWithScoreParas(result));
    applyResult(result);
}

void GoGameManager::GameOverWithScoreRpc(int loseID, bool showScore, float bS, float wS) {
    applyResult({loseID, showScore, bS, wS});
}

void GoGameManager::applyResult(const GameOverWithScore& r) {
    // A second result (a repeated or crossing message) would report the score twice.
    if (state == framework::GameState::Over) {
        engine::Log::info(kModule, "a result arrived after the game ended; it is ignored");
        return;
    }
    // Set before the calls below, so a result that arrives while they run already meets the check
    // above.
    state = framework::GameState::Over;
    // Each client judges from its own seat: with loseID 1, seat 0 gets true and seat 1 false.
    bool won = r.loseID != myPawnID;
    ScoreChange(won, false, false);
    // Offline the display is given the losing seat; online the panel is given won or lost for this
    // client.
    if (offlineMode())
        ShowLocalResult(-1, r.loseID);
    else if (Go_12_GameUI* panel = GoPanel())
        panel->SetWin(won);
    if (Go_12_GameUI* panel = GoPanel()) panel->ShowOverScore(r.showScore, r.bS, r.wS);
    if (online::ChessRoomManager* rooms = online::ChessRoomManager::Instance())
        rooms->LocalUserLeaveRoomAtEndOfFrame(online::UserLeaveRoomReason::FinishGame);
}

// ---- the computer seat

engine::Workers::Job GoGameManager::StoneChoice(const GoBoardView& board, StoneChooser choose,
                                                StonePlay play) {
    // Everything the search needs is fixed here, before the job runs: the colour, a random source
    // of its own and, through the init capture, a copy of the position and the ko memory. Moves
    // made later don't reach the search.
    const framework::GridBWState colour = Opponent(GetMyState());
    std::shared_ptr<engine::RandomSource> random = world().random().fork();
    return [this, colour, choose, random, play,
            position = GoPosition::Copy(board, lastStepInfo)]() -> engine::Workers::Finish {
        std::optional<GoPlay> chosen = choose(position, colour, *random);
        // The search yields point numbers only. Cells are touched in this second function, which
        // looks the numbers up in LogicalPoints(), so that list and board.points must have the
        // same order.
        return [this, colour, chosen, play] {
            std::vector<framework::ChessGridChange> changes;
            if (chosen) changes = MakeGoPlay(LogicalPoints(), *chosen, colour);
            play(changes);
        };
    };
}

// ---- counters and messages

void GoGameManager::CalCulateNum() {
    StoneCount count = CountStones(LogicalPoints());
    Go_12_GameUI* panel = GoPanel();
    if (!panel) return;
    if (panel->txt_blackCounter) panel->txt_blackCounter->text = std::to_string(count.black);
    if (panel->txt_whiteCounter) panel->txt_whiteCounter->text = std::to_string(count.white);
}

void GoGameManager::RecountEverywhere() {
    CalCulateNum();
    online::ChessMessageManager::SendMessageToRoomPlayer(kCalCulateNum);
}

void GoGameManager::ProcessMessage(const std::string& m, const online::NetworkParas& p) {
    // The base class sees each message first, including the two handled below.
    GameManagerBase::ProcessMessage(m, p);
    if (m == kGameOverWithScoreRpc) {
        // Parameters that can't be read as a result give no value and the game goes on.
        if (auto r = ReadGameOverWithScore(p, static_cast<int>(allPawns.size()))) applyResult(*r);
    } else if (m == kCalCulateNum) {
        // Only the local counters are redone; calling RecountEverywhere() here would make clients
        // answer each other without end.
        CalCulateNum();
    }
}

}  // namespace games::go
