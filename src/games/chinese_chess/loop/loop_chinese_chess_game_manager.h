// The flow controller of both loop modes: a click selects one of the local seat's pieces and
// shows its moves, or plays the selected piece's move; the game ends on a captured general or
// on generals facing after a move; the turn passes only when the move did not end the game;
// against the computer, the search player answers for the other seat.
#pragma once

#include <memory>

#include "games/chinese_chess/loop/loop_chinese_chess_ai_v3.h"
#include "games/chinese_chess/loop/loop_chinese_chess_model_manager.h"
#include "games/chinese_chess/model/chinese_chess_game_manager.h"
#include "platform/core/event.h"

namespace games::chinese_chess::loop {

class LoopChineseChessGameUI;

class LoopChineseChessGameManager : public ChineseChessGameManager {
public:
    virtual LoopChineseChessModelManager* Model() const { return model_; }
    virtual void SetModel(LoopChineseChessModelManager* model) { model_ = model; }
    LoopChineseChessAIBase* ai() const { return ai_.get(); }

    void ReplayProgressUpdated(float p) override;
    void RecordStepRpc() override;
    void GameStart() override;
    engine::Workers::Job AIChoice() override;
    int CheckWinner() override;
    void DoMouseClick() override;
    bool CheckWangFacing() override;

    void OnScroll(int dir);
    // One click on a point of any copy, as DoMouseClick makes it from the pointer.
    void ClickPoint(ChineseChessGrid* point);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    bool ownedByMe(const ChinesePieceBase* piece) const;
    // Plays the search's answer for the computer seat, or passes when it found none.
    void playComputerAnswer(const std::optional<LoopMove>& move);
    void fillProbe();

    LoopChineseChessModelManager* model_ = nullptr;
    // Shared with the choice under way, which may outlive this manager.
    std::shared_ptr<engine::Stopwatch> aiStopwatch_;
    std::shared_ptr<LoopChineseChessAI_v3> ai_;
    LoopChineseChessGameUI* scrollPanel_ = nullptr;
    engine::SubscriptionId scrollSubscription_ = 0;
};

}  // namespace games::chinese_chess::loop
