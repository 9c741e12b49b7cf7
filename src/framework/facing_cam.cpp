/*
 * Each update turns the object along the main camera's forward direction; without a main camera
 * its rotation stays.
 */
#include "framework/facing_cam.h"

#include "platform/core/game_object.h"
#include "platform/render/camera.h"

namespace framework {

void FacingCam::update() {
    if (engine::Camera* camera = engine::Camera::main(world()))
        transform().setRotation(engine::math::lookRotation(camera->transform().forward()));
}

}  // namespace framework
