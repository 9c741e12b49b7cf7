// The game list of the main menu: whenever it opens, its first two children (the header and the
// list of games) show and every further child (a sub-page) is closed.
#pragma once

#include "platform/core/component.h"

namespace online {

class GameSelectPanel : public engine::Component {
public:
    static constexpr int kOpenChildren = 2;

protected:
    void onEnable() override;
};

}  // namespace online
