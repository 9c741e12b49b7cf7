/*
 * Ties the client's poll() to the world's HTTP frame phase.
 */
#include "platform/http/http_service.h"

#include "platform/core/world.h"

namespace engine::http {

HttpService::HttpService(World& world) {
    world.addFramePump(FramePhase::Http, [this] { client_.poll(); });
}

}  // namespace engine::http
