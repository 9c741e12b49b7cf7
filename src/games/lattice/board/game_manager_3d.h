// The game flow the three lattice games share: the rotate/place mode switch, layer visibility
// and transparency, the click path from a layer plane to a point, the stone counters, the replay
// of the lattice and its stone messages. Each game fills TryClick and the computer's move;
// resignation is the framework's losing-seat form, and the Go panel's pass and counting buttons
// do nothing unless a game takes them over.
#pragma once

#include <string>
#include <vector>

#include "games/go/stones/go_game_manager.h"
#include "games/lattice/board/model_mgr_3d.h"

namespace framework {
class CamMovement;
}

namespace games::lattice {

class GameUI3D;

class GameManager3D : public go::GoGameManager {
public:
    static constexpr const char* kRotateCaption = "旋转\n缩放";
    static constexpr const char* kPlaceCaption = "落子\n模式";

    ModelMgr3D* modelMgr3D = nullptr;
    engine::Material* material_plane = nullptr;
    engine::Material* material_line = nullptr;
    framework::CamMovement* camMovement = nullptr;
    bool isRotationMode = true;
    int highlightLayer = 0;
    int black = 0;
    int white = 0;

    void ReplayStart() override;
    void ReplayProgressUpdated(float p) override;
    void RecordStepRpc() override;
    void ProcessMessage(const std::string& m, const online::NetworkParas& p) override;
    void GameStart() override;
    void DoMouseClick() override;
    void OnLoseClick() override;
    void OnGiveUp() override {}
    void OnCalculate() override {}
    void OnGameOverClick() override {}
    void RotateAction(int, bool) override {}

    // The local player's placement on a point.
    virtual void TryClick(ChessGrid3D* point) { (void)point; }
    void CalCulateNum() override;

    void OnSwitchMode();
    void OnLayerChanged(int step);
    void OnAlphaChanged(float value);

    GameUI3D* Panel3D() const;
    std::vector<framework::ChessGridBase*> LogicalPoints() const override;
    // The lattice games without counting have no areas.
    go::GoAreas CountAreas() const override { return {}; }

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void ShowAreaCrosses(const go::GoAreas& areas) override;
    void HideAllCrosses() override;

private:
    void subscribeShell();
    void unsubscribeShell();
    void fillProbe();

    GameUI3D* subscribed_ = nullptr;
    engine::SubscriptionId switchSubscription_ = 0;
    engine::SubscriptionId layerSubscription_ = 0;
    engine::SubscriptionId alphaSubscription_ = 0;
};

}  // namespace games::lattice
