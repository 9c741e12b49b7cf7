/*
 * Maps each menu state to its Chinese status text, which MenuLogin::update translates for display.
 */
#include "online/menu_state.h"

namespace online {

std::string_view menuStateName(MenuState state) {
    switch (state) {
        case MenuState::未连接:
            return "未连接";
        case MenuState::已连接:
            return "已连接";
        case MenuState::正在连接服务器:
            return "正在连接服务器";
        case MenuState::已加入房间:
            return "已加入房间";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

}  // namespace online
