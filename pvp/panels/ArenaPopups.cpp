/*
 * Drives three PvP panels: the wait for a match, the grade-up pop-up and the arena hub. The pop-up
 * takes its items as panel arguments, shows them, and credits them to the bag once, on closing or
 * on being opened again. The hub compares the player's stars with the ladder's threshold at each
 * opening and keeps the result in `locked`, which its ladder button reads later. Season end, star
 * threshold and grade come from small helpers that fall back to zero or empty text when player
 * data or config is not there.
 */
#include "pvp/panels/ArenaPopups.h"

#include <any>
#include <memory>
#include <string>

#include "core/Common.h"
#include "core/GameTime.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"
#include "modes/ModeRules.h"
#include "modes/PvePanelArgs.h"
#include "modes/PveSystem.h"
#include "player/ItemSystem.h"
#include "protocol/player/personal.h"
#include "pvp/PvpSystem.h"
#include "pvp/panels/ArenaItemIcon.h"
#include "pvp/panels/PvpPanelParts.h"
#include "screens/heroes/ScreenParts.h"
#include "tutorial/GuideManager.h"

using screenparts::SetShown;
using screenparts::SetText;

namespace {

constexpr int64_t kPvpSeason = 4;
constexpr int32_t kLadderCheckPoint = 10000;

int32_t SeasonEnd() {
    const PlayerModel* player = pvppanels::LoadedPlayer();
    // Each link down to the personal record may be absent, and then the end time is 0.
    if (!player || !player->playerData || !player->playerData->personal()) return 0;
    return static_cast<int32_t>(modes::SeasonOf(*player->playerData->personal(), kPvpSeason).end_time());
}

int32_t LadderStars() {
    const table::CommonDefine* common = pvppanels::Common();
    // Without the common table the threshold is 0, so no star count of 0 or more is held back by
    // it.
    return common ? common->EndLessLadderOpenStar : 0;
}

// The grade picture and texts of the player's medals; none for a grade of none.
void ShowGrade(engine::Image* picture, engine::Text* level, engine::Text* name, engine::Text* medal) {
    const PlayerModel* player = pvppanels::LoadedPlayer();
    // Without a loaded player the medals count as 0 and the grade is looked up for that. The
    // number is shown even when no grade is found; picture, level and name are then emptied, so
    // nothing stays from an earlier opening.
    const int32_t medals = player ? player->m_medal : 0;
    const table::ArenaDefine* grade = pvppanels::Grade(medals);
    if (picture) picture->SetSpriteName(grade ? grade->ArenaIcon : std::string());
    SetText(medal, std::to_string(medals));
    SetText(level, grade ? Corvane::UILocalize::Get(grade->Des, grade->Level) : std::string());
    SetText(name, grade ? Corvane::UILocalize::Get(grade->Name) : std::string());
}

}  // namespace

// ---- matching wait -----------------------------------------------------------------------------

void MatchingController::Build(engine::UINode& root) {
    root.Image("Bg", "common_bg").Stretch();
    engine::UINode window = root.Child("Window").Stretch();
    window.Text("Text", "Pvp_Matching").Size(600, 60).Pos(0, 80);
    window.Image("Waiting", "icon_loading").Size(100, 100);
    window.Button("ButtonCancel", "btn_blue", "Common_Button_No").Size(220, 90).Pos(0, -200);
}

void MatchingController::Awake() {
    UIController::Awake();
    if (m_button_match_cancel) m_button_match_cancel->onClick.AddListener([this] { OnclickMatchCancel(); }, Life());
}

void MatchingController::Open() { UIController::Open(); }
void MatchingController::Close() { UIController::Close(); }
// The back key takes the same way as the cancel button, so the server is told as well. Closing the
// panel alone would leave the search running there.
void MatchingController::OnClickEscape() { OnclickMatchCancel(); }

void MatchingController::OnclickMatchCancel() {
    // Kept as the game has it: the match callback stays pending, so a match found after the
    // cancel still opens the prepare panel.
    if (PvpSystem::Instance) PvpSystem::Instance->CSCancelPvpMatch();
    // The panel closes at once, without waiting for an answer to the cancel.
    UIManager::Close(UIPanel::Matching);
}

