/*
 * Runs a lattice game between its panel, its 3D model and the Go game flow. Panel events switch
 * between camera and placing mode, pick the highlighted layer and set the transparency, while a
 * click becomes a ray whose hit on a layer plane is turned into a point for TryClick. Recording
 * stores the state of the points with the last mark as text, and replay writes them back and
 * recounts the stones. The model must be found in awake and built in GameStart before points are
 * clicked or counted.
 */
#include "games/lattice/board/game_manager_3d.h"

#include <algorithm>

#include "framework/cam_movement.h"
#include "framework/game_ui_base.h"
#include "framework/language_dic.h"
#include "framework/piece_base.h"
#include "framework/step_mark.h"
#include "framework/utility.h"
#include "games/go/stones/go_12_game_ui.h"
#include "games/lattice/board/game_ui_3d.h"
#include "games/lattice/board/lattice_materials.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/testing/game_probe.h"
#include "platform/ui/widgets.h"

namespace games::lattice {

using framework::ChessGridBase;
using framework::GridBWState;

namespace {

constexpr float kClickRayLength = 500;

}  // namespace

// ---- engine hooks

void GameManager3D::awake() {
    GoGameManager::awake();
    modelMgr3D = world().findObjectOfType<ModelMgr3D>(true);
    camMovement = world().findObjectOfType<framework::CamMovement>(true);
    auto& materials = world().service<LatticeMaterials>();
    material_plane = &materials.plane;
    material_line = &materials.line;
    // The top layer is the starting one, for example index 6 of seven layers; OnLayerChanged steps
    // from here.
    highlightLayer = modelMgr3D ? modelMgr3D->dimensionY() - 1 : 0;
}

void GameManager3D::onEnable() {
    GoGameManager::onEnable();
    subscribeShell();
}

void GameManager3D::onDisable() {
    unsubscribeShell();
    // The two materials belong to a world service and outlive this game, so full opacity is put
    // back for the next user.
    material_plane->color.a = 1;
    material_line->color.a = 1;
    GoGameManager::onDisable();
}

// Null when the current panel is missing or is not a lattice panel, so callers test the result.
GameUI3D* GameManager3D::Panel3D() const {
    return dynamic_cast<GameUI3D*>(GameUI());
}

void GameManager3D::subscribeShell() {
    GameUI3D* panel = Panel3D();
    if (!panel) return;
    // The panel is remembered so that unsubscribing reaches the same object, even if GameUI()
    // later returns another one.
    subscribed_ = panel;
    switchSubscription_ = panel->OnSwitchMode.subscribe([this] { OnSwitchMode(); });
    layerSubscription_ = panel->OnLayerButton.subscribe([this](int step) { OnLayerChanged(step); });
    alphaSubscription_ = panel->OnAlphaSlide.subscribe([this](float v) { OnAlphaChanged(v); });
}

void GameManager3D::unsubscribeShell() {
    // A scene is torn down root by root, so the panel may be gone before this manager.
    std::vector<GameUI3D*> alive = world().findObjectsOfType<GameUI3D>(true);
    // The stored pointer is only compared with the live panels and is not followed until a match
    // shows that the panel still exists.
    if (subscribed_ && std::find(alive.begin(), alive.end(), subscribed_) != alive.end()) {
        subscribed_->OnSwitchMode.unsubscribe(switchSubscription_);
        subscribed_->OnLayerButton.unsubscribe(layerSubscription_);
        subscribed_->OnAlphaSlide.unsubscribe(alphaSubscription_);
    }
    subscribed_ = nullptr;
    switchSubscription_ = layerSubscription_ = alphaSubscription_ = 0;
}

// ---- start, clicks, resignation

void GameManager3D::GameStart() {
    // The model is built first, since the materials are applied to it and the stone count at the
    // end reads its points.
    modelMgr3D->InitModel();
    modelMgr3D->ApplyMaterials(*material_plane, *material_line);
    GoGameManager::GameStart();
    CalCulateNum();
    fillProbe();
}

void GameManager3D::DoMouseClick() {
    auto& input = world().service<engine::Input>();
    // The framework also passes the input on during replay, where nothing may be placed.
    if (state != framework::GameState::InGame || isRotationMode || !input.getMouseButtonDown(0) ||
        framework::Utility::IsPointerOnUI())
        return;
    auto hit = engine::physics::raycastFromPointer(world(), kClickRayLength);
    // Only a layer plane counts as a target. Its object name must contain kPlaneName, so a ray
    // that meets something else first places nothing.
    if (hit && hit->object->name().find(ModelMgr3D::kPlaneName) != std::string::npos)
        TryClick(modelMgr3D->GetGrid3DByHitPos(hit->point));
}

void GameManager3D::OnLoseClick() {
    // Calls the framework's version directly, passing over any override in GoGameManager.
    GameManagerBase::OnLoseClick();
}

// ---- mode, layers, transparency

void GameManager3D::OnSwitchMode() {
    isRotationMode = !isRotationMode;
    GameUI3D* panel = Panel3D();
    if (panel && panel->btn_switch)
        panel->btn_switch->text =
            framework::LanguageDic::CurrentText(isRotationMode ? kRotateCaption : kPlaceCaption);
    // The camera moves only in rotation mode and DoMouseClick refuses clicks in that mode, so a
    // drag that turns the view cannot also place a stone.
    if (camMovement) camMovement->canMove = isRotationMode;
}

void GameManager3D::OnLayerChanged(int step) {
    const int layers = modelMgr3D->dimensionY();
    highlightLayer += step;
    // The layer wraps at both ends: with four layers, up from 3 gives 4 and becomes 0, and down
    // from 0 gives -1 and becomes 3.
    if (highlightLayer <= -1) highlightLayer = layers - 1;
    if (highlightLayer >= layers) highlightLayer = 0;
    modelMgr3D->SetLayerHighLight(highlightLayer);
}

void GameManager3D::OnAlphaChanged(float value) {
    // The slider value is transparency, the reverse of alpha: 0.25 gives an alpha of 0.75. Planes
    // and lines fade together.
    material_plane->color.a = 1 - value;
    material_line->color.a = 1 - value;
    modelMgr3D->ApplyMaterials(*material_plane, *material_line);
}

// ---- counters, points, crosses

void GameManager3D::CalCulateNum() {
    go::StoneCount count = go::CountStones(LogicalPoints());
    // The counters are set before the base method runs, so anything it shows or reads from them is
    // current.
    black = count.black;
    white = count.white;
    GoGameManager::CalCulateNum();
}

std::vector<ChessGridBase*> GameManager3D::LogicalPoints() const {
    // Without a model the list is empty, so counting and hiding crosses simply find no points.
    return modelMgr3D ? modelMgr3D->Points() : std::vector<ChessGridBase*>{};
}

void GameManager3D::ShowAreaCrosses(const go::GoAreas& areas) {
    for (ChessGridBase* c : areas.black) c->Piece()->ShowCross(true, true);
    for (ChessGridBase* c : areas.white) c->Piece()->ShowCross(true, false);
}

void GameManager3D::HideAllCrosses() {
    for (ChessGridBase* c : LogicalPoints()) c->Piece()->ShowCross(false, false);
}

// ---- messages

void GameManager3D::ProcessMessage(const std::string& m, const online::NetworkParas& p) {
    // The framework's handler is called directly, so any handling in GoGameManager is passed over;
    // of the Go messages, only the recount is answered here.
    GameManagerBase::ProcessMessage(m, p);
    if (m == go::kCalCulateNum) CalCulateNum();
}

// ---- replay

void GameManager3D::RecordStepRpc() {
    // Before the lattice is built there are no points worth recording, so no step is written.
    if (!modelMgr3D || !modelMgr3D->Built()) return;
    std::vector<ChessGridBase*> points = LogicalPoints();
    std::vector<framework::GridStateRecord> records;
    for (ChessGridBase* c : points) records.emplace_back(c->State());
    // Only the first current mark is stored. With no mark, or one that is not a lattice point, the
    // step gets an empty string.
    const auto* marked = modelMgr3D->currentMarks.empty()
                             ? nullptr
                             : dynamic_cast<const ChessGrid3D*>(modelMgr3D->currentMarks[0]);
    std::string mark =
        marked ? framework::FormatStepMark({marked->coord.x, marked->coord.y, marked->coord.z})
               : "";
    progressRecorder.Record(points, records, currentPawnID, mark);
}

void GameManager3D::ReplayStart() {
    GoGameManager::ReplayStart();
    // Clears the mark left by the finished game before replay steps set their own.
    modelMgr3D->LastStepMark({}, {});
}

void GameManager3D::ReplayProgressUpdated(float p) {
    GoGameManager::ReplayProgressUpdated(p);
    // An empty recording has no step to fetch, so the board stays as it is.
    if (progressRecorder.totalSteps() == 0) return;
    std::vector<ChessGridBase*> points;
    std::vector<framework::GridStateRecord> records;
    std::string mark;
    currentPawnID = progressRecorder.GetStepAt(p, points, records, mark);
    // The local seat follows the seat of the replayed step, and ShowReplaySeat runs after both are
    // set.
    myPawnID = currentPawnID;
    std::vector<GridBWState> states;
    for (const auto& r : records) states.push_back(r.state);
    modelMgr3D->SetManyGridStateLocal(points, states);
    ShowReplaySeat();
    std::optional<std::vector<int>> at = framework::ParseStepMark(mark);
    // A lattice mark must parse to exactly three numbers, x, layer and z. Anything else, such as
    // the empty text of an unmarked step, gives a null point.
    ChessGrid3D* marked =
        at && at->size() == 3 ? modelMgr3D->Get({(*at)[0], (*at)[1], (*at)[2]}) : nullptr;
    modelMgr3D->LastStepMarkSingle(marked);
    // Counting comes last because it reads the stones that this step has just put on the points.
    CalCulateNum();
}

// ---- the headless driver's view of the game

void GameManager3D::fillProbe() {
    auto& probe = world().service<engine::testing::GameProbe>();
    // The probe's functions capture this manager, so they may be called only while it lives. Each
    // one that reads the model enters the world's scope first, and a coordinate without three
    // parts or without a point gives no position.
    probe.pointPosition = [this](const std::vector<int>& c) -> std::optional<engine::Vec3> {
        engine::World::Scope scope(world());
        ChessGrid3D* point = c.size() == 3 ? modelMgr3D->Get({c[0], c[1], c[2]}) : nullptr;
        if (!point) return std::nullopt;
        return point->WorldPos();
    };
    probe.board = [this] {
        engine::World::Scope scope(world());
        nlohmann::ordered_json points = nlohmann::ordered_json::array();
        for (const auto& p : modelMgr3D->chessGrid3Ds) {
            // Empty points are left out, so an empty board gives an empty array.
            if (p->State() != GridBWState::Null)
                points.push_back({{"at", {p->coord.x, p->coord.y, p->coord.z}},
                                  {"state", static_cast<int>(p->State())}});
        }
        return points;
    };
    probe.turn = [this] { return allPawns.at(static_cast<std::size_t>(currentPawnID)).pawnName; };
}

}  // namespace games::lattice
