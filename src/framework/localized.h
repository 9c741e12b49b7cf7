// A component that re-renders its texts when the display language changes.
#pragma once

namespace framework {

class ILocalized {
public:
    virtual ~ILocalized() = default;
    virtual void ChangeLanguage() = 0;
};

}  // namespace framework
