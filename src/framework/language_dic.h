// The Chinese-to-English dictionary of display texts. One instance serves the whole process: it
// survives scene loads, and a copy placed in a later scene removes itself.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/cn_to_en.h"
#include "platform/core/component.h"

namespace framework {

class LanguageDic : public engine::Component {
public:
    // The table, set in the scene (the program's own table is EnglishTexts()); the first entry
    // of a repeated Chinese text wins.
    std::vector<CnToEn> all;

    // The dictionary of the current world, or nullptr before one has been created.
    static LanguageDic* Instance();

    // cn itself in Chinese mode, else its English entry.
    std::string GetCurrentLanguage(std::string_view cn) const;
    // The English entry of cn, or the empty text.
    std::string GetEn(std::string_view cn) const;

    // What to show for cn in the current language, also when the world has no dictionary.
    static std::string CurrentText(std::string_view cn);

protected:
    void awake() override;
    void onDestroy() override;

private:
    static std::string shown(std::string_view cn, const LanguageDic* dic);

    std::unordered_map<std::string, std::string> CnToEnDic_;
};

}  // namespace framework
