// Ray casts through box and mesh colliders that follow their object's full transform.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/world.h"
#include "platform/physics/collider.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;

// The defaults leave an object unmoved, unturned and unscaled, so {} in the table means no change.
struct Pose {
    Vec3 position{0, 0, 0};
    Vec3 euler{0, 0, 0};
    Vec3 scale{1, 1, 1};
};

enum class Shape { Box, OffsetBox, MeshBox, Quad };

// One row of the table. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores.
struct CastCase {
    const char* name;
    Shape shape;
    Pose parent;
    Pose pose;
    // Given in world space, while both poses are local. Each direction in the table has length 1,
    // which lets the test find the expected point with ray.at(distance).
    Ray ray;
    float distance;  // negative: a miss
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CastCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const CastCase& c, std::ostream* os) {
    *os << c.name;
}

// Sets local values, so the shape's pose is combined with its parent's. In scaledParent the box
// sits at z = 10 with its unit size tripled, so its near face is at 10 - 1.5 = 8.5.
void place(Transform& t, const Pose& p) {
    t.setLocalPosition(p.position);
    t.setLocalEulerAngles(p.euler);
    t.setLocalScale(p.scale);
}

// Gives the object the collider for a shape; all sizes are local, before the object's scale. The
// null at the end is reached only by a value outside the enum.
Collider* addShape(GameObject& g, Shape shape) {
    switch (shape) {
        case Shape::Box:
            return g.addComponent<BoxCollider>();
        case Shape::OffsetBox: {
            auto* box = g.addComponent<BoxCollider>();
            // The offset is in the object's own space and turns with it. In turnedOffsetCentre the
            // object is at z = 5, turned by 180 degrees, so the box centre lands at z = 4 and its
            // near face at 3.5.
            box->center = {0, 0, 1};
            return box;
        }
        case Shape::MeshBox:
        case Shape::Quad: {
            auto* mesh = g.addComponent<MeshCollider>();
            // The quad measures 2 by 2, reaching 1 from its centre. Tilted by 45 degrees at z = 5,
            // its plane is z = 5 + y: the ray at y = 0.5 hits at 5.5, but y = 2 needs a local
            // height of about 2.83, which is reached only with the y scale of 3.
            mesh->mesh = shape == Shape::Quad ? meshes::quad(2, 2) : meshes::box();
            return mesh;
        }
    }
    return nullptr;
}

class CastThrough : public ::testing::TestWithParam<CastCase> {};

// Builds a parent and child in a new world, casts the row's ray once, and compares object,
// distance and point. Checking the point as well as the distance catches a hit left in the
// collider's local space.
TEST_P(CastThrough, HitsWhereTheTransformedShapeIs) {
    const CastCase& c = GetParam();
    World w(std::make_unique<ManualClock>());
    GameObject* parent = w.createObject("parent");
    place(parent->transform(), c.parent);
    GameObject* g = w.createObject("shape", parent);
    place(g->transform(), c.pose);
    addShape(*g, c.shape);

    auto hit = physics::raycast(w, c.ray);
    if (c.distance < 0) {
        // The message is evaluated only when the expectation fails, so hit holds a value whenever
        // its distance is read.
        EXPECT_FALSE(hit.has_value()) << "hit at " << hit->distance;
        return;
    }
    // Stops the test here on a miss, since the lines below dereference hit.
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, g);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3);
    EXPECT_TRUE(math::approx(hit->point, c.ray.at(c.distance), 1e-3f));
}

