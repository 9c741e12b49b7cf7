#include "framework/language_dic.h"

#include "framework/display_language.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace framework {

namespace {

// The world's one dictionary.
struct LanguageDicSlot {
    LanguageDic* instance = nullptr;
};

LanguageDicSlot& slot() { return engine::World::current().service<LanguageDicSlot>(); }

}  // namespace

LanguageDic* LanguageDic::Instance() { return slot().instance; }

void LanguageDic::awake() {
    LanguageDicSlot& s = slot();
    if (s.instance) {
        world().destroy(&gameObject());
        return;
    }
    s.instance = this;
    world().dontDestroyOnLoad(&gameObject());
}

void LanguageDic::start() {
    for (const CnToEn& entry : all) CnToEnDic_.try_emplace(entry.cn, entry.en);
}

void LanguageDic::onDestroy() {
    LanguageDicSlot& s = world().service<LanguageDicSlot>();
    if (s.instance == this) s.instance = nullptr;
}

std::string LanguageDic::GetCurrentLanguage(std::string_view cn) const { return shown(cn, this); }

std::string LanguageDic::GetEn(std::string_view cn) const {
    auto it = CnToEnDic_.find(std::string(cn));
    return it == CnToEnDic_.end() ? std::string() : it->second;
}

std::string LanguageDic::CurrentText(std::string_view cn) { return shown(cn, Instance()); }

std::string LanguageDic::shown(std::string_view cn, const LanguageDic* dic) {
    if (DisplayLanguage::current().isCn()) return std::string(cn);
    return dic ? dic->GetEn(cn) : std::string();
}

}  // namespace framework
