/*
 * Builds the crossed-board scene in code: piece and mark templates first, then the boards with
 * their model manager, the camera, the button panel and the game manager. The world is handed a
 * single build function, and everything else runs from it. The model comes before the camera,
 * which keeps a pointer to its transform and frames its cells. Boards, squares, colliders and
 * origins all take their measures from one pair of cell sizes.
 */
#include "games/international_chess/four_seat/v4p_international_chess_scene.h"

#include <string>

#include "framework/destroy_self.h"
#include "framework/flat_view_framing.h"
#include "framework/game_ui_layout.h"
#include "framework/language_dic.h"
#include "framework/last_step_mark.h"
#include "framework/mark_templates.h"
#include "framework/model_movement.h"
#include "framework/pawn.h"
#include "games/game_scenes.h"
#include "games/international_chess/four_seat/seat_names.h"
#include "games/international_chess/four_seat/v4p_international_chess_game_manager.h"
#include "games/international_chess/four_seat/v4p_international_chess_game_ui.h"
#include "games/international_chess/four_seat/v4p_international_chess_grid.h"
#include "games/international_chess/four_seat/v4p_international_chess_piece.h"
#include "platform/assets/templates.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/renderers.h"
#include "platform/ui/widgets.h"

namespace games::international_chess::four_seat {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

// A cell is deeper than it is wide, so columns and rows each need their own factor. Eight cells a
// side give a board of 17.84 by 30.4.
constexpr float kCellX = 2.23f, kCellZ = 3.8f;
const Color kSeatColors[kSeats] = {{0.95f, 0.95f, 0.92f, 1},
                                   {0.85f, 0.15f, 0.12f, 1},
                                   {0.12f, 0.12f, 0.12f, 1},
                                   {0.15f, 0.35f, 0.9f, 1}};
const Color kLight{0.93f, 0.86f, 0.7f, 1};
const Color kDark{0.55f, 0.38f, 0.22f, 1};
const Color kCharacter{0.85f, 0.7f, 0.2f, 1};

// One template per kind, shared by the seats: a disc whose first child is the sprite the seat's
// colour tints, with the kind's character on it.
void registerPieceTemplates(engine::Templates& templates) {
    for (InternationalChessPieceType kind : kAllInternationalChessPieceTypes) {
        std::string path = std::string(Vertical_4P_InternationalChessGrid::kPieceFolder) + "/" +
                           std::string(pieceCharacter(kind));
        // A key already present is skipped, so the scene can be built again over the same
        // templates service.
        if (templates.has(path)) continue;
        // The builder can run after the loop has moved on, so it captures its own copy of the
        // kind.
        templates.add(path, [kind](GameObject& root) {
            // The two component classes are siblings, so one branch is cast to their shared base
            // to give the conditional a single type. Only 兵 gets the pawn class; the other kinds
            // share one class and differ by `type`.
            InternationalChessPieceBase* piece =
                kind == InternationalChessPieceType::兵
                    ? static_cast<InternationalChessPieceBase*>(
                          root.addComponent<V4P_InternationalChessPiece_Bing>())
                    : root.addComponent<V4P_InternationalChessPiece>();
            piece->type = kind;
            GameObject* sprite = root.world().createObject("Sprite", &root);
            sprite->transform().setLocalPosition({0, 0.05f, 0});
            // The quarter turn about x lays the sprite flat. The character is its child, so the
            // -0.01 along the sprite's own z becomes a vertical gap that keeps the text out of the
            // sprite's plane.
            sprite->transform().setLocalEulerAngles({90, 0, 0});
            sprite->addComponent<engine::SpriteRenderer>()->size = {4.5f, 4.5f};
            GameObject* face = root.world().createObject("Character", sprite);
            face->transform().setLocalPosition({0, 0, -0.01f});
            auto* text = face->addComponent<engine::TextLabel3D>();
            text->text = std::string(pieceCharacter(kind));
            text->color = kCharacter;
            text->size = 3;
        });
    }
}

void registerMarkTemplates(engine::Templates& templates) {
    framework::AddMarkTemplates(templates, 0.6f, {kCellX, kCellZ});
    if (!templates.has(Vertical_4P_InternationalChessGameManager::kKillEffectTemplate)) {
        templates.add(Vertical_4P_InternationalChessGameManager::kKillEffectTemplate,
                      [](GameObject& root) {
                          auto* r = root.addComponent<engine::MeshRenderer>();
                          r->mesh = engine::meshes::cylinder(1.2f, 0.05f);
                          r->material.color = {1, 0.5f, 0.1f, 0.6f};
                          r->material.transparent = true;
                          root.addComponent<framework::DestroySelf>()->duration = 0.5f;
                      });
    }
}

// One board: a plane under the cells (its first mesh renderer, which the transparency slider
// changes), the squares, a "Board" collider for the clicks and its origin at cell (0, 0).
void buildBoard(GameObject& model, int index) {
    engine::World& w = model.world();
    GameObject* board = w.createObject("Board" + std::to_string(index), &model);
    board->setTag("Board");
    // This renderer sits on the board object itself and is added before the squares get theirs, so
    // a search for the first one meets the plane and not a dark square.
    auto* plane = board->addComponent<engine::MeshRenderer>();
    plane->mesh = engine::meshes::plane(kSide * kCellX, kSide * kCellZ);
    plane->material.color = kLight;
    plane->material.twoSided = true;
    GameObject* origin = w.createObject("Origin", board);
    // The centre of cell (0, 0) lies 3.5 cells from the middle on both axes, at x -7.805 and z
    // -13.3. The 3.5 fits a side of eight only, here and for the squares below.
    origin->transform().setLocalPosition({-3.5f * kCellX, 0, -3.5f * kCellZ});
    auto* collider = board->addComponent<engine::BoxCollider>();
    collider->size = {kSide * kCellX, 0.1f, kSide * kCellZ};
    for (int x = 0; x < kSide; ++x) {
        for (int y = 0; y < kSide; ++y) {
            if ((x + y) % 2 != 0) continue;
            GameObject* square = w.createObject("Square", board);
            // Square (0, 0) is centred on the origin object. The 0.01 lifts it off the plane,
            // since two surfaces at one height would flicker; cells with an odd sum show the light
            // plane.
            square->transform().setLocalPosition({(x - 3.5f) * kCellX, 0.01f, (y - 3.5f) * kCellZ});
            auto* r = square->addComponent<engine::MeshRenderer>();
            r->mesh = engine::meshes::plane(kCellX, kCellZ);
            r->material.color = kDark;
            r->material.twoSided = true;
        }
    }
}

GameObject* buildModel(engine::World& w) {
    GameObject* model = w.createObject("ModelManager");
    for (int b = 0; b < kBoards; ++b) buildBoard(*model, b);
    auto* manager = model->addComponent<Vertical_4P_InternationalChessModelManager>();
    // The materials are filled in before Set3DMode, so the mode is set on a manager that has its
    // boards and both materials. Slot 0 keeps full alpha, slot 1 is white at half alpha.
    manager->boardMats[0].color = kLight;
    manager->boardMats[1].color = {1, 1, 1, 0.5f};
    manager->boardMats[1].transparent = true;
    manager->boardMats[1].twoSided = true;
    manager->Set3DMode(true);
    return model;
}

void buildCamera(engine::World& w, GameObject& model) {
    GameObject* cam = w.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<engine::Camera>()->fieldOfView = 50;
    cam->transform().setPosition({0, 32, -30});
    // The position is set first because lookAt turns the camera from where it stands. The target
    // is then about 43.9 away, inside the 15 to 90 range given below.
    cam->transform().lookAt({0, 0, 0}, {0, 1, 0});
    auto* movement = cam->addComponent<framework::ModelMovement>();
    movement->model = &model.transform();
    movement->target = {0, 0, 0};
    movement->distanceRange = {15, 90};
    cam->addComponent<framework::FlatViewFraming>()->FrameCellsOf(
        model.getComponent<Vertical_4P_InternationalChessModelManager>());
}

// Placed from the middle of the right edge, so a negative x offset moves inwards. The callers step
// y by 80, which leaves 10 between buttons 70 high.
engine::Button* button(GameObject& ui, const char* name, const std::string& caption,
                       engine::Vec2 offset) {
    auto* b = ui.world().createObject(name, &ui)->addComponent<engine::Button>();
    b->place({1, 0.5f}, offset, {110, 70});
    b->text = caption;
    return b;
}

engine::Label* label(GameObject& ui, const char* name, engine::Vec2 offset) {
    auto* l = ui.world().createObject(name, &ui)->addComponent<engine::Label>();
    l->place({0, 0.5f}, offset, {260, 100});
    return l;
}

// The chooser: four buttons in the order queen, rook, knight, bishop, hidden until needed.
GameObject* buildChooser(GameObject& ui) {
    GameObject* panel = ui.world().createObject("panel_bingChange", &ui);
    const char* captions[] = {"后", "车", "马", "象"};
    // The index ties name, caption and place together: 0 is btn_bing0, 后, at x -150, and 3 is
    // btn_bing3, 象, at x 150.
    for (int i = 0; i < 4; ++i) {
        auto* b = ui.world()
                      .createObject(std::string("btn_bing") + std::to_string(i), panel)
                      ->addComponent<engine::Button>();
        b->place({0.5f, 0.5f}, {-150.0f + 100 * i, 0}, {90, 60});
        b->text = captions[i];
    }
    panel->setActive(false);
    return panel;
}

void buildPanel(engine::World& w) {
    GameObject* ui = w.createObject("GameUI");
    auto* panel = ui->addComponent<V4P_InternationalChessGameUI>();
    framework::BuildGameUILayout(*panel);
    panel->btn_switch =
        button(*ui, "btn_switch", framework::LanguageDic::CurrentText("旋转\n缩放"), {-20, -90});
    // The model starts in 3D mode, so the caption names the other one; the two starting values
    // belong together.
    panel->btn_3d = button(*ui, "btn_3d", "2D", {-20, -10});
    panel->btn_switchCam =
        button(*ui, "btn_switchCam", framework::LanguageDic::CurrentText("切换\n视角"), {-20, 70});
    panel->slider_alpha = w.createObject("slider_alpha", ui)->addComponent<engine::Slider>();
    panel->slider_alpha->place({1, 0.5f}, {-20, 150}, {200, 30});
    // Sets the starting value without raising the change event, so nothing reacts while the panel
    // is half built.
    panel->slider_alpha->setValueWithoutNotify(1);
    panel->txt_wangDanger = label(*ui, "txt_wangDanger", {20, -80});
    panel->txt_diedPawn = label(*ui, "txt_diedPawn", {20, 40});
    panel->panel_bingChange = buildChooser(*ui);
}

void buildScene(engine::World& w) {
    auto& templates = w.service<engine::Templates>();
    registerPieceTemplates(templates);
    registerMarkTemplates(templates);
    GameObject* model = buildModel(w);
    buildCamera(w, *model);
    buildPanel(w);
    w.createObject("LastStepMark")->addComponent<framework::LastStepMark>();
    auto* game =
        w.createObject("GameManager")->addComponent<Vertical_4P_InternationalChessGameManager>();
    game->gameType = online::ChessGameType::Vertical_4P_InternationalChess;
    // The seat number indexes names, colours and the angles below alike, so one order has to hold
    // in all of them. Opposite seats differ by half a turn about y; seats 1 and 3 add a quarter
    // turn about x.
    for (int seat = 0; seat < kSeats; ++seat)
        game->allPawns.emplace_back(kSeatNames[static_cast<std::size_t>(seat)], kSeatColors[seat]);
    // Each seat looks at its own half from its own edge.
    game->pawnInitAngles = {{0, 0, 0}, {90, 180, 0}, {0, 180, 0}, {90, 0, 0}};
}

}  // namespace

// Only hands over the builder, which makes the objects when the world runs it. The index comes
// from the same game type that buildScene gives the manager.
void registerFourSeatInternationalChessScene(engine::World& world) {
    world.registerScene(gameSceneIndex(online::ChessGameType::Vertical_4P_InternationalChess),
                        "Vertical_4P_InternationalChess", buildScene);
}

}  // namespace games::international_chess::four_seat
