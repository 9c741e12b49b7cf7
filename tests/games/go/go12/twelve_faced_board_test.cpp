// The twelve-faced body's points and neighbours on both board sizes: four distinct orthogonal
// neighbours everywhere, symmetric across edges whose faces run the other way, near on the body;
// three or four diagonal neighbours as the corner asks, also symmetric; the small board's
// centre points; the meshes, labels and lines; picking.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "go12_fixture.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/renderers.h"

namespace games::go::go12 {
namespace {

using testing::Go12Game;

// Builds a twelve-faced game per board size and walks the model's point graph, checking it against
// counts that follow from the body's shape. The tests fetch neighbour lists from the model and
// compare grid objects by pointer, since the same coordinate occurs on twelve faces. Corner
// handling is checked by counting the faces that share a corner's transform. World positions then
// tie the graph to the geometry, for distances, outward directions and picking. Queries run inside
// a client scope that is entered after the game is built.
struct SizeCase {
    const char* name;
    bool isMini;
    int segment;
};
// The order matters, because the small-board test takes entry 1. The segment is the number of
// points along a face's side, so the boards hold 12 * 6 * 6 = 432 and 12 * 3 * 3 = 108 points.
const SizeCase kSizes[] = {{"standard", false, 6}, {"small", true, 3}};

std::unique_ptr<Go12Game> gameOf(const SizeCase& c) {
    // The segment is not handed over: the model derives its size from the room's mini flag, and
    // the tests compare the result with c.segment.
    return std::make_unique<Go12Game>(testgame::makeRoom({1}, {}, online::TimeLimitType::NoLimit,
                                                         online::ChessGameType::Go_12, c.isMini),
                                      true);
}

bool contains(const std::vector<framework::ChessGridBase*>& list,
              const framework::ChessGridBase* p) {
    return std::find(list.begin(), list.end(), p) != list.end();
}

// How many faces meet at the corner a point sits on, or 0 when it is no corner point.
int facesAtCorner(Go_12_ModelMgr& model, const FaceChessGrid& p) {
    // Highest index along a side: 5 on the standard board, 2 on the small one.
    const int last = model.segment() - 1;
    const framework::GridCoord c = p.coord;
    // The corners are numbered round the face, not row by row, and must stay in step with the
    // order of Face::verts. On the small board (2, 2) gives corner 2 and (0, 2) gives corner 3.
    int corner = c == framework::GridCoord{0, 0}         ? 0
                 : c == framework::GridCoord{last, 0}    ? 1
                 : c == framework::GridCoord{last, last} ? 2
                 : c == framework::GridCoord{0, last}    ? 3
                                                         : -1;
    if (corner < 0) return 0;
    // Faces that meet at a corner share one Transform for it, so counting the faces that know this
    // pointer gives the number that meet there. Separate transforms at equal positions would break
    // the count.
    const engine::Transform* v = model.faces[static_cast<std::size_t>(p.parentFace)].verts[corner];
    return static_cast<int>(std::count_if(model.faces.begin(), model.faces.end(),
                                          [v](const Face& f) { return f.CornerIndex(v) >= 0; }));
}

TEST(TwelveFacedBoard, EveryPointHasFourDistinctOrthogonalNeighboursBothWays) {
    for (const SizeCase& c : kSizes) {
        auto g = gameOf(c);
        Go_12_ModelMgr& model = g->model();
        // Declared after the game, so the scope is left before the game is destroyed at the end of
        // the loop body.
        auto scope = g->client().enter();
        std::vector<framework::ChessGridBase*> points = model.AllPoints();
        ASSERT_EQ(points.size(), static_cast<std::size_t>(12 * c.segment * c.segment)) << c.name;
        for (framework::ChessGridBase* p : points) {
            std::vector<framework::ChessGridBase*> n = model.GetNeighbors(p);
            ASSERT_EQ(n.size(), 4u) << c.name;
            // The set drops repeats, so a neighbour reached by two directions would leave fewer
            // than four.
            EXPECT_EQ(std::set<framework::ChessGridBase*>(n.begin(), n.end()).size(), 4u) << c.name;
            EXPECT_FALSE(contains(n, p)) << c.name;
            // Asks the neighbour for its own list. A link across an edge that is mapped
            // differently from its two sides fails here.
            for (framework::ChessGridBase* q : n)
                EXPECT_TRUE(contains(model.GetNeighbors(q), p)) << c.name;
        }
    }
}

TEST(TwelveFacedBoard, OrthogonalNeighboursLieNextToEachOtherOnTheBody) {
    for (const SizeCase& c : kSizes) {
        auto g = gameOf(c);
        Go_12_ModelMgr& model = g->model();
        auto scope = g->client().enter();
        // Points on one face are one edge-length step apart; across an edge they are nearer.
        float stepOnFace =
            glm::distance(g->point(0, 0, 0)->WorldPos(), g->point(0, 1, 0)->WorldPos());
        // The symmetry test alone would accept an edge joined in reverse order, since such pairs
        // still name each other; their ends lie several steps apart and fail here. The one percent
        // leaves room for float rounding on steps of equal length.
        for (framework::ChessGridBase* p : model.AllPoints())
            for (framework::ChessGridBase* q : model.GetNeighbors(p))
                EXPECT_LE(glm::distance(p->WorldPos(), q->WorldPos()), stepOnFace * 1.01f)
                    << c.name;
    }
}

TEST(TwelveFacedBoard, DiagonalNeighboursFollowTheCornersAndAreSymmetric) {
    for (const SizeCase& c : kSizes) {
        auto g = gameOf(c);
        Go_12_ModelMgr& model = g->model();
        auto scope = g->client().enter();
        std::map<int, int> cornerPoints;  // faces at the corner -> points seen
        for (framework::ChessGridBase* p : model.AllPoints()) {
            auto& fp = static_cast<FaceChessGrid&>(*p);
            std::vector<framework::ChessGridBase*> d = model.GetBiasNeighbours(p);
            int around = facesAtCorner(model, fp);
            ++cornerPoints[around];
            // A corner point has one diagonal on its own face and one on each of the two faces
            // beside it. Where four faces meet, the face opposite across the corner adds the
            // fourth; where three meet there is no such face. Points off the corners come back as
            // 0 and must have four.
            EXPECT_EQ(d.size(), around == 3 ? 3u : 4u) << c.name << " face " << fp.parentFace;
            EXPECT_EQ(std::set<framework::ChessGridBase*>(d.begin(), d.end()).size(), d.size())
                << c.name;
            std::vector<framework::ChessGridBase*> n = model.GetNeighbors(p);
            for (framework::ChessGridBase* q : d) {
                // The two kinds of neighbour must not overlap, or a diagonal would also count as a
                // direct link.
                EXPECT_FALSE(contains(n, q) || q == p) << c.name;
                EXPECT_TRUE(contains(model.GetBiasNeighbours(q), p)) << c.name;
            }
        }
        // The body has six corners where four faces meet and eight where three meet.
        EXPECT_EQ(cornerPoints[4], 24) << c.name;
        // Each face at a corner contributes one point, so 6 * 4 = 24 and 8 * 3 = 24. Together they
        // make 48, the four corners of twelve faces.
        EXPECT_EQ(cornerPoints[3], 24) << c.name;
    }
}

TEST(TwelveFacedBoard, OnTheSmallBoardOnlyTheCentreStaysOnItsFace) {
    auto g = gameOf(kSizes[1]);
    auto scope = g->client().enter();
    for (int face = 0; face < 12; ++face) {
        for (int x = 0; x < 3; ++x) {
            for (int y = 0; y < 3; ++y) {
                // This overload takes the face and coordinate instead of a grid object and returns
                // FaceChessGrid pointers, so parentFace can be read without a cast.
                std::vector<FaceChessGrid*> n = g->model().GetNeighbors(face, {x, y});
                bool away = std::any_of(n.begin(), n.end(),
                                        [face](FaceChessGrid* q) { return q->parentFace != face; });
                // With three points to a side, any x or y of 0 or 2 has a step that leaves the
                // face: (1, 0) crosses an edge at y - 1. The point (1, 1) keeps all four
                // neighbours at home.
                EXPECT_EQ(away, !(x == 1 && y == 1)) << face << " (" << x << "," << y << ")";
            }
        }
    }
}

TEST(TwelveFacedBoard, FacesCarryMeshesNumbersLinesAndOutwardStones) {
    Go12Game g;
    auto scope = g.client().enter();
    Go_12_ModelMgr& model = g.model();
    ASSERT_EQ(model.faces.size(), 12u);
    for (std::size_t i = 0; i < model.faces.size(); ++i) {
        const Face& f = model.faces[i];
        engine::GameObject& obj = f.face->gameObject();
        EXPECT_EQ(obj.tag(), "Face");
        auto* label = obj.getComponentInChildren<engine::TextLabel3D>(true);
        ASSERT_TRUE(label);
        // Labels count from one while the face index counts from zero.
        EXPECT_EQ(label->text, std::to_string(i + 1));
        EXPECT_EQ(obj.getComponentsInChildren<engine::LineRenderer>(true).size(), 12u);
        // The outside of the body is along -localUp, and every stone stands up out of it.
        engine::Vec3 centre = model.transform().transformPoint(f.Grid({2, 2})->localPos);
        // The point's world position serves as the outward direction, which is valid only while
        // the body is centred on the world origin.
        EXPECT_GT(glm::dot(model.transform().transformDirection(-f.localUp), centre), 0) << i;
        EXPECT_GT(glm::dot(f.Grid({2, 2})->WorldUp(), centre), 0) << i;
    }
}

TEST(TwelveFacedBoard, PickingAFaceCentreGivesOneOfItsMiddlePoints) {
    Go12Game g;
    auto scope = g.client().enter();
    for (int face = 0; face < 12; ++face) {
        const Face& f = g.model().faces[static_cast<std::size_t>(face)];
        // Corners 0 and 2 are opposite, so their midpoint is the middle of the face.
        engine::Vec3 centre = (f.verts[0]->position() + f.verts[2]->position()) * 0.5f;
        FaceChessGrid* picked = g.model().GetGridPos(centre);
        ASSERT_TRUE(picked);
        EXPECT_EQ(picked->parentFace, face);
        // Six points to a side leave no point at the exact middle. It falls between indices 2 and
        // 3 both ways, so any of those four points may win on rounding.
        EXPECT_TRUE(picked->coord.x >= 2 && picked->coord.x <= 3 && picked->coord.y >= 2 &&
                    picked->coord.y <= 3)
            << face;
    }
}

}  // namespace
}  // namespace games::go::go12
