// A scene label (or button caption) that translates itself: it keeps the Chinese text it was placed
// with and shows the dictionary's English entry, or its own English text when the dictionary has
// none.
#pragma once

#include <string>

#include "framework/localized.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace framework {

class Localizedtext : public engine::Component, public ILocalized {
public:
    std::string en;  // the label's own English form, set in the scene

    const std::string& cn() const { return cn_; }
    void ChangeLanguage() override;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    std::string cn_;
    engine::SubscriptionId subscription_ = 0;
};

}  // namespace framework
