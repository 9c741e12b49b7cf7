// The process's display-language flag and its change event, kept per world so that the menu's
// language button, the labels and the dictionary all read the same state.
#pragma once

#include "platform/core/event.h"

namespace framework {

class DisplayLanguage {
public:
    // The state of the current world.
    static DisplayLanguage& current();

    bool isCn() const { return isCn_; }
    // Sets the flag without telling anyone (the client's start-up choice).
    void setCn(bool cn) { isCn_ = cn; }
    // The language button: flips the flag and tells every subscriber.
    void toggle();

    // Raised after every toggle and when the menu starts; subscribers re-render their texts.
    engine::Event<> OnLanguageChanged;

private:
    bool isCn_ = true;
};

}  // namespace framework
