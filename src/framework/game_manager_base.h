// The base of every game's flow controller, one per game scene: who owns which seat, the start
// of the game, the turn order, the clocks of a room with a time limit, the pacing of computer
// moves, the play-time reports, the three game-end forms with the score report, the replay
// driver, and the framework's relayed messages. Each game derives its own manager and fills the
// hooks (input, computer move, end test, board snapshot, replay display, its own messages).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/game_state.h"
#include "framework/pawn.h"
#include "framework/pawn_group.h"
#include "framework/progress_recorder.h"
#include "online/chess_game_type.h"
#include "online/network_paras.h"
#include "online/time_limit_type.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/workers.h"

namespace online {
class RoomInfo;
}

namespace framework {

class GameUIBase;

class GameManagerBase : public engine::Component {
public:
    // Play time is reported every this many seconds, as this many minutes of the mode.
    static constexpr double kPlayTimeReportSeconds = 300;
    static constexpr int kPlayTimeReportMinutes = 5;
    // A local seat's level from which a small-board room reports no score.
    static constexpr int kMiniBoardNoScoreLevel = 24;

    // The manager of the current game scene, or null.
    static GameManagerBase* Instance();
    // Single mode or replay: every turn is local, nothing is relayed, relayed messages are ignored.
    static bool offlineMode();
    static void setOfflineMode(bool offline);

    std::vector<Pawn> allPawns;  // seat i moves i-th
    std::vector<PawnGroup> pawnGroups;
    online::ChessGameType gameType = online::ChessGameType::None;
    GameState state = GameState::Wait;
    ProgressRecorder progressRecorder;
    int myPawnID = 0;
    int currentPawnID = 0;
    int lastProgressStep = 0;
    float aiThinkTime = 2;        // seconds the computer waits after a turn change
    float nextPawnTimestamp = 0;  // engine time of the last turn change

    // ---- operations in the order every game's manager knows them
    virtual GameUIBase* GameUI() const { return gameUI_; }
    virtual void SetGameUI(GameUIBase* panel) { gameUI_ = panel; }
    // The seat that moves first.
    virtual int DefaultFirstPawn() const { return 0; }

protected:
    void awake() override;

public:
    // Whether some team holds the two seats as its first two entries, in either order.
    virtual bool IsGroup(int pawn1, int pawn2) const;
    // Eliminates a seat here and on the other clients.
    virtual void PawnDead(int index);

protected:
    void onEnable() override;
    void onDisable() override;

public:
    virtual void ReplayStart();
    virtual void ReplayProgressButton(int dir);
    // Shows the recorded step of slider position p (the game restores its board).
    virtual void ReplayProgressUpdated(float p);
    // Records every cell of the game's board as one replay step.
    virtual void RecordStepRpc();
    // Handles a relayed message by name; a game handles its own names and passes on the rest.
    virtual void ProcessMessage(const std::string& m, const online::NetworkParas& p);
    virtual void PawnDeadRpc(int id);
    // The surrender button; in replay it leads back to the menu.
    virtual void OnLoseClick();
    virtual void GameOver(int losePawn, bool surrender);
    virtual void GameOverWinPara(int winPawn);
    virtual void GameOverDraw();
    virtual void GameOverDrawRpc();
    virtual void GameOverWinParaRpc(int winPawn);
    virtual void GameOverRpc(int losePawn, bool surrender);
    // Reports this client's score change for the finished game.
    virtual void ScoreChange(bool win, bool draw, bool surrender);

protected:
    void start() override;

public:
    // The seat-order draw of the room's first client: entry i is the room slot owning seat i.
    virtual std::vector<int> MasterRandomPawnOwnerList();
    virtual void SetPawnOwner(const std::vector<int>& owner);
    // Builds the teams of the four-seat games.
    virtual void SetPawnGroup() {}
    virtual void GameStart();
    virtual bool IsMyTurn() const;

protected:
    void update() override;

public:
    // The computer's move, turn change, step record and end test, all at once.
    virtual void AIMove();
    // Chooses and plays the computer's move through the game's sending forms, at once; the base
    // runs the game's AIChoice on this thread.
    virtual void AIRandomMove();
    // The computer's choice for the seat to move, as work over a copy of the position that the
    // frame step runs on a worker thread; what it returns plays the move through the sending
    // forms. None (the base) when the game chooses in AIRandomMove on the main thread.
    virtual engine::Workers::Job AIChoice() { return {}; }
    // Tests for the end after a computer move and calls an end form; the result is not used.
    virtual int CheckWinner() { return -1; }
    virtual void UpdateTimeLimit();
    // Turns this frame's pointer input into the local player's move.
    virtual void DoMouseClick() {}
    virtual void NextPawn();
    virtual void NextPawnRpc();

