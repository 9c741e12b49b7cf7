/*
 * Registers one scene callback per game mode and builds the scene when the world runs it. Building
 * goes templates first, then camera, panel, last-step mark, model manager and finally the game
 * manager with its mode and two seats. No tile is placed directly: each size and hole map gets a
 * builder stored under a name, and the model manager receives only those names. tileName is
 * therefore the single link between the registered builders and the prefab lists, and both sides
 * must keep using it.
 */
#include "games/go/loop_go/loop_go_scene.h"

#include <string>

#include "framework/last_step_mark.h"
#include "framework/mark_templates.h"
#include "games/game_scenes.h"
#include "games/go/loop_go/board_holes.h"
#include "games/go/loop_go/hole_maps.h"
#include "games/go/loop_go/loop_go_game_manager.h"
#include "games/go/loop_go/loop_go_game_ui.h"
#include "games/go/stones/go_panel_layout.h"
#include "games/go/stones/stone_template.h"
#include "platform/assets/templates.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/renderers.h"

namespace games::go::loop_go {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

constexpr int kBoard = 19;
constexpr int kSmallBoard = 9;
// A small tile spans 9 * 2.1 = 18.9 units, close to the 19 of a full tile, so both sizes fill
// about the same space.
constexpr float kSmallScale = 2.1f;

const Color kWood{0.86f, 0.7f, 0.45f, 1};
const Color kLine{0.15f, 0.1f, 0.05f, 1};
const Color kHole{0.12f, 0.14f, 0.2f, 1};

// A negative map means a plain tile; (true, 2) gives Loop_Go/TileMiniHole2.
std::string tileName(bool small, int map) {
    std::string name = small ? "Loop_Go/TileMini" : "Loop_Go/Tile";
    return map < 0 ? name : name + "Hole" + std::to_string(map);
}

void line(GameObject& tile, Vec3 from, Vec3 to) {
    auto* l = tile.world().createObject("Line", &tile)->addComponent<engine::LineRenderer>();
    // Local positions let the line follow the tile's position and scale.
    l->useWorldSpace = false;
    l->positions = {from, to};
    l->color = kLine;
    l->width = 0.04f;
}

// A tile centred on its own position: the wooden square, the lines running through the points
// to the edges (so neighbouring tiles join), the "Board" collider, the "Origin" at point (0, 0)
// and, for a hole map, the holes drawn dark and listed in BoardHoles.
void buildTile(GameObject& root, int size, float scale, int map) {
    root.setTag("Board");
    root.transform().setLocalScale(Vec3(scale));
    const float half = static_cast<float>(size) * 0.5f;
    auto* collider = root.addComponent<engine::BoxCollider>();
    // The box is 0.1 thick and centred at -0.05, so its top face lies at height 0, level with the
    // lines.
    collider->center = {0, -0.05f, 0};
    collider->size = {static_cast<float>(size), 0.1f, static_cast<float>(size)};
    GameObject* plane = root.world().createObject("Plane", &root);
    plane->transform().setLocalPosition({0, -0.06f, 0});
    auto* wood = plane->addComponent<engine::MeshRenderer>();
    wood->mesh = engine::meshes::plane(static_cast<float>(size), static_cast<float>(size));
    wood->material.color = kWood;
    // Points sit in the middle of unit cells: for size 19, half is 9.5, the first point is at -9
    // and the last at 9, while the lines run on to 9.5.
    const float first = 0.5f - half;
    for (int i = 0; i < size; ++i) {
        float at = first + static_cast<float>(i);
        line(root, {at, 0, -half}, {at, 0, half});
        line(root, {-half, 0, at}, {half, 0, at});
    }
    root.world().createObject("Origin", &root)->transform().setLocalPosition({first, 0, first});
    if (map < 0) return;
    auto* holes = root.addComponent<BoardHoles>();
    holes->Holes = HoleMap(map, size);
    for (engine::Vec2 h : holes->Holes) {
        GameObject* cut = root.world().createObject("Hole", &root);
        // Hole coordinates count points from the origin corner, so {3, 4} on a 19 board lands at
        // (-6, -5). The 0.01 lift puts the square above the lines it covers.
        cut->transform().setLocalPosition({first + h.x, 0.01f, first + h.y});
        auto* r = cut->addComponent<engine::MeshRenderer>();
        r->mesh = engine::meshes::plane(1, 1);
        r->material.color = kHole;
    }
}

void registerTemplates(engine::Templates& templates) {
    registerStoneTemplate(templates, Loop_Go_BoardPart::kPieceTemplate);
    for (bool small : {false, true}) {
        for (int map = -1; map < kHoleMapCount; ++map) {
            std::string name = tileName(small, map);
            // Both modes register the same names, so a name already present is left as it is.
            if (templates.has(name)) continue;
            templates.add(name, [small, map](GameObject& root) {
                buildTile(root, small ? kSmallBoard : kBoard, small ? kSmallScale : 1, map);
            });
        }
    }
    framework::AddMarkTemplates(templates);
}

void buildCamera(engine::World& w) {
    GameObject* cam = w.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<engine::Camera>();
    cam->transform().setPosition({0, 36, 0});
    // The view runs straight down the y axis, so the up direction has to be another axis; z is
    // used.
    cam->transform().lookAt({0, 0, 0}, {0, 0, 1});
}

template <class Model>
Model* buildModel(engine::World& w) {
    auto* model = w.createObject("ModelManager")->addComponent<Model>();
    model->partPrefabs = {tileName(false, -1), tileName(true, -1)};
    return model;
}

void buildScene(engine::World& w, online::ChessGameType type) {
    registerTemplates(w.service<engine::Templates>());
    buildCamera(w);
    GameObject* ui = w.createObject("GameUI");
    // Buttons 0 to 3 move the tiling left, down, right and up on the screen.
    BuildGoPanelLayout(*ui->addComponent<Loop_Go_GameUI>(), {"左", "下", "右", "上"});
    w.createObject("LastStepMark")->addComponent<framework::LastStepMark>();
    if (type == online::ChessGameType::Loop_Go_Hole) {
        auto* model = buildModel<Loop_Go_HoleModelManager>(w);
        for (int map = 0; map < kHoleMapCount; ++map) {
            // Maps are pushed in order, so a hole map's number is its index in both lists.
            model->standard_holePrefabs.push_back(tileName(false, map));
            model->mini_holePrefabs.push_back(tileName(true, map));
        }
    } else {
        buildModel<Loop_Go_ModelManager>(w);
    }
    auto* game = w.createObject("GameManager")->addComponent<Loop_Go_GameManager>();
    game->gameType = type;
    game->allPawns.emplace_back("黑方", Color{0.1f, 0.1f, 0.1f, 1});
    game->allPawns.emplace_back("白方", Color{0.95f, 0.95f, 0.95f, 1});
}

}  // namespace

void registerLoopGoScenes(engine::World& world) {
    using online::ChessGameType;
    for (ChessGameType type : {ChessGameType::Loop_Go, ChessGameType::Loop_Go_Hole}) {
        // The mode is captured by value because the loop variable is gone when the callback runs
        // later.
        world.registerScene(gameSceneIndex(type), std::string(online::chessGameTypeName(type)),
                            [type](engine::World& w) { buildScene(w, type); });
    }
}

}  // namespace games::go::loop_go
