/*
 * Turns widget input into panel events and writes scores into labels. start() does the wiring,
 * after which each press only raises an event and the subscriber decides what it means. Widgets
 * that are null are skipped, so a layout may leave them out.
 */
#include "games/go/stones/go_12_game_ui.h"

#include "framework/language_dic.h"
#include "games/go/stones/go_counting.h"
#include "platform/core/game_object.h"
#include "platform/ui/widgets.h"

namespace games::go {

void Go_12_GameUI::start() {
    GameUIBase::start();
    for (std::size_t i = 0; i < btn_rotate.size(); ++i) {
        if (!btn_rotate[i]) continue;
        // The id is the slot's index even when earlier slots are null, and is captured by value
        // because the loop variable is gone when a press comes.
        int id = static_cast<int>(i);
        btn_rotate[i]->onPointerDown.subscribe([this, id] { OnDown(id); });
        btn_rotate[i]->onPointerUp.subscribe([this, id] { OnUp(id); });
    }
    if (btn_giveUp) btn_giveUp->onClick.subscribe([this] { OnGiveUp.raise(); });
    if (btn_calculate) btn_calculate->onClick.subscribe([this] { OnCalculate.raise(); });
    if (btn_gameOver) btn_gameOver->onClick.subscribe([this] { OnGameOverClicked.raise(); });
    if (btn_closeScore) {
        btn_closeScore->onClick.subscribe([this] {
            // The panel is hidden first, so subscribers run with it already closed.
            if (panel_score) panel_score->setActive(false);
            OnCloseCalculatePanel.raise();
        });
    }
}

void Go_12_GameUI::ShowScorePanel(float b, float w) {
    if (txt_blackScore) txt_blackScore->text = PreviewScore(b);
    if (txt_whiteScore) txt_whiteScore->text = PreviewScore(w);
    if (panel_score) panel_score->setActive(true);
}

void Go_12_GameUI::ShowOverScore(bool showScore, float bScore, float wScore) {
    if (!txt_panel_over_score) return;
    txt_panel_over_score->text =
        showScore ? framework::LanguageDic::CurrentText("黑子") + "：" + PlainScore(bScore) + "\n" +
                        framework::LanguageDic::CurrentText("白子") + "：" + PlainScore(wScore)
                  : "";
}

}  // namespace games::go
