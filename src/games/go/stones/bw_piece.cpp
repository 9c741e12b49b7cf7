/*
 * Makes a stone's state visible by switching its child objects on and off, each reached by a fixed
 * index, so the template's child order must match the constants.
 */
#include "games/go/stones/bw_piece.h"

#include <cassert>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/renderers.h"

namespace games::go {
namespace {

engine::GameObject& child(engine::GameObject& piece, int index) {
    assert(piece.transform().childCount() > index && "a stone template has three children");
    return piece.transform().child(index)->gameObject();
}

}  // namespace

void BWPiece::SetState(framework::GridBWState value) {
    PieceBase::SetState(value);
    // Null equals neither colour, so an empty point ends with both stone children inactive.
    child(gameObject(), kBlackChild).setActive(value == framework::GridBWState::Black);
    child(gameObject(), kWhiteChild).setActive(value == framework::GridBWState::White);
}

void BWPiece::ShowCross(bool show, bool black) {
    engine::GameObject& cross = child(gameObject(), kCrossChild);
    cross.setActive(show);
    // The colour is set even while hiding; a cross without a sprite renderer is still switched,
    // just not tinted.
    if (auto* sprite = cross.getComponent<engine::SpriteRenderer>())
        sprite->color = black ? engine::Color{0, 0, 0, 1} : engine::Color{1, 1, 1, 1};
}

bool BWPiece::crossShown() const {
    return child(gameObject(), kCrossChild).activeSelf();
}

}  // namespace games::go
