/*
 * Registers the two loop scenes and builds their contents in code. When a scene is built,
 * buildScene fills the world's template service, then creates the camera, the panel, the model
 * with its board copies and the game manager with its seats. The two scenes differ only in the
 * model class and the game type passed to buildScene. The positions used here share one grid:
 * points lie one unit apart, with files along x and ranks along z.
 */
#include "games/chinese_chess/loop/loop_chinese_chess_scene.h"

#include <string>

#include "framework/game_ui_layout.h"
#include "framework/last_step_mark.h"
#include "framework/localizedtext.h"
#include "framework/mark_templates.h"
#include "framework/pawn.h"
#include "games/chinese_chess/loop/board_copies.h"
#include "games/chinese_chess/loop/loop_chinese_chess_game_manager.h"
#include "games/chinese_chess/loop/loop_chinese_chess_game_ui.h"
#include "games/chinese_chess/loop/loop_chinese_chess_piece_base.h"
#include "games/chinese_chess/loop/loop_modes.h"
#include "games/game_scenes.h"
#include "online/online_user_query.h"
#include "platform/assets/templates.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/renderers.h"
#include "platform/ui/widgets.h"

namespace games::chinese_chess::loop {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

constexpr int kCopies = 3;
constexpr const char* kPieceFolder = "LoopChinesePiece";

const Color kRed{0.8f, 0.1f, 0.1f, 1};
const Color kBlack{0.1f, 0.1f, 0.1f, 1};
const Color kWood{0.86f, 0.7f, 0.45f, 1};
const Color kIvory{0.96f, 0.92f, 0.8f, 1};

// The seats the piece templates are made for; a created piece gets the scene's own seat.
framework::Pawn* templateSeat(std::string_view seat) {
    // Function-local statics keep their address until the program ends, so the `owner` pointers
    // set by the templates stay valid whichever scene is running.
    static framework::Pawn black(std::string(kBlackSeat), kBlack);
    static framework::Pawn red(std::string(kRedSeat), kRed);
    return seat == kBlackSeat ? &black : &red;
}

// "黑车": the seat's first character and the kind's.
std::string templateName(std::string_view seat, ChinesePieceType kind) {
    // The count is in bytes: a common Chinese character takes three in UTF-8, so a different count
    // would cut the seat's first character apart or take in part of the next one.
    return std::string(seat.substr(0, 3)) + std::string(pieceCharacter(kind));
}

void registerPieceTemplates(engine::Templates& templates) {
    for (std::string_view seat : {kBlackSeat, kRedSeat}) {
        for (ChinesePieceType kind : kAllChinesePieceTypes) {
            std::string path = std::string(kPieceFolder) + "/" + templateName(seat, kind);
            // Both scenes run this registration, so a path may already be present; the template
            // that is there is then kept.
            if (templates.has(path)) continue;
            // `seat` and `kind` are captured by value, so the builder does not depend on the loop
            // variables still existing when it runs.
            templates.add(path, [seat, kind](GameObject& root) {
                auto* disc = root.addComponent<engine::MeshRenderer>();
                disc->mesh = engine::meshes::cylinder(0.42f, 0.12f);
                disc->material.color = kIvory;
                LoopChineseChessPieceBase* piece =
                    kind == ChinesePieceType::卒 ? root.addComponent<P_LoopChineseChess_Zu>()
                                                 : root.addComponent<LoopChineseChessPieceBase>();
                piece->type = kind;
                piece->owner = templateSeat(seat);
                GameObject* face = root.world().createObject("Character", &root);
                // The character is raised above the disc's centre and turned by 90 degrees about
                // x, so that it lies flat instead of standing upright.
                face->transform().setLocalPosition({0, 0.07f, 0});
                face->transform().setLocalEulerAngles({90, 0, 0});
                auto* text = face->addComponent<engine::TextLabel3D>();
                text->text = std::string(pieceCharacter(kind));
                text->color = seat == kBlackSeat ? kBlack : kRed;
                text->size = 0.5f;
            });
        }
    }
}

void registerMarkTemplates(engine::Templates& templates) {
    framework::AddMarkTemplates(templates);
}

void line(GameObject& board, Vec3 from, Vec3 to, Color color) {
    auto* l = board.world().createObject("Line", &board)->addComponent<engine::LineRenderer>();
    // The points are relative to the board object, so the lines travel with their copy when it is
    // moved.
    l->useWorldSpace = false;
    l->positions = {from, to};
    l->color = color;
    l->width = 0.04f;
}

// One copy: a wooden plane under the points, a "Board" collider for the clicks, the lines of the
// files and ranks, the rivers drawn in blue.
GameObject* buildCopy(engine::World& w, int index) {
    GameObject* board = w.createObject("Board" + std::to_string(index));
    board->setTag("Board");
    // Copies 0, 1 and 2 start from z = 0, -18 and -36 before wrapping, so a higher index lies on
    // the rank 0 side of the one before it. This has to agree with the board's lookup, where going
    // below rank 0 leads to the next copy.
    board->transform().setPosition({0, 0, wrappedCopyZ(-static_cast<float>(kRows * index))});
    auto* collider = board->addComponent<engine::BoxCollider>();
    // Spans x from -0.5 to 8.5 and z from -0.5 to 17.5, half a unit past the outer points. Edge
    // points can thus be clicked all round, and copies 18 apart meet without gap or overlap. The
    // top face is at y = 0, level with the lines.
    collider->center = {4, -0.05f, 8.5f};
    collider->size = {9, 0.1f, 18};
    GameObject* plane = w.createObject("Plane", board);
    // Slightly below the lines at y = 0, so that wood and lines do not compete for the same depth.
    plane->transform().setLocalPosition({4, -0.06f, 8.5f});
    auto* wood = plane->addComponent<engine::MeshRenderer>();
    wood->mesh = engine::meshes::plane(9, 18);
    wood->material.color = kWood;
    // File lines run half a unit past ranks 0 and 17 and so join those of the neighbouring copies;
    // rank lines end at files 0 and 8, because files do not wrap.
    for (int x = 0; x < kColumns; ++x) line(*board, {x, 0, -0.5f}, {x, 0, 17.5f}, kBlack);
    for (int y = 0; y < kRows; ++y) line(*board, {0, 0, y}, {8, 0, y}, kBlack);
    // The rivers lie between ranks 0 and 1 and between ranks 9 and 10.
    for (float river : {0.5f, 9.5f})
        line(*board, {-0.5f, 0, river}, {8.5f, 0, river}, {0.1f, 0.3f, 0.9f, 1});
    return board;
}

// The caption is a child of the trigger object and has the same 90 by 60 size. The returned
// trigger is what the panel keeps, so its scroll fields must be assigned from it.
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

void buildPanel(engine::World& w) {
    GameObject* ui = w.createObject("GameUI");
    auto* panel = ui->addComponent<LoopChineseChessGameUI>();
    framework::BuildGameUILayout(*panel);
    panel->e_up = scrollButton(*ui, "e_up", "上", -40);
    panel->e_down = scrollButton(*ui, "e_down", "下", 40);
    panel->slider_scale = w.createObject("slider_scale", ui)->addComponent<engine::Slider>();
    panel->slider_scale->place({1, 0.5f}, {-20, 120}, {200, 30});
    online::AddOnlineCountLabel(*ui, false, {0, 1}, {20, -40});
}

void buildCamera(engine::World& w) {
    GameObject* cam = w.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<engine::Camera>()->fieldOfView = LoopChineseChessGameUI::FieldOfView(0);
    // Centred over copy 0: x = 4 is the middle of files 0 to 8 and z = 8.5 the middle of ranks 0
    // to 17. As the view goes straight down, the y axis cannot serve as the up direction; z is
    // used, which puts higher ranks towards the top of the screen.
    cam->transform().setPosition({4, 21, 8.5f});
    cam->transform().lookAt({4, 0, 8.5f}, {0, 0, 1});
}

template <class Model>
void buildScene(engine::World& w, online::ChessGameType type) {
    auto& templates = w.service<engine::Templates>();
    registerPieceTemplates(templates);
    registerMarkTemplates(templates);
    buildCamera(w);
    buildPanel(w);
    w.createObject("LastStepMark")->addComponent<framework::LastStepMark>();
    auto* model = w.createObject("ModelManager")->addComponent<Model>();
    // The speed and the boards are set after the component has been added, so the model's
    // constructor cannot read them.
    model->scrollSpeed = 6;
    for (int i = 0; i < kCopies; ++i)
        model->chessboardTrans.push_back(&buildCopy(w, i)->transform());
    auto* game = w.createObject("GameManager")->addComponent<LoopChineseChessGameManager>();
    game->gameType = type;
    auto mode = loopModeByName(online::chessGameTypeName(type));
    // The seats are added in the mode's order. LoopChineseChessboard::snapshot walks allPawns in
    // that order to number the seats, so reordering them changes the seat indexes in its result.
    for (std::string_view seat : mode->seats) {
        game->allPawns.emplace_back(std::string(seat), seat == kRedSeat ? kRed : kBlack);
    }
}

}  // namespace

void registerLoopChineseChessScenes(engine::World& world) {
    using online::ChessGameType;
    world.registerScene(gameSceneIndex(ChessGameType::Loop_ChineseChess), "Loop_ChineseChess",
                        [](engine::World& w) {
                            buildScene<LoopChineseChessModelManager>(
                                w, ChessGameType::Loop_ChineseChess);
                        });
    world.registerScene(gameSceneIndex(ChessGameType::Loop_ChineseChess_MaChe_Ex),
                        "Loop_ChineseChess_MaChe_Ex", [](engine::World& w) {
                            buildScene<LoopChineseChessMaCheExModelManager>(
                                w, ChessGameType::Loop_ChineseChess_MaChe_Ex);
                        });
}

}  // namespace games::chinese_chess::loop
