#include "app/scene_table.h"

#include "games/game_scenes.h"
#include "online/chess_message_manager.h"
#include "online/chess_network_manager.h"
#include "online/chess_room_manager.h"
#include "online/db_manager.h"
#include "online/menu_scene.h"
#include "platform/core/world.h"

namespace app {
namespace {

// The role component comes first: its start hook starts the network and brings up the managers
// before the room manager's start hook asks whether this process serves.
void buildStartup(engine::World& world, const StartupSettings& s) {
    auto* role =
        world.createObject("ChessNetworkManager")->addComponent<online::ChessNetworkManager>();
    role->server = s.server;
    role->address = s.address;
    role->port = s.port;
    role->dataFolder = s.dataFolder;
    role->caFile = s.caFile;
    role->hashCost = s.hashCost;
    world.createObject("ChessRoomManager")->addComponent<online::ChessRoomManager>();
    world.createObject("ChessMessageManager")->addComponent<online::ChessMessageManager>();
    world.createObject("DBManager")->addComponent<online::DBManager>();
}

void buildMenu(engine::World& world, const StartupSettings& s) {
    online::MenuSceneSettings menu;
    menu.noticeUrl = s.noticeUrl;
    online::BuildMenuScene(world, menu);
}

}  // namespace

void registerScenes(engine::World& world, const StartupSettings& settings) {
    world.registerScene(kStartupScene, "StartUp",
                        [settings](engine::World& w) { buildStartup(w, settings); });
    world.registerScene(kMenuScene, "Menu",
                        [settings](engine::World& w) { buildMenu(w, settings); });
    games::registerGameScenes(world);
}

}  // namespace app
