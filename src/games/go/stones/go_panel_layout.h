// The layout of the Go panel: the standard panel plus the pass, preview and end-by-counting
// buttons, the stone counters, one press-and-hold button per caption for turning or scrolling,
// the preview's score panel, the info panel and the final-score line of the game-over panel.
#pragma once

#include <string>
#include <vector>

namespace games::go {

class Go_12_GameUI;

// Call inside the scene's construction, after adding the panel component to its object.
void BuildGoPanelLayout(Go_12_GameUI& ui, const std::vector<std::string>& rotateCaptions);

}  // namespace games::go
