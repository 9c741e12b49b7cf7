// The world's HTTP client: one per World, polled in the frame's HTTP phase, so a finished request
// calls back on the main thread at the same point of every frame.
#pragma once

#include "platform/http/http_client.h"

namespace engine {
class World;
}

namespace engine::http {

class HttpService {
public:
    explicit HttpService(World& world);

    HttpClient& client() { return client_; }

private:
    HttpClient client_;
};

}  // namespace engine::http
