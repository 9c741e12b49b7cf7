/*
 * Wires the panel's widgets to events once at start, and puts results, clocks and the rank list on
 * screen. Clicks go out as raised events; the game manager is consulted here only for its game
 * type. The rank list is a round trip: a button sends a request through DBManager, the answer
 * comes back to Rank100Callback while the component is enabled, and rows are made from a template
 * and then stacked. isWaitingServer_ and staleAnswers_ tie request and answer together. Unbound
 * widgets are skipped, so a scene may leave them out.
 */
#include "framework/game_ui_base.h"

#include <algorithm>
#include <string>

#include "framework/display_language.h"
#include "framework/game_manager_base.h"
#include "framework/language_dic.h"
#include "framework/rank_panel.h"
#include "online/chess_room_manager.h"
#include "online/db_manager.h"
#include "platform/assets/templates.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

namespace framework {

namespace {

constexpr std::string_view kModule = "GameUIBase";
constexpr int kMenuScene = 1;
// A share of the list's whole travel, not a distance: while a control is held, the view goes from
// one end to the other in 10 seconds, however long the list is.
constexpr float kScrollPerSecond = 0.1f;

// The cast cuts the fraction off, so 59.9 shows as "59s" and anything under one second as "0s".
std::string wholeSeconds(float seconds) {
    return std::to_string(static_cast<int>(seconds)) + "s";
}

void show(engine::Label* label, std::string text) {
    if (label) label->text = std::move(text);
}

engine::Label* firstLabel(engine::GameObject* holder) {
    return holder ? holder->getComponentInChildren<engine::Label>(true) : nullptr;
}

// An index past the last child gives null, which the callers take as a missing control and leave
// unwired.
engine::GameObject* childObject(engine::GameObject* parent, int index) {
    if (!parent || index >= parent->transform().childCount()) return nullptr;
    return &parent->transform().child(index)->gameObject();
}

std::uint64_t localClientId() {
    const online::ChessRoomManager* rooms = online::ChessRoomManager::Instance();
    return rooms ? rooms->MyClientID() : 0;
}

online::ChessGameType sceneGameType() {
    const GameManagerBase* manager = GameManagerBase::Instance();
    return manager ? manager->gameType : online::ChessGameType::None;
}

// Press and release are subscribed together, since a press without its release would leave the
// scrolling running.
void onPressAndRelease(engine::GameObject* holder, std::function<void()> press,
                       std::function<void()> release) {
    auto* trigger = holder ? holder->getComponentInChildren<engine::PointerTrigger>(true) : nullptr;
    if (!trigger) return;
    trigger->onPointerDown.subscribe(std::move(press));
    trigger->onPointerUp.subscribe(std::move(release));
}

}  // namespace

void GameUIBase::SetTime(float total, float current) {
    show(txt_timeTotal, wholeSeconds(total));
    show(txt_timeCurrentLoop, wholeSeconds(current));
}

void GameUIBase::SetWin(bool w) {
    showResult(w ? "您胜利了！" : "您失败了");
}

void GameUIBase::SetDraw() {
    showResult("平局");
}

void GameUIBase::SetWinner(const std::string& seatName) {
    showSeatResult(seatName, "胜", " wins");
}

void GameUIBase::SetLoser(const std::string& seatName) {
    showSeatResult(seatName, "负", " loses");
}

// The English words bring their own leading space while the Chinese word follows the name
// directly, so callers pass the bare seat name.
void GameUIBase::showSeatResult(const std::string& seatName, const char* cnWord,
                                const char* enWords) {
    bool cn = DisplayLanguage::current().isCn();
    showResultText(LanguageDic::CurrentText(seatName) + (cn ? cnWord : enWords));
}

void GameUIBase::showResult(const std::string& cn) {
    showResultText(LanguageDic::CurrentText(cn));
}

// The first label under panel_over is taken for the result; a label placed ahead of it in the
// hierarchy would receive the text instead.
void GameUIBase::showResultText(const std::string& text) {
    if (!panel_over) return;
    panel_over->setActive(true);
    show(firstLabel(panel_over), text);
}

void GameUIBase::ShowInfo(const std::string& info) {
    if (!panel_info) return;
    panel_info->setActive(true);
    show(firstLabel(panel_info), info);
}

// A plain value change would come back through the onValueChanged handler wired at start, as if
// the player had dragged the slider.
void GameUIBase::SetReplayProgressWithoutNotify(float value) {
    if (engine::Slider* slider = replaySlider()) slider->setValueWithoutNotify(value);
}

// ---- hooks

void GameUIBase::onEnable() {
    // The handler captures this, so the subscription must not outlive the component; onDisable
    // drops it by the stored id.
    if (online::DBManager* db = online::DBManager::Instance())
        rankSubscription_ = db->Rank100Callback.subscribe(
            [this](const std::vector<online::UserGameScore>& scores,
                   const online::UserGameScore& mine) { Rank100Callback(scores, mine); });
}

void GameUIBase::onDisable() {
    if (online::DBManager* db = online::DBManager::Instance())
        db->Rank100Callback.unsubscribe(rankSubscription_);
    rankSubscription_ = 0;
}

// The handlers added here are not removed again, so a second run would make one click raise its
// action twice. Widgets bound after this point stay unwired.
void GameUIBase::start() {
    wireReplayControls();
    wireRankControls();
}

void GameUIBase::update() {
    if (!panel_rank100 || !panel_rank100->activeInHierarchy()) return;
    if (engine::ScrollView* view = rankScrollView()) {
        // Scaling by deltaTime keeps the speed independent of the frame rate: a frame of 0.02 s
        // with direction 1 moves the position by 0.002. The clamp stops it at the ends while the
        // control is still held.
        float moved =
            world().time().deltaTime * kScrollPerSecond * static_cast<float>(rankPanelScrollDir_);
        view->verticalNormalizedPosition =
            std::clamp(view->verticalNormalizedPosition + moved, 0.0f, 1.0f);
    }
}

// ---- wiring

void GameUIBase::wireReplayControls() {
    if (btn_lose) btn_lose->onClick.subscribe([this] { OnLoseClicked.raise(); });
    if (btn_replay)
        btn_replay->onClick.subscribe([this] {
            if (panel_over) panel_over->setActive(false);
            OnReplay.raise();
            if (slider_replayProgress) slider_replayProgress->gameObject().setActive(true);
        });
    if (engine::Slider* slider = replaySlider())
        slider->onValueChanged.subscribe([this](float v) { OnReplayProgressUpdated.raise(v); });
    if (slider_replayProgress) {
        auto buttons =
            slider_replayProgress->gameObject().getComponentsInChildren<engine::Button>(true);
        // Matched to the buttons by hierarchy order: the first steps forward, the second backward.
        // The loop's bound copes with fewer than two buttons and ignores further ones.
        const int directions[] = {+1, -1};
        for (size_t i = 0; i < std::min<size_t>(buttons.size(), 2); ++i)
            buttons[i]->onClick.subscribe(
                [this, dir = directions[i]] { OnReplayProgressButtonClick.raise(dir); });
    }
    // The back button has no field of its own. It is the first button under panel_over, so
    // btn_replay has to come after it, or the replay button would also load the menu.
    if (auto* back =
            panel_over ? panel_over->getComponentInChildren<engine::Button>(true) : nullptr)
        back->onClick.subscribe([this] { world().loadScene(kMenuScene); });
}

void GameUIBase::wireRankControls() {
    // The controls are addressed by position, so a child inserted ahead of them in panel_rank100
    // would shift the wiring to the wrong objects.
    if (engine::GameObject* holder = childObject(panel_rank100, 2))
        btn_clearNegScore = holder->getComponentInChildren<engine::Button>(true);
    if (btn_rank100) btn_rank100->onClick.subscribe([this] { requestRank100(); });
    if (btn_clearNegScore) btn_clearNegScore->onClick.subscribe([this] { clearNegScore(); });
    auto release = [this] { rankPanelScrollDir_ = 0; };
    onPressAndRelease(
        childObject(panel_rank100, 3), [this] { rankPanelScrollDir_ = 1; }, release);
    onPressAndRelease(
        childObject(panel_rank100, 4), [this] { rankPanelScrollDir_ = -1; }, release);
}

// ---- rank list

void GameUIBase::requestRank100() {
    // A click while an answer is due is ignored; a second request would otherwise add the same
    // rows twice.
    if (isWaitingServer_ || !panel_rank100) return;
    panel_rank100->setActive(true);
    // Child 0 is the header, so a count above 1 means that rows of an earlier answer are still
    // there. They are shown again without a request; only clearNegScore empties them.
    if (rank100Parent && rank100Parent->childCount() > 1) {
        engine::Log::info(kModule, "Rank Parent child >1,return");
        return;
    }
    engine::Log::info(kModule, "Request Rank100...");
    sendRank100Request();
}

void GameUIBase::clearNegScore() {
    engine::Log::info(kModule, "ClearNegScore...");
    if (online::DBManager* db = online::DBManager::Instance())
        db->ClearNegScoreServerRpc(localClientId(), sceneGameType());
    clearRows();
    // An answer still on its way was made before the clear; the list must come from a later one.
    if (isWaitingServer_) ++staleAnswers_;
    sendRank100Request();
}

void GameUIBase::sendRank100Request() {
    // Set before the call: if the answer were raised inside it, setting the flag afterwards would
    // leave it on for good.
    isWaitingServer_ = true;
    if (online::DBManager* db = online::DBManager::Instance())
        db->Rank100RequestServerRpc(localClientId(), sceneGameType());
}

void GameUIBase::Rank100Callback(const std::vector<online::UserGameScore>& scores,
                                 const online::UserGameScore& myScore) {
    // Relies on answers arriving in the order of their requests. With one request open, two clears
    // send two more and raise staleAnswers_ to 2; the first two answers are dropped and the third
    // fills the list. isWaitingServer_ stays on meanwhile, as the wanted answer is still due.
    if (staleAnswers_ > 0) {
        --staleAnswers_;
        return;
    }
    isWaitingServer_ = false;
    // If the panel was closed in the meantime, no rows are made, so the next opening finds only
    // the header and asks again. The test of rank100Parent also covers addRow, which uses it
    // unchecked.
    if (panel_rank100 && panel_rank100->activeInHierarchy() && rank100Parent) {
        addRow(myScore, true);
        for (const online::UserGameScore& s : scores) addRow(s, false);
    }
    layoutRows();
}

void GameUIBase::clearRows() {
    if (!rank100Parent) return;
    // Gathered first, because destroying rows while walking the children would shift the indexes.
    std::vector<engine::GameObject*> rows;
    for (int i = 1; i < rank100Parent->childCount(); ++i)
        rows.push_back(&rank100Parent->child(i)->gameObject());
    for (engine::GameObject* row : rows) world().destroyImmediate(row);
}

void GameUIBase::addRow(const online::UserGameScore& s, bool own) {
    engine::GameObject* row = world().service<engine::Templates>().instantiate(
        panel_rankPrefab, &rank100Parent->gameObject());
    RankPanel* panel = row ? row->getComponent<RankPanel>() : nullptr;
    if (!panel) return;
    panel->Set(s);
    if (own) panel->SetColor(engine::Color::red());
}

// Stacks the content's children from the top and makes the scroll view as tall as they are.
void GameUIBase::layoutRows() {
    if (!rank100Parent) return;
    // A header, the own row and two others, each 32 high, get the offsets 0, 32, 64 and 96, and
    // the content height becomes 128. Inactive children and those without a widget take no space.
    float y = 0;
    for (engine::Transform* child : rank100Parent->children()) {
        auto* w = child->gameObject().getComponent<engine::Widget>();
        if (!w || !child->gameObject().activeSelf()) continue;
        w->anchor = w->pivot = {0, 0};
        w->offset = {w->offset.x, y};
        y += w->size.y;
    }
    if (engine::ScrollView* view = rankScrollView()) view->contentHeight = y;
}

engine::Slider* GameUIBase::replaySlider() const {
    return slider_replayProgress
               ? slider_replayProgress->gameObject().getComponentInChildren<engine::Slider>(true)
               : nullptr;
}

// The scroll view has no binding; the first one under panel_rank100 is used, and null leaves
// scrolling and content height alone.
engine::ScrollView* GameUIBase::rankScrollView() const {
    return panel_rank100 ? panel_rank100->getComponentInChildren<engine::ScrollView>(true)
                         : nullptr;
}

}  // namespace framework
