// Display texts in Chinese and English: the dictionary, its single instance, labels set through
// it and self-translating scene labels.
#include <gtest/gtest.h>

#include "framework/display_language.h"
#include "framework/english_texts.h"
#include "framework/language_dic.h"
#include "framework/language_text.h"
#include "framework/localizedtext.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/testing/driver.h"
#include "platform/ui/widgets.h"

namespace framework {
namespace {

class Localisation : public ::testing::Test {
protected:
    Localisation() { engine::Log::setQuiet(true); }

    LanguageDic* addDictionary(std::vector<CnToEn> table) {
        // The construction scope lasts until the function returns, so the table is in place before
        // it ends.
        engine::World::Construction build(world);
        auto* dic = world.createObject("LanguageDic")->addComponent<LanguageDic>();
        dic->all = std::move(table);
        return dic;
    }
    engine::Label* addLabel(const std::string& text, const std::string& en) {
        engine::World::Construction build(world);
        engine::GameObject* object = world.createObject("label");
        auto* label = object->addComponent<engine::Label>();
        label->text = text;
        object->addComponent<Localizedtext>()->en = en;
        return label;
    }
    // A toggle, not a setter: a second call in the same test goes back to Chinese.
    void english() { DisplayLanguage::current().toggle(); }

    engine::World world{std::make_unique<engine::ManualClock>()};
    // Declared after world so that it is destroyed first, while the world it refers to still
    // exists.
    engine::World::Scope scope{world};
};

// Of two entries for 甲 the first wins. A text with no entry is shown as written in Chinese but as
// an empty string in English, so a gap in the table blanks the label instead of leaving Chinese on
// it.
TEST_F(Localisation, EnglishShowsTheFirstEntryOrNothing) {
    LanguageDic* dic = addDictionary({{"甲", "x"}, {"甲", "y"}, {"乙", "b"}});
    EXPECT_EQ(dic->GetCurrentLanguage("甲"), "甲");
    EXPECT_EQ(dic->GetCurrentLanguage("丙"), "丙");  // Chinese: shown as written
    english();
    EXPECT_EQ(dic->GetCurrentLanguage("甲"), "x");
    EXPECT_EQ(dic->GetCurrentLanguage("乙"), "b");
    EXPECT_EQ(dic->GetCurrentLanguage("丙"), "");
    EXPECT_EQ(dic->GetEn("丙"), "");
}

TEST_F(Localisation, LanguageTextShowsThroughTheDictionaryEvenWithoutOne) {
    engine::Label label;
    LanguageText text{&label};
    text.setText("黑方");
    EXPECT_EQ(label.text, "黑方");
    english();
    text.setText("黑方");
    EXPECT_EQ(label.text, "");  // no dictionary yet
    addDictionary(EnglishTexts());
    text.setText("黑方");
    EXPECT_EQ(label.text, "Black");
}

// The first dictionary is made in scene 0 and must outlive the change to scene 1; the frame after
// the second one is created gives it time to remove itself. The differing English texts show which
// table answers.
TEST_F(Localisation, ASecondDictionaryRemovesItselfAndTheFirstStaysAcrossScenes) {
    world.registerScene(0, "a", [](engine::World&) {});
    world.registerScene(1, "b", [](engine::World&) {});
    world.loadScene(0);
    world.runFrame();
    LanguageDic* first = addDictionary({{"甲", "first"}});
    world.runFrame();
    world.loadScene(1);
    world.runFrame();
    addDictionary({{"甲", "second"}});
    world.runFrame();
    EXPECT_EQ(LanguageDic::Instance(), first);
    EXPECT_EQ(world.findObjectsOfType<LanguageDic>().size(), 1u);
    english();
    EXPECT_EQ(LanguageDic::CurrentText("甲"), "first");
}

// The dictionary wins over a label's own English, which serves only where the table has no entry;
// with neither, the label goes blank. The original Chinese must be kept apart from the shown text,
// since even the blank label has to show 返回 again.
TEST_F(Localisation, SceneLabelsFollowEveryToggleAndFallBackToTheirOwnEnglish) {
    addDictionary({{"认输", "Surrender"}});
    engine::Label* known = addLabel("认输", "Give up");
    engine::Label* unknown = addLabel("回放", "Replay");
    engine::Label* bare = addLabel("返回", "");
    world.runFrame();
    EXPECT_EQ(known->text, "认输");
    english();
    EXPECT_EQ(known->text, "Surrender");
    EXPECT_EQ(unknown->text, "Replay");
    EXPECT_EQ(bare->text, "");
    DisplayLanguage::current().toggle();
    EXPECT_EQ(known->text, "认输");
    EXPECT_EQ(unknown->text, "回放");
    EXPECT_EQ(bare->text, "返回");
}

TEST_F(Localisation, AnInactiveLabelCatchesUpWhenEnabled) {
    addDictionary({{"认输", "Surrender"}});
    engine::Label* label = addLabel("认输", "");
    world.runFrame();
    // While inactive the label misses the toggle; enabling it translates at once, with no frame
    // run in between.
    label->gameObject().setActive(false);
    english();
    EXPECT_EQ(label->text, "认输");
    label->gameObject().setActive(true);
    EXPECT_EQ(label->text, "Surrender");
}

TEST(EnglishTexts, CoverTheFrameworkTextsOnce) {
    const auto& table = EnglishTexts();
    // Exactly one entry each: a lookup takes the first match, so a second entry would never be
    // shown.
    for (const char* cn : {"黑方", "红方", "白方", "您胜利了！", "您失败了", "平局", "认输", "回放",
                           "排行榜", "清除负分"}) {
        int found = 0;
        for (const CnToEn& e : table)
            if (e.cn == cn) {
                ++found;
                EXPECT_FALSE(e.en.empty()) << cn;
            }
        EXPECT_EQ(found, 1) << cn;
    }
}

}  // namespace
}  // namespace framework
