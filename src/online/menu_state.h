// The status line of the main menu; each value's name is the Chinese status text it shows.
#pragma once

#include <string_view>

namespace online {

enum class MenuState : int {
    未连接 = 0,          // a game was chosen while the client was not running
    已连接 = 1,          // connected
    正在连接服务器 = 2,  // connecting to the server
    已加入房间 = 3,      // a game has been chosen
};

std::string_view menuStateName(MenuState state);

}  // namespace online
