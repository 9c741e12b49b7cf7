/*
 * Assembles a lattice game's scene in code: templates, panel, last-step mark, lattice model and
 * camera. BuildLatticeScene registers the templates first, then gives the model their names, so
 * the names used in both places must be the same constants. AddLatticeSeats is a separate step
 * that sets the game type and the two seats on the manager. Both take the type from the caller,
 * and the two should be given the same one.
 */
#include "games/lattice/board/lattice_scene.h"

#include "framework/cam_movement.h"
#include "framework/game_manager_base.h"
#include "framework/last_step_mark.h"
#include "framework/mark_templates.h"
#include "games/go/stones/stone_template.h"
#include "games/lattice/board/game_ui_3d.h"
#include "games/lattice/board/highlight.h"
#include "platform/assets/templates.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/renderers.h"

namespace games::lattice {
namespace {

using engine::Color;
using engine::GameObject;

constexpr const char* kPlaneTemplate = "Lattice/3DChessPlane";
constexpr const char* kLineTemplate = "Lattice/Line";
constexpr const char* kGridTemplate = "Lattice/Grid";
constexpr const char* kStoneTemplate = "Lattice/Piece";
constexpr float kStoneRadius = 0.3f;
constexpr float kCameraDistance = 14;

// Shared by the templates below: it adds a two-sided mesh renderer, so a plane is also drawn from
// beneath, and a Highlight, so the object can be hidden with its layer.
void renderer(GameObject& root, engine::MeshPtr mesh, Color color, bool transparent) {
    auto* r = root.addComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material.color = color;
    r->material.transparent = transparent;
    r->material.twoSided = true;
    root.addComponent<Highlight>();
}

void registerTemplates(engine::Templates& templates) {
    // Each template is added only if its name is free, so building a second scene in the same
    // world does not register it again.
    if (!templates.has(kPlaneTemplate)) {
        templates.add(kPlaneTemplate, [](GameObject& root) {
            // A faint unit square; the scale of the layer stretches it, the collider with it.
            renderer(root, engine::meshes::plane(1, 1), {0.55f, 0.7f, 0.95f, 0.22f}, true);
            auto* collider = root.addComponent<engine::BoxCollider>();
            // Almost flat, so a ray hits the collider practically at the height of the drawn
            // plane.
            collider->size = {1, 0.001f, 1};
        });
    }
    if (!templates.has(kLineTemplate)) {
        templates.add(kLineTemplate, [](GameObject& root) {
            // A unit cube, which whoever creates the line has to scale to its length and
            // thickness.
            renderer(root, engine::meshes::box({1, 1, 1}), {0.1f, 0.15f, 0.3f, 1}, false);
        });
    }
    if (!templates.has(kGridTemplate)) {
        templates.add(kGridTemplate, [](GameObject& root) {
            renderer(root, engine::meshes::sphere(0.05f, 6, 8), {0.1f, 0.15f, 0.3f, 1}, false);
        });
    }
    go::registerStoneTemplate(templates, kStoneTemplate, kStoneRadius);
    // The board-view base loads it in every scene; no lattice game highlights a target.
    if (!templates.has(framework::ModelManagerBase::kHighLightTemplate)) {
        templates.add(framework::ModelManagerBase::kHighLightTemplate, [](GameObject& root) {
            renderer(root, engine::meshes::sphere(0.1f, 6, 8), {0.2f, 0.9f, 0.3f, 0.7f}, true);
        });
    }
    framework::AddMarkTemplates(templates);
}

void buildCamera(engine::World& w, int layers) {
    // The camera looks at the middle height of the stack, counting one unit per layer: seven
    // layers give 0.5 * 6 = 3, four give 1.5.
    const engine::Vec3 target{0, 0.5f * static_cast<float>(layers - 1), 0};
    GameObject* cam = w.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<engine::Camera>();
    cam->transform().setEulerAngles({35, 30, 0});
    // The rotation must be set before this line, because the position is found by stepping back 14
    // units along the camera's forward direction. The target then lies in the centre of the view.
    cam->transform().setPosition(target - cam->transform().forward() * kCameraDistance);
    auto* orbit = cam->addComponent<framework::CamMovement>();
    // The orbit uses the same target as the placement above, and the starting distance of 14 lies
    // inside its range of 6 to 40.
    orbit->target = target;
    orbit->distanceRange = {6, 40};
}

}  // namespace

void BuildLatticeScene(engine::World& w, const LatticeSceneOptions& options) {
    registerTemplates(w.service<engine::Templates>());
    GameObject* ui = w.createObject("GameUI");
    BuildGameUI3DLayout(*ui->addComponent<GameUI3D>(), options.withPass, options.withCounting);
    w.createObject("LastStepMark")->addComponent<framework::LastStepMark>();
    GameObject* lattice = w.createObject("ModelMgr3D");
    // The two child objects exist before the ModelMgr3D component is added to their parent.
    w.createObject("Mesh", lattice);
    w.createObject("Grids", lattice);
    auto* model = lattice->addComponent<ModelMgr3D>();
    model->planePrefab = kPlaneTemplate;
    model->linePrefab = kLineTemplate;
    model->gridPrefab = kGridTemplate;
    model->bwPiecePrefab = kStoneTemplate;
    model->gameType = options.type;
    model->initStates = options.initStates;
    // The camera is set for the full-size board: 3D Go gets seven layers here, since isMini is
    // passed as false.
    buildCamera(w, LayersOf(options.type, false));
}

void AddLatticeSeats(framework::GameManagerBase& game, online::ChessGameType type) {
    game.gameType = type;
    // The order fixes the seat numbers, black 0 and white 1, because the manager uses
    // currentPawnID as an index into allPawns.
    game.allPawns.emplace_back("黑方", Color{0.1f, 0.1f, 0.1f, 1});
    game.allPawns.emplace_back("白方", Color{0.95f, 0.95f, 0.95f, 1});
}

}  // namespace games::lattice
