/*
 * Builds the scene in code and registers its builder with the world. buildScene registers the
 * piece and mark templates, then creates the camera, the UI panel and the last-step mark, and
 * after them the model manager with its copies and the game manager with its seats. Results are
 * handed on through fields: the panel keeps its controls, the model manager the copies' transforms
 * in copy order. Child order, template folder and seat names must agree with the board class,
 * which relies on them to place cells and pieces.
 */
#include "games/international_chess/loop/loop_international_chess_scene.h"

#include <string>

#include "framework/game_ui_layout.h"
#include "framework/last_step_mark.h"
#include "framework/localizedtext.h"
#include "framework/mark_templates.h"
#include "framework/pawn.h"
#include "games/game_scenes.h"
#include "games/international_chess/loop/loop_international_chess_game_manager.h"
#include "games/international_chess/loop/loop_international_chess_game_ui.h"
#include "games/international_chess/model/international_chess_piece_base.h"
#include "platform/assets/templates.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/renderers.h"
#include "platform/ui/widgets.h"

namespace games::international_chess::loop {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

// Copy 0 has a neighbour at each end. A further copy needs its own entry in kCopyZ, since a
// missing one would be 0 and overlap the others.
constexpr int kCopies = 3;
// Must equal the folder that Loop_InternationalChessGrid::PiecePath returns, as the templates are
// registered under it.
constexpr const char* kPieceFolder = "Loop_InternationalChessPiece";
// Copy 1 lies below copy 0 and copy 2 above it, as the indexer joins them, all inside the scroll
// band.
constexpr float kCopyZ[kCopies] = {7, -7, 21};

const Color kBlackSeatColor{0.12f, 0.12f, 0.12f, 1};
const Color kWhiteSeatColor{0.95f, 0.95f, 0.92f, 1};
const Color kLight{0.93f, 0.86f, 0.7f, 1};
const Color kDark{0.55f, 0.38f, 0.22f, 1};
// Shared by both seats, so the tint of the disc, not the character, tells the sides apart.
const Color kCharacter{0.8f, 0.15f, 0.1f, 1};

// One template per kind, shared by both seats: a disc whose first child is the sprite the seat's
// colour tints, with the kind's character on it.
void registerPieceTemplates(engine::Templates& templates) {
    for (InternationalChessPieceType kind : kAllInternationalChessPieceTypes) {
        std::string path = std::string(kPieceFolder) + "/" + std::string(pieceCharacter(kind));
        // A kind that is already registered keeps its template, so building the scene again adds
        // nothing twice.
        if (templates.has(path)) continue;
        // The kind is captured by value, so the builder does not depend on the loop variable when
        // it runs later.
        templates.add(path, [kind](GameObject& root) {
            InternationalChessPieceBase* piece =
                kind == InternationalChessPieceType::兵
                    ? root.addComponent<InternationalChessPiece_Bing>()
                    : root.addComponent<InternationalChessPieceBase>();
            piece->type = kind;
            // Created before any other child of the root, because the seat's colour goes to the
            // first child.
            GameObject* sprite = root.world().createObject("Sprite", &root);
            sprite->transform().setLocalPosition({0, 0.05f, 0});
            sprite->transform().setLocalEulerAngles({90, 0, 0});
            // Times the board's PieceScale of 0.3 this gives 0.84, which fits a cell of 1.
            sprite->addComponent<engine::SpriteRenderer>()->size = {2.8f, 2.8f};
            GameObject* face = root.world().createObject("Character", sprite);
            face->transform().setLocalPosition({0, 0, -0.01f});
            auto* text = face->addComponent<engine::TextLabel3D>();
            text->text = std::string(pieceCharacter(kind));
            text->color = kCharacter;
            text->size = 1.8f;
        });
    }
}

void registerMarkTemplates(engine::Templates& templates) {
    framework::AddMarkTemplates(templates, 0.2f, {1, 1});
}

// One copy: a chequered plane under the cells, a "Board" collider for the clicks, its origin.
GameObject* buildCopy(engine::World& w, int index) {
    GameObject* board = w.createObject("Board" + std::to_string(index));
    board->setTag("Board");
    board->transform().setPosition({0, 0, kCopyZ[index]});
    // Must be created before the squares: Loop_InternationalChessboard takes the first child as
    // its origin and measures the cells from it.
    w.createObject("Origin", board);
    auto* collider = board->addComponent<engine::BoxCollider>();
    // Squares sit at whole numbers, files 0 to 7 and ranks 0 to 13, so the middle is 3.5 and 6.5.
    // For copy 0, at z 7, the box runs from 6.5 to 20.5 and meets the boxes of both neighbours
    // without gap or overlap.
    collider->center = {3.5f, -0.05f, 6.5f};
    collider->size = {kColumns, 0.1f, kRows};
    for (int x = 0; x < kColumns; ++x) {
        for (int y = 0; y < kRows; ++y) {
            GameObject* square = w.createObject("Square", board);
            square->transform().setLocalPosition({x, -0.06f, y});
            auto* r = square->addComponent<engine::MeshRenderer>();
            r->mesh = engine::meshes::plane(1, 1);
            // The even number of ranks keeps the pattern unbroken across a seam: on file 0, rank
            // 13 is light and rank 0 of the copy above it is dark.
            r->material.color = (x + y) % 2 == 0 ? kDark : kLight;
        }
    }
    return board;
}

engine::PointerTrigger* scrollButton(GameObject& ui, const char* name, const char* caption,
                                     float y) {
    GameObject* object = ui.world().createObject(name, &ui);
    auto* trigger = object->addComponent<engine::PointerTrigger>();
    trigger->place({1, 0.5f}, {-20, y}, {90, 60});
    auto* text =
        ui.world().createObject(std::string(name) + ".text", object)->addComponent<engine::Label>();
    text->place({0, 0}, {0, 0}, {90, 60});
    text->text = caption;
    text->align = engine::TextAlign::Center;
    text->gameObject().addComponent<framework::Localizedtext>();
    return trigger;
}

engine::Label* label(GameObject& ui, const char* name, engine::Vec2 anchor, engine::Vec2 offset) {
    auto* l = ui.world().createObject(name, &ui)->addComponent<engine::Label>();
    l->place(anchor, offset, {260, 60});
    return l;
}

// The chooser: four buttons in the order queen, rook, knight, bishop, hidden until needed.
GameObject* buildChooser(GameObject& ui) {
    GameObject* panel = ui.world().createObject("panel_bingChange", &ui);
    const char* captions[] = {"后", "车", "马", "象"};
    for (int i = 0; i < 4; ++i) {
        auto* button = ui.world()
                           .createObject(std::string("btn_bing") + std::to_string(i), panel)
                           ->addComponent<engine::Button>();
        // Gives x offsets of -150, -50, 50 and 150, centred on the panel, with 10 between buttons
        // 90 wide.
        button->place({0.5f, 0.5f}, {-150 + 100 * i, 0}, {90, 60});
        button->text = captions[i];
    }
    panel->setActive(false);
    return panel;
}

void buildPanel(engine::World& w) {
    GameObject* ui = w.createObject("GameUI");
    auto* panel = ui->addComponent<Loop_InternationalChessGameUI>();
    framework::BuildGameUILayout(*panel);
    panel->e_up = scrollButton(*ui, "e_up", "上", -40);
    panel->e_down = scrollButton(*ui, "e_down", "下", 40);
    panel->slider_scale = w.createObject("slider_scale", ui)->addComponent<engine::Slider>();
    panel->slider_scale->place({1, 0.5f}, {-20, 120}, {200, 30});
    panel->txt_wangDanger = label(*ui, "txt_wangDanger", {0, 0.5f}, {20, -60});
    panel->txt_diedPawn = label(*ui, "txt_diedPawn", {0, 0.5f}, {20, 20});
    panel->panel_bingChange = buildChooser(*ui);
}

void buildCamera(engine::World& w) {
    GameObject* cam = w.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<engine::Camera>()->fieldOfView =
        Loop_InternationalChessGameUI::FieldOfView(0);
    // Straight above the middle of copy 0, at z 7 + 6.5 = 13.5.
    cam->transform().setPosition({3.5f, 19, kCopyZ[0] + 6.5f});
    // The view runs straight down, so the up direction has to be given along z; the world's
    // vertical would be parallel to the view and fix no orientation.
    cam->transform().lookAt({3.5f, 0, kCopyZ[0] + 6.5f}, {0, 0, 1});
}

void buildScene(engine::World& w) {
    auto& templates = w.service<engine::Templates>();
    registerPieceTemplates(templates);
    registerMarkTemplates(templates);
    buildCamera(w);
    buildPanel(w);
    w.createObject("LastStepMark")->addComponent<framework::LastStepMark>();
    auto* model =
        w.createObject("ModelManager")->addComponent<Loop_InternationalChessModelManager>();
    // One whole copy, 14 units long, passes in about 2.3 seconds.
    model->scrollSpeed = 6;
    // The position in this list is the copy's number, so the copies must be added in the order of
    // kCopyZ.
    for (int i = 0; i < kCopies; ++i)
        model->chessboardTrans.push_back(&buildCopy(w, i)->transform());
    // The seats are added in index order under the names the layout uses; layoutSeat finds the
    // owner of each half by comparing those names.
    auto* game = w.createObject("GameManager")->addComponent<Loop_InternationalChessGameManager>();
    game->gameType = online::ChessGameType::Loop_InternationalChess;
    // Seat 0 is black, seat 1 white, which moves first.
    game->allPawns.emplace_back(std::string(kBlackSeat), kBlackSeatColor);
    game->allPawns.emplace_back(std::string(kWhiteSeat), kWhiteSeatColor);
}

}  // namespace

void registerLoopInternationalChessScene(engine::World& world) {
    world.registerScene(gameSceneIndex(online::ChessGameType::Loop_InternationalChess),
                        "Loop_InternationalChess", buildScene);
}

}  // namespace games::international_chess::loop
