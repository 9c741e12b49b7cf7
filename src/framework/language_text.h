// A text label whose assigned text is shown through the language dictionary.
#pragma once

#include <string_view>

namespace engine {
class Label;
}

namespace framework {

class LanguageText {
public:
    engine::Label* txt_text = nullptr;

    // Shows `value` as written in Chinese mode, else its English entry (empty when it has none).
    void setText(std::string_view value);
};

}  // namespace framework