// Starts at the origin, so a unit box centred at z = 5 is entered at distance 4.5.
const Ray kAlongZ{{0, 0, 0}, {0, 0, 1}};
// Used for turnedBarEnd. The bar reaches 2 from its centre, and after the 45 degree turn its end
// face lies on x - z = 2 * sqrt(2). At x = 1.5 that gives z of about -1.33, so a ray from z = -10
// travels about 8.67. The turned bar spans only about 1.77 to each side in x, which is why the ray
// at x = 2.5 misses.
const float kSqrt2 = std::sqrt(2.0f);

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, CastThrough,
    ::testing::Values(
        //        name                    shape             parent                    pose                                 ray                          distance
        CastCase{"unitBox",               Shape::Box,       {},                       {{0, 0, 5}},                         kAlongZ,                     4.5f},
        CastCase{"stretchedAlongTheRay",  Shape::Box,       {},                       {{0, 0, 5}, {}, {1, 1, 4}},          kAlongZ,                     3},
        // A long bar turned 45 degrees: the ray passes its end only because it is stretched.
        CastCase{"turnedBarEnd",          Shape::Box,       {},                       {{0, 0, 0}, {0, 45, 0}, {4, 1, 1}},  {{1.5f, 0, -10}, {0, 0, 1}}, 10 - (2 * kSqrt2 - 1.5f)},
        CastCase{"turnedBarMissed",       Shape::Box,       {},                       {{0, 0, 0}, {0, 45, 0}, {4, 1, 1}},  {{2.5f, 0, -10}, {0, 0, 1}}, -1},
        CastCase{"unstretchedBarMissed",  Shape::Box,       {},                       {{0, 0, 0}, {0, 45, 0}, {1, 1, 1}},  {{1.5f, 0, -10}, {0, 0, 1}}, -1},
        CastCase{"scaledParent",          Shape::Box,       {{0, 0, 10}, {}, {3, 3, 3}}, {},                               kAlongZ,                     8.5f},
        CastCase{"turnedOffsetCentre",    Shape::OffsetBox, {},                       {{0, 0, 5}, {0, 180, 0}},            kAlongZ,                     3.5f},
        CastCase{"behindTheRay",          Shape::Box,       {},                       {{0, 0, -5}},                        kAlongZ,                     -1},
        CastCase{"sideways",              Shape::Box,       {},                       {{0, 0, 5}, {0, 30, 0}, {1, 1, 1}},  {{-10, 0, 5}, {1, 0, 0}},    10 - 0.5f / std::cos(glm::radians(30.0f))},
        // The same through triangle meshes.
        CastCase{"meshBoxTurned",         Shape::MeshBox,   {},                       {{0, 0, 5}, {0, 90, 0}, {2, 1, 1}},  kAlongZ,                     4},
        CastCase{"tiltedQuad",            Shape::Quad,      {},                       {{0, 0, 5}, {45, 0, 0}},             {{0, 0.5f, 0}, {0, 0, 1}},   5.5f},
        CastCase{"tiltedTallQuad",        Shape::Quad,      {},                       {{0, 0, 5}, {45, 0, 0}, {1, 3, 1}},  {{0, 2, 0}, {0, 0, 1}},      7},
        CastCase{"tiltedQuadMissed",      Shape::Quad,      {},                       {{0, 0, 5}, {45, 0, 0}},             {{0, 2, 0}, {0, 0, 1}},      -1},
        CastCase{"quadUnderScaledParent", Shape::Quad,      {{0, 0, 8}, {}, {3, 3, 3}}, {},                                {{2.5f, -2.5f, 0}, {0, 0, 1}}, 8},
        // Squashed flat to nothing: there is nothing left to hit.
        CastCase{"flattenedBoxElsewhere", Shape::Box,       {},                       {{50, 0, 5}, {}, {1, 0, 1}},         kAlongZ,                     -1},
        CastCase{"flattenedMeshElsewhere", Shape::MeshBox,  {},                       {{50, 0, 5}, {}, {0, 0, 0}},         kAlongZ,                     -1}),
    [](const auto& c) { return std::string(c.param.name); });
// clang-format on

class Casts : public ::testing::Test {
protected:
    // Puts a unit box on the z axis, in the path of kAlongZ, with its near face at z - 0.5. The
    // object is returned so that a test can move or disable it afterwards.
    GameObject* box(const std::string& name, float z, const std::string& tag = "Untagged") {
        GameObject* g = w.createObject(name);
        g->transform().setPosition({0, 0, z});
        g->setTag(tag);
        g->addComponent<BoxCollider>();
        return g;
    }
    // Keeps the order in which raycastAll returns the hits, so the tests can check sorting as well
    // as content. The defaults give a reach far beyond these scenes and a filter that rejects
    // nothing.
    std::vector<std::string> hitNames(const Ray& ray, float maxDistance = 1e30f,
                                      const HitFilter& f = {}) {
        std::vector<std::string> out;
        for (const RaycastHit& h : physics::raycastAll(w, ray, maxDistance, f))
            out.push_back(h.object->name());
        return out;
    }

