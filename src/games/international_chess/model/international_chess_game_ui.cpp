/*
 * Runs the promotion chooser and maps its button indexes to piece kinds. `ShowBingChange` reports
 * only an index, which `ChosenKind` can turn into a kind.
 */
#include "games/international_chess/model/international_chess_game_ui.h"

#include "platform/core/game_object.h"
#include "platform/ui/widgets.h"

namespace games::international_chess {

InternationalChessPieceType InternationalChess_GameUI::ChosenKind(int buttonIndex) {
    using enum InternationalChessPieceType;
    // The order has to match that of the buttons found under the panel: index 2 is 马. An index
    // outside 0 to 3 falls back to 后, so a promotion still gets a kind.
    constexpr InternationalChessPieceType kinds[] = {后, 车, 马, 象};
    return buttonIndex >= 0 && buttonIndex < 4 ? kinds[buttonIndex] : 后;
}

bool InternationalChess_GameUI::choosing() const {
    return panel_bingChange && panel_bingChange->activeSelf();
}

void InternationalChess_GameUI::ShowBingChange(std::function<void(int)> OnSelect) {
    if (!panel_bingChange) return;
    panel_bingChange->setActive(true);
    // The position in this list becomes the index passed to `OnSelect`, so reordering the buttons
    // in the panel changes what they give.
    std::vector<engine::Button*> buttons =
        panel_bingChange->getComponentsInChildren<engine::Button>(true);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->onClick.subscribe([this, OnSelect, i] {
            for (engine::Button* b :
                 panel_bingChange->getComponentsInChildren<engine::Button>(true))
                b->onClick.clear();
            panel_bingChange->setActive(false);
            OnSelect(static_cast<int>(i));
        });
    }
}

}  // namespace games::international_chess
