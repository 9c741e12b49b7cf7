#include "games/go/go12/go_12_scene.h"

#include <array>
#include <string>

#include "framework/last_step_mark.h"
#include "framework/mark_templates.h"
#include "games/game_scenes.h"
#include "games/go/go12/go_12_game_manager.h"
#include "games/go/stones/go_12_game_ui.h"
#include "games/go/stones/go_panel_layout.h"
#include "games/go/stones/stone_template.h"
#include "platform/assets/templates.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/renderers.h"

namespace games::go::go12 {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

constexpr const char* kPieceTemplate = "Go_12/Piece";
constexpr const char* kTextTemplate = "Go_12/FaceNumber";
// Half the edge of the cube whose corners are the body's three-face corners.
constexpr float kSize = 1.5f;
constexpr float kStoneRadius = 0.19f;

const Color kFace{0.86f, 0.7f, 0.45f, 1};
const Color kLine{0.15f, 0.1f, 0.05f, 1};

void registerTemplates(engine::Templates& templates) {
    registerStoneTemplate(templates, kPieceTemplate, kStoneRadius);
    if (!templates.has(kTextTemplate)) {
        templates.add(kTextTemplate, [](GameObject& root) {
            auto* label =
                root.world().createObject("Text", &root)->addComponent<engine::TextLabel3D>();
            label->size = 0.35f;
            label->color = {0.35f, 0.2f, 0.05f, 1};
        });
    }
    framework::AddMarkTemplates(templates);
}

// The rhombic dodecahedron: six corners where four faces meet (on the axes) and eight where
// three meet (the cube's corners); one face per pair of neighbouring axis corners, its corners
// ordered so that the outside lies along -((c0 - c1) x (c2 - c0)).
void buildBody(Go_12_ModelMgr& model) {
    engine::World& w = model.world();
    std::array<engine::Transform*, 6> axis{};  // +x, -x, +y, -y, +z, -z
    for (int i = 0; i < 6; ++i) {
        Vec3 p(0);
        p[i / 2] = (i % 2 == 0 ? 2 : -2) * kSize;
        axis[i] = &w.createObject("vert" + std::to_string(i), &model.gameObject())->transform();
        axis[i]->setLocalPosition(p);
    }
    std::array<engine::Transform*, 8> cube{};  // sign bits of x, y, z
    for (int i = 0; i < 8; ++i) {
        Vec3 p((i & 1) ? -kSize : kSize, (i & 2) ? -kSize : kSize, (i & 4) ? -kSize : kSize);
        cube[i] = &w.createObject("vert" + std::to_string(6 + i), &model.gameObject())->transform();
        cube[i]->setLocalPosition(p);
    }
    for (auto [u, v] : {std::pair{0, 1}, std::pair{0, 2}, std::pair{1, 2}}) {
        const int third = 3 - u - v;
        for (int su = 0; su < 2; ++su) {
            for (int sv = 0; sv < 2; ++sv) {
                int bits = (su << u) | (sv << v);
                Face f;
                f.verts = {axis[2 * u + su], cube[bits], axis[2 * v + sv],
                           cube[bits | (1 << third)]};
                Vec3 c0 = f.verts[0]->localPosition(), c1 = f.verts[1]->localPosition(),
                     c2 = f.verts[2]->localPosition();
                if (glm::dot(glm::cross(c0 - c1, c2 - c0), c0 + c2) > 0)
                    std::swap(f.verts[1], f.verts[3]);
                model.faces.push_back(std::move(f));
            }
        }
    }
}

void buildModel(engine::World& w) {
    GameObject* obj = w.createObject("Go_12_ModelMgr");
    obj->transform().setLocalEulerAngles({20, 30, 0});
    auto* model = obj->addComponent<Go_12_ModelMgr>();
    model->mat.color = kFace;
    model->mat.twoSided = true;
    model->lineMat.color = kLine;
    model->textPrefab = kTextTemplate;
    model->chessPrefab = kPieceTemplate;
    buildBody(*model);
    // The marks hang under the body, so they turn with it.
    auto* marks = w.createObject("LastStepMark", obj)->addComponent<framework::LastStepMark>();
    marks->newScale = 0.3f;
}

void buildCamera(engine::World& w) {
    GameObject* cam = w.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<engine::Camera>();
    cam->transform().setPosition({0, 2, -8.5f});
    cam->transform().lookAt({0, 0, 0});
}

void buildScene(engine::World& w) {
    registerTemplates(w.service<engine::Templates>());
    buildCamera(w);
    GameObject* ui = w.createObject("GameUI");
    // Buttons 0 to 3 turn the body's front to the left, down, to the right and up.
    BuildGoPanelLayout(*ui->addComponent<Go_12_GameUI>(), {"左", "下", "右", "上"});
    buildModel(w);
    auto* game = w.createObject("GameManager")->addComponent<GO_12_GameManager>();
    game->gameType = online::ChessGameType::Go_12;
    game->allPawns.emplace_back("黑方", Color{0.1f, 0.1f, 0.1f, 1});
    game->allPawns.emplace_back("白方", Color{0.95f, 0.95f, 0.95f, 1});
}

}  // namespace

void registerGo12Scene(engine::World& world) {
    world.registerScene(gameSceneIndex(online::ChessGameType::Go_12),
                        std::string(online::chessGameTypeName(online::ChessGameType::Go_12)),
                        buildScene);
}

}  // namespace games::go::go12
