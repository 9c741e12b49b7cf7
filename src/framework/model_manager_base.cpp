/*
 * Connects a game's board view to the last-move marker and to the online message event. Both
 * marking methods end in mark(), which moves the scene's marker and stores the cells. While
 * enabled, the manager receives relayed messages through MessageGet, which filters them before the
 * virtual ProcessMessage.
 */
#include "framework/model_manager_base.h"

#include "framework/game_manager_base.h"
#include "framework/last_step_mark.h"
#include "framework/world_instance.h"
#include "online/chess_message_manager.h"
#include "platform/assets/templates.h"
#include "platform/core/world.h"

namespace framework {

using Instances = WorldInstance<ModelManagerBase>;

ModelManagerBase* ModelManagerBase::Instance() {
    return Instances::get();
}

void ModelManagerBase::awake() {
    Instances::set(this);
    highLightPrefab = world().service<engine::Templates>().load(kHighLightTemplate);
}

void ModelManagerBase::onDestroy() {
    Instances::clear(this);
}

void ModelManagerBase::LastStepMark(const std::vector<ChessGridBase*>& marks,
                                    const std::vector<engine::GameObject*>& pars) {
    mark(marks, pars);
}

void ModelManagerBase::LastStepMarkSingle(ChessGridBase* m, engine::GameObject* par) {
    // Empty lists make the marker remove its old marks and leave currentMarks empty.
    if (m == nullptr) {
        mark({}, {});
        return;
    }
    std::vector<engine::GameObject*> pars;
    if (par) pars.push_back(par);
    // This calls mark() rather than the virtual LastStepMark, so an override of that method does
    // not affect single marks.
    mark({m}, pars);
}

void ModelManagerBase::mark(const std::vector<ChessGridBase*>& marks,
                            const std::vector<engine::GameObject*>& pars) {
    // The name is qualified because LastStepMark alone means the method inside this class. Without
    // a marker in the scene the cells are still stored.
    if (auto* marker = world().findObjectOfType<framework::LastStepMark>())
        marker->MoveMark(marks, pars);
    currentMarks = marks;
}

void ModelManagerBase::onEnable() {
    // The handler captures this, so onDisable has to unsubscribe it before the manager goes away.
    messageSubscription_ = online::ChessMessageManager::OnMessageReceived().subscribe(
        [this](online::ChessGameType t, const std::string& m, const online::NetworkParas& p) {
            MessageGet(t, m, p);
        });
}

void ModelManagerBase::onDisable() {
    online::ChessMessageManager::OnMessageReceived().unsubscribe(messageSubscription_);
    messageSubscription_ = 0;
}

void ModelManagerBase::ProcessMessage(const std::string&, const online::NetworkParas&) {}

void ModelManagerBase::MessageGet(online::ChessGameType t, const std::string& m,
                                  const online::NetworkParas& p) {
    GameManagerBase* game = world().findObjectOfType<GameManagerBase>();
    // Messages are dropped when the scene has no game manager, the type differs or offline mode is
    // on.
    if (game && t == game->gameType && !GameManagerBase::offlineMode()) ProcessMessage(m, p);
}

}  // namespace framework
