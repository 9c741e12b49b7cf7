/*
 * Fills one row of the rank list from a score record and tints it. Absent labels and an absent
 * image are skipped, so a row may show only some of the values.
 */
#include "framework/rank_panel.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/widgets.h"

namespace framework {

namespace {

void show(engine::Label* label, std::string text) {
    if (label) label->text = std::move(text);
}

// One decimal with halves rounded away from zero, then "%".
std::string percent(float rate) {
    // The rate is a fraction: 0.0625 becomes 6.25 percent, then 62.5 tenths, rounds to 63 and
    // prints as 6.3%.
    double tenths = std::round(static_cast<double>(rate * 100) * 10);
    return fmt::format("{:.1f}%", tenths / 10);
}

}  // namespace

void RankPanel::Set(const online::UserGameScore& s) {
    show(txt_username, s.name);
    show(txt_score, std::to_string(s.score));
    show(txt_level, online::UserGameScore::LevelToString(s.level));
    show(txt_winRate, percent(s.winRate));
    show(txt_win, std::to_string(s.win));
    show(txt_lose, std::to_string(s.lose));
    show(txt_draw, std::to_string(s.draw));
    show(txt_total, std::to_string(s.total));
}

void RankPanel::SetColor(engine::Color c) {
    if (auto* image = gameObject().getComponent<engine::Image>()) image->color = c;
}

}  // namespace framework
