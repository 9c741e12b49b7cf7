/*
 * Registers the four-seat scene and builds its objects in code when the world loads it. Piece and
 * mark templates are registered first, then come the panel, the last-step mark, the model with its
 * two boards, the camera that looks at it, and the game manager with its seats. The child order
 * built here is relied on elsewhere: the model manager finds board i as the model's i-th child and
 * the board's origin as that child's first child.
 */
#include "games/chinese_chess/four_seat/v4p_chinese_chess_scene.h"

#include <string>

#include "framework/destroy_self.h"
#include "framework/flat_view_framing.h"
#include "framework/game_ui_layout.h"
#include "framework/language_dic.h"
#include "framework/last_step_mark.h"
#include "framework/mark_templates.h"
#include "framework/model_movement.h"
#include "framework/pawn.h"
#include "games/chinese_chess/four_seat/v4p_chinese_chess_game_manager.h"
#include "games/chinese_chess/four_seat/v4p_chinese_chess_game_ui.h"
#include "games/chinese_chess/four_seat/v4p_chinese_piece.h"
#include "games/game_scenes.h"
#include "platform/assets/templates.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/renderers.h"
#include "platform/ui/widgets.h"

namespace games::chinese_chess::four_seat {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

// Points lie 1 apart, so discs 0.84 across leave 0.16 between neighbours; the wider rim, about
// 0.91 across, still leaves 0.09.
constexpr float kPieceRadius = 0.42f;
constexpr float kPieceHeight = 0.2f;

const Color kWood{0.86f, 0.7f, 0.45f, 1};
const Color kIvory{0.96f, 0.92f, 0.8f, 1};
const Color kInk{0.1f, 0.1f, 0.1f, 1};

// The four seats in seat order: board 0 holds seats 0 and 2, board 1 seats 3 and 1.
struct SeatData {
    const char* name;
    Color color;
    Vec3 view;  // the model's turn that shows this seat's half nearest the camera
};
// A seat's place in this table is its seat number, and the names must differ because the model
// manager matches owners by name. Seats 0 and 2 face each other on board 0, half a turn about y
// apart. Seats 1 and 3 add 90 about x, which undoes the -90 tilt of board 1 in the crossed
// arrangement.
const SeatData kSeats[kSeats] = {
    {"红方", {0.8f, 0.1f, 0.1f, 1}, {0, 0, 0}},
    {"蓝方", {0.1f, 0.3f, 0.9f, 1}, {90, 180, 0}},
    {"黑方", {0.1f, 0.1f, 0.1f, 1}, {0, 180, 0}},
    {"绿方", {0.1f, 0.6f, 0.2f, 1}, {90, 0, 0}},
};

// One template per kind, shared by the four seats; its character and rim take the seat's colour.
void registerPieceTemplates(engine::Templates& templates) {
    for (ChinesePieceType kind : kAllChinesePieceTypes) {
        std::string path = std::string(V4P_ChineseChessGrid::kPieceFolder) + "/V4P" +
                           std::string(pieceCharacter(kind));
        // Skipping a known path lets the scene be built again without registering its pieces
        // twice.
        if (templates.has(path)) continue;
        // The kind is captured by value because the builder can run after this loop has ended.
        templates.add(path, [kind](GameObject& root) {
            GameObject* face = root.world().createObject("Character", &root);
            // At 0.21 the character sits just above the top of the disc at 0.2, so the disc does
            // not cover it.
            face->transform().setLocalPosition({0, kPieceHeight + 0.01f, 0});
            face->transform().setLocalEulerAngles({90, 0, 0});
            auto* text = face->addComponent<engine::TextLabel3D>();
            text->text = std::string(pieceCharacter(kind));
            text->size = 0.5f;
            // A band in the seat's colour round the foot of the disc.
            GameObject* rim = root.world().createObject("Rim", &root);
            // Centred at 0.05 with a height of 0.1, the band covers the lower half of the disc and
            // stands out about 0.03 around it.
            rim->transform().setLocalPosition({0, kPieceHeight / 4, 0});
            rim->addComponent<engine::MeshRenderer>()->mesh =
                engine::meshes::cylinder(kPieceRadius * 1.08f, kPieceHeight / 2);
            GameObject* disc = root.world().createObject("Disc", &root);
            disc->transform().setLocalPosition({0, kPieceHeight / 2, 0});
            auto* body = disc->addComponent<engine::MeshRenderer>();
            body->mesh = engine::meshes::cylinder(kPieceRadius, kPieceHeight);
            body->material.color = kIvory;
            // This kind needs its own piece class; the others share the base class and differ only
            // by the type set below.
            V4P_ChinesePieceBase* piece = kind == ChinesePieceType::卒
                                              ? root.addComponent<V4P_ChinesePiece_Zu>()
                                              : root.addComponent<V4P_ChinesePieceBase>();
            piece->type = kind;
        });
    }
}

void registerMarkTemplates(engine::Templates& templates) {
    framework::AddMarkTemplates(templates);
    if (!templates.has(V4P_ChineseChessGameManager::kKillEffectTemplate)) {
        templates.add(V4P_ChineseChessGameManager::kKillEffectTemplate, [](GameObject& root) {
            auto* r = root.addComponent<engine::MeshRenderer>();
            r->mesh = engine::meshes::cylinder(0.6f, 0.05f);
            r->material.color = {1, 0.5f, 0.1f, 0.6f};
            r->material.transparent = true;
            root.addComponent<framework::DestroySelf>()->duration = 0.5f;
        });
    }
}

void line(GameObject& parent, Vec3 from, Vec3 to) {
    auto* l = parent.world().createObject("Line", &parent)->addComponent<engine::LineRenderer>();
    // The ends are in the parent's space, so the line follows the tilt of its board and the
    // turning of the model.
    l->useWorldSpace = false;
    l->positions = {from, to};
    l->color = kInk;
    l->width = 0.04f;
}

// The see-through colour is white because AlphaChange also writes white with the slider's alpha;
// the 0.5 here holds only until then. Both sides are drawn since a tilted or turned board can be
// seen from behind.
engine::Material boardMaterial(bool seeThrough) {
    engine::Material m;
    m.name = seeThrough ? "BoardTransparent" : "Board";
    m.color = seeThrough ? Color{1, 1, 1, 0.5f} : kWood;
    m.transparent = seeThrough;
    m.twoSided = true;
    return m;
}

// A board under the model object: a "Board" collider for the clicks, its origin (first child)
// at the corner point so that the river runs through the board's centre, where the two boards
// cross; the wooden plane and the lines lie under the origin.
void buildBoard(GameObject& model, int index) {
    engine::World& w = model.world();
    GameObject* board = w.createObject("Board" + std::to_string(index), &model);
    board->setTag("Board");
    auto* collider = board->addComponent<engine::BoxCollider>();
    // The lines span 8 by 9, so the collider reaches 1 beyond them on each side and a click
    // slightly outside an edge point still hits the board.
    collider->size = {10, 0.1f, 11};
    // This must stay the first child of the board, because InitModel takes child 0 as the origin.
    GameObject* origin = w.createObject("Origin", board);
    // Half of the 8 by 9 span is taken off: corner (0, 0) lies at (-4, -4.5), corner (8, 9) at (4,
    // 4.5), and the middle of the river at the board's centre.
    origin->transform().setLocalPosition({-4, 0, -4.5f});
    GameObject* plane = w.createObject("Plane", origin);
    // Shifted back to the board's centre, and slightly below the lines so that the two surfaces do
    // not coincide.
    plane->transform().setLocalPosition({4, -0.02f, 4.5f});
    auto* wood = plane->addComponent<engine::MeshRenderer>();
    wood->mesh = engine::meshes::plane(10, 11);
    wood->material = boardMaterial(false);
    for (int y = 0; y < kRows; ++y) line(*origin, {0, 0, y}, {8, 0, y});
    for (int x = 0; x < kColumns; ++x) {
        // The two edge lines run the full length from 0 to 9; the inner ones stop at 4 and start
        // again at 5, which leaves the river open.
        bool edge = x == 0 || x == 8;
        line(*origin, {x, 0, 0}, {x, 0, edge ? 9.0f : 4.0f});
        if (!edge) line(*origin, {x, 0, 5}, {x, 0, 9});
    }
    // The diagonals of the two palaces, over columns 3 to 5: rows 0 to 2 on the lower side and 7
    // to 9 on the upper.
    for (float z : {0.0f, 7.0f}) {
        line(*origin, {3, 0, z}, {5, 0, z + 2});
        line(*origin, {5, 0, z}, {3, 0, z + 2});
    }
}

GameObject* buildModel(engine::World& w) {
    GameObject* model = w.createObject("ModelManager");
    // Boards are created in index order, as their child position is their board number, and before
    // Set3DMode, which places the children it finds.
    for (int i = 0; i < kBoards; ++i) buildBoard(*model, i);
    auto* manager = model->addComponent<V4P_ChineseChessModelManager>();
    manager->boardMats = {boardMaterial(false), boardMaterial(true)};
    manager->Set3DMode(true);
    return model;
}

void buildCamera(engine::World& w, GameObject& model) {
    GameObject* cam = w.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<engine::Camera>()->fieldOfView = 45;
    // About 25.6 from the centre (the root of 16 squared plus 20 squared), which lies inside the
    // distance range set below.
    cam->transform().setPosition({0, 16, -20});
    cam->transform().lookAt({0, 0, 0});
    auto* turn = cam->addComponent<framework::ModelMovement>();
    turn->target = {0, 0, 0};
    turn->distanceRange = {10, 60};
    turn->model = &model.transform();
    cam->addComponent<framework::FlatViewFraming>()->FrameCellsOf(
        model.getComponent<V4P_ChineseChessModelManager>());
}

// The callers step y by 80 for buttons 70 high, which leaves 10 between neighbours; a new button
// has to keep that step.
engine::Button* sideButton(GameObject& ui, const char* name, const std::string& caption, float y) {
    auto* button = ui.world().createObject(name, &ui)->addComponent<engine::Button>();
    button->place({1, 0.5f}, {-20, y}, {110, 70});
    button->text = caption;
    return button;
}

engine::Label* warning(GameObject& ui, const char* name, float y) {
    auto* label = ui.world().createObject(name, &ui)->addComponent<engine::Label>();
    label->place({0, 0.5f}, {20, y}, {320, 120});
    label->color = {1, 0.85f, 0.3f, 1};
    return label;
}

// The common layout is built first, then the four-seat controls are added and stored in the
// panel's fields, through which other code reaches them.
void buildPanel(engine::World& w) {
    GameObject* ui = w.createObject("GameUI");
    auto* panel = ui->addComponent<V4P_ChineseChessGameUI>();
    framework::BuildGameUILayout(*panel);
    panel->btn_switch =
        sideButton(*ui, "btn_switch", framework::LanguageDic::CurrentText("旋转\n缩放"), -120);
    panel->btn_switchCam =
        sideButton(*ui, "btn_switchCam", framework::LanguageDic::CurrentText("切换\n视角"), -40);
    panel->btn_3d = sideButton(*ui, "btn_3d", "2D", 40);
    panel->slider_alpha = w.createObject("slider_alpha", ui)->addComponent<engine::Slider>();
    panel->slider_alpha->place({1, 0.5f}, {-20, 120}, {200, 30});
    // Full value matches the opaque material the boards start with. It is set without a
    // notification, as the model and the game manager do not exist yet at this point.
    panel->slider_alpha->setValueWithoutNotify(1);
    panel->txt_wangDanger = warning(*ui, "txt_wangDanger", -80);
    panel->txt_diedPawn = warning(*ui, "txt_diedPawn", 60);
}

void buildScene(engine::World& w) {
    auto& templates = w.service<engine::Templates>();
    registerPieceTemplates(templates);
    registerMarkTemplates(templates);
    buildPanel(w);
    w.createObject("LastStepMark")->addComponent<framework::LastStepMark>();
    // The model is built first, as the argument of the call, because the camera's components need
    // its transform and its manager.
    buildCamera(w, *buildModel(w));
    auto* game = w.createObject("GameManager")->addComponent<V4P_ChineseChessGameManager>();
    game->gameType = online::ChessGameType::Vertical_4P_ChineseChess;
    // Filled in table order, so one seat number picks the name, the colour and the view; InitModel
    // later reads the names by that number.
    for (const SeatData& seat : kSeats) {
        game->allPawns.emplace_back(seat.name, seat.color);
        game->pawnInitAngles.push_back(seat.view);
    }
}

}  // namespace

// Only stores the builder; the index comes from the same game type that buildScene gives the
// manager, and the two must stay equal.
void registerFourSeatChineseChessScene(engine::World& world) {
    using online::ChessGameType;
    world.registerScene(gameSceneIndex(ChessGameType::Vertical_4P_ChineseChess),
                        "Vertical_4P_ChineseChess", buildScene);
}

}  // namespace games::chinese_chess::four_seat
