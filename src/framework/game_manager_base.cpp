/*
 * Runs a turn-based game over the seats in allPawns, from seating to the result or a replay.
 * Methods such as NextPawn and GameOver change this client and relay a message, while their Rpc
 * counterparts change this client alone and are also what a received message calls through
 * ProcessMessage. start seats the players and opens the game, or leaves that to the first client's
 * messages. update then serves the clock, a finished computer choice, the local player's click and
 * a new computer move, in that order. GameState and turnChanges_ tell whether a late end or choice
 * still counts.
 */
#include "framework/game_manager_base.h"

#include <algorithm>
#include <cassert>
#include <map>

#include "framework/game_ui_base.h"
#include "framework/utility.h"
#include "framework/world_instance.h"
#include "online/chess_message_manager.h"
#include "online/chess_room_manager.h"
#include "online/db_manager.h"
#include "online/local_user.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/testing/game_probe.h"
#include "platform/ui/widgets.h"

namespace framework {
namespace {

using Instances = WorldInstance<GameManagerBase>;
using online::ChessRoomManager;
using online::NetworkParas;
using online::TimeLimitType;

// Kept as a service of the world, so the static accessors work without a manager and each world
// starts online.
struct OfflineFlag {
    bool offline = false;
};

constexpr const char* kModule = "flow";
constexpr int kMenuScene = 1;
constexpr int kSeatOrderDraws = 10;

// One account's change in a score report.
struct ScoreReport {
    int change;
    int win;
    int lose;
    int draw;
};

constexpr ScoreReport kDrawReport{0, 0, 0, 1};

// The local account's change after a two-seat game that was won or lost.
ScoreReport twoSeatReport(bool win, int myLevel, int otherLevel) {
    // Beating a higher level earns more and losing to a lower one costs more: level 3 beating
    // level 5 gains 2, while level 5 beating level 3 gains 1. Level 5 losing to level 3 loses 2;
    // between equals it is 1 either way.
    if (win) return {myLevel >= otherLevel ? 1 : 2, 1, 0, 0};
    return {myLevel > otherLevel ? -2 : -1, 0, 1, 0};
}

// The other seat's change: the opposite result.
ScoreReport oppositeReport(const ScoreReport& r) {
    // A report of {2, 1, 0, 0} becomes {-2, 0, 1, 0}. The draw count is fixed at 0 because drawn
    // games use kDrawReport for both sides.
    return {-r.change, r.lose, r.win, 0};
}

}  // namespace

// ---- process-wide state

GameManagerBase* GameManagerBase::Instance() {
    return Instances::get();
}

bool GameManagerBase::offlineMode() {
    return engine::World::current().service<OfflineFlag>().offline;
}

void GameManagerBase::setOfflineMode(bool offline) {
    engine::World::current().service<OfflineFlag>().offline = offline;
}

// Null without a room manager or without a room; callers take that as a game with no room clock,
// names or shared step count.
online::RoomInfo* GameManagerBase::currentRoom() {
    ChessRoomManager* rooms = ChessRoomManager::Instance();
    return rooms ? rooms->CurrentRoom() : nullptr;
}

std::uint64_t GameManagerBase::localClientId() {
    ChessRoomManager* rooms = ChessRoomManager::Instance();
    return rooms ? rooms->MyClientID() : 0;
}

void GameManagerBase::relay(const std::string& name, const NetworkParas& p) {
    online::ChessMessageManager::SendMessageToRoomPlayer(name, p);
}

// ---- engine hooks

void GameManagerBase::awake() {
    // The panel must be found here, because subscribePanel in onEnable does nothing while it is
    // null.
    Instances::set(this);
    SetGameUI(world().findObjectOfType<GameUIBase>());
    world().mutableTime().targetFrameRate = 60;
}

void GameManagerBase::onEnable() {
    subscribePanel();
    messageSubscription_ = online::ChessMessageManager::OnMessageReceived().subscribe(
        [this](online::ChessGameType t, const std::string& m, const NetworkParas& p) {
            MessageGet(t, m, p);
        });
}

void GameManagerBase::onDisable() {
    unsubscribePanel();
    online::ChessMessageManager::OnMessageReceived().unsubscribe(messageSubscription_);
    messageSubscription_ = 0;
}

void GameManagerBase::onDestroy() {
    // Instance() must not go on returning a destroyed manager.
    Instances::clear(this);
    // The game filled the probe when it started; a driver finds no board once it has gone.
    world().service<engine::testing::GameProbe>().clear();
}

void GameManagerBase::subscribePanel() {
    GameUIBase* panel = GameUI();
    if (panel == nullptr) return;
    loseSubscription_ = panel->OnLoseClicked.subscribe([this] { OnLoseClick(); });
    replaySubscription_ = panel->OnReplay.subscribe([this] { ReplayStart(); });
    progressSubscription_ =
        panel->OnReplayProgressUpdated.subscribe([this](float p) { ReplayProgressBarUpdated(p); });
    progressButtonSubscription_ = panel->OnReplayProgressButtonClick.subscribe(
        [this](int dir) { ReplayProgressButton(dir); });
}

void GameManagerBase::unsubscribePanel() {
    // A scene is torn down root by root, so the panel may be gone before this manager.
    if (panelAlive()) {
        GameUIBase* panel = GameUI();
        panel->OnLoseClicked.unsubscribe(loseSubscription_);
        panel->OnReplay.unsubscribe(replaySubscription_);
        panel->OnReplayProgressUpdated.unsubscribe(progressSubscription_);
        panel->OnReplayProgressButtonClick.unsubscribe(progressButtonSubscription_);
    }
    loseSubscription_ = replaySubscription_ = progressSubscription_ = progressButtonSubscription_ =
        0;
}

// The stored pointer is looked up among the world's panels, inactive ones or not as the search
// allows, and is not read, since it may point to a panel already destroyed.
bool GameManagerBase::panelAlive() const {
    if (GameUI() == nullptr) return false;
    std::vector<GameUIBase*> panels = world().findObjectsOfType<GameUIBase>(true);
    return std::find(panels.begin(), panels.end(), GameUI()) != panels.end();
}

void GameManagerBase::start() {
    ChessRoomManager* rooms = ChessRoomManager::Instance();
    // Without a room manager the game becomes offline, which also guarantees that rooms is not
    // null when its index is read below.
    if (rooms == nullptr) setOfflineMode(true);
    if (offlineMode()) {
        startLocally();
        return;
    }
    // The other clients of the room wait for the first client's "SetPawnOwner" and "GameStart".
    if (rooms->MyIndexInRoom() == 0) startAsFirstClient();
}

// The owners go out before the start: a receiver drops SetPawnOwner once its game has left the
// Wait state, and GameStart reads the seats' players to show the first name.
void GameManagerBase::startAsFirstClient() {
    std::vector<int> owners = MasterRandomPawnOwnerList();
    SetPawnOwner(owners);
    relay("SetPawnOwner", NetworkParas::of(owners));
    GameStart();
    relay("GameStart");
}

void GameManagerBase::startLocally() {
    // Slot 0 for all seats puts them in the hands of one local player, and nothing is relayed.
    SetPawnOwner(std::vector<int>(allPawns.size(), 0));
    GameStart();
}

void GameManagerBase::update() {
    if (!frameStepRuns()) return;
    UpdateTimeLimit();
    // The clock may have ended the game in this frame.
    if (!frameStepRuns()) return;
    // While a choice is pending, neither clicks nor another computer move are handled, so at most
    // one choice is in flight. The clock above keeps running meanwhile.
    if (computerChoice_) {
        finishComputerMove();
        return;
    }
    if (IsMyTurn()) {
        if (!Utility::IsPointerOnUI()) DoMouseClick();
        return;
    }
    if (computerMayMove()) {
        // The wait for this move is already over; the new value, between 1 and 4 seconds, is the
        // wait before the computer's next one.
        aiThinkTime = world().random().rangeFloat(1, 4);
        startComputerMove();
    }
}

void GameManagerBase::startComputerMove() {
    // An empty job means there is nothing to work out in the background, so AIMove plays at once.
    engine::Workers::Job choice = AIChoice();
    if (!choice) {
        AIMove();
        return;
    }
    // The choice is stamped with the current turn count, so finishComputerMove can tell whether
    // the turn has changed while the worker was busy.
    computerChoice_ =
        ComputerChoice{world().service<engine::Workers>().run(std::move(choice)), turnChanges_};
}

void GameManagerBase::finishComputerMove() {
    if (!computerChoice_->pending.ready()) return;
    engine::Workers::Finish play = computerChoice_->pending.take();
    // A choice started at turn count 7 is played only while the count is still 7 and the game is
    // running. If a relayed NextPawnRpc has made it 8, the board has moved on and the choice no
    // longer fits.
    const bool current = state == GameState::InGame && computerChoice_->turn == turnChanges_;
    // Cleared before the result is used, so a dropped choice does not block the next one. The
    // result itself has been taken out above.
    computerChoice_.reset();
    if (!current) {
        engine::Log::info(kModule, "a computer choice arrived after its turn; it is dropped");
        return;
    }
    playComputerMove(play);
}

bool GameManagerBase::computerMayMove() const {
    const online::RoomInfo* room = currentRoom();
    // nextPawnTimestamp is set on each seat change, so the wait counts from the start of the
    // computer's turn. Without a room there is no computer player.
    return room && room->isAI && world().time().time - nextPawnTimestamp >= aiThinkTime;
}

// ---- seats and teams

bool GameManagerBase::IsGroup(int pawn1, int pawn2) const {
    // Only the first two seats of a group are compared, in either order: the group {0, 2} allies
    // seats 0 and 2 as well as 2 and 0. A group with fewer than two seats allies nobody.
    return std::any_of(pawnGroups.begin(), pawnGroups.end(), [&](const PawnGroup& g) {
        if (g.pawns.size() < 2) return false;
        return (g.pawns[0] == pawn1 && g.pawns[1] == pawn2) ||
               (g.pawns[0] == pawn2 && g.pawns[1] == pawn1);
    });
}

void GameManagerBase::PawnDead(int index) {
    PawnDeadRpc(index);
    relay("PawnDeadRpc", NetworkParas::of(index));
}

void GameManagerBase::PawnDeadRpc(int id) {
    // The seat must be valid here; receivePawnDead checks a relayed one with seatArgument first.
    assert(id >= 0 && id < static_cast<int>(allPawns.size()));
    allPawns[static_cast<size_t>(id)].isDead = true;
}

int GameManagerBase::DeadPawnCount() const {
    return static_cast<int>(
        std::count_if(allPawns.begin(), allPawns.end(), [](const Pawn& p) { return p.isDead; }));
}

int GameManagerBase::DeadPawnCountByPlayerId(std::uint64_t p) const {
    return static_cast<int>(std::count_if(allPawns.begin(), allPawns.end(), [&](const Pawn& s) {
        return s.isDead && s.playerID == p;
    }));
}

int GameManagerBase::DeadOtherPlayerCount() const {
    const Pawn& mine = allPawns.at(static_cast<size_t>(myPawnID));
    return static_cast<int>(std::count_if(allPawns.begin(), allPawns.end(),
                                          [&](const Pawn& s) { return s.isDead && s != mine; }));
}

// Reads the same counter that NextPawnRpc raises: the room's when there is one, otherwise the
// local one.
int GameManagerBase::StepCount() const {
    const online::RoomInfo* room = currentRoom();
    return room ? room->totalSteps : localSteps_;
}

std::vector<int> GameManagerBase::MasterRandomPawnOwnerList() {
    int n = static_cast<int>(allPawns.size());
    std::vector<int> list;
    for (int i = 0; i < n; ++i) list.push_back(i);
    // Each draw moves one slot to the end, so the list stays a permutation and no slot is lost or
    // doubled. From {0, 1, 2, 3}, drawing 1 gives {0, 2, 3, 1} and then drawing 0 gives {2, 3, 1,
    // 0}, which hands seat 0 to room slot 2.
    for (int draw = 0; draw < kSeatOrderDraws; ++draw) {
        int a = world().random().range(0, n);
        auto it = std::find(list.begin(), list.end(), a);
        if (it == list.end()) continue;
        list.erase(it);
        list.push_back(a);
    }
    return list;
}

void GameManagerBase::SetPawnOwner(const std::vector<int>& owner) {
    // The list holds one room slot per seat, indexed by seat.
    assert(owner.size() == allPawns.size());
    // Lets receiveSetPawnOwner refuse a second list even while the game is still waiting to start.
    ownersSet_ = true;
    const online::RoomInfo* room = currentRoom();
    for (size_t i = 0; i < allPawns.size(); ++i) {
        int slot = owner[i];
        // A slot outside the room's player list, or a game without a room, leaves the seat with
        // player id 0.
        bool seated = room && slot >= 0 && slot < static_cast<int>(room->players.size());
        allPawns[i].Init(static_cast<int>(i), seated ? room->players[static_cast<size_t>(slot)] : 0,
                         slot);
    }
    if (ChessRoomManager::Instance()) {
        // The first seat owned by this client becomes its own: with owners {0, 1, 0, 1}, the
        // client in slot 1 gets seat 1 although seat 3 is its too. If no seat matches, myPawnID
        // keeps its value.
        auto mine = std::find_if(allPawns.begin(), allPawns.end(),
                                 [](const Pawn& p) { return p.playerID == localClientId(); });
        if (mine != allPawns.end()) myPawnID = static_cast<int>(mine - allPawns.begin());
    }
    if (!allPawns.empty()) showMyChess(allPawns[static_cast<size_t>(myPawnID)].pawnName);
    // Grouping comes last, when the seats already have their owners.
    SetPawnGroup();
}

// ---- start and turns

void GameManagerBase::GameStart() {
    state = GameState::InGame;
    currentPawnID = DefaultFirstPawn();
    const Pawn& first = allPawns.at(static_cast<size_t>(currentPawnID));
    const online::RoomInfo* room = currentRoom();
    // A room is reached through the room manager, so the manager exists whenever room is not null.
    showName(room ? room->GetName(ChessRoomManager::Instance()->PlayerIndexInRoom(first.playerID))
                  : "");
    showCurrent(first.pawnName);
    // The opening position is recorded locally without a relay, because the other clients run
    // GameStart themselves.
    RecordStepRpc();
    every(kPlayTimeReportSeconds, [this] { SinglePlayerAddScoreTimerIE(); });
    setClocks();
}

void GameManagerBase::SinglePlayerAddScoreTimerIE() {
    if (online::DBManager* db = online::DBManager::Instance())
        db->SingleModeTimerServerRpc(localClientId(), static_cast<int>(gameType),
                                     kPlayTimeReportMinutes);
}

// Both parts are in seconds, the first for the whole game and the second for one turn: t_3min_30s
// gives 180 and 30. No value means that the clock does not run.
std::optional<GameManagerBase::Allowance> GameManagerBase::allowanceOf(TimeLimitType limit) {
    switch (limit) {
        case TimeLimitType::t_3min_30s:
            return Allowance{180, 30};
        case TimeLimitType::t_10min_60s:
            return Allowance{600, 60};
        case TimeLimitType::NoLimit:
            break;
    }
    return std::nullopt;
}

std::optional<GameManagerBase::Allowance> GameManagerBase::roomAllowance() const {
    const online::RoomInfo* room = currentRoom();
    return room ? allowanceOf(room->roomUnique.timeLimitType) : std::nullopt;
}

void GameManagerBase::setClocks() {
    std::optional<Allowance> allowance = roomAllowance();
    if (!allowance) return;
    // Both clocks are per seat, so a player who holds two seats has two separate allowances.
    for (Pawn& p : allPawns) {
        p.timeTotal = allowance->total;
        p.timeThisTurn = allowance->turn;
    }
}

bool GameManagerBase::IsMyTurn() const {
    // Offline, one person moves all seats. The test stands before the room check because an
    // offline game may have no room.
    if (offlineMode()) return true;
    if (currentRoom() == nullptr) return false;
    return allPawns.at(static_cast<size_t>(currentPawnID)).playerID == localClientId();
}

void GameManagerBase::AIMove() {
    // AIRandomMove is passed as the finishing step, so a move made on the spot goes through the
    // same turn change as one chosen on a worker.
    playComputerMove([this] { AIRandomMove(); });
}

void GameManagerBase::AIRandomMove() {
    // Runs both the choice and its finishing step on the calling thread. An empty job or an empty
    // finish makes no move.
    engine::Workers::Job choice = AIChoice();
    if (!choice) return;
    if (engine::Workers::Finish play = choice()) play();
}

void GameManagerBase::playComputerMove(const engine::Workers::Finish& play) {
    if (play) play();
    // The turn passes before the step is recorded, so the record sees the next seat as current;
    // the winner is checked last. An empty play still passes the turn.
    NextPawn();
    RecordStep();
    CheckWinner();
}

void GameManagerBase::UpdateTimeLimit() {
    if (!roomAllowance()) return;
    Pawn& p = allPawns.at(static_cast<size_t>(currentPawnID));
    float dt = world().time().deltaTime;
    // Turn time is spent first and the total only after it. With 30 seconds a turn and 180 in
    // total, a turn of 50 seconds uses up the 30 and takes about 20 from the total, leaving 160.
    // Once both are empty, only the client whose own seat is in turn ends the game, and GameOver
    // relays that to the others.
    if (p.timeThisTurn > 0)
        p.timeThisTurn -= dt;
    else if (p.timeTotal > 0)
        p.timeTotal -= dt;
    else if (currentPawnID == myPawnID)
        GameOver(currentPawnID, false);
    // A frame longer than the time left would go below zero; clamping keeps the excess out of the
    // panel and out of the later tests.
    p.timeThisTurn = std::max(p.timeThisTurn, 0.0f);
    p.timeTotal = std::max(p.timeTotal, 0.0f);
    if (GameUIBase* panel = GameUI()) panel->SetTime(p.timeTotal, p.timeThisTurn);
}

void GameManagerBase::NextPawn() {
    if (ChessRoomManager* rooms = ChessRoomManager::Instance())
        rooms->StepAddServerRpc(localClientId());
    // The other clients make the same seat change on their own data when the relay reaches them.
    NextPawnRpc();
    relay("NextPawnRpc");
}

void GameManagerBase::NextPawnRpc() {
    // Raised once per call, however many dead seats are passed over, and enough to outdate a
    // pending computer choice.
    ++turnChanges_;
    int n = static_cast<int>(allPawns.size());
    // A dead seat without take-over is skipped; each skip is one more turn change.
    while (DeadPawnCount() < n) {
        currentPawnID = (currentPawnID + 1) % n;
        Pawn& next = allPawns[static_cast<size_t>(currentPawnID)];
        online::RoomInfo* room = currentRoom();
        showName(room ? room->GetName(next.playerIndexInRoom) : "");
        if (room)
            ++room->totalSteps;
        else
            ++localSteps_;
        showCurrent(next.pawnName);
        if (offlineMode() || next.playerID == localClientId()) {
            // The local seat follows the turn, so a player who owns several seats, or all of them
            // offline, acts for the one now in turn.
            myPawnID = currentPawnID;
            showMyChess(next.pawnName);
        }
        nextPawnTimestamp = static_cast<float>(world().time().time);
        if (next.isDead && !next.takeOver) continue;
        std::optional<Allowance> allowance = roomAllowance();
        // Only the turn time is refilled; the total carries over from the seat's earlier turns. A
        // replay does not touch the clocks.
        if (state == GameState::InGame && allowance) next.timeThisTurn = allowance->turn;
        return;
    }
}

void GameManagerBase::RecordStep() {
    RecordStepRpc();
    relay("RecordStepRpc");
}

// Does nothing by default, yet GameStart, RecordStep and the relayed message all call it at the
// moments when a position is due to be recorded.
void GameManagerBase::RecordStepRpc() {}

// ---- game end

void GameManagerBase::OnLoseClick() {
    // During a replay there is nothing to surrender, so the same button leads back to the menu.
    if (state == GameState::Replay) {
        world().loadScene(kMenuScene);
        return;
    }
    // Surrender counts only in the player's own turn, and offline that is the seat now in turn.
    if (IsMyTurn()) GameOver(myPawnID, true);
}

void GameManagerBase::GameOver(int losePawn, bool surrender) {
    // The relay goes first, while this client is surely still in the room, since GameOverRpc ends
    // by asking to leave it. GameOverWinPara and GameOverDraw keep the same order.
    relay("GameOverRpc", NetworkParas::of(losePawn, surrender));
    GameOverRpc(losePawn, surrender);
}

void GameManagerBase::GameOverWinPara(int winPawn) {
    relay("GameOverWinParaRpc", NetworkParas::of(winPawn));
    GameOverWinParaRpc(winPawn);
}

void GameManagerBase::GameOverDraw() {
    relay("GameOverDrawRpc");
    GameOverDrawRpc();
}

void GameManagerBase::GameOverDrawRpc() {
    if (!endApplies()) return;
    state = GameState::Over;
    if (GameUIBase* panel = GameUI()) panel->SetDraw();
    // The win flag has no effect here, because ScoreChange settles a draw without reading it.
    ScoreChange(true, true, false);
    finishGame();
}

void GameManagerBase::GameOverWinParaRpc(int winPawn) {
    if (!endApplies()) return;
    state = GameState::Over;
    // Players are compared, not seats: when one player holds seats 0 and 2, a win by seat 2 is
    // also a win for a client whose current seat is 0.
    bool won = allPawns.at(static_cast<size_t>(winPawn)).playerID ==
               allPawns.at(static_cast<size_t>(myPawnID)).playerID;
    if (offlineMode())
        ShowLocalResult(winPawn, -1);
    else if (GameUIBase* panel = GameUI())
        panel->SetWin(won);
    ScoreChange(won, false, false);
    finishGame();
}

void GameManagerBase::GameOverRpc(int losePawn, bool surrender) {
    if (!endApplies()) return;
    state = GameState::Over;
    engine::Log::infof(kModule, "Over:MyID:{},Lose:{}", myPawnID, losePawn);
    // Only a losing seat of another player makes this client the winner; losing with any seat of
    // its own counts as a defeat.
    bool won = allPawns.at(static_cast<size_t>(losePawn)).playerID !=
               allPawns.at(static_cast<size_t>(myPawnID)).playerID;
    // One person plays all seats offline, so the panel names the winning or losing seat instead of
    // telling the player that they won or lost.
    if (offlineMode())
        ShowLocalResult(-1, losePawn);
    else if (GameUIBase* panel = GameUI())
        panel->SetWin(won);
    ScoreChange(won, false, surrender);
    finishGame();
}

// An argument of -1 stands for unknown, and one of the two must be a real seat. If seat 1 loses in
// a two-seat game, seat 0 is the one left and is shown as winner. If it loses in a four-seat game
// with the other three alive, there is no single winner and seat 1 is shown as loser.
void GameManagerBase::ShowLocalResult(int winPawn, int losePawn) {
    GameUIBase* panel = GameUI();
    if (panel == nullptr) return;
    if (winPawn < 0) {
        // The losing seat names the winner when exactly one other seat is still in play.
        std::vector<int> left;
        for (const Pawn& p : allPawns)
            if (p.index != losePawn && !p.isDead) left.push_back(p.index);
        if (left.size() == 1) winPawn = left.front();
    }
    if (winPawn >= 0)
        panel->SetWinner(allPawns.at(static_cast<size_t>(winPawn)).pawnName);
    else
        panel->SetLoser(allPawns.at(static_cast<size_t>(losePawn)).pawnName);
}

void GameManagerBase::finishGame() {
    // Leaving waits for the end of the frame, so the move that ended the game still reaches
    // the other players of the room before the server forgets this client's seat.
    if (ChessRoomManager* rooms = ChessRoomManager::Instance())
        rooms->LocalUserLeaveRoomAtEndOfFrame(ChessRoomManager::UserLeaveRoomReason::FinishGame);
}

void GameManagerBase::ScoreChange(bool win, bool draw, bool) {
    const online::RoomInfo* room = currentRoom();
    if (room == nullptr) {
        engine::Log::error(kModule, "No room!");
        return;
    }
    const online::User* user = online::LocalUser::localUser();
    if (user == nullptr) {
        engine::Log::error(kModule, "no logged-in account to report the score for");
        return;
    }
    int my = ChessRoomManager::Instance()->MyIndexInRoom();
    int n = room->maxPlayer;
    // The slot sums below divide by n, so a room without players must stop here.
    if (n <= 0) return;
    // In a room of two this is the opponent: slot 0 looks at 1 and slot 1 at 0. A missing score
    // counts as a default one when the levels are read.
    std::string otherName = room->GetName((my + 1) % n);
    int myLevel = room->GetScore(my).value_or(online::UserGameScore{}).level;
    int otherLevel = room->GetScore((my + 1) % n).value_or(online::UserGameScore{}).level;
    // From this level on, games on a mini board change no score, whatever the result. Only the
    // local player's level is tested.
    if (myLevel >= kMiniBoardNoScoreLevel && room->roomUnique.isMini) return;
    // A room of one has no opponent to win against, so its game is reported as a draw even when
    // win is true.
    if (n == 1 || (n == 2 && draw)) {
        reportScore(user->UserName, kDrawReport.change, kDrawReport.win, kDrawReport.lose,
                    kDrawReport.draw);
        // The computer has no client to report for it, so this client sends its result too. A
        // human opponent's result is not sent from here.
        if (n == 2 && room->isAI)
            reportScore(otherName, kDrawReport.change, kDrawReport.win, kDrawReport.lose,
                        kDrawReport.draw);
        return;
    }
    // Rooms of more than two get no report from this method.
    if (n != 2) return;
    ScoreReport mine = twoSeatReport(win, myLevel, otherLevel);
    reportScore(user->UserName, mine.change, mine.win, mine.lose, mine.draw);
    if (room->isAI) {
        ScoreReport computer = oppositeReport(mine);
        reportScore(otherName, computer.change, computer.win, computer.lose, computer.draw);
    }
}

void GameManagerBase::reportScore(const std::string& userName, int change, int win, int lose,
                                  int draw) const {
    // Without a database manager the report is dropped silently.
    if (online::DBManager* db = online::DBManager::Instance())
        db->ScoreChangeServerRpc(userName, static_cast<int>(gameType), change, win, lose, draw);
}

// ---- replay

void GameManagerBase::ReplayStart() {
    // Offline mode makes MessageGet ignore the room's messages, so a late move cannot disturb the
    // replayed board.
    setOfflineMode(true);
    state = GameState::Replay;
    // Called directly, because ReplayProgressBarUpdated would do nothing if the last step shown
    // already matched the start.
    ReplayProgressUpdated(0);
}

void GameManagerBase::ReplayProgressButton(int dir) {
    std::optional<float> target = progressRecorder.StepButtonTarget(lastProgressStep, dir);
    // No target means that there is no step to go to in that direction.
    if (!target) return;
    // The slider is moved without raising its event, so the board is updated once, by the call
    // below.
    if (GameUIBase* panel = GameUI()) panel->SetReplayProgressWithoutNotify(*target);
    ReplayProgressBarUpdated(*target);
}

void GameManagerBase::ReplayProgressUpdated(float) {}

void GameManagerBase::ReplayProgressBarUpdated(float p) {
    int step = progressRecorder.StepFloatToInt(p);
    // Many slider positions fall on the same step; the board is rebuilt only when the step itself
    // changes.
    if (step == lastProgressStep) return;
    lastProgressStep = step;
    ReplayProgressUpdated(p);
}

// ---- relayed messages

void GameManagerBase::MessageGet(online::ChessGameType t, const std::string& m,
                                 const NetworkParas& p) {
    // Messages of another game type are not for this manager, and an offline game or a replay
    // takes none.
    if (t == gameType && !offlineMode()) ProcessMessage(m, p);
}

void GameManagerBase::ProcessMessage(const std::string& m, const NetworkParas& p) {
    using Receiver = void (GameManagerBase::*)(const NetworkParas&);
    // The keys must equal the names passed to relay, letter for letter. A name that is not listed
    // is ignored without a log entry.
    static const std::map<std::string, Receiver, std::less<>> receivers = {
        {"SetPawnOwner", &GameManagerBase::receiveSetPawnOwner},
        {"GameStart", &GameManagerBase::receiveGameStart},
        {"NextPawnRpc", &GameManagerBase::receiveNextPawn},
        {"RecordStepRpc", &GameManagerBase::receiveRecordStep},
        {"PawnDeadRpc", &GameManagerBase::receivePawnDead},
        {"GameOverRpc", &GameManagerBase::receiveGameOver},
        {"GameOverWinParaRpc", &GameManagerBase::receiveGameOverWinPara},
        {"GameOverDrawRpc", &GameManagerBase::receiveGameOverDraw},
    };
    auto it = receivers.find(m);
    if (it != receivers.end()) (this->*(it->second))(p);
}

std::optional<int> GameManagerBase::seatArgument(const NetworkParas& p, std::size_t position,
                                                 const std::string& m) const {
    std::optional<int> seat = p.getInt(position);
    // Relayed seats are used as indexes into allPawns, so the range is checked before use: with
    // four seats 0 to 3 pass, while 4, -1 or a value that is no integer is logged and dropped.
    if (!seat || *seat < 0 || *seat >= static_cast<int>(allPawns.size())) {
        engine::Log::errorf(kModule, "dropped {}: argument {} is not a seat", m, position);
        return std::nullopt;
    }
    return seat;
}

void GameManagerBase::receiveSetPawnOwner(const NetworkParas& p) {
    // Both tests are needed: ownersSet_ catches a second list that arrives before the start, and
    // the state catches one that arrives after it.
    if (state != GameState::Wait || ownersSet_) {
        engine::Log::error(kModule, "dropped SetPawnOwner: the seats have their owners already");
        return;
    }
    std::optional<std::vector<int>> owners = p.getIntArray(0);
    const online::RoomInfo* room = currentRoom();
    // Without a room the number of seats serves as the limit for the slots.
    int slots = room ? static_cast<int>(room->players.size()) : static_cast<int>(allPawns.size());
    // Slots may repeat, as in {0, 1, 0, 1}, where two players hold two seats each; only the length
    // and the range are checked.
    bool valid =
        owners && owners->size() == allPawns.size() &&
        std::all_of(owners->begin(), owners->end(), [&](int s) { return s >= 0 && s < slots; });
    if (!valid) {
        engine::Log::error(kModule,
                           "dropped SetPawnOwner: argument 0 is not one room slot per seat");
        return;
    }
    SetPawnOwner(*owners);
}

void GameManagerBase::receiveGameStart(const NetworkParas&) {
    // A second start would put the turn back to the first seat, refill the clocks and add another
    // play-time timer.
    if (state != GameState::Wait) {
        engine::Log::error(kModule, "dropped GameStart: the game has started already");
        return;
    }
    GameStart();
}

void GameManagerBase::receiveNextPawn(const NetworkParas&) {
    // Receivers call the Rpc form, which does not relay; calling NextPawn here would send the
    // message round the room again.
    NextPawnRpc();
}

void GameManagerBase::receiveRecordStep(const NetworkParas&) {
    RecordStepRpc();
}

void GameManagerBase::receivePawnDead(const NetworkParas& p) {
    if (std::optional<int> seat = seatArgument(p, 0, "PawnDeadRpc")) PawnDeadRpc(*seat);
}

void GameManagerBase::receiveGameOver(const NetworkParas& p) {
    std::optional<int> seat = seatArgument(p, 0, "GameOverRpc");
    std::optional<bool> surrender = p.getBool(1);
    // An invalid seat has been logged by seatArgument already, so only the missing flag is
    // reported here. The message takes effect when both arguments are valid.
    if (seat && !surrender)
        engine::Log::error(kModule, "dropped GameOverRpc: argument 1 is not a flag");
    if (seat && surrender) GameOverRpc(*seat, *surrender);
}

void GameManagerBase::receiveGameOverWinPara(const NetworkParas& p) {
    if (std::optional<int> seat = seatArgument(p, 0, "GameOverWinParaRpc"))
        GameOverWinParaRpc(*seat);
}

void GameManagerBase::receiveGameOverDraw(const NetworkParas&) {
    GameOverDrawRpc();
}

// ---- panel labels

void GameManagerBase::showName(const std::string& text) {
    // The name label is a pointer that a panel may leave null, unlike the other two labels, so it
    // has its own check.
    if (GameUIBase* panel = GameUI(); panel && panel->txt_name) panel->txt_name->text = text;
}

void GameManagerBase::showCurrent(const std::string& text) {
    if (GameUIBase* panel = GameUI()) panel->txt_current.setText(text);
}

void GameManagerBase::showMyChess(const std::string& text) {
    if (GameUIBase* panel = GameUI()) panel->txt_myChess.setText(text);
}

void GameManagerBase::ShowReplaySeat() {
    // In a replay the viewer takes the side of the seat in turn, so both labels show the same
    // seat.
    myPawnID = currentPawnID;
    const std::string& seat = allPawns.at(static_cast<std::size_t>(currentPawnID)).pawnName;
    showCurrent(seat);
    showMyChess(seat);
}

}  // namespace framework
