// The base of every game's board-view manager: builds the boards when the game starts, places
// the last-move marks and handles the game's board messages.
#pragma once

#include <string>
#include <vector>

#include "online/chess_game_type.h"
#include "online/network_paras.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace engine {
class GameObject;
}

namespace framework {

class ChessGridBase;

class ModelManagerBase : public engine::Component {
public:
    static constexpr const char* kHighLightTemplate = "HighLight";

    static ModelManagerBase* Instance();

    engine::GameObject* highLightPrefab =
        nullptr;                               // copies mark the cells a selected piece can reach
    std::vector<ChessGridBase*> currentMarks;  // the cells of the last move

    // Marks the cells of the last move (each under pars[i] when given) and keeps them.
    virtual void LastStepMark(const std::vector<ChessGridBase*>& marks,
                              const std::vector<engine::GameObject*>& pars = {});
    // Marks one cell, or clears the marks when m is absent.
    virtual void LastStepMarkSingle(ChessGridBase* m, engine::GameObject* par = nullptr);

protected:
    void awake() override;

public:
    // Builds the game's boards, cells and pieces; called when the game starts.
    virtual void InitModel() {}

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

public:
    // Handles a board message of this scene's game.
    virtual void ProcessMessage(const std::string& message, const online::NetworkParas& para);

    // Passes a relayed message on when it is of this scene's game and offline mode is off.
    void MessageGet(online::ChessGameType t, const std::string& m, const online::NetworkParas& p);

private:
    void mark(const std::vector<ChessGridBase*>& marks,
              const std::vector<engine::GameObject*>& pars);

    engine::SubscriptionId messageSubscription_ = 0;
};

}  // namespace framework
