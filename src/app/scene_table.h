// The scene table: the start-up scene (build index 0), the menu scene (1) and one scene per mode.
#pragma once

#include <cstdint>
#include <string>

#include "online/password_hasher.h"

namespace engine {
class World;
}

namespace app {

// The start-up scene's settings: the role flag and the server's address and port.
struct StartupSettings {
    bool server = false;
    std::string address = "127.0.0.1";
    std::uint16_t port = 7777;
    std::string dataFolder;
    std::string caFile;
    // The server's password hashing cost; test set-ups lower it.
    online::PasswordHasher::Cost hashCost = online::PasswordHasher::Cost::interactive();
    // The client's notice address, carried into the menu scene.
    std::string noticeUrl;
};

constexpr int kStartupScene = 0;
constexpr int kMenuScene = 1;

void registerScenes(engine::World& world, const StartupSettings& settings);

}  // namespace app
