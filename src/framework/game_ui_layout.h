// The standard layout of the in-game panel: builds the labels, buttons, game-over panel, replay
// slider and rank list under the panel's object and binds them to its fields, so every game
// scene gets the same panel and a game adds only its own controls.
#pragma once

#include <string_view>

namespace framework {

class GameUIBase;

// The template of one rank-list row, registered by BuildGameUILayout.
inline constexpr std::string_view kRankRowTemplate = "GameUI/RankRow";

// Call inside the scene's construction, after adding the panel component to its object.
void BuildGameUILayout(GameUIBase& ui);

}  // namespace framework