    // ---- not overridden
    void ReplayProgressBarUpdated(float p);
    // The result where every seat is local: the winning seat's name, or given only the losing
    // seat, the one other seat still in play (the loser's name when several are).
    void ShowLocalResult(int winPawn, int losePawn);
    // The seat of the replayed step becomes the local seat, and both turn labels show it.
    void ShowReplaySeat();
    void RecordStep();
    void MessageGet(online::ChessGameType t, const std::string& m, const online::NetworkParas& p);
    int DeadPawnCount() const;
    int DeadPawnCountByPlayerId(std::uint64_t p) const;
    int DeadOtherPlayerCount() const;
    // The turn changes counted so far: the room record's count, or without a room record this
    // client's own.
    int StepCount() const;
    // Whether the manager receives relayed messages (between its enable and disable hooks).
    bool ListensToRelay() const { return messageSubscription_ != 0; }

protected:
    void onDestroy() override;

private:
    struct Allowance {
        float total;
        float turn;
    };
    static std::optional<Allowance> allowanceOf(online::TimeLimitType limit);
    // The current room's time allowance; none without a room or a limit.
    std::optional<Allowance> roomAllowance() const;

    static online::RoomInfo* currentRoom();
    static std::uint64_t localClientId();
    static void relay(const std::string& name, const online::NetworkParas& p = {});

    void startAsFirstClient();
    void startLocally();
    void setClocks();
    void SinglePlayerAddScoreTimerIE();
    bool frameStepRuns() const { return state == GameState::InGame || state == GameState::Replay; }
    bool computerMayMove() const;
    // Starts the computer's choice off the frame, or plays it at once when the game has none.
    void startComputerMove();
    // Plays the computer's choice once it is there; a choice for a game that has ended, or for
    // a turn that has passed, is dropped.
    void finishComputerMove();
    // A computer move played through `play`, then the turn change, step record and end test.
    void playComputerMove(const engine::Workers::Finish& play);
    bool endApplies() const { return state == GameState::InGame; }
    void finishGame();
    void reportScore(const std::string& userName, int change, int win, int lose, int draw) const;

    // Labels of the panel, when the scene has one.
    void showName(const std::string& text);
    void showCurrent(const std::string& text);
    void showMyChess(const std::string& text);
    bool panelAlive() const;
    void subscribePanel();
    void unsubscribePanel();

    // Checked readers of relayed messages: anything out of range or mistyped is dropped.
    std::optional<int> seatArgument(const online::NetworkParas& p, std::size_t position,
                                    const std::string& m) const;
    void receiveSetPawnOwner(const online::NetworkParas& p);
    void receiveGameStart(const online::NetworkParas& p);
    void receiveNextPawn(const online::NetworkParas& p);
    void receiveRecordStep(const online::NetworkParas& p);
    void receivePawnDead(const online::NetworkParas& p);
    void receiveGameOver(const online::NetworkParas& p);
    void receiveGameOverWinPara(const online::NetworkParas& p);
    void receiveGameOverDraw(const online::NetworkParas& p);

    // The computer's choice under way, with the turn it was asked for.
    struct ComputerChoice {
        engine::Workers::Pending pending;
        int turn = 0;
    };
    std::optional<ComputerChoice> computerChoice_;
    int turnChanges_ = 0;  // every turn change so far, so a late choice can tell it is stale

    GameUIBase* gameUI_ = nullptr;
    bool ownersSet_ = false;
    int localSteps_ = 0;  // turn changes, counted where no room record counts them
    engine::SubscriptionId messageSubscription_ = 0;
    engine::SubscriptionId loseSubscription_ = 0;
    engine::SubscriptionId replaySubscription_ = 0;
    engine::SubscriptionId progressSubscription_ = 0;
    engine::SubscriptionId progressButtonSubscription_ = 0;
};

}  // namespace framework
