/*
 * Sets each child active by its index at every enable: 0 and 1 on, the rest off.
 */
#include "online/game_select_panel.h"

#include "platform/core/game_object.h"

namespace online {

void GameSelectPanel::onEnable() {
    const auto& children = transform().children();
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->gameObject().setActive(static_cast<int>(i) < kOpenChildren);
}

}  // namespace online
