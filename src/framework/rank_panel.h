// One row of the rank list.
#pragma once

#include "online/user_game_score.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace framework {

class RankPanel : public engine::Component {
public:
    engine::Label* txt_username = nullptr;
    engine::Label* txt_score = nullptr;
    engine::Label* txt_level = nullptr;
    engine::Label* txt_winRate = nullptr;
    engine::Label* txt_win = nullptr;
    engine::Label* txt_lose = nullptr;
    engine::Label* txt_draw = nullptr;
    engine::Label* txt_total = nullptr;

    // Nickname, score, rank text, win rate as a percentage with one decimal, and the counts.
    void Set(const online::UserGameScore& s);
    // Tints the row's own image.
    void SetColor(engine::Color c);
};

}  // namespace framework