// ---- grade-up pop-up ---------------------------------------------------------------------------

bool PvpGradeUpArgs::FromObjects(const UIObjects& objs, PvpGradeUpArgs& out, std::string&) {
    // Cleared first, so that an opening without items does not inherit the list of an earlier one.
    out.items.reset();
    if (objs.empty()) return true;
    // The pointer form of any_cast gives null for another type instead of throwing. Such an
    // argument counts as no items, and the pop-up still opens.
    if (const auto* list = std::any_cast<std::vector<ItemModel>>(&objs[0])) out.items = *list;
    return true;
}

void PvpGradeUpController::Build(engine::UINode& root) {
    root.Image("Bg").Stretch().Tint({0, 0, 0, 0.7f});
    engine::UINode window = root.Child("Window").Size(900, 640);
    window.Image("Picture").Size(260, 260).Pos(0, 150);
    window.Text("Level").Size(400, 40).Pos(0, 0);
    window.Text("Name").Size(400, 40).Pos(0, -40);
    window.Text("Medal").Size(200, 40).Pos(0, -80);
    window.Text("RewardWords", "UI_Reward").Size(300, 40).Pos(0, -130);
    engine::UINode items = window.Child("Items").Size(800, 110).Pos(0, -200);
    auto* row = items.Add<engine::HorizontalLayoutGroup>();
    // Cells keep their own width; with forced expansion a few items would be spread over the whole
    // 800 of the row.
    row->childForceExpandWidth = false;
    // The template cell is inactive. Open makes the shown cells from it, one per item.
    engine::UINode item = items.Child("Item").Size(90, 90).Active(false);
    ArenaItemIcon::Build(item);
    window.Button("ButtonClose", "btn_yellow", "Common_Button_Yes").Size(220, 80).Pos(0, -290);
}

void PvpGradeUpController::Awake() {
    ArgsPanel<PvpGradeUpArgs>::Awake();
    if (Button_CloseArenaLvUp) Button_CloseArenaLvUp->onClick.AddListener([this] { OnClickClose(); }, Life());
}

void PvpGradeUpController::Open() {
    ArgsPanel<PvpGradeUpArgs>::Open();
    // A second opening over one not closed yet: its items are credited before being replaced.
    CreditItems();
    // Taken as a copy and owned by the panel until CreditItems empties it. From here on modelList
    // stands for items shown but not yet credited.
    modelList = args.items;
    // The reward heading is hidden both when no list was passed and when the list is empty.
    const bool any = modelList && !modelList->empty();
    SetShown(Obj_RewardWords.get(), any);
    if (modelList && ArenaModelParent && ArenaModel) {
        const int32_t count = static_cast<int32_t>(modelList->size());
        UIManager::ClonePrefab(ArenaModelParent.get(), ArenaModel.get(), count);
        engine::Transform* parent = ArenaModelParent->transform();
        // Cell i gets item i. The loop is bounded by both counts, so a missing cell only leaves an
        // item unshown: CreditItems works from the list, not from the cells.
        for (int32_t i = 0; i < count && i < parent->childCount(); ++i)
            if (auto* cell = parent->GetChild(i)->gameObject()->GetComponent<ArenaItemIcon>())
                cell->Init((*modelList)[static_cast<size_t>(i)]);
    }
    ShowGrade(Image_Arena.get(), Text_ArenaLv.get(), Text_ArenaName.get(), Text_MedalNum.get());
}

void PvpGradeUpController::Close() {
    ArgsPanel<PvpGradeUpArgs>::Close();
    // However the pop-up goes (its button, the back key), the items it showed reach the bag.
    CreditItems();
}

// Only asks for the panel to be closed; the crediting is left to Close, so that the button and the
// back key share one path.
void PvpGradeUpController::OnClickClose() { UIManager::Close(UIPanel::PvpGradeUp); }

