/*
 * Builds the mode's world when its registered scene is run. Templates go in first, then the
 * camera, the panel, the last-step mark, the board model and finally the game manager with its two
 * seats. Neighbouring points are one unit apart, with files along x from 0 to 8 and ranks along z
 * from 0 to 9, and the lines, collider and camera are all placed in these coordinates. Several
 * objects are found later by their position among their siblings, so the order of creation
 * matters.
 */
#include "games/chinese_chess/double_layer/dl_chinese_chess_scene.h"

#include <string>

#include "framework/cam_movement.h"
#include "framework/destroy_self.h"
#include "framework/game_ui_layout.h"
#include "framework/language_dic.h"
#include "framework/last_step_mark.h"
#include "framework/mark_templates.h"
#include "framework/pawn.h"
#include "games/chinese_chess/double_layer/dl_board_picture.h"
#include "games/chinese_chess/double_layer/dl_chinese_chess_game_manager.h"
#include "games/chinese_chess/double_layer/dl_chinese_chess_game_ui.h"
#include "games/chinese_chess/double_layer/dl_chinese_chess_piece.h"
#include "games/game_scenes.h"
#include "platform/assets/templates.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/renderers.h"
#include "platform/ui/widgets.h"

namespace games::chinese_chess::double_layer {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

constexpr const char* kPieceFolder = "DL_ChinesePiece";
// Points are one unit apart, so discs 0.84 wide leave a gap of 0.16 between neighbours.
constexpr float kPieceRadius = 0.42f;
constexpr float kPieceHeight = 0.3f;

const Color kRed{0.8f, 0.1f, 0.1f, 1};
const Color kBlack{0.1f, 0.1f, 0.1f, 1};
const Color kWood{0.86f, 0.7f, 0.45f, 1};
const Color kIvory{0.96f, 0.92f, 0.8f, 1};

// One template per kind, shared by both seats; the character takes the seat's colour.
void registerPieceTemplates(engine::Templates& templates) {
    for (ChinesePieceType kind : kAllChinesePieceTypes) {
        std::string path = std::string(kPieceFolder) + "/DL" + std::string(pieceCharacter(kind));
        // A template already present under this path is kept, so building the scene again adds no
        // second one.
        if (templates.has(path)) continue;
        // The kind is captured by value, so the builder does not depend on the loop variable still
        // being alive.
        templates.add(path, [kind](GameObject& root) {
            // The character must be created before the disc: SetPawnColor looks for the label on
            // child 0 and would leave the text untinted if the disc came first.
            GameObject* face = root.world().createObject("Character", &root);
            // Lifted 0.01 above the disc's top face, so that the two surfaces do not coincide, and
            // turned to lie flat.
            face->transform().setLocalPosition({0, kPieceHeight + 0.01f, 0});
            face->transform().setLocalEulerAngles({90, 0, 0});
            auto* text = face->addComponent<engine::TextLabel3D>();
            text->text = std::string(pieceCharacter(kind));
            text->size = 0.5f;
            GameObject* disc = root.world().createObject("Disc", &root);
            disc->transform().setLocalPosition({0, kPieceHeight / 2, 0});
            auto* body = disc->addComponent<engine::MeshRenderer>();
            body->mesh = engine::meshes::cylinder(kPieceRadius, kPieceHeight);
            body->material.color = kIvory;
            root.setTag("Piece");
            auto* collider = root.addComponent<engine::BoxCollider>();
            // With the centre at 0.15 and a height of 0.3, the box runs from the piece's base at y
            // = 0 to its top at 0.3; seen from above it is a square around the round disc.
            collider->center = {0, kPieceHeight / 2, 0};
            collider->size = {2 * kPieceRadius, kPieceHeight, 2 * kPieceRadius};
            // Only the soldier needs a start row and replay data; the other kinds share the base
            // class and differ just by the type set below.
            DL_ChineseChessPieceBase* piece = kind == ChinesePieceType::卒
                                                  ? root.addComponent<DL_ChineseChessPiece_Zu>()
                                                  : root.addComponent<DL_ChineseChessPieceBase>();
            piece->type = kind;
        });
    }
}

void registerMarkTemplates(engine::Templates& templates) {
    framework::AddMarkTemplates(templates);
    if (!templates.has(DL_ChineseChessGameManager::kKillEffectTemplate)) {
        templates.add(DL_ChineseChessGameManager::kKillEffectTemplate, [](GameObject& root) {
            auto* r = root.addComponent<engine::MeshRenderer>();
            r->mesh = engine::meshes::cylinder(0.6f, 0.05f);
            r->material.color = {1, 0.5f, 0.1f, 0.6f};
            r->material.transparent = true;
            root.addComponent<framework::DestroySelf>()->duration = 0.5f;
        });
    }
}

void line(GameObject& board, Vec3 from, Vec3 to, Color color) {
    auto* l = board.world().createObject("Line", &board)->addComponent<engine::LineRenderer>();
    // The end points are in the board's own coordinates, so the lines follow the board if it is
    // moved or turned.
    l->useWorldSpace = false;
    l->positions = {from, to};
    l->color = color;
    l->width = 0.04f;
}

// The model object: its first child the board (a wooden plane with a "Board" collider, the files,
// ranks, palaces and river), the board's first child the origin of the points.
void buildModel(engine::World& w) {
    GameObject* model = w.createObject("ModelManager");
    GameObject* board = w.createObject("Board", model);
    // Created before the plane and the lines to be the board's first child, from which the points
    // are measured.
    w.createObject("Origin", board);
    board->setTag("Board");
    auto* collider = board->addComponent<engine::BoxCollider>();
    // The box spans x from -1 to 9 and z from -1 to 10, a margin of one unit around the outer
    // points, and its top face lies at y = 0, level with the points.
    collider->center = {4, -0.05f, 4.5f};
    collider->size = {10, 0.1f, 11};
    GameObject* plane = w.createObject("Plane", board);
    // Slightly below y = 0, so the lines drawn at that height are not hidden by the wood.
    plane->transform().setLocalPosition({4, -0.06f, 4.5f});
    auto* wood = plane->addComponent<engine::MeshRenderer>();
    wood->mesh = engine::meshes::plane(10, 11);
    wood->material.color = kWood;
    for (int y = 0; y < 10; ++y) line(*board, {0, 0, y}, {8, 0, y}, kBlack);
    for (int x = 0; x < 9; ++x) {
        bool edge = x == 0 || x == 8;
        // The two edge files run through all ten ranks; the seven inner ones stop at rank 4 and
        // resume at rank 5, which leaves the river open.
        line(*board, {x, 0, 0}, {x, 0, edge ? 9.0f : 4.0f}, kBlack);
        if (!edge) line(*board, {x, 0, 5}, {x, 0, 9}, kBlack);
    }
    // Each start rank gives one palace's two diagonals: 0 covers ranks 0 to 2, and 7 covers ranks
    // 7 to 9, both between files 3 and 5.
    for (float z : {0.0f, 7.0f}) {
        line(*board, {3, 0, z}, {5, 0, z + 2}, kBlack);
        line(*board, {5, 0, z}, {3, 0, z + 2}, kBlack);
    }
    // Added once the hierarchy stands, since the manager finds the board and its origin as first
    // children.
    model->addComponent<DL_ChineseChessModelManager>();
}

// Straight above the board, so a tap on a point meets no piece of a neighbouring stack.
void buildCamera(engine::World& w) {
    GameObject* cam = w.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<engine::Camera>()->fieldOfView = 30;
    cam->transform().setPosition({4, 28, 4.5f});
    cam->transform().setEulerAngles({90, 0, 0});
    auto* orbit = cam->addComponent<framework::CamMovement>();
    // The target is the middle of the board, straight below the camera; the starting distance of
    // 28 lies within the allowed 10 to 60.
    orbit->target = {4, 0, 4.5f};
    orbit->distanceRange = {10, 60};
}

void buildPanel(engine::World& w) {
    GameObject* ui = w.createObject("GameUI");
    auto* panel = ui->addComponent<DL_ChineseChessGameUI>();
    framework::BuildGameUILayout(*panel);
    panel->btn_switch = w.createObject("btn_switch", ui)->addComponent<engine::Button>();
    panel->btn_switch->place({1, 0.5f}, {-20, 0}, {110, 80});
    panel->btn_switch->text = framework::LanguageDic::CurrentText("旋转\n缩放");
}

void buildScene(engine::World& w) {
    auto& templates = w.service<engine::Templates>();
    // Templates are registered before the game manager exists, so they are in place for whatever
    // it creates from them.
    registerPieceTemplates(templates);
    registerMarkTemplates(templates);
    buildCamera(w);
    buildPanel(w);
    w.createObject("LastStepMark")->addComponent<framework::LastStepMark>();
    buildModel(w);
    auto* game = w.createObject("GameManager")->addComponent<DL_ChineseChessGameManager>();
    game->gameType = online::ChessGameType::DoubleLayer_ChineseChess;
    game->allPawns.emplace_back(std::string(kLowerSeat), kRed);
    game->allPawns.emplace_back(std::string(kUpperSeat), kBlack);
}

}  // namespace

void registerDoubleLayerChineseChessScene(engine::World& world) {
    using online::ChessGameType;
    world.registerScene(gameSceneIndex(ChessGameType::DoubleLayer_ChineseChess),
                        "DoubleLayer_ChineseChess", buildScene);
}

}  // namespace games::chinese_chess::double_layer
