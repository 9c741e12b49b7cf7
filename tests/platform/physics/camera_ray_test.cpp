// Camera rays: the screen centre looks along the camera's forward, and screen and world points
// map back and forth through the same projection.
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/physics/collider.h"

namespace engine {
namespace {

// One camera set-up: screen size in pixels, pose with Euler angles in degrees, and field of view.
// The rows below cover wide and tall screens, a rolled camera and one pitched by 90 degrees, where
// the forward is vertical.
struct View {
    int width, height;
    Vec3 position;
    Vec3 euler;
    float fieldOfView;
};

class CameraRays : public ::testing::TestWithParam<View> {
protected:
    // Runs before each case, so every row gets its own world. The camera pointer is borrowed from
    // an object created in w; the tests never delete it.
    void SetUp() override {
        const View& v = GetParam();
        w.screen() = {v.width, v.height};
        GameObject* g = w.createObject("Main Camera");
        g->setTag("MainCamera");
        g->transform().setPosition(v.position);
        g->transform().setEulerAngles(v.euler);
        camera = g->addComponent<Camera>();
        camera->fieldOfView = v.fieldOfView;
    }

    World w{std::make_unique<ManualClock>()};
    Camera* camera = nullptr;
};

TEST_P(CameraRays, ScreenCentreLooksAlongTheForward) {
    // Halving as float keeps the half pixel that integer division would drop on an odd size.
    Vec2 centre(GetParam().width / 2.0f, GetParam().height / 2.0f);
    Ray r = camera->screenPointToRay(centre);
    EXPECT_TRUE(math::approx(r.origin, camera->transform().position()));
    EXPECT_TRUE(math::approx(r.direction, camera->transform().forward()));
    EXPECT_NEAR(glm::length(r.direction), 1, 1e-5);
}

TEST_P(CameraRays, WorldToScreenInvertsScreenToRay) {
    const View& v = GetParam();
    // The points include two opposite corners, where the ray leans farthest from the forward; (13,
    // 600) is on the bottom edge of the 800 by 600 view and inside the others.
    for (Vec2 p : {Vec2(0, 0), Vec2(v.width, v.height), Vec2(v.width * 0.25f, v.height * 0.8f),
                   Vec2(13, 600)}) {
        Ray r = camera->screenPointToRay(p);
        // d runs along the ray, while s.z runs along the forward, so they differ away from the
        // centre. At 60 degrees on 1280 by 720 a corner ray has slopes of about 1.026 and 0.577,
        // so d = 7 gives a depth of about 7 / 1.545 = 4.53.
        for (float d : {0.5f, 7.0f, 120.0f}) {
            Vec3 s = camera->worldToScreenPoint(r.at(d));
            EXPECT_NEAR(s.x, p.x, 1e-2) << p.x << "," << p.y << " at " << d;
            EXPECT_NEAR(s.y, p.y, 1e-2) << p.x << "," << p.y << " at " << d;
            // The depth is the distance along the forward, the same as screenToWorldPoint takes.
            EXPECT_NEAR(s.z, glm::dot(r.at(d) - r.origin, camera->transform().forward()), 1e-3);
            EXPECT_TRUE(math::approx(camera->screenToWorldPoint(p, s.z), r.at(d), 1e-2f));
        }
    }
}

TEST_P(CameraRays, PointsBehindTheCameraHaveANegativeDepth) {
    Vec3 behind = camera->transform().position() - camera->transform().forward() * 3.0f;
    EXPECT_LT(camera->worldToScreenPoint(behind).z, 0);
}

INSTANTIATE_TEST_SUITE_P(Views, CameraRays,
                         ::testing::Values(View{1280, 720, {0, 0, 0}, {0, 0, 0}, 60},
                                           View{800, 600, {3, 10, -7}, {60, 30, 0}, 45},
                                           View{720, 1280, {-2, 5, 4}, {20, -135, 15}, 75},
                                           View{1920, 1080, {0, 14, 0}, {90, 0, 0}, 30}));

// Screen y grows downwards: a point above the view's centre is nearer the top of the screen.
TEST(CameraScreen, UpIsTowardsTheTopAndRightTowardsTheRight) {
    World w(std::make_unique<ManualClock>());
    w.screen() = {200, 100};
    Camera* c = w.createObject("cam")->addComponent<Camera>();
    // The field of view is vertical: at 90 degrees and depth 10 the half height is 10 units over
    // 50 pixels, and the half width 20 units over 100. So x = 10 lands at 100 + 50 = 150, and y =
    // 5 at 50 - 25 = 25.
    c->fieldOfView = 90;
    Vec3 centre = c->worldToScreenPoint({0, 0, 10});
    Vec3 right = c->worldToScreenPoint({10, 0, 10});
    Vec3 up = c->worldToScreenPoint({0, 5, 10});
    EXPECT_NEAR(centre.x, 100, 1e-3);
    EXPECT_NEAR(centre.y, 50, 1e-3);
    EXPECT_NEAR(right.x, 150, 1e-3);
    EXPECT_NEAR(up.y, 25, 1e-3);
}

// Clicking the screen point of a collider's centre hits that collider: what a board tap does.
TEST(CameraScreen, TheRayThroughAnObjectsScreenPointHitsIt) {
    World w(std::make_unique<ManualClock>());
    GameObject* cam = w.createObject("cam");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 12, -8});
    // The position is set first because the turn towards the origin depends on where the camera
    // stands.
    cam->transform().lookAt({0, 0, 0});
    cam->addComponent<Camera>();
    for (int x = -2; x <= 2; ++x) {
        GameObject* cell = w.createObject("cell" + std::to_string(x));
        cell->transform().setPosition({x * 1.0f, 0, x * 0.5f});
        // The scale leaves gaps of 0.1 between neighbours along x and puts each top face at y =
        // 0.05.
        cell->transform().setLocalScale({0.9f, 0.1f, 0.9f});
        cell->addComponent<BoxCollider>();
    }
    Camera* main = Camera::main(w);
    ASSERT_NE(main, nullptr);
    for (int x = -2; x <= 2; ++x) {
        // Aims at the middle of the top face, not the object's origin inside the box, so the ray
        // enters at the very point that was projected.
        Vec3 s = main->worldToScreenPoint({x * 1.0f, 0.05f, x * 0.5f});
        auto hit = physics::raycast(w, main->screenPointToRay({s.x, s.y}));
        ASSERT_TRUE(hit.has_value()) << x;
        EXPECT_EQ(hit->object->name(), "cell" + std::to_string(x));
    }
}

}  // namespace
}  // namespace engine
