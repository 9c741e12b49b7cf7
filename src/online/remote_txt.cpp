/*
 * Fetches a text over HTTP and puts the response body on the label of the same object, provided
 * the component still lives when the response comes.
 */
#include "online/remote_txt.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/http/http_service.h"
#include "platform/ui/widgets.h"

namespace online {

void RemoteTXT::start() {
    if (!url.empty()) GetRemoteTextContent(url);
}

void RemoteTXT::onDestroy() {
    *alive_ = false;
}

void RemoteTXT::GetRemoteTextContent(const std::string& address) {
    std::weak_ptr<bool> alive = alive_;
    world().service<engine::http::HttpService>().client().get(
        address, [this, alive](const engine::http::Response& response) {
            // The token is gone once the component is freed, and false once onDestroy has run;
            // both are tested before `this` is used.
            auto token = alive.lock();
            if (!token || !*token) return;
            if (!response.ok) {
                engine::Log::error("RemoteTXT", "请求失败: " + response.error);
                return;
            }
            if (auto* label = gameObject().getComponent<engine::Label>())
                label->text = response.body;
        });
}

}  // namespace online
