/*
 * Tells whether the pointer is over the scene's panel, measures names for display and builds the
 * names of the score record kinds.
 */
#include "framework/utility.h"

#include "framework/game_ui_base.h"
#include "online/chess_game_type.h"
#include "platform/core/world.h"
#include "platform/ui/ui_system.h"

namespace framework {

bool Utility::IsPointerOnUI() {
    engine::World& world = engine::World::current();
    const GameUIBase* panel = world.findObjectOfType<GameUIBase>();
    return panel && world.service<engine::UiSystem>().isPointerOver(&panel->gameObject());
}

int Utility::Text_Length(std::string_view text) {
    int length = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue;  // continuation byte of the character counted already
        // The lead byte alone decides: "é" starts with 0xC3 and adds 2, an emoji starting with
        // 0xF0 adds 4.
        length += c < 0x80 ? 1 : c >= 0xF0 ? 4 : 2;
    }
    return length;
}

std::vector<std::string> Utility::GetSubclassNames() {
    std::vector<std::string> names;
    // Mode values start at 1, so the loop includes the count itself.
    for (int mode = 1; mode <= online::kChessGameTypeCount; ++mode)
        names.push_back("UserGameScore_" +
                        std::string(online::chessGameTypeName(online::ChessGameType(mode))));
    return names;
}

}  // namespace framework
