// The processes' main loops: the server headless at 60 frames per second, the client in a
// window or headless.
#pragma once

#include <string>

#include "app/scene_table.h"

namespace app {

struct ClientOptions {
    StartupSettings startup;
    bool headless = false;
    std::string script;      // headless command script
    std::string scene;       // open this game scene directly, every seat local
    std::string screenshot;  // write a PNG after `frames` frames
    int frames = 0;
};

int runServer(const StartupSettings& settings);
int runClient(const ClientOptions& options);

}  // namespace app
