// The game flow that every Go game shares over its logical board: the local colour, passing,
// resigning, the counting preview and the end by counting with its threshold, the result
// message, the stone counters and the Go panel's events. A game adds its board: the points in
// board order, its area scorer, the crosses on every copy, its moves and its ko messages.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/game_manager_base.h"
#include "games/go/stones/go_counting.h"
#include "games/go/stones/go_move.h"
#include "games/go/stones/random_go_player.h"
#include "games/go/stones/stone_messages.h"
#include "platform/core/event.h"

namespace games::go {

class Go_12_GameUI;

class GoGameManager : public framework::GameManagerBase {
public:
    static constexpr int kMenuScene = 1;

    KoMemory lastStepInfo;

    // Black when the local seat's name holds "黑", else white.
    virtual framework::GridBWState GetMyState() const;
    // Pass: on the local player's turn the turn goes on; nothing else changes.
    virtual void OnGiveUp();
    void OnLoseClick() override;
    // Shows both scores of the present position and the crosses of both areas.
    virtual void OnCalculate();
    virtual void OnGameOverClick();
    virtual void OnCloseCalculatePanel();
    // A turning or scrolling button went down or up.
    virtual void RotateAction(int id, bool down) = 0;
    virtual void GameOverWithScoreRpc(int loseID, bool showScore, float bS, float wS);
    // Shows the numbers of black and white stones on the logical board.
    virtual void CalCulateNum();
    void ProcessMessage(const std::string& m, const online::NetworkParas& p) override;

    Go_12_GameUI* GoPanel() const;
    // The logical board's points in board order.
    virtual std::vector<framework::ChessGridBase*> LogicalPoints() const = 0;
    // Both areas of the present position by the game's scorer.
    virtual GoAreas CountAreas() const = 0;

protected:
    void onEnable() override;
    void onDisable() override;

    // Shows the cross of every point of both areas, black first, on every copy of the board.
    virtual void ShowAreaCrosses(const GoAreas& areas) = 0;
    // Hides the cross of every point of every copy.
    virtual void HideAllCrosses() = 0;
    // The stone counters are recounted here and on the other clients.
    void RecountEverywhere();
    using StonePlay = std::function<void(const std::vector<framework::ChessGridChange>&)>;
    // The computer's stone for the colour opposite the local one, chosen off the frame by
    // `choose` over a copy of `board`, whose points are the logical board's in board order;
    // `play` gets the accepted stone's changes, already made on the logical board, or none when
    // no point was legal.
    engine::Workers::Job StoneChoice(const GoBoardView& board, StoneChooser choose, StonePlay play);

private:
    void applyResult(const GameOverWithScore& r);
    void subscribe();
    void unsubscribe();

    Go_12_GameUI* subscribed_ = nullptr;
    std::vector<engine::SubscriptionId> subscriptions_;
    engine::SubscriptionId rotateSubscription_ = 0;
};

// The room record's small-board flag; false without a room.
bool RoomIsMini();
// The room key's map number; 0 without a room.
int RoomMapId();

}  // namespace games::go
