// The lattice board and the shell every lattice game shares, seen through the 3D Gomoku scene:
// neighbours at corners and in the middle, the layout of planes, lines and points, picking and
// the click path through a plane, layers shown and hidden, transparency, the stone messages
// received from other clients (bad ones dropped with a log line) and the counters.
#include <gtest/gtest.h>

#include "../lattice_fixture.h"
#include "games/lattice/board/highlight.h"
#include "games/lattice/gomoku3d/game_manager_3d_wuziqi.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/render/renderers.h"
#include "platform/testing/driver.h"
#include "platform/ui/widgets.h"

namespace games::lattice {
namespace {

using framework::GameState;
using framework::GridBWState;
using Game = testing::LatticeGame<gomoku3d::GameManager3DWuziqi>;

// Expected counts for one point: direct neighbours share a face, bias neighbours an edge or a
// corner, and the last number is their sum.
struct NeighbourCase {
    LatticeCoord at;
    std::size_t direct, bias, all;
};

// The counts follow from the block around a point, cut at the border. A corner keeps 2x2x2 cells,
// less itself 7, of which 3 are direct. The middle keeps 27 - 1 = 26 with 6 direct, a face point
// 18 - 1 = 17 with 5, and an edge point 12 - 1 = 11 with 4.
TEST(LatticeBoard, NeighboursStayInsideTheLattice) {
    Game g("Wuziqi_3D");
    const NeighbourCase cases[] = {
        {{0, 0, 0}, 3, 4, 7},   {{3, 3, 3}, 6, 20, 26}, {{6, 6, 6}, 3, 4, 7},
        {{3, 0, 3}, 5, 12, 17}, {{0, 3, 3}, 5, 12, 17}, {{0, 0, 3}, 4, 7, 11},
    };
    for (const NeighbourCase& c : cases) {
        ChessGrid3D* p = g.point(c.at.x, c.at.y, c.at.z);
        EXPECT_EQ(g.model().GetDirectNeighbors(p).size(), c.direct) << c.at.x << c.at.y << c.at.z;
        EXPECT_EQ(g.model().GetBiasNeighbours(p).size(), c.bias) << c.at.x << c.at.y << c.at.z;
        EXPECT_EQ(g.model().GetAllNeighbors(p).size(), c.all) << c.at.x << c.at.y << c.at.z;
    }
    // The order is part of the contract: up and down in y first, then -x, +x, +z, -z. Code that
    // takes the first neighbour gets the one in the layer above.
    std::vector<framework::ChessGridBase*> direct = g.model().GetDirectNeighbors(g.point(3, 3, 3));
    const LatticeCoord order[] = {{3, 4, 3}, {3, 2, 3}, {2, 3, 3}, {4, 3, 3}, {3, 3, 4}, {3, 3, 2}};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(direct[i], g.point(order[i].x, order[i].y, order[i].z)) << i;
    // Indices run from 0 to 6; one past either end gives null instead of wrapping round or reading
    // another row.
    EXPECT_EQ(g.model().Get({7, 0, 0}), nullptr);
    EXPECT_EQ(g.model().Get({0, -1, 0}), nullptr);
}

float lineX(engine::GameObject& line) {
    return line.transform().position().x;
}

// Layers lie one unit apart, so index 2 sits at y = 2. Its 14 children are seven lines spaced
// along x from 3 down to -3, followed by seven spaced along z in the same direction.
TEST(LatticeBoard, PlanesLinesAndPointsSitOnTheGrid) {
    Game g("Wuziqi_3D");
    ASSERT_EQ(g.model().layers.size(), 7u);
    engine::Transform& plane = g.model().layers[2].boardTrans->transform();
    EXPECT_NE(plane.gameObject().name().find("3DChessPlane"), std::string::npos);
    EXPECT_EQ(plane.lossyScale(), engine::Vec3(6.5f, 6, 6.5f));
    EXPECT_EQ(plane.position(), engine::Vec3(0, 2, 0));
    ASSERT_EQ(plane.childCount(), 14);
    EXPECT_FLOAT_EQ(lineX(plane.child(0)->gameObject()), 3);
    EXPECT_FLOAT_EQ(lineX(plane.child(6)->gameObject()), -3);
    EXPECT_NEAR(plane.child(0)->lossyScale().z, 6, 1e-4);
    EXPECT_FLOAT_EQ(plane.child(13)->position().z, -3);
    // Indices are centred in x and z but not in y: (0,2,6) becomes (0 - 3, 2, 6 - 3).
    EXPECT_EQ(g.point(0, 2, 6)->WorldPos(), engine::Vec3(-3, 2, 3));
    // Points in the cells' centres: eight lines each way, the points where they were, no markers.
    {
        auto scope = g.client().enter();
        g.model().gridIsOnLineCross = false;
        // Rebuilding has to replace the old lines: 8 + 8 gives 16 children, where leftovers would
        // add to the count. The plane is fetched again afterwards because the earlier reference
        // belongs to the previous build.
        g.model().InitModel();
    }
    engine::Transform& centred = g.model().layers[0].boardTrans->transform();
    ASSERT_EQ(centred.childCount(), 16);
    // Cell borders lie half a unit outside the outermost points, so the lines run from 3.5 to -3.5
    // while the points keep their places.
    EXPECT_FLOAT_EQ(lineX(centred.child(0)->gameObject()), 3.5f);
    EXPECT_FLOAT_EQ(lineX(centred.child(7)->gameObject()), -3.5f);
    EXPECT_EQ(g.point(0, 0, 0)->WorldPos(), engine::Vec3(-3, 0, -3));
    // 343 is 7 x 7 x 7, one child for each point.
    EXPECT_EQ(g.model().transform().find("Grids")->childCount(), 343) << "stones only";
}

TEST(LatticeBoard, PickingTakesTheNearestPointAndClicksNeedPlaceMode) {
    Game g("Wuziqi_3D");
    // Adding 3 to x and z turns the hit into (4.2, 5.4, 0.1), which rounds to (4,5,0). In the next
    // check x becomes 2.5, equally far from 2 and 3, and the lower index wins.
    EXPECT_EQ(g.model().GetGrid3DByHitPos({1.2f, 5.4f, -2.9f}), g.point(4, 5, 0));
    EXPECT_EQ(g.model().GetGrid3DByHitPos({-0.5f, 0, 0}), g.point(2, 0, 3))
        << "the first of two equals";
    engine::testing::Driver driver(g.world(), [&] { g.client().frames(1); });
    // The tap itself succeeds, since it reports that something was hit; whether a stone is placed
    // depends on the mode.
    ASSERT_TRUE(driver.tap({3, 6, 3}));
    EXPECT_EQ(g.at(3, 6, 3), GridBWState::Null) << "rotate mode ignores clicks";
    ASSERT_TRUE(driver.click("btn_switch"));
    EXPECT_FALSE(g.game().isRotationMode);
    EXPECT_EQ(g.panel().btn_switch->text, "落子\n模式");
    ASSERT_TRUE(driver.tap({3, 6, 3}));
    EXPECT_EQ(g.at(3, 6, 3), GridBWState::Black);
}

// The highlighted index is the highest layer shown, and layers 0 up to it are visible. Index 6
// therefore means the whole lattice, and the buttons wrap from 6 to 0 going up and from 0 to 6
// going down.
TEST(LatticeBoard, LayerButtonsCycleAndHiddenLayersCanNeitherBeSeenNorClicked) {
    Game g("Wuziqi_3D");
    EXPECT_EQ(g.game().highlightLayer, 6);
    auto scope = g.client().enter();
    g.game().OnLayerChanged(+1);
    EXPECT_EQ(g.game().highlightLayer, 0) << "up from all layers shows the bottom alone";
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(g.model().layers[i].show, i == 0) << i;
    g.game().OnLayerChanged(-1);
    EXPECT_EQ(g.game().highlightLayer, 6);
    g.game().OnLayerChanged(-1);
    EXPECT_EQ(g.game().highlightLayer, 5) << "down from all layers hides the top";
    const ChessBoardLayer& top = g.model().layers[6];
    EXPECT_FALSE(top.show);
    // Hiding the renderer alone would leave an invisible plane that still catches clicks meant for
    // the layer below, so the collider has to go off too.
    EXPECT_FALSE(top.boardTrans->getComponent<engine::BoxCollider>()->enabled());
    for (Highlight* h : top.allMat) {
        auto* r = h->gameObject().getComponent<engine::MeshRenderer>();
        // Some highlights sit on objects without a mesh renderer of their own, so those are
        // skipped.
        if (r) {
            EXPECT_FALSE(r->enabled()) << h->gameObject().name();
        }
    }
    // The stone is set after its layer was hidden. Changing a point's state switches stone
    // objects, and that must not turn a renderer on against the layer's setting.
    g.point(1, 6, 1)->SetState(GridBWState::White);
    auto* whiteStone = g.point(1, 6, 1)
                           ->Piece()
                           ->transform()
                           .child(1)
                           ->gameObject()
                           .getComponent<engine::MeshRenderer>();
    EXPECT_FALSE(whiteStone->enabled()) << "a stone placed in a hidden layer stays hidden";
    EXPECT_TRUE(g.model().layers[5].boardTrans->getComponent<engine::BoxCollider>()->enabled());
}

TEST(LatticeBoard, TransparencyScalesPlanesAndLinesAndLeavingTheGameRestoresIt) {
    Game g("Wuziqi_3D");
    auto* plane = g.model().layers[0].boardTrans->getComponent<engine::MeshRenderer>();
    auto* line = g.model()
                     .layers[0]
                     .boardTrans->transform()
                     .child(0)
                     ->gameObject()
                     .getComponent<engine::MeshRenderer>();
    // The plane has an alpha of its own, so it is read before the slider moves; the later checks
    // compare against this starting value.
    const float planeAlpha = plane->material.color.a;
    EXPECT_FLOAT_EQ(line->material.color.a, 1);
    // The slider gives transparency, so 0.4 leaves a factor of 1 - 0.4 = 0.6. It multiplies the
    // plane's own alpha, while the lines start at 1 and become 0.6.
    g.panel().slider_alpha->setValue(0.4f);
    EXPECT_FLOAT_EQ(g.game().material_plane->color.a, 0.6f);
    EXPECT_FLOAT_EQ(g.game().material_line->color.a, 0.6f);
    EXPECT_FLOAT_EQ(plane->material.color.a, planeAlpha * 0.6f);
    EXPECT_FLOAT_EQ(line->material.color.a, 0.6f);
    // Taken before the reload, because afterwards the game object reached through the fixture is a
    // new one, while this material is still read.
    engine::Material* shared = g.game().material_plane;
    {
        auto scope = g.client().enter();
        g.world().loadScene("Wuziqi_3D");
    }
    g.client().frames(2);
    EXPECT_FLOAT_EQ(shared->color.a, 1);
    // If the shared material had stayed at 0.6, the planes of the new scene would start out
    // already faded.
    EXPECT_FLOAT_EQ(
        g.model().layers[0].boardTrans->getComponent<engine::MeshRenderer>()->material.color.a,
        planeAlpha);
}

TEST(LatticeBoard, ReceivedStonesApplyWithTheirMarkAndBadOnesAreDropped) {
    Game g("Wuziqi_3D",
           testgame::makeRoom({1, 2}, {}, online::TimeLimitType::NoLimit,
                              online::ChessGameType::Wuziqi_3D),
           false);
    const auto type = online::ChessGameType::Wuziqi_3D;
    // Keys 0 to 2 are x, y and z and key 3 is the colour, 1 for white and 2 for black. The message
    // for many stones holds parallel lists, so its first stone is black at (1,1,0).
    g.client().receive(type, "SetGridStateRPC", R"({"0":6,"1":0,"2":5,"3":1})");
    g.client().receive(type, "SetManyGridStateRPC", R"({"0":[1,2],"1":[1,1],"2":[0,0],"3":[2,1]})");
    g.client().frames(1);
    EXPECT_EQ(g.at(6, 0, 5), GridBWState::White);
    EXPECT_EQ(g.at(1, 1, 0), GridBWState::Black);
    EXPECT_EQ(g.at(2, 1, 0), GridBWState::White);
    // The second message replaces the mark set by the first, leaving one mark although three
    // stones arrived.
    ASSERT_EQ(g.model().currentMarks.size(), 1u);
    EXPECT_EQ(g.model().currentMarks[0], g.point(1, 1, 0)) << "the first listed stone is marked";
    EXPECT_EQ(g.panel().txt_whiteCounter->text, "0") << "counters wait for CalCulateNum";
    g.client().receive(type, "CalCulateNum", "{}");
    g.client().frames(1);
    EXPECT_EQ(g.panel().txt_whiteCounter->text, "2");
    EXPECT_EQ(g.panel().txt_blackCounter->text, "1");
    std::string before = g.picture();
    struct Bad {
        const char* name;
        const char* paras;
    };
    // The cases cover an index past each end, an unknown colour, a missing key, lists of unequal
    // length and empty lists. In the fifth, the first stone (0,0,0) is valid and the second has y
    // = 7; the whole message must be dropped, not just the bad stone.
    for (Bad b : {Bad{"SetGridStateRPC", R"({"0":7,"1":0,"2":0,"3":1})"},
                  Bad{"SetGridStateRPC", R"({"0":0,"1":-1,"2":0,"3":1})"},
                  Bad{"SetGridStateRPC", R"({"0":0,"1":0,"2":0,"3":3})"},
                  Bad{"SetGridStateRPC", R"({"0":0,"1":0,"2":0})"},
                  Bad{"SetManyGridStateRPC", R"({"0":[0,0],"1":[0,7],"2":[0,0],"3":[1,1]})"},
                  Bad{"SetManyGridStateRPC", R"({"0":[0],"1":[0],"2":[0,1],"3":[1]})"},
                  Bad{"SetManyGridStateRPC", R"({"0":[],"1":[],"2":[],"3":[]})"},
                  Bad{"SetManyGridStateRPC", R"({"0":[0],"1":[0],"2":[0]})"}}) {
        // Clearing first ties the log line found below to this case and not to an earlier one.
        engine::Log::clear();
        g.client().receive(type, b.name, b.paras);
        g.client().frames(1);
        EXPECT_TRUE(engine::Log::contains(std::string("dropped ") + b.name)) << b.paras;
        EXPECT_EQ(g.picture(), before) << b.paras;
    }
    EXPECT_EQ(g.model().currentMarks[0], g.point(1, 1, 0));
    EXPECT_EQ(g.game().state, GameState::InGame);
}

}  // namespace
}  // namespace games::lattice
