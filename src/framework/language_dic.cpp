/*
 * Translates Chinese display text through a hash map that awake fills from the scene's table.
 * GetCurrentLanguage and CurrentText share shown(), which hands the text back in Chinese mode and
 * looks it up otherwise. A missing entry and a missing dictionary both give empty text, so callers
 * cannot tell them apart.
 */
#include "framework/language_dic.h"

#include "framework/display_language.h"
#include "framework/world_instance.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace framework {

LanguageDic* LanguageDic::Instance() {
    return WorldInstance<LanguageDic>::get();
}

void LanguageDic::awake() {
    // A duplicate gives up its whole object and returns before it registers or builds a map.
    if (Instance()) {
        world().destroy(&gameObject());
        return;
    }
    WorldInstance<LanguageDic>::set(this);
    world().dontDestroyOnLoad(&gameObject());
    // Built at creation so that labels enabled in the same frame already find their entries.
    for (const CnToEn& entry : all) CnToEnDic_.try_emplace(entry.cn, entry.en);
}

void LanguageDic::onDestroy() {
    WorldInstance<LanguageDic>::clear(this);
}

std::string LanguageDic::GetCurrentLanguage(std::string_view cn) const {
    return shown(cn, this);
}

std::string LanguageDic::GetEn(std::string_view cn) const {
    // The map has no transparent hash, so the view must become a std::string key.
    auto it = CnToEnDic_.find(std::string(cn));
    return it == CnToEnDic_.end() ? std::string() : it->second;
}

std::string LanguageDic::CurrentText(std::string_view cn) {
    return shown(cn, Instance());
}

std::string LanguageDic::shown(std::string_view cn, const LanguageDic* dic) {
    if (DisplayLanguage::current().isCn()) return std::string(cn);
    return dic ? dic->GetEn(cn) : std::string();
}

}  // namespace framework
