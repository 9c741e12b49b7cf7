/*
 * Flips the language flag before raising the event, so listeners already see the new language.
 */
#include "framework/display_language.h"

#include "platform/core/world.h"

namespace framework {

DisplayLanguage& DisplayLanguage::current() {
    return engine::World::current().service<DisplayLanguage>();
}

void DisplayLanguage::toggle() {
    isCn_ = !isCn_;
    OnLanguageChanged.raise();
}

}  // namespace framework