    World w{std::make_unique<ManualClock>()};
};

TEST_F(Casts, NearestHitComesFirstWhateverTheOrderOfCreation) {
    box("far", 20);
    box("near", 5);
    box("middle", 10);
    EXPECT_THAT(hitNames(kAlongZ), ElementsAre("near", "middle", "far"));
    EXPECT_EQ(physics::raycast(w, kAlongZ)->object->name(), "near");
    // The same boxes seen from the other end: the ray starts at z = 30 and enters "far" at z =
    // 20.5, so nearness is measured from the ray's origin and not from the world's.
    EXPECT_EQ(physics::raycast(w, {{0, 0, 30}, {0, 0, -1}})->object->name(), "far");
}

TEST_F(Casts, MaximumDistanceCutsOffFartherHits) {
    box("a", 5);
    box("b", 10);
    // The near faces are at 4.5 and 9.5. A limit of 4.4 stops short of both, 4.5 shows that the
    // limit itself still counts as a hit, and 12 reaches both.
    EXPECT_THAT(hitNames(kAlongZ, 4.4f), ElementsAre());
    EXPECT_THAT(hitNames(kAlongZ, 4.5f), ElementsAre("a"));
    EXPECT_THAT(hitNames(kAlongZ, 12), ElementsAre("a", "b"));
}

TEST_F(Casts, FiltersPassOnlyTheTagOrNameAskedFor) {
    box("Button", 3, "UI");
    box("Cell_3_4", 6, "Cell");
    box("Piece", 9, "Cell");
    // The button is nearest but carries another tag. The filter has to act before the nearest hit
    // is chosen, or this cast would find the button and return nothing.
    EXPECT_EQ(physics::raycast(w, kAlongZ, 1e30f, physics::withTag("Cell"))->object->name(),
              "Cell_3_4");
    EXPECT_THAT(hitNames(kAlongZ, 1e30f, physics::withTag("Cell")),
                ElementsAre("Cell_3_4", "Piece"));
    // "Piece" has the tag "Cell" but not the name, so the two filters must look at different
    // properties.
    EXPECT_THAT(hitNames(kAlongZ, 1e30f, physics::nameContains("Cell")), ElementsAre("Cell_3_4"));
    EXPECT_FALSE(physics::raycast(w, kAlongZ, 1e30f, physics::withTag("Nothing")).has_value());
}

TEST_F(Casts, DisabledCollidersAndInactiveObjectsAreIgnored) {
    GameObject* off = box("disabled", 3);
    GameObject* holder = w.createObject("holder");
    GameObject* hidden = box("inactiveParent", 4);
    // The holder stands at the origin, unturned and unscaled, so the box is at z = 4 under its new
    // parent too.
    hidden->transform().setParent(&holder->transform());
    box("target", 8);
    off->getComponent<BoxCollider>()->setEnabled(false);
    // Only the holder is switched off; the box below it must be ignored through its parent.
    holder->setActive(false);
    EXPECT_THAT(hitNames(kAlongZ), ElementsAre("target"));

    // Switching both back on must restore them without adding the colliders again.
    off->getComponent<BoxCollider>()->setEnabled(true);
    holder->setActive(true);
    EXPECT_THAT(hitNames(kAlongZ), ElementsAre("disabled", "inactiveParent", "target"));
}

// Casts between the moves with no update call, so a position or bound remembered from an earlier
// cast would show up here. At x = 3 the box covers 2.5 to 3.5 and the ray at x = 0 passes it.
TEST_F(Casts, CollidersFollowTheirObjectWhenItMoves) {
    GameObject* g = box("mover", 5);
    EXPECT_NEAR(physics::raycast(w, kAlongZ)->distance, 4.5f, 1e-4);
    g->transform().setPosition({0, 0, 9});
    EXPECT_NEAR(physics::raycast(w, kAlongZ)->distance, 8.5f, 1e-4);
    g->transform().setPosition({3, 0, 9});
    EXPECT_FALSE(physics::raycast(w, kAlongZ).has_value());
}

