// The client's menu scene (build index 1): the login screen, the main menu with its game list,
// time-limit list and matching panel, the online-count label and the remote notice.
#pragma once

#include <string>
#include <vector>

#include "online/room_unique.h"

namespace engine {
class World;
}

namespace online {

// One game button of the menu: the room key (time limit filled in later), the seat count and
// the Chinese caption.
struct MenuGame {
    RoomUnique key;
    int maxPlayer = 2;
    std::string cn;
};

struct MenuSceneSettings {
    std::string noticeUrl;
    // Object names of the game buttons placed below the locked games' parent.
    std::vector<std::string> lockedGames;
};

// Every game button of the menu, covering the twelve modes; loop Go with holes on maps 0 to 3.
const std::vector<MenuGame>& MenuGames();

// "btn_game_" + the mode's name, "_mini" for a small board, "_coop" for a co-operative key and
// "_map" + the number for a map other than 0.
std::string GameButtonName(const RoomUnique& key);

// Builds the scene into the world; the scene table calls it when the menu loads.
void BuildMenuScene(engine::World& world, const MenuSceneSettings& settings);

}  // namespace online
