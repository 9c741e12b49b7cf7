/*
 * Keeps the label's first text as the lookup key and writes translations over the visible text.
 * While enabled, it listens for language changes and renders again from that key.
 */
#include "framework/localizedtext.h"

#include "framework/display_language.h"
#include "framework/language_dic.h"
#include "platform/core/game_object.h"
#include "platform/ui/widgets.h"

namespace framework {

namespace {

// The text this component translates: its object's label, or else its button's caption.
std::string* shownText(engine::GameObject& object) {
    if (auto* label = object.getComponent<engine::Label>()) return &label->text;
    if (auto* button = object.getComponent<engine::Button>()) return &button->text;
    return nullptr;
}

}  // namespace

void Localizedtext::awake() {
    // The key must be taken before ChangeLanguage first overwrites the text, or a translation
    // would become the key.
    if (std::string* text = shownText(gameObject())) cn_ = *text;
}

void Localizedtext::onEnable() {
    subscription_ =
        DisplayLanguage::current().OnLanguageChanged.subscribe([this] { ChangeLanguage(); });
    // Changes made while disabled were not heard, so the text is refreshed on every enable.
    ChangeLanguage();
}

void Localizedtext::onDisable() {
    DisplayLanguage::current().OnLanguageChanged.unsubscribe(subscription_);
}

void Localizedtext::ChangeLanguage() {
    std::string* text = shownText(gameObject());
    if (!text) return;
    std::string shown = LanguageDic::CurrentText(cn_);
    *text = shown.empty() && !DisplayLanguage::current().isCn() ? en : shown;
}

}  // namespace framework