// A ray made from two points is not of unit length; distances still come out in world units.
TEST_F(Casts, DistancesAreInWorldUnitsForADirectionOfAnyLength) {
    box("a", 5);
    // The direction has length 10, so the near face is only 0.45 directions away. A limit compared
    // with that number would accept the hit at 4.4 too; the last check rules this out.
    Ray ray{{0, 0, 0}, {0, 0, 10}};
    auto hit = physics::raycast(w, ray, 4.6f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_THAT(hit->distance, FloatNear(4.5f, 1e-4f));
    EXPECT_TRUE(math::approx(hit->point, {0, 0, 4.5f}));
    EXPECT_FALSE(physics::raycast(w, ray, 4.4f).has_value());
}

// A face of two triangles is hit all over, its shared diagonal included: rays aimed exactly at
// points of the diagonal, from eyes about the face in many orientations, never slip between
// the two triangles.
TEST_F(Casts, RaysAlongTheDiagonalOfAFaceOfTwoTrianglesHitIt) {
    auto face = std::make_shared<Mesh>();
    // A skewed four-sided face, as the twelve-faced body has; its diagonal runs from a to c.
    const Vec3 a{-1.3f, -0.7f, 0.1f}, b{-0.9f, 1.1f, 0}, c{1.2f, 0.8f, -0.1f}, d{0.7f, -1.2f, 0};
    face->vertices = {a, b, c, d};
    // Both triangles use the edge between corners 0 and 2 and run along it in opposite directions,
    // so they face the same way. A hit test that rounds differently for each could reject a point
    // of this edge twice.
    face->triangles = {0, 1, 2, 0, 2, 3};
    GameObject* g = w.createObject("face");
    g->transform().setPosition({0.3f, -0.2f, 0.7f});
    g->addComponent<MeshCollider>()->mesh = face;
    // Misses are counted rather than reported one by one: 48 orientations, 15 points and 3 leans
    // make 2160 rays, and one message sums them up.
    int rays = 0, missed = 0;
    for (float x : {0.0f, 35.0f, 70.0f, 125.0f})
        for (float y : {0.0f, 50.0f, 100.0f, 200.0f})
            for (float z : {0.0f, 17.0f, 71.0f}) {
                g->transform().setEulerAngles({x, y, z});
                // The local z axis, which is close to the face's perpendicular; the corners are
                // not quite at one depth.
                Vec3 normal = g->transform().transformDirection({0, 0, 1});
                Vec3 side = g->transform().transformDirection({1, 0.3f, 0});
                // k runs from 1 to 15, leaving out the two end corners, so each target is strictly
                // inside the diagonal; k = 8 is its midpoint.
                for (int k = 1; k < 16; ++k) {
                    Vec3 target = g->transform().transformPoint(a + (c - a) * (k / 16.0f));
                    for (float lean : {-0.4f, 0.0f, 0.55f}) {
                        Vec3 eye = target + (normal + side * lean) * 12.0f;
                        ++rays;
                        // The direction is left unnormalised: it spans the whole way from eye to
                        // target, at least 12 units, so the face is met one full direction length
                        // away.
                        if (!physics::raycast(w, {eye, target - eye})) ++missed;
                    }
                }
            }
    EXPECT_EQ(missed, 0) << missed << " of " << rays << " rays passed through the face";
}

TEST_F(Casts, TemplatesAreNeverHit) {
    // The template stands at the origin in the ray's path. An ordinary object with this collider
    // would be hit at distance 4.5.
    w.createTemplateObject("proto")->addComponent<BoxCollider>();
    EXPECT_FALSE(physics::raycast(w, {{0, 0, -5}, {0, 0, 1}}).has_value());
}

}  // namespace
}  // namespace engine
