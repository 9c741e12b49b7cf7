// Rotations in the documented Euler convention, and placements through rotated and scaled parents.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "hook_recorder.h"

namespace engine::testing {
namespace {

// Two rotations are the same turn when their quaternions agree up to sign.
::testing::AssertionResult sameTurn(Quat a, Quat b, float eps = 1e-4f) {
    // A quaternion and its negative are the same turn, so a dot product of -1 counts as well as 1.
    // Its size is the cosine of half the angle between the turns: the default eps lets about 1.6
    // degrees pass, and 1e-6 about 0.16.
    if (std::fabs(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))) - 1) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "turns differ by " << glm::degrees(glm::angle(a * glm::inverse(b))) << " degrees";
}

::testing::AssertionResult near(Vec3 actual, Vec3 expected, float eps = 1e-4f) {
    if (math::approx(actual, expected, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

// Angles agree when they differ by a whole number of turns at most `eps` degrees off.
::testing::AssertionResult sameAngles(Vec3 actual, Vec3 expected, float eps) {
    for (int i = 0; i < 3; ++i) {
        // Wraps the difference into -180..180. For 180 against -180: 360 + 540 = 900, which leaves
        // 180 after whole turns, and minus 180 gives 0. The 540 holds an extra full turn because
        // fmod keeps the sign of its argument, so differences down to -540 still wrap rightly.
        float d = std::fmod(actual[i] - expected[i] + 540.0f, 360.0f) - 180.0f;
        if (std::fabs(d) > eps)
            return ::testing::AssertionFailure()
                   << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                   << expected.x << ", " << expected.y << ", " << expected.z << ")";
    }
    return ::testing::AssertionSuccess();
}

// Angles in degrees, in the order pitch, yaw, roll.
struct EulerCase {
    Vec3 given;
    Vec3 readBack;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EulerCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const EulerCase& c, std::ostream* os) {
    *os << "(" << c.given.x << ", " << c.given.y << ", " << c.given.z << ")";
}

class EulerReadBack : public ::testing::TestWithParam<EulerCase> {};

// Reading the angles back gives the canonical triple (pitch in -90..90, yaw and roll in
// (-180, 180]) of the same turn as was given.
TEST_P(EulerReadBack, IsCanonicalAndTheSameTurn) {
    auto [given, expected] = GetParam();
    Quat q = math::euler(given);
    Vec3 back = math::toEuler(q);
    // This comparison ignores whole turns, so a yaw of 270 would pass for -90. The range checks in
    // the loop below rule that out.
    EXPECT_TRUE(sameAngles(back, expected, 1e-2f));
    EXPECT_TRUE(sameTurn(math::euler(back), q, 1e-6f));
    for (int i = 0; i < 3; ++i) {
        // The lower bound is open and the upper one closed, so a half turn has one reading only:
        // -180 must come back as 180.
        EXPECT_GT(back[i], -180.0f);
        EXPECT_LE(back[i], 180.0f);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, EulerReadBack, ::testing::Values(
    //         given              read back
    EulerCase{{0, 0, 0},         {0, 0, 0}},
    EulerCase{{30, 45, 60},      {30, 45, 60}},
    EulerCase{{-30, -170, 10},   {-30, -170, 10}},
    EulerCase{{0, 270, 0},       {0, -90, 0}},
    EulerCase{{0, 0, -180},      {0, 0, 180}},
    EulerCase{{350, 10, 720},    {-10, 10, 0}},
    // A pitch past the vertical reads back as the equal turn with yaw and roll flipped.
    EulerCase{{120, 0, 0},       {60, 180, 180}},
    EulerCase{{-100, 20, 0},     {-80, -160, 180}},
    // Close to the vertical the three angles are still told apart.
    EulerCase{{89.5f, 30, 20},   {89.5f, 30, 20}},
    EulerCase{{-89.9f, -45, 10}, {-89.9f, -45, 10}},
    // At the vertical yaw and roll turn about the same axis: roll folds into yaw.
    EulerCase{{90, 30, 20},      {90, 10, 0}},
    EulerCase{{-90, 30, 20},     {-90, 50, 0}}));
// clang-format on

TEST(Rotations, ForwardUpAndRightFollowTheEulerConvention) {
    ManualWorld mw;
    Transform& t = mw.world.createObject("t")->transform();
    t.setEulerAngles({0, 90, 0});  // yaw right
    EXPECT_TRUE(near(t.forward(), {1, 0, 0}));
    EXPECT_TRUE(near(t.right(), {0, 0, -1}));
    // Setting the angles replaces the yaw from before. Had it stayed, up would come out as (1,0,0)
    // and not (0,0,1).
    t.setEulerAngles({90, 0, 0});  // pitch down
    EXPECT_TRUE(near(t.forward(), {0, -1, 0}));
    EXPECT_TRUE(near(t.up(), {0, 0, 1}));
    t.setEulerAngles({0, 0, 90});  // roll left
    EXPECT_TRUE(near(t.up(), {-1, 0, 0}));
}

// Neither vector needs unit length or a right angle to the other.
struct LookCase {
    Vec3 forward;
    Vec3 up;
};

class LookRotation : public ::testing::TestWithParam<LookCase> {};

TEST_P(LookRotation, TurnsForwardOntoTheDirectionWithUpAsCloseAsPossible) {
    auto [forward, up] = GetParam();
    Quat q = math::lookRotation(forward, up);
    EXPECT_TRUE(near(q * math::kForward, glm::normalize(forward)));
    Vec3 turnedUp = q * math::kUp;
    EXPECT_NEAR(glm::dot(turnedUp, q * math::kForward), 0, 1e-5);
    // The part of up that lies across forward, which is the closest the turned up can get. For
    // forward (1,1,1) and up (0,1,0), a third of each axis is taken off, leaving (-1/3, 2/3,
    // -1/3).
    Vec3 upAcross = up - glm::dot(up, glm::normalize(forward)) * glm::normalize(forward);
    // With up along forward nothing is left to normalize, so only the right angle and the
    // handedness are checked.
    if (glm::length(upAcross) > 1e-3f) {
        EXPECT_TRUE(near(turnedUp, glm::normalize(upAcross)));
    }
    // Up cross forward gives right: (0,1,0) x (0,0,1) = (1,0,0). The turned axes must keep that
    // relation.
    EXPECT_TRUE(near(glm::cross(turnedUp, q * math::kForward), q * math::kRight));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LookRotation,
    ::testing::Values(LookCase{{0, 0, 1}, {0, 1, 0}}, LookCase{{1, 0, 0}, {0, 1, 0}},
                      LookCase{{0, 0, -3}, {0, 1, 0}}, LookCase{{1, 1, 1}, {0, 1, 0}},
                      LookCase{{0, 0, 1}, {1, 0, 0}}, LookCase{{0, -1, 0}, {0, 0, 1}},
                      // Up along forward: any up across it will do.
                      LookCase{{0, 1, 0}, {0, 1, 0}}, LookCase{{0, 0, 2}, {0, 0, 1}}));

TEST(Rotations, LookingDiagonallyIsAYawOfFortyFive) {
    // (1,0,1) lies midway between forward and right, hence a yaw of 45. In the next line the
    // direction sinks as much as it goes forward, and a positive pitch points down.
    EXPECT_TRUE(sameAngles(math::toEuler(math::lookRotation({1, 0, 1})), {0, 45, 0}, 1e-3f));
    EXPECT_TRUE(sameAngles(math::toEuler(math::lookRotation({0, -1, 1})), {45, 0, 0}, 1e-3f));
}

struct FromToCase {
    Vec3 from;
    Vec3 to;
};

class FromToRotation : public ::testing::TestWithParam<FromToCase> {};

// Reaching the target is not enough: the angle of the turn must also equal the angle between the
// two directions, so a detour the long way round fails.
TEST_P(FromToRotation, TurnsOneDirectionIntoTheOtherByTheShortestWay) {
    auto [from, to] = GetParam();
    Quat q = math::fromToRotation(from, to);
    Vec3 a = glm::normalize(from), b = glm::normalize(to);
    EXPECT_TRUE(near(q * a, b));
    float angle = glm::degrees(glm::angle(q));
    // Worked out in double because acos is very steep near 1: an error of 6e-8 in the cosine,
    // usual for float, already makes about 0.02 degrees, twice the tolerance. The clamp keeps
    // rounding from pushing the cosine out of range, where acos gives NaN.
    glm::dvec3 da = glm::normalize(glm::dvec3(from)), db = glm::normalize(glm::dvec3(to));
    EXPECT_NEAR(angle, glm::degrees(std::acos(std::clamp(glm::dot(da, db), -1.0, 1.0))), 1e-2);
}

// Covers equal directions and four opposite pairs. For those the cross product is zero and gives
// no axis, yet a half turn about some axis across them is still needed.
INSTANTIATE_TEST_SUITE_P(
    Table, FromToRotation,
    ::testing::Values(FromToCase{{1, 0, 0}, {0, 1, 0}}, FromToCase{{0, 0, 1}, {0, 0, 1}},
                      FromToCase{{1, 1, 0}, {0, 0, 3}}, FromToCase{{1, 0, 0}, {-1, 0, 0}},
                      FromToCase{{0, 2, 0}, {0, -1, 0}}, FromToCase{{0, 0, 1}, {0, 0, -1}},
                      FromToCase{{1, 2, 3}, {-1, -2, -3}}));

TEST(Placement, RotateAroundAWorldPointMovesAndTurns) {
    ManualWorld mw;
    Transform& t = mw.world.createObject("t")->transform();
    t.setPosition({2, 0, 0});
    // Seen from the pivot the object is at (1,0,0). A yaw of 90 takes that to (0,0,-1), and adding
    // the pivot back gives (1,0,-1).
    t.rotateAround({1, 0, 0}, {0, 1, 0}, 90);
    EXPECT_TRUE(near(t.position(), {1, 0, -1}));
    EXPECT_TRUE(sameAngles(t.eulerAngles(), {0, 90, 0}, 1e-3f));
    EXPECT_TRUE(near(t.forward(), {1, 0, 0}));

    // Under a turned, scaled parent the world result is the same.
    Transform& parent = mw.world.createObject("parent")->transform();
    parent.setPosition({5, 5, 5});
    parent.setEulerAngles({10, 20, 30});
    parent.setLocalScale({2, 2, 2});
    Transform& c = mw.world.createObject("c", &parent.gameObject())->transform();
    // Position and rotation are set in world terms after the parent has its pose, so the child
    // starts out just as the first object did. Without the identity below it would begin with the
    // parent's turn.
    c.setPosition({2, 0, 0});
    c.setRotation(math::identity());
    // The axis has length 2 here and must give the same turn as one of length 1.
    c.rotateAround({1, 0, 0}, {0, 2, 0}, 90);
    EXPECT_TRUE(near(c.position(), {1, 0, -1}));
    EXPECT_TRUE(sameTurn(c.rotation(), math::euler({0, 90, 0})));
}

// Two separate roots with known world poses. The child is a root when it is placed, so its world
// and local values are equal before each test moves it under the parent.
class Reparent : public ::testing::Test {
protected:
    Reparent() {
        parent.setPosition({10, 0, 0});
        parent.setEulerAngles({0, 90, 0});
        parent.setLocalScale({2, 2, 2});
        child.setPosition({1, 2, 3});
        child.setEulerAngles({0, 45, 0});
    }

    ManualWorld mw;
    // Made before the child, so it is root 0 and the child root 1, which the sibling check after
    // detaching relies on.
    Transform& parent = mw.world.createObject("parent")->transform();
    Transform& child = mw.world.createObject("child")->transform();
};

TEST_F(Reparent, KeepingTheWorldPlacementChangesTheLocalOne) {
    // To keep its place, the child gets a new local position: (1,2,3) less (10,0,0) is (-9,2,3),
    // undoing the yaw of 90 gives (-3,2,-9), and halving for the scale gives (-1.5,1,-4.5).
    child.setParent(&parent, true);
    EXPECT_EQ(child.parent(), &parent);
    EXPECT_TRUE(near(child.position(), {1, 2, 3}));
    EXPECT_TRUE(sameTurn(child.rotation(), math::euler({0, 45, 0})));
    // Stays 1 under a parent of scale 2, so the local scale must have become 0.5. Detaching below
    // has to bring it back to 1.
    EXPECT_TRUE(near(child.lossyScale(), {1, 1, 1}));
    // (1,2,3) seen from a parent at x 10, turned 90 to the right and twice as large.
    EXPECT_TRUE(near(child.localPosition(), {-1.5f, 1, -4.5f}));
    // A world yaw of 45 less the parent's 90.
    EXPECT_TRUE(sameAngles(child.localEulerAngles(), {0, -45, 0}, 1e-3f));

    child.setParent(nullptr, true);
    EXPECT_TRUE(near(child.position(), {1, 2, 3}));
    EXPECT_TRUE(near(child.localScale(), {1, 1, 1}));
    EXPECT_EQ(child.gameObject().transform().siblingIndex(), 1);
}

TEST_F(Reparent, NotKeepingTheWorldPlacementKeepsTheLocalOne) {
    child.setParent(&parent, false);
    EXPECT_TRUE(near(child.localPosition(), {1, 2, 3}));
    // The local (1,2,3) is doubled to (2,4,6), turned by 90 to (6,4,-2) and then moved by 10 along
    // x.
    EXPECT_TRUE(near(child.position(), {10 + 2 * 3, 4, -2}));
    // The yaws add up: 90 from the parent and 45 from the child.
    EXPECT_TRUE(sameTurn(child.rotation(), math::euler({0, 135, 0})));
}

TEST(Placement, TransformPointThroughRotatedAndScaledParents) {
    ManualWorld mw;
    World& w = mw.world;
    Transform& g = w.createObject("g")->transform();
    g.setPosition({1, 0, 0});
    g.setEulerAngles({0, 90, 0});
    Transform& p = w.createObject("p", &g.gameObject())->transform();
    p.setLocalPosition({0, 0, 2});
    // A different scale on each axis shows up any mistake in the order of scaling and turning.
    p.setLocalScale({2, 1, 3});
    Transform& c = w.createObject("c", &p.gameObject())->transform();
    c.setLocalPosition({1, 1, 1});

    // In g's space: (0,0,2) + (2,1,3) = (2,1,5); g turns x onto -z and z onto x.
    EXPECT_TRUE(near(c.position(), {6, 1, -2}));
    // A point in the parent's space must land where a child with that local position does, and the
    // inverse must lead back to it.
    EXPECT_TRUE(near(p.transformPoint({1, 1, 1}), {6, 1, -2}));
    EXPECT_TRUE(near(p.inverseTransformPoint({6, 1, -2}), {1, 1, 1}));
    EXPECT_TRUE(near(c.lossyScale(), {2, 1, 3}));

    // Setting a world position runs the chain backwards: the origin less (1,0,0) is (-1,0,0),
    // unturned (0,0,-1), less the offset (0,0,2) gives (0,0,-3), and dividing by the scale of 3
    // gives (0,0,-1).
    c.setPosition({0, 0, 0});
    EXPECT_TRUE(near(c.position(), {0, 0, 0}));
    EXPECT_TRUE(near(c.localPosition(), {0, 0, -1}));
}

}  // namespace
}  // namespace engine::testing
