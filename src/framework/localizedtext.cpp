#include "framework/localizedtext.h"

#include "framework/display_language.h"
#include "framework/language_dic.h"
#include "platform/core/game_object.h"
#include "platform/ui/widgets.h"

namespace framework {

void Localizedtext::awake() {
    if (auto* label = gameObject().getComponent<engine::Label>()) cn_ = label->text;
}

void Localizedtext::onEnable() {
    subscription_ = DisplayLanguage::current().OnLanguageChanged.subscribe([this] { ChangeLanguage(); });
    ChangeLanguage();
}

void Localizedtext::onDisable() { DisplayLanguage::current().OnLanguageChanged.unsubscribe(subscription_); }

void Localizedtext::ChangeLanguage() {
    auto* label = gameObject().getComponent<engine::Label>();
    if (!label) return;
    std::string shown = LanguageDic::CurrentText(cn_);
    label->text = shown.empty() && !DisplayLanguage::current().isCn() ? en : shown;
}

}  // namespace framework