void PvpGradeUpController::CreditItems() {
    if (!modelList) return;
    // The list is moved out and reset before AddItems runs. Any further call, such as Close after
    // a reopening's credit or one made from within AddItems, finds nothing and returns, so no item
    // is added twice.
    const std::vector<ItemModel> items = std::move(*modelList);
    modelList.reset();
    if (!items.empty() && ItemSystem::Instance) ItemSystem::Instance->AddItems(items, true);
}

// ---- arena hub ---------------------------------------------------------------------------------

void ArenaController::Build(engine::UINode& root) {
    root.Image("Bg", "common_bg").Stretch();
    engine::UINode window = root.Child("Window").Stretch();
    window.Button("ButtonPvp", "btn_arena", "UI_Pvp").Size(400, 500).Pos(-250, 0);
    // The closing time and the lock both hang under the ladder button at the same height. Open
    // shows one of the two, never both.
    engine::UINode ladder = window.Button("ButtonLadder", "btn_ladder", "UI_EndlessLadder").Size(400, 500).Pos(250, 0);
    ladder.Text("CloseTime").Size(300, 40).Pos(0, -200);
    engine::UINode lock = ladder.Image("Lock", "icon_lock").Size(400, 500);
    lock.Text("Text").Size(360, 40).Pos(0, -200);
    window.Button("ButtonClose", "btn_close").Size(80, 80).Pos(580, 330);
    root.Add<ArenaController>();
}

void ArenaController::RegisterTemplate() { engine::RegisterUITemplate(kTemplateName, Build); }

void ArenaController::Awake() {
    UIController::Awake();
    if (Button_Pvp) Button_Pvp->onClick.AddListener([this] { JumpToPvp(); }, Life());
    if (Button_EndLessLadder) Button_EndLessLadder->onClick.AddListener([this] { JumpToEndLessLadder(); }, Life());
    if (Button_Close) Button_Close->onClick.AddListener([this] { CloseUI(); }, Life());
}

void ArenaController::Open() {
    UIController::Open();
    const int32_t stars = PveSystem::Instance ? PveSystem::Instance->Star() : 0;
    // Having exactly the needed stars is enough: with a threshold of 30, 29 is locked and 30 is
    // open. The flag is set only here, so stars gained while the hub is open count from its next
    // opening.
    locked = stars < LadderStars();
    SetShown(Obj_LadderLock.get(), locked);
    SetShown(Text_EndLessCloseTime.get(), !locked);
    // Written even when unlocked; the text is a child of the lock image and is hidden with it.
    SetText(Text_LockLadder.get(), Corvane::UILocalize::Get("UI_EndlessUnlock", LadderStars()));
}

void ArenaController::Close() { UIController::Close(); }

void ArenaController::Update() {
    // The remaining time is recomputed on every update rather than counted down, so it follows the
    // game clock and a changed season record. An end of 5000 at time 4400 shows 600 seconds.
    SetText(Text_EndLessCloseTime.get(), Common::TimeShow(SeasonEnd() - GameTime::GameSystemTime(), false));
}

void ArenaController::JumpToPvp() {
    UIManager::Open(UIPanel::Pvp);
    // The cooldown request and the tutorial step follow the opening, and each is skipped when its
    // system does not exist. The PvP panel opens either way.
    if (PvpSystem::Instance) PvpSystem::Instance->CSGetPvpTreasureboxCdTime();
    if (GuideManager::Instance) GuideManager::Instance->OnClickPvp();
}

void ArenaController::JumpToEndLessLadder() {
    // The ladder button still answers while locked: it names the stars needed and opens nothing.
    if (locked) {
        screenparts::TipsRedText(Corvane::UILocalize::Get("UI_EndlessUnlock", LadderStars()));
        return;
    }
    UIManager::Open(PveArgs{.type = table::BattleType::EndlessLadder, .checkPoint = kLadderCheckPoint});
}

// The hub is left by opening the main panel; it makes no Close call of its own.
void ArenaController::CloseUI() { UIManager::Open(UIPanel::Main); }
