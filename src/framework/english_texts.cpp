/*
 * Holds the translation table as one function-local static vector, built on the first call and
 * shared by reference afterwards.
 */
#include "framework/english_texts.h"

namespace framework {

const std::vector<CnToEn>& EnglishTexts() {
    // Entries are matched by their position as written, so keep related texts together. English
    // forms may repeat: both 平局 and 和 give "Draw", so the table cannot be read backwards.
    static const std::vector<CnToEn> table = {
        // Seat names.
        {"黑方", "Black"},
        {"红方", "Red"},
        {"白方", "White"},
        {"蓝方", "Blue"},
        {"绿方", "Green"},
        // Game results.
        {"您胜利了！", "You win!"},
        {"您失败了", "You lose"},
        {"平局", "Draw"},
        // In-game panel captions.
        {"认输", "Surrender"},
        {"回放", "Replay"},
        {"返回", "Back"},
        {"返回菜单", "Back to menu"},
        {"前进", "Forward"},
        {"后退", "Backward"},
        {"当前：", "Now: "},
        {"我方：", "Me: "},
        {"总时间", "Total time"},
        {"本回合", "This turn"},
        {"排行榜", "Rank"},
        {"前100名", "Top 100"},
        {"清除负分", "Clear negative score"},
        {"向上", "Up"},
        {"向下", "Down"},
        {"关闭", "Close"},
        {"昵称", "Nickname"},
        {"积分", "Score"},
        {"等级", "Level"},
        {"胜率", "Win rate"},
        {"胜", "Win"},
        {"负", "Lose"},
        {"和", "Draw"},
        {"总局数", "Games"},
    };
    return table;
}

}  // namespace framework
