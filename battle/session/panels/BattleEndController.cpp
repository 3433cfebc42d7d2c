/*
 * Shows the result of a finished battle, credits what it earned, and leads on to a restart, a
 * replay or the way out. Open resets everything kept from an earlier opening, copies the
 * arguments, and lets one Init method per battle type decide which widgets show and what is
 * credited. Those methods leave their amounts in heroExp, playerExp and ShowAddItemList. The Run
 * routine then plays the experience, rewards and chest in turn, and the buttons stay blocked until
 * it is through. The quit button shows the collected items as tips. The replay list is fetched
 * only when it is asked for, and Build lays out the widget tree that the code looks up by path.
 */
#include "battle/session/panels/BattleEndController.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "battle/convert/BattleConvert.h"
#include "battle/session/BattlePanelArgs.h"
#include "battle/session/BattleScores.h"
#include "battle/session/BattleSystem.h"
#include "battle/session/panels/BattleController.h"
#include "battle/session/panels/PanelTips.h"
#include "battle/session/panels/ReplayVideo.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/battle/BattleResult.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/SpawnManager.h"
#include "battle/view/hud/VideoReport.h"
#include "commerce/ChestHelper.h"
#include "config/CommonRules.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/Tips.h"
#include "core/ui/UIArgs.h"
#include "core/ui/UIManager.h"
#include "core/ui/WidgetHooks.h"
#include "engine/Animator.h"
#include "engine/Color.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Waits.h"
#include "engine/WebForm.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIBuilder.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/PveSystem.h"
#include "modes/windows/RankRowParts.h"
#include "modes/windows/RankRows.h"
#include "museum/MuseumPanelArgs.h"
#include "museum/MuseumSystem.h"
#include "net/NetManager.h"
#include "player/Accessors.h"
#include "player/CardSetSystem.h"
#include "player/HeroSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"
#include "protocol/battle/battle_log.h"
#include "protocol/meta/guide.h"
#include "pvp/PvpPanelArgs.h"
#include "screens/common/MailTo.h"
#include "screens/main/MainController.h"
#include "services/AppsFlyerHandle.h"
#include "services/ShareManager.h"
#include "services/log/AliyunOssController.h"
#include "tutorial/GuideManager.h"

namespace {

using table::BattleType;

// BattleInfo's Mode packs two numbers: the battle type is Mode / 100000 and the mode's own
// argument, such as a check point id, is Mode % 100000. A Mode of 300031 therefore holds type 3
// and argument 31, so an argument must stay below 100000.
constexpr int32_t kModeArgument = 100000;
constexpr engine::Color kRed(1, 0, 0, 1);

// Accepts null, as do the overload below and SetText, so a widget that is absent from the layout
// costs only its own step and callers need no checks.
void Show(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}
void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
void SetText(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

using accessors::Tables;
// Null until the tables are there. Callers then fall back to a neutral value, mostly 0, so a
// missing table yields no cost and no reward instead of a crash.
const table::CommonDefine* CommonRow() { return Tables() ? Tables()->GetCommon() : nullptr; }

// The channels of the publisher and its attribution SDK.
bool AttributionChannel() {
    // A plain range test on the enum values: a channel inserted between these two in the enum is
    // taken in as well, and one added outside them is left out.
    const auto channel = static_cast<int32_t>(Setting::ChannelType);
    return channel >= static_cast<int32_t>(ChannelType::Japan_Android) &&
           channel <= static_cast<int32_t>(ChannelType::Tavro_Ios);
}

// On other channels, or while the SDK handle does not exist, the event is dropped without a log.
void Attribution(const std::string& name) {
    if (AttributionChannel() && AppsFlyerHandle::Instance) AppsFlyerHandle::Instance->AddAppsflyEvent(name);
}

// The open's battle type, or none when it is no type the screen shows.
std::optional<BattleType> TypeOf(BattleType value) {
    // The switch in Open relies on this list: a type added here also needs a case there, or its
    // result opens without any mode set-up.
    switch (value) {
        case BattleType::Pve:
        case BattleType::Endless:
        case BattleType::Invade:
        case BattleType::Pvp:
        case BattleType::EndlessLadder:
        case BattleType::Dungen:
        case BattleType::DailyZone:
        case BattleType::ClimbingTower:
        case BattleType::Museum: return value;
        default: return std::nullopt;
    }
}

// Whether any floating tip is on screen.
bool TipsShown() {
    // A line counts only while its object is active in the hierarchy, so pooled lines that are
    // switched off do not hold up Run, which polls this.
    TipsController* tips = accessors::Tips();
    if (!tips) return false;
    for (const auto& line : tips->m_list_tips)
        if (const TipsInfo* info = line.Get(); info && info->gameObject()->activeInHierarchy()) return true;
    return false;
}

}  // namespace

// ---- the rules -------------------------------------------------------------------------------------

int32_t BattleEndController::BaseGems(int32_t wave, int32_t rewardRepeat, int32_t waveCount) {
    // The reward grows with the square of the share of waves reached. With a repeat reward of 100
    // and 10 waves, reaching wave 5 gives 5 * 500 / 10 / 10 = 25, and reaching wave 10 gives the
    // full 100. A stage without waves gives 0, which also avoids the division by zero.
    if (waveCount == 0) return 0;
    const float w = static_cast<float>(wave);
    const float n = static_cast<float>(waveCount);
    return static_cast<int32_t>(std::floor(w * (w * static_cast<float>(rewardRepeat)) / n / n));
}

// Cuts an amount so that the day's total does not pass the cap. With 90 gained today and a cap of
// 100, 20 more becomes 10; with 120 already gained it becomes 0, not -20. The sum is made in 64
// bits so that large values cannot overflow before the comparison.
int32_t BattleEndController::GemsUnderCap(int32_t a, int32_t today, int32_t cap) {
    if (static_cast<int64_t>(today) + a > cap) return std::max(0, cap - today);
    return a;
}

std::string BattleEndController::getVideoUrl(const std::string& base) {
    // Without a loaded player the address goes out as it stands in the table.
    const PlayerModel* player = accessors::LoadedPlayer();
    if (!player) return base;
    using engine::WebForm;
    // The parameters are joined on with "&", so the base must already carry a query string. The
    // values are escaped because a player's name may hold "&" or spaces, which would otherwise
    // split or break the query.
    return base + "&uid=" + WebForm::Escape(std::to_string(player->m_player_id)) +
           "&nickname=" + WebForm::Escape(player->m_name) +
           "&icon=" + WebForm::Escape(std::to_string(player->m_headId)) +
           "&iconframe=" + WebForm::Escape(std::to_string(player->m_frameId));
}

// An empty string means that the stage has no event of its own; InitPve tests for it before
// sending. The numbers are check point ids, so they have to follow the table when stages are
// renumbered.
std::string BattleEndController::StageEvent(int32_t checkPointId) {
    switch (checkPointId) {
        case 31: return "af_tutorial_completion";
        case 23: return "af_clear_chapter1";
        case 56: return "af_clear_chapter2";
        case 97: return "af_clear_chapter3";
        case 146: return "af_clear_chapter4";
        case 195: return "af_clear_chapter5";
        case 244: return "af_clear_chapter6";
        case 293: return "af_clear_chapter7";
        case 342: return "af_clear_chapter8";
        case 391: return "af_clear_chapter9";
        default: return {};
    }
}

// ---- life --------------------------------------------------------------------------------------------

void BattleEndController::Awake() {
    // The helper is added when the prefab lacks it. The later null checks on it cover the time
    // before Awake has run.
    chestHelper = gameObject()->GetComponent<ChestHelper>();
    if (!chestHelper) chestHelper = gameObject()->AddComponent<ChestHelper>();
    // The listeners capture this and are therefore tied to Life(), which keeps a click from
    // reaching the screen once it is gone.
    const auto bind = [this](engine::Button* button, void (BattleEndController::*click)()) {
        if (button) button->onClick.AddListener([this, click] { (this->*click)(); }, Life());
    };
    bind(ShareButton.get(), &BattleEndController::OnclickShare);
    bind(ReplayButton.get(), &BattleEndController::OnclickReplay);
    bind(RestartButton.get(), &BattleEndController::OnclickRestart);
    bind(QuitButton.get(), &BattleEndController::OnclickQuit);
    bind(Button_Hero.get(), &BattleEndController::JumpToHero);
    bind(Button_Tower.get(), &BattleEndController::JumpToTower);
    bind(Button_Replay.get(), &BattleEndController::JumpToReplay);
}

// Gives 0 when there is no battle or no record, and CheckPoint then looks up row 0.
int32_t BattleEndController::ModeArgument() const {
    return battle && battle->BattleInfo ? battle->BattleInfo->Mode % kModeArgument : 0;
}

// The gate for progress, rewards and energy in most modes: a refused result or a watched replay
// still shows its outcome but earns and costs nothing. Check it before adding any new credit to an
// Init method.
bool BattleEndController::Credited() const { return !refused && battle && !battle->BattleInfo->IsReplay; }

// Null when the tables are missing or hold no such row; only meaningful for modes whose argument
// is a check point id.
const table::CheckPointDefine* BattleEndController::CheckPoint() const {
    return Tables() ? Tables()->GetCheckPointByid(ModeArgument(), nullptr) : nullptr;
}

// The order inside matters: the old state is cleared first, then the arguments are copied, then
// all optional widgets are hidden, and only then does the mode's Init method turn its own widgets
// on. The hero bars and Run come after it because they read the experience it sets.
void BattleEndController::Open() {
    UIController::Open();
    const std::optional<BattleType> kind = TypeOf(args.type);
    if (!kind || !args.battle) {
        // A broken open: nothing is shown and the opener goes on.
        base::LogError("BattleEnd: the open names no battle type or no battle; nothing shown");
        UIManager::Close(this);
        return;
    }
    // The battle screen's Close only unbinds it and leaves the battle standing, so the battle
    // pointer in the arguments can still be read below.
    UIManager::Close(UIPanel::Battle);
    if (UIManager::Instance && UIManager::Instance->m_obj_waiting) UIManager::Instance->m_obj_waiting->SetActive(false);
    IsInitVideo = false;
    m_ranksAsked = false;
    Show(Obj_Replay.get(), false);
    // Cleared so that a jump chosen on an earlier result does not steer this one's quit.
    JumpId = kJumpNone;
    // The battle may have run at another speed; the result screen starts at normal speed.
    engine::Time::SetTimeScale(1);
    addGem = false;
    addedGems = 0;
    // The same object may be opened for battle after battle. Without these clears the item lists
    // would grow, and the next quit would show the previous battle's items as tips again.
    chestList.clear();
    itemModeList.clear();
    ShowAddItemList.clear();
    type = *kind;
    battle = args.battle;
    refused = args.refused;
    chestList = args.chests;
    itemModeList = args.items;
    if (GuideManager::Instance) GuideManager::Instance->InvokeAction(GuideAction::OnBattleEnd);

    // Everything a mode may show starts hidden, so an Init method mostly turns things on. A new
    // optional widget belongs in this list too, or it stays visible from an earlier battle of
    // another mode.
    for (engine::GameObject* go :
         {WinGo.get(), LoseGo.get(), Obj_LayOut2.get(), WinCupGo.get(), WinStarGo.get(), LoseCupGo.get(),
          LoseStarGo.get(), WinStarCupParentGo.get(), LoseStarCupParentGo.get(), EndlessGo.get(), EndlessScoreGo.get(),
          PvpMedalTips.get(), PvpMedalGo.get(), ChestContentGo.get(), LootGo.get(), ExtraGemsItemGo.get(), GemsGo.get(),
          FireworkGo.get()})
        Show(go, false);
    Show(HasGetExpToday.get(), false);
    Show(GemGetToday.get(), false);
    Show(ExtraGemsItem.get(), false);
    Show(GemsItem.get(), false);
    // The gem icon sits in a cell of its own, which is hidden along with it; AddGem shows both
    // again when something was really added.
    if (GemsItem) Show(GemsItem->transform()->parent()->gameObject(), false);
    Show(HeroExpTemplate.get(), false);
    godTowerExpList.clear();
    // Shown by default and taken away only by InitDailyZone, for maps that replace the hero.
    Show(LoseJumpHeroGo.get(), true);
    if (LootGo)
        if (engine::Transform* text = LootGo->transform()->Find("Text")) text->gameObject()->SetActive(true);
    // Run switches the buttons back on at its end, either directly or through ShowChestContent.
    SetButtonsEnable(false);

    // These are defaults by type. InitDailyZone and InitClimbingTower set the restart button again
    // from the result, so they have to run after this block.
    Show(ShareButton.get(), type != BattleType::DailyZone);
    Show(ReplayButton.get(), type != BattleType::Invade);
    Show(ReportButton.get(), type == BattleType::Pvp);
    Show(RestartButton.get(),
         type == BattleType::Pve || type == BattleType::Endless || type == BattleType::EndlessLadder);
    // Set on each opening because InitClimbingTower may have changed the label to "UI_Next" last
    // time.
    SetText(RestartText.get(), Corvane::UILocalize::Get("Fight_Button_Set_Restart"));

    heroExp = 0;
    playerExp = 0;
    // Empties the helper, so a mode that hands over no rewards does not show or open those of the
    // previous battle.
    if (chestHelper) chestHelper->SetItems({});
    switch (type) {
        case BattleType::Pve: InitPve(); break;
        case BattleType::Endless:
        case BattleType::EndlessLadder: InitEndless(); break;
        case BattleType::Invade: InitInvade(); break;
        case BattleType::Pvp: InitPvp(); break;
        case BattleType::DailyZone: InitDailyZone(); break;
        case BattleType::Dungen: InitDungen(); break;
        case BattleType::ClimbingTower: InitClimbingTower(); break;
        default: break;
    }
    // Needs heroExp from the Init method above; a value below 1 hides the hero's bar.
    SetHeroBars();
    if (LootGo && LootGo->activeSelf() && !addGem && itemModeList.empty()) Show(NoRewardGo.get(), false);
    if (!refused) {
        BattleScores::CommitAchieve(*battle);
        BattleScores::CommitBattlePass(*battle);
    }
    // Started after the Init method because the routine takes playerExp, heroExp, the bars and the
    // chest helper's contents as they now stand.
    StartCoroutine(Run());
    if (auto* main = UIManager::FindPanel<MainController>()) main->RefreshCheckPoint();
}

// The two button groups and the blocking layer are opposites: one side shows exactly while the
// other is hidden. Only enabling plays a clip.
void BattleEndController::SetButtonsEnable(bool enable) {
    Show(LeftButtonGo.get(), enable);
    Show(RightButtonGo.get(), enable);
    Show(BlockGo.get(), !enable);
    if (enable) PlayQueued("BattleEnd3");
}

// Without an Animation component on the screen this does nothing, and no caller waits for a clip
// to finish.
void BattleEndController::PlayQueued(const char* clip) {
    if (auto* animation = gameObject()->GetComponent<engine::Animation>()) animation->PlayQueued(clip);
}

void BattleEndController::SetHeroBars() {
    // A battle without hero experience hides the main bar and leaves godTowerExpList empty, which
    // in turn makes Run skip the "BattleEnd2" clip.
    if (heroExp < 1) {
        if (MainHeroExp) MainHeroExp->SetHeroVisible(false);
        return;
    }
    auto set = CardSetSystem::Instance ? CardSetSystem::Instance->GetDefaultCardSet() : nullptr;
    HeroSystem* heroes = HeroSystem::Instance;
    if (!set || set->m_heros.empty() || !heroes) return;
    // The first id in the default card set fills the main bar and the rest fill clones of the
    // template. With ids {7, 8, 9}, further is 2: bar 0 shows 8 and bar 1 shows 9.
    const std::vector<int32_t>& ids = set->m_heros;
    if (MainHeroExp) {
        MainHeroExp->SetHero(heroes->GetHero(ids.front()));
        MainHeroExp->SetHeroVisible(true);
    }
    engine::GameObject* bar = HeroExpTemplate.get();
    if (!bar) return;
    const auto further = static_cast<int32_t>(ids.size()) - 1;
    UIManager::ClonePrefab(bar->transform()->parent()->gameObject(), bar, further);
    engine::Transform* parent = bar->transform()->parent();
    // The clones are read by child index from 0, so the template's parent must hold nothing but
    // these bars.
    for (int32_t i = 0; i < further; ++i) {
        auto* other = parent->GetChild(i)->gameObject()->GetComponent<BattleEndHeroExp>();
        if (!other) continue;
        other->SetHero(heroes->GetHero(ids[static_cast<size_t>(i) + 1]));
        other->SetHeroVisible(true);
        // Only bars that were really set up are listed; Run walks this list to hand out the shared
        // experience.
        godTowerExpList.push_back(other);
    }
}

bool BattleEndController::ShowOutcome(bool firework) {
    // One star or more is a win. A battle without a result object counts as lost, so a missing
    // result never shows the win widgets.
    const bool won = battle->BattleResult && battle->BattleResult->Star() >= 1;
    Show(WinGo.get(), won);
    Show(LoseGo.get(), !won);
    Show(Obj_LayOut2.get(), !won);
    Show(FireworkGo.get(), firework && won);
    return won;
}

void BattleEndController::ShowReplayList(bool shown) {
    // The button's parent is switched, not the button alone, so the whole replay entry disappears;
    // the neighbouring jump buttons are not under that parent.
    if (Button_Replay) Show(Button_Replay->transform()->parent()->gameObject(), shown);
}

// ---- the modes -------------------------------------------------------------------------------------

void BattleEndController::InitPve() {
    // The outcome and the star or cup marks are shown for replays too, while progress, experience,
    // energy and gems depend on Credited. A missing table row ends the method early with only the
    // outcome on screen.
    const bool won = ShowOutcome(true);
    ShowReplayList(true);
    const table::CheckPointDefine* row = CheckPoint();
    if (!row) {
        base::LogError(base::Format("BattleEnd: check point {0} has no row", ModeArgument()));
        return;
    }
    videoUrl = getVideoUrl(row->Video);
    const bool cup = row->Difficult == 4;
    Show(WinStarGo.get(), !cup);
    Show(LoseStarGo.get(), !cup);
    Show(WinCupGo.get(), cup);
    Show(LoseCupGo.get(), cup);
    Show(WinStarCupParentGo.get(), true);
    Show(LoseStarCupParentGo.get(), true);
    const int32_t current = battle->SpawnManager ? battle->SpawnManager->CurWave() + 1 : 1;
    // CurWave counts from 0, so one is added for the wave reached. A win counts as all waves;
    // otherwise the value is held between 0 and the row's count. On a stage of 10 waves, a loss
    // with CurWave at 4 counts as wave 5.
    const int32_t wave = won ? row->WaveCount : std::clamp(current, 0, std::max(row->WaveCount, 0));
    const bool replay = !Credited();
    if (!replay) {
        const int32_t score = BattleScores::PveCampaignScore(*battle);
        // Full life earns the higher gem rate. A battle without a hero counts as full life.
        const bool fullLife = !battle->Hero || battle->Hero->Prop->Life == battle->Hero->Prop->MaxLife;
        // Called after a loss as well, with won telling the two apart. Its answer decides below
        // whether the win pays hero experience, so clearing a stage again without improving pays
        // none.
        const bool improved = PveSystem::Instance && PveSystem::Instance->UpdatePveProgress(
                                                         *row, won, score, battle->BattleInfo->Result, wave, fullLife);
        if (won && GuideManager::Instance) GuideManager::Instance->OnPveBattleEnd(row->id);
        if (won) {
            if (improved) {
                heroExp = row->WinExp;
                if (const std::string event = StageEvent(row->id); !event.empty()) Attribution(event);
            }
            UseEneryAndGetExp(row->UsePower);
            Attribution("af_clear_stage");
        }
        // Gems are paid after a loss too, for the waves reached. At full life the base is
        // multiplied and rounded down: a base of 25 at a rate of 1.5 gives 37. Both numbers go to
        // AddGem, which shows the difference as the extra part.
        const int32_t gem = BaseGems(wave, row->Reward_repeat, row->WaveCount);
        const float rate = CommonRow() ? CommonRow()->PveFullHpRewardRate : 1.0f;
        const int32_t total = fullLife ? static_cast<int32_t>(std::floor(static_cast<float>(gem) * rate)) : gem;
        AddGem(total, fullLife, gem);
        SetRewards();
    }
    // Sent for replays and losses as well, since it stands outside the credited block; listeners
    // cannot take it as a sign of progress.
    if (PveSystem::Instance) PveSystem::Instance->DispatchPveEnd(row->id, won);
}

void BattleEndController::InitEndless() {
    // Endless battles have no win or loss display, only the wave and the score, and these show for
    // a replay too. Everything after the Credited test changes the player's state.
    Show(EndlessGo.get(), true);
    Show(EndlessScoreGo.get(), true);
    const int32_t wave = battle->SpawnManager ? battle->SpawnManager->CurWave() + 1 : 1;
    SetText(EndlessWaveText.get(), Corvane::UILocalize::Get("Pve_Endless_Tips_Wave", wave));
    const int32_t score = BattleScores::PveEndlessScore(*battle);
    SetText(EndlessScoreText.get(), std::to_string(score));
    if (!Credited()) return;
    const table::CheckPointDefine* row = CheckPoint();
    if (row && PveSystem::Instance)
        PveSystem::Instance->UpdatePveBranchProgress(*row, wave, score, battle->BattleInfo->Result);
    SetRewards();
    // The ladder takes its energy cost from the common table, the plain endless mode from its
    // check point row. A missing row means a cost of 0, which UseEneryAndGetExp turns into no step
    // at all.
    if (type == BattleType::EndlessLadder)
        UseEneryAndGetExp(CommonRow() ? CommonRow()->EndLessUsePower : 0);
    else
        UseEneryAndGetExp(row ? row->UsePower : 0);
}

void BattleEndController::InitInvade() {
    // A loss or an uncredited battle stops after the outcome, without loot or hero experience.
    // Boss chests from the arguments, when present, replace the normal reward lists entirely; they
    // are not added to them.
    const bool won = ShowOutcome(false);
    ShowReplayList(false);
    if (!won || !Credited()) return;
    if (const auto& chests = args.bossChests) {
        if (chestHelper) chestHelper->SetItems({}, {}, *chests, false);
        Show(LootGo.get(), true);
        if (chestHelper) chestHelper->InitAllItemNodes(ItemParent.get(), ItemTemplate.get());
    } else {
        SetRewards();
    }
    if (PveSystem::Instance) heroExp = PveSystem::Instance->m_cur_invade_heroexp;
}

void BattleEndController::InitPvp() {
    // The winner comes from the arguments' gameState, not from the battle's stars as in
    // ShowOutcome, so the two must not be mixed here.
    const bool won = args.gameState == 1;
    Show(WinGo.get(), won);
    Show(FireworkGo.get(), won);
    Show(LoseGo.get(), !won);
    Show(Obj_LayOut2.get(), !won);
    ShowReplayList(false);
    const BattleInfo& info = *battle->BattleInfo;
    if (ReportButton)
        if (auto* mail = ReportButton->gameObject()->GetComponent<MailLink>()) {
            // The report is addressed before anyone can press the button: it carries the
            // opponent's name and id and the battle's log id. Without opponent data the name is
            // empty and the id 0.
            mail->Type = MailType::ReportPvp;
            const BattleInfo* other = info.OpponentInfo;
            mail->SetAttribute({other ? other->Playerinfo.name : std::string(),
                                static_cast<int64_t>(other ? other->Playerinfo.uid : 0), info.LogID});
        }
    // The PvP tutorial's reward.
    if (GuideManager::Instance && GuideManager::Instance->pvp_guide_id != 0 && Tables()) {
        // While a PvP guide is running its reward is claimed, and a chest built from the guide's
        // table row replaces the one in the arguments. Rewards is a flat list of pairs: {5, 2, 8,
        // 1} means item 5 twice and item 8 once, and an odd last entry is ignored. This must
        // precede the win branch, which reads args.chest.
        const int32_t guide = GuideManager::Instance->pvp_guide_id;
        SprotoType::ReceiveGuideReward::request request;
        request.guide_id(guide);
        if (NetManager::Instance) NetManager::Instance->Send(request);
        ::Chest chest;
        if (const table::GuideDefine* row = Tables()->GetGuideByid(guide, nullptr))
            for (size_t i = 0; i + 1 < row->Rewards.size(); i += 2)
                chest.items.emplace_back(row->Rewards[i], row->Rewards[i + 1]);
        chest.id = chest.items.empty() ? 0 : kTutorialChest;
        args.chest = chest;
    }
    engine::GameObject* layout = nullptr;
    if (LootGo)
        if (engine::Transform* t = LootGo->transform()->Find("Loot/Layout/Layout")) layout = t->gameObject();
    const int32_t medal = args.heroMedal;
    const auto showMedal = [&] {
        Show(PvpMedalGo.get(), medal != 0);
        // to_string already writes the minus sign, so only gains get one here: 12 becomes "+12"
        // and -8 stays "-8". A change of 0 hides the widget.
        SetText(PvpMedalText.get(), (medal > 0 ? "+" : "") + std::to_string(medal));
    };
    if (won) {
        const int32_t daily = CommonRow() ? CommonRow()->PvpDailyRewardTime : 0;
        int32_t count = args.dailyVictoryCount;
        // The shown count stops at the daily limit and turns red: a seventh win with a limit of 5
        // reads as 5 of 5 in red.
        if (count > daily) {
            count = daily;
            if (HasGetExpToday) HasGetExpToday->color = kRed;
        }
        SetText(HasGetExpToday.get(), Corvane::UILocalize::Get("PVP_Tip_Exp_limit", count, daily));
        Show(HasGetExpToday.get(), true);
        heroExp = args.heroExp;
        showMedal();
        Show(LootGo.get(), true);
        if (LootGo)
            if (engine::Transform* text = LootGo->transform()->Find("Text")) text->gameObject()->SetActive(true);
        const std::optional<::Chest>& chest = args.chest;
        if (chest && chestHelper) {
            chestHelper->SetItems({}, {}, {*chest}, false);
            chestHelper->InitAllItemNodes(ItemParent.get(), ItemTemplate.get());
        }
        Show(layout, chest.has_value());
        const PlayerModel* player = accessors::LoadedPlayer();
        const table::ArenaDefine* grade =
            Tables() && player ? BattleFunc::GetGrade(*Tables(), player->m_medal) : nullptr;
        // The second entry of the grade's list is the one paid for a win. A missing grade or a
        // shorter list gives 0, and AddGem then only refreshes the day's total.
        const int32_t g = grade && grade->Reward_repeat.size() > 1 ? grade->Reward_repeat[1] : 0;
        AddGem(g, false, g);
        UseEneryAndGetExp(CommonRow() ? CommonRow()->PVPUsePower : 0);
        return;
    }
    // After a loss the reward area still opens, but its caption and item layout stay hidden and
    // the medal change is shown.
    Show(LootGo.get(), true);
    if (LootGo) {
        if (engine::Transform* text = LootGo->transform()->Find("Text")) text->gameObject()->SetActive(false);
        if (engine::Transform* loot = LootGo->transform()->Find("Loot")) loot->gameObject()->SetActive(true);
    }
    Show(HasGetExpToday.get(), false);
    showMedal();
    Show(layout, false);
}

void BattleEndController::InitDailyZone() {
    // A loss costs no energy in this mode and a credited win pays by the play count of the day.
    // Whether the battle can be run again is worked out last and replaces the default that Open
    // set for the restart button.
    const bool won = ShowOutcome(true);
    const ::Map* map = battle->Map ? battle->Map->Logical() : nullptr;
    if (map && map->mapInfo && Tables() && map->mapInfo->IsReplaceHero(*Tables())) Show(LoseJumpHeroGo.get(), false);
    ShowReplayList(false);
    if (!Credited()) return;
    DailyInstanceZoneSystem* zones = DailyInstanceZoneSystem::Instance;
    const DailyInstanceZoneSystem::OneDailyData* data = zones ? zones->CurDailyData() : nullptr;
    const table::DailyInstanceZoneDefine* zone =
        data && Tables() ? Tables()->GetDailyInstanceZoneByid(data->DailyZoneId) : nullptr;
    if (won) {
        if (zone && zone->Config == table::DailyMode::DailyModeA) {
            const table::DailyModeADefine* grade = nullptr;
            // A grade that the tables refuse is logged and leaves heroExp at 0; the rewards below
            // are still handed over.
            try {
                grade = Tables()->GetDailyDefine(zone->id, data->Grade);
            } catch (const table::PresetError& e) {
                base::LogError(e.what());
            }
            // The list is per play of the day; a play past its end takes the last entry.
            if (grade && !grade->HeroExp.empty()) {
                // With hero experience of {30, 20, 10}, play times 0, 1 and 2 give 30, 20 and 10,
                // and 5 still gives 10. The emptiness test above is needed because the clamp would
                // otherwise get an upper bound of -1.
                const auto last = static_cast<int32_t>(grade->HeroExp.size()) - 1;
                heroExp = grade->HeroExp[static_cast<size_t>(std::clamp(data->PlayTimes, 0, last))];
            }
            // Only a zone of this kind hands over its rewards.
            SetRewards();
        }
        if (zone && data) UseEneryAndGetExp(DailyInstanceZoneSystem::PlayCost(*zone, data->PlayTimes));
    }
    bool restart = false;
    // Running again needs the start request kept from this battle. A lost battle may then be
    // repeated straight away, a won one only while the zone has plays left today.
    if (zones && zones->instanceZoneBattleStartReq) {
        if (!won) {
            restart = true;
        } else if (data) {
            const DailyInstanceZoneSystem::DailyEventData* today = zones->GetDailyEventDataById(data->DailyZoneId);
            restart = today && today->playTimes < zones->GetDailyTotalTimes(data->DailyZoneId);
        }
    }
    Show(RestartButton.get(), restart);
}

void BattleEndController::InitDungen() {
    // Shows the wave reached but no score and no win or loss. A credited run pays its rewards
    // whatever the result, and its energy cost comes from the common table.
    Show(EndlessGo.get(), true);
    const int32_t wave = battle->SpawnManager ? battle->SpawnManager->CurWave() + 1 : 1;
    SetText(EndlessWaveText.get(), Corvane::UILocalize::Get("Pve_Endless_Tips_Wave", wave));
    if (!Credited()) return;
    SetRewards();
    UseEneryAndGetExp(CommonRow() ? CommonRow()->DungenUsePower : 0);
}

void BattleEndController::InitClimbingTower() {
    // Energy is taken only for a win. Open leaves the restart button hidden for this mode, so a
    // replay returns with it hidden, a loss shows it as a retry, and a win shows it as the way to
    // the next floor.
    const bool won = ShowOutcome(true);
    ShowReplayList(true);
    const int32_t level = ModeArgument();
    const bool replay = !Credited();
    if (won && !replay) {
        SetRewards();
        UseEneryAndGetExp(CommonRow() ? CommonRow()->ClimbingTowerUsePower : 0);
    }
    if (replay) return;
    if (!won) {
        Show(RestartButton.get(), true);
        return;
    }
    const PveSystem* pve = PveSystem::Instance;
    const int64_t attempts = pve && pve->ClimbingTower ? pve->ClimbingTower->count() : 0;
    const auto floors = Tables() ? static_cast<int32_t>(Tables()->ClimbingTower.size()) : 0;
    // The next floor needs both an attempt left and a higher floor in the table: with 50 floors, a
    // win on floor 50 offers none.
    const bool next = attempts > 0 && level < floors;
    Show(RestartButton.get(), next);
    if (next) SetText(RestartText.get(), Corvane::UILocalize::Get("UI_Next"));
}

// ---- rewards ---------------------------------------------------------------------------------------

void BattleEndController::SetRewards() {
    // Opens the loot area and fills it from the lists that Open copied. The helper keeps what it
    // is given here, and Run later asks it for the chest and the loose items.
    Show(LootGo.get(), true);
    if (!chestHelper) return;
    chestHelper->SetItems(itemModeList, {}, chestList, false);
    chestHelper->InitAllItemNodes(ItemParent.get(), ItemTemplate.get());
}

// Account experience follows from the energy spent: 6 energy at 10 each gives 60. Both changes,
// the energy as a negative count, are queued for the tips at quit, and playerExp is left for Run
// to animate. A cost of 0 does nothing, so no empty lines are queued.
void BattleEndController::UseEneryAndGetExp(int32_t energy) {
    if (energy == 0) return;
    if (ItemSystem::Instance) ItemSystem::Instance->UseItem(ItemId::Energy, energy, false);
    const int32_t perEnergy = CommonRow() ? CommonRow()->UsePowerExp : 0;
    ShowAddItemList.emplace_back(static_cast<int32_t>(ItemId::MuseumExpCard), energy * perEnergy);
    ShowAddItemList.emplace_back(static_cast<int32_t>(ItemId::Energy), -energy);
    playerExp = energy * perEnergy;
}

// The two amounts are raised by the player's bonus separately, because the screen shows the base
// and the full-life extra in different cells. What is added is the raised total after the daily
// cap.
void BattleEndController::AddGem(int32_t total, bool fullLife, int32_t base) {
    engine::Debug::Log(base::Format("gem {0} {1} {2}", total, fullLife, base));
    PlayerSystem* players = PlayerSystem::Instance;
    PveSystem* pve = PveSystem::Instance;
    const int32_t a = players ? players->GetMoreGem(total) : total;
    const int32_t b = players ? players->GetMoreGem(base) : base;
    Show(GemsGo.get(), true);
    Show(GemGetToday.get(), true);
    const int32_t id = CommonRow() ? CommonRow()->PveRepeatItemType : 0;
    const int32_t cap = players ? players->GetDailyoGemUpperLimit() : 0;
    const int32_t today = pve ? pve->GetGemToday : 0;
    AliyunOssController::Enqueue(base::Format("[add_daily_gem] {0} {1} {2} {3} {4}", total, pve ? pve->Star() : 0,
                                              today, players ? players->GetMonthlyGemUpperLimit() : 0,
                                              players ? players->GetMonthlyMoreGem() : 0));
    const int32_t added = GemsUnderCap(a, today, cap);
    // When the cap cuts the amount, a split into base and extra would no longer add up, so one
    // cell shows what was really added and the day's total turns red. Otherwise a raised total of
    // 37 and base of 25 show as 25 and an extra of 12.
    if (static_cast<int64_t>(today) + a > cap) {
        if (GemsItem) GemsItem->UpdateIcon(id, added);
        Show(ExtraGemsItem.get(), false);
        Show(ExtraGemsItemGo.get(), false);
        if (GemGetToday) GemGetToday->color = kRed;
    } else {
        Show(ExtraGemsItemGo.get(), fullLife);
        Show(ExtraGemsItem.get(), fullLife);
        if (fullLife && ExtraGemsItem) ExtraGemsItem->UpdateIcon(id, a - b);
        if (GemsItem) GemsItem->UpdateIcon(id, b);
        if (GemGetToday) GemGetToday->color = engine::Color::white();
    }
    // At the cap nothing is added, the gem cell stays hidden and no tip is queued.
    if (added > 0) {
        if (ItemSystem::Instance) ItemSystem::Instance->AddItem(id, added, false);
        Show(GemsItem.get(), true);
        if (GemsItem) Show(GemsItem->transform()->parent()->gameObject(), true);
        ShowAddItemList.emplace_back(id, added);
    }
    // today was read before the credit, so the text adds the new amount itself. GetGemToday is
    // raised only afterwards; reading it again for the text would count the gain twice.
    SetText(GemGetToday.get(),
            Corvane::UILocalize::Get("UI_Day_Coin_Max", base::Format("{0}/{1}", added + today, cap)));
    if (pve) pve->GetGemToday += added;
    addGem = added > 0;
    addedGems = added;
}

// ---- buttons ---------------------------------------------------------------------------------------

void BattleEndController::OnclickShare() {
    // Hidden at once, so one opening of the result shares its replay only once.
    Show(ShareButton.get(), false);
    const std::string& logId = battle->BattleInfo->LogID;
    if (BattleSystem::Instance) BattleSystem::Instance->ShareReplay(logId, true, battle->BattleInfo->BattleType);
    if (ShareManager::Ins()) ShareManager::Ins()->ShareRecord(logId, static_cast<int32_t>(type));
}

void BattleEndController::OnclickRestart() {
    // The energy is only checked here, not taken: each mode's cost is charged on its result. Types
    // without a case need 0 and pass.
    int32_t need = 0;
    switch (type) {
        case BattleType::Pve: need = CheckPoint() ? CheckPoint()->UsePower : 0; break;
        case BattleType::Endless:
        case BattleType::EndlessLadder: need = CommonRow() ? CommonRow()->EndLessUsePower : 0; break;
        case BattleType::ClimbingTower: need = CommonRow() ? CommonRow()->ClimbingTowerUsePower : 0; break;
        case BattleType::DailyZone: need = DailyRestartEnergy(); break;
        default: break;
    }
    if (ItemSystem::Instance && ItemSystem::Instance->GetItemCount(ItemId::Energy) < need) {
        battlepanels::TipRed("UI_LiverNotEnough");
        return;
    }
    const bool won = battle->BattleResult && battle->BattleResult->Star() >= 1;
    // A won tower floor goes through the loading panel to the next level, not through a restart of
    // the same set-up. ModeArgument is the floor just finished, and nextLevel marks the step up.
    if (type == BattleType::ClimbingTower && won) {
        UIManager::Open(ScenesLoadArgs{.type = type, .climbId = ModeArgument(), .nextLevel = true});
        UIManager::Close(this);
        return;
    }
    // The battle screen was closed by Open, yet its object is the one that knows how to rebuild
    // the battle. If it cannot be found, the click has no effect.
    if (auto* screen = UIManager::Instance ? UIManager::Instance->GetUI<BattleController>(UIPanel::Battle) : nullptr)
        screen->Restart();
}

// A lost battle was not charged and may be repeated at no cost, so only a won one needs energy.
// Missing data or tables also give 0.
int32_t BattleEndController::DailyRestartEnergy() const {
    const bool won = battle->BattleResult && battle->BattleResult->Star() >= 1;
    DailyInstanceZoneSystem* zones = DailyInstanceZoneSystem::Instance;
    const DailyInstanceZoneSystem::OneDailyData* data = zones ? zones->CurDailyData() : nullptr;
    if (!won || !data || !Tables()) return 0;
    const table::DailyInstanceZoneDefine* zone = Tables()->GetDailyInstanceZoneByid(data->DailyZoneId);
    const DailyInstanceZoneSystem::DailyEventData* today = zones->GetDailyEventDataById(data->DailyZoneId);
    return zone && today ? DailyInstanceZoneSystem::PlayCost(*zone, today->playTimes - 1) : 0;
}

// The result closes and the battle system is told before the next panel opens. The jump target set
// by the hero and tower buttons travels along in the loading arguments.
void BattleEndController::OnclickQuit() {
    UIManager::Close(this);
    if (BattleSystem::Instance) BattleSystem::Instance->OnResultEnd();
    // This shortcut goes straight to the main panel and returns, so neither the loading panel nor
    // the item tips are shown.
    if (Setting::SkipPve && type == BattleType::Pve) {
        UIManager::CloseAllButMain();
        UIManager::Open(UIPanel::Main);
        return;
    }
    ScenesLoadArgs leave{.type = type, .jumpId = JumpId};
    // A hero jump names the first hero of the default set, or 0 when there is none; any other exit
    // names the stage to come back to.
    if (JumpId == kJumpHero) {
        auto set = CardSetSystem::Instance ? CardSetSystem::Instance->GetDefaultCardSet() : nullptr;
        leave.heroId = set && !set->m_heros.empty() ? set->m_heros.front() : 0;
    } else {
        leave.pveId = ModeArgument();
    }
    UIManager::Open(leave);
    // The tips gather everything gained: the energy and gems queued earlier, then the items
    // outside a chest, then the first chest's contents. They are shown after the next panel has
    // been opened.
    if (chestHelper) {
        if (chestHelper->HasNotInChestItem())
            ShowAddItemList.insert(ShowAddItemList.end(), chestHelper->notInChestItems.begin(),
                                   chestHelper->notInChestItems.end());
        if (const auto* first = chestHelper->GetFirstChestContent())
            ShowAddItemList.insert(ShowAddItemList.end(), first->begin(), first->end());
    }
    TipsController* tips = accessors::Tips();
    if (tips)
        for (const ItemModel& item : ShowAddItemList) tips->TipsGet(item.m_id, item.m_count);
}

void BattleEndController::OnclickReplay() {
    auto* screen = UIManager::Instance ? UIManager::Instance->GetUI<BattleController>(UIPanel::Battle) : nullptr;
    // A PvP replay is built from the server's log, so this only clears the screens and asks for
    // the log by id; nothing is played from here.
    if (type == BattleType::Pvp) {
        if (BattleSystem::Instance) BattleSystem::Instance->m_battle_type = BattleType::Pvp;
        if (screen) screen->CleanBattle(true);
        UIManager::CloseAll();
        SprotoType::GetPvpBattleLog::request request;
        request.log_id(battle->BattleInfo->LogID);
        if (NetManager::Instance) NetManager::Instance->Send(request);
        return;
    }
    // Every other mode replays from the record at hand under the Pve type. The old battle must be
    // cleaned before Replay sets up the new one.
    if (BattleSystem::Instance) BattleSystem::Instance->m_battle_type = BattleType::Pve;
    UIManager::Close(this);
    if (screen) {
        screen->CleanBattle(true);
        screen->Replay(BattleSystem::Instance ? BattleSystem::Instance->BattleInfo : nullptr);
    }
}

void BattleEndController::JumpToHero() {
    // The target is set before quitting because OnclickQuit reads it while filling the loading
    // arguments; the tower jump works the same way.
    JumpId = kJumpHero;
    OnclickQuit();
}

void BattleEndController::JumpToTower() {
    JumpId = kJumpTower;
    OnclickQuit();
}

void BattleEndController::OnMuseumLevelChanged(int32_t from, int32_t to) {
    UIManager::Open(MuseumUpArgs{.from = from, .to = to});
}

// ---- the replay list ------------------------------------------------------------------------------

void BattleEndController::JumpToReplay() {
    // The player object is searched for once and then kept. The search starts from a scene object,
    // not from this screen, and while none is found the list opens without a video.
    if (!replayVideoController) {
        engine::GameObject* canvas = engine::GameObject::Find("ReplayVideoObj/ReplayVideoCanvas");
        engine::Transform* root = canvas ? canvas->transform()->Find("VideoRoot") : nullptr;
        replayVideoController = root ? root->gameObject()->GetComponent<ReplayVideoController>() : nullptr;
    }
    if (replayVideoController) {
        replayVideoController->openUrl(videoUrl);
        replayVideoController->Open();
    }
    // A request already out for this opening is not sent again: its reply builds the list.
    if (!IsInitVideo && !m_ranksAsked && battle && battle->BattleInfo) {
        const auto kind = static_cast<BattleType>(battle->BattleInfo->Mode / kModeArgument);
        if (kind == BattleType::Pve || kind == BattleType::ClimbingTower) {
            // The reply may arrive after this screen has been destroyed, so the callback holds a
            // reference that it tests, not a bare pointer.
            engine::Ref<BattleEndController> self(this);
            m_ranksAsked = true;
            rankrow::FetchStageRanks(kind == BattleType::ClimbingTower, ModeArgument(),
                                     [self](const rankrow::StageRanks* rows) {
                                         if (BattleEndController* screen = self.Get()) screen->InitVideo(rows);
                                     });
        }
    }
    Show(Obj_Replay.get(), true);
}

void BattleEndController::InitVideo(const std::vector<std::shared_ptr<SprotoType::pvp::PveRank>>* rows) {
    // Set even when the list turns out empty, so opening the list again does not ask the server a
    // second time.
    IsInitVideo = true;
    const rankrow::StageRanks sorted = rankrow::NewestFirst(rows);
    if (sorted.empty()) {
        Show(Obj_None.get(), true);
        Show(VideoParent.get(), false);
        Show(ReplayVideoButton.get(), false);
        return;
    }
    Show(Obj_None.get(), false);
    Show(VideoParent.get(), true);
    Show(ReplayVideoButton.get(), true);
    if (!PveRankModel) return;
    // One row per rank is cloned under the parent, then read back by index, so row i shows entry i
    // of the sorted list.
    UIManager::ClonePrefab(VideoParent.get(), PveRankModel->gameObject(), static_cast<int32_t>(sorted.size()));
    // Cleared because rows from an earlier list may have been reused or removed by the cloning.
    m_video_rows.clear();
    engine::Transform* parent = VideoParent->transform();
    for (size_t i = 0; i < sorted.size(); ++i) {
        auto* row = parent->GetChild(static_cast<int32_t>(i))->gameObject()->GetComponent<PveRank>();
        if (!row) continue;
        row->InitIcon(sorted[i], static_cast<int32_t>(type), [this](PveRank* r) { ShowDetail(r); });
        m_video_rows.push_back(row);
    }
    if (!m_video_rows.empty())
        StartCoroutine(rankrow::SelectFirstRank(m_video_rows, engine::Ref<PveRank>(m_video_rows.front())));
}

void BattleEndController::ShowDetail(PveRank* row) {
    // Rows without data leave the details as they were.
    if (!row || !row->m_rank) return;
    const SprotoType::battle::BattleLog* log = row->m_rank->battle_log().get();
    std::shared_ptr<const ::BattleInfo> info;
    if (log && Tables()) {
        // The conversion gets a copy, so the row's own log, which is only read here, stays as
        // received. Without a log or tables info remains null, and the replay below is refused.
        SprotoType::battle::BattleLog copy = *log;
        info = BattleConvert::ConvertToBattleInfo(copy, *Tables());
    }
    if (VideoReport) VideoReport->Init(info);
    const SprotoType::player::BasicPlayer* player = row->m_rank->player().get();
    if (ReportVideoButton)
        if (auto* mail = ReportVideoButton->gameObject()->GetComponent<MailLink>()) {
            mail->Type = MailType::ReportVideo;
            mail->SetAttribute({player ? player->name() : std::string(), player ? player->uid() : int64_t{0},
                                log ? log->log_id() : std::string()});
        }
    if (!ReplayVideoButton) return;
    // All rows share this one button. Without removing the old listener, each row looked at would
    // add another, and one click would start several replays.
    ReplayVideoButton->onClick.RemoveAllListeners();
    auto* image = ReplayVideoButton->gameObject()->GetComponent<engine::Image>();
    // A run of another version, or one whose log converts to nothing (other players' data), cannot
    // be played.
    if (!info || !rankrow::SameReplayVersion(log)) {
        Show(ReportButton.get(), false);
        // The button stays clickable while grey, so that a press can explain why the run cannot be
        // played.
        if (image && UIManager::Instance) UIManager::Instance->GrayTo(image);
        ReplayVideoButton->onClick.AddListener([] { battlepanels::TipRed("Battle_Error_Version_Video"); }, Life());
        return;
    }
    Show(ReportButton.get(), true);
    if (image && UIManager::Instance) UIManager::Instance->GrayBack(image);
    // The click may come after the list has been rebuilt, so the row is held by reference and
    // tested when it is used. The finished battle is cleaned first, to make way for the replay.
    engine::Ref<PveRank> target(row);
    ReplayVideoButton->onClick.AddListener(
        [target] {
            if (auto* screen =
                    UIManager::Instance ? UIManager::Instance->GetUI<BattleController>(UIPanel::Battle) : nullptr)
                screen->CleanBattle(true);
            if (PveRank* r = target.Get()) r->ReplayVideo();
        },
        Life());
}

// ---- the sequence ----------------------------------------------------------------------------------

engine::Routine BattleEndController::Run() {
    // What this open gave, kept while the sequence runs (a later open replaces the arguments).
    const std::vector<int64_t> statues = args.statues;
    const bool gradeUp = args.gradeUp;
    const std::optional<std::vector<ItemModel>> gradeUpItems = args.gradeUpItems;
    // A layout without the bar skips the pause too. With the bar, the 2.5 seconds pass even when
    // there is no experience and the bar is hidden.
    if (::PlayerExpBar* bar = PlayerExpBar.get()) {
        if (playerExp < 1) {
            bar->gameObject()->SetActive(false);
        } else {
            bar->Init();
            bar->gameObject()->SetActive(true);
            bar->AddExp(playerExp);
        }
        co_await engine::WaitForSeconds(2.5f);
    }
    engine::Transform* icons = ItemParent ? ItemParent->transform() : nullptr;
    const auto countOf = [](engine::Transform* icon) -> engine::GameObject* {
        auto* cell = icon ? icon->gameObject()->GetComponent<ItemIcon>() : nullptr;
        return cell && cell->m_text_count ? cell->m_text_count->gameObject() : nullptr;
    };
    if (icons)
        for (int32_t i = 0; i < icons->childCount(); ++i) Show(countOf(icons->GetChild(i)), true);
    while (UIManager::IsOpened(UIPanel::MuseumUp)) co_await engine::WaitForSeconds(1);
    for (int64_t id : statues)
        if (MuseumSystem::Instance) MuseumSystem::Instance->UnlockStatue(id);
    // The loop above turned every count on, so this has to follow it: while a chest waits to be
    // opened, the first cell shows no number.
    if (chestHelper && chestHelper->HasChest() && icons && icons->childCount() > 0)
        Show(countOf(icons->GetChild(0)), false);
    // Only one full panel is up at a time: the routine polls once a second until the player has
    // closed this one before the experience bars start to move.
    if (gradeUp) {
        UIManager::Open(PvpGradeUpArgs{.items = gradeUpItems});
        while (UIManager::IsOpened(UIPanel::PvpGradeUp)) co_await engine::WaitForSeconds(1);
    }
    // The clip belongs to the additional hero bars and is skipped when there are none.
    if (!godTowerExpList.empty()) PlayQueued("BattleEnd2");
    if (heroExp >= 1) {
        // Each bar is awaited, so the heroes fill one after another: first the main hero with the
        // full amount, then each other one with the share that the common rules derive from it.
        if (MainHeroExp) {
            co_await MainHeroExp->AddHeroExp(heroExp, 1);
        }
        const int32_t share = CommonRow() ? table::CommonRules::GodTowerExp(*CommonRow(), heroExp) : 0;
        // A copy, because a new opening clears the member list while this routine is suspended,
        // which would break a loop running over it.
        const std::vector<BattleEndHeroExp*> others = godTowerExpList;
        for (BattleEndHeroExp* other : others) {
            co_await other->AddHeroExp(share, 30);
        }
    }
    while (UIManager::IsOpened(UIPanel::ShowHeroUp)) co_await engine::WaitForSeconds(1);
    if (chestHelper && chestHelper->HasNotInChestItem()) {
        // Items outside the chest are handed out first and their tips allowed to fade, so that
        // they do not cover the chest.
        chestHelper->UseNotInChestItems(false);
        while (TipsShown()) co_await engine::WaitForSeconds(1);
    }
    if (chestHelper && chestHelper->HasChest()) {
        // The routine ends here with the buttons still blocked. ShowChestContent, called back by
        // the chest, is then what releases them.
        chestHelper->OpenChest(
            true, [this] { ShowChestContent(); }, false);
        co_return;
    }
    SetButtonsEnable(true);
}

// The release of the buttons stands outside the content check: even a chest without contents must
// unblock the screen, as nothing else does after this point.
void BattleEndController::ShowChestContent() {
    Show(ChestContentGo.get(), true);
    const auto* first = chestHelper ? chestHelper->GetFirstChestContent() : nullptr;
    if (first && chestHelper) chestHelper->InitItemNodes(ChestContentParent.get(), ChestContentTemplate.get(), *first);
    SetButtonsEnable(true);
}

// ---- the layout ------------------------------------------------------------------------------------

void BattleEndController::Build(engine::UINode& root) {
    // The names and nesting are part of the contract: the code above finds several of these by
    // path or by parent, so moving a node can silently switch off a step.
    root.Image("Bg").Stretch().Tint({0, 0, 0, 0.8f});
    root.Image("WinGo", "result_win").Size(400, 120).Pos(0, 280);
    root.Image("LoseGo", "result_lose").Size(400, 120).Pos(0, 280);
    root.Child("Obj_LayOut2").Size(400, 60).Pos(0, 200);
    root.Child("FireworkGo").Stretch();
    root.Text("LoseJumpHeroGo", "Battle_Lose_Tips", 22).Size(500, 40).Pos(0, 150).Raycast(false);
    for (const char* parent : {"WinStarCup", "LoseStarCup"}) {
        engine::UINode marks = root.Child(parent).Size(300, 60).Pos(0, 220);
        marks.Image("Cup", "cup").Size(60, 60);
        marks.Image("Star", "star").Size(60, 60);
    }
    root.Child("EndlessGo").Size(300, 40).Pos(0, 120).Text("Wave", "", 24).Size(300, 40).Raycast(false);
    root.Child("EndlessScoreGo").Size(300, 40).Pos(0, 80).Text("Score", "", 24).Size(300, 40).Raycast(false);
    root.Text("PvpMedalTips", "PVP_Tip_Medal", 20).Size(300, 30).Pos(0, 60).Raycast(false);
    root.Child("PvpMedalGo").Size(200, 40).Pos(0, 40).Text("Medal", "", 24).Size(200, 40).Raycast(false);
    root.Text("HasGetExpToday", "", 20).Size(400, 30).Pos(0, 10).Raycast(false);
    engine::UINode rewards = root.Child("Rewards").Size(900, 300).Pos(0, -80);
    engine::UINode loot = rewards.Child("LootGo").Size(900, 160);
    loot.Text("Text", "UI_Reward", 22).Size(200, 30).Pos(-350, 0).Raycast(false);
    // The double Layout is the path InitPvp looks for under LootGo, "Loot/Layout/Layout", to hide
    // the items without the rest of the area.
    engine::UINode icons = loot.Child("Loot").Size(700, 120).Child("Layout").Size(700, 120).Child("Layout");
    icons.Size(700, 120);
    // An inactive template: the chest helper is given it together with its parent and fills the
    // area from it. The other item and row templates below are inactive for the same reason.
    engine::UINode item = icons.Image("Item").Size(100, 100).Active(false);
    item.Text("Count", "", 22).Size(100, 30).Pos(0, -40).Raycast(false);
    item.Add<ItemIcon>();
    rewards.Text("NoRewardGo", "UI_NoReward", 22).Size(300, 30).Pos(0, -60).Raycast(false);
    engine::UINode gems = rewards.Child("GemsGo").Size(900, 120).Pos(0, -110);
    for (const char* name : {"Gems/GemsItem", "ExtraGemsItemGo/ExtraGemsItem"}) {
        // Each entry names a cell and the icon inside it: "Gems/GemsItem" becomes a child "Gems"
        // holding the image "GemsItem". Open and AddGem switch cell and icon separately, which is
        // why both levels exist.
        const std::string path(name);
        const size_t slash = path.find('/');
        engine::UINode cell = gems.Child(path.substr(0, slash)).Size(120, 120).Image(path.substr(slash + 1));
        cell.Size(100, 100).Text("Count", "", 22).Size(100, 30).Pos(0, -40).Raycast(false);
        cell.Add<ItemIcon>();
    }
    gems.Text("GemGetToday", "", 20).Size(300, 30).Pos(250, 0).Raycast(false);
    engine::UINode chest = root.Child("ChestContentGo").Size(900, 160).Pos(0, -240);
    engine::UINode content = chest.Child("Items").Size(900, 120).Image("Item").Size(100, 100).Active(false);
    content.Text("Count", "", 22).Size(100, 30).Pos(0, -40).Raycast(false);
    content.Add<ItemIcon>();
    engine::UINode left = root.Child("LeftButtonGo").Size(400, 100).Pos(-400, -320);
    left.Button("Button_Hero", "btn_blue", "UI_Hero").Size(120, 80).Pos(-130, 0);
    left.Button("Button_Tower", "btn_blue", "UI_Tower").Size(120, 80).Pos(0, 0);
    // The replay button has a parent of its own because ShowReplayList hides that parent; placed
    // directly in the left group, it would take the hero and tower buttons with it.
    left.Child("ReplayList")
        .Size(120, 80)
        .Pos(130, 0)
        .Button("Button_Replay", "btn_blue", "UI_ReplayList")
        .Size(120, 80);
    // The guides point at the quit button by this path.
    engine::UINode right = root.Child("Bottom").Size(700, 100).Pos(250, -320).Child("Content").Size(700, 100);
    right.Button("ShareButton", "btn_blue", "UI_Share").Size(130, 80).Pos(-270, 0);
    right.Button("ReplayButton", "btn_blue", "UI_Replay").Size(130, 80).Pos(-135, 0);
    right.Button("ReportButton", "btn_red", "UI_Report").Size(130, 80).Pos(0, 0);
    right.Button("RestartButton", "btn_yellow", "Fight_Button_Set_Restart").Size(130, 80).Pos(135, 0);
    right.Button("ButtonQuit", "btn_yellow", "UI_Quit").Size(130, 80).Pos(270, 0);
    engine::UINode bars = root.Child("HeroExp").Size(900, 100).Pos(0, -190);
    engine::UINode main = bars.Child("Main").Size(300, 90).Pos(-300, 0);
    BattleEndHeroExp::Build(main);
    // Holds only the bar template and its clones, since SetHeroBars picks the bars by child index.
    engine::UINode others = bars.Child("Others").Size(600, 90).Pos(150, 0);
    engine::UINode bar = others.Child("Bar").Size(300, 90).Active(false);
    BattleEndHeroExp::Build(bar);
    // The player's card slides in over the top while the battle's account experience is credited.
    engine::UINode playerBar = root.Child("PlayerExpBar").Size(600, 140).Pos(0, 380).Active(false);
    ::PlayerExpBar::Build(playerBar);
    // Fully transparent and stretched over everything created before it. The replay list is
    // created after it and so lies above it.
    root.Image("BlockGo").Stretch().Tint({0, 0, 0, 0});
    engine::UINode replays = root.Child("Obj_Replay").Size(900, 600).Active(false);
    replays.Text("Obj_None", "UI_NoVideo", 22).Size(300, 40).Pos(-200, 0).Raycast(false);
    engine::UINode rows = replays.Child("VideoParent").Size(400, 500).Pos(-200, 0);
    engine::UINode rank = rows.Child("Rank").Size(400, 90).Active(false);
    PveRank::Build(rank);
    engine::UINode report = replays.Child("VideoReport").Size(400, 300).Pos(220, 40);
    ::VideoReport::Build(report);
    report.Add<::VideoReport>();
    replays.Button("ReplayVideoButton", "btn_yellow", "UI_Replay").Size(160, 60).Pos(140, -220);
    replays.Button("ReportVideoButton", "btn_red", "UI_Report").Size(160, 60).Pos(320, -220).Add<MailTo>();
    auto* animation = root.Add<engine::Animation>();
    // The clips carry only a name and a length, so that PlayQueued finds them; they move nothing
    // by themselves.
    for (const char* name : {"BattleEnd2", "BattleEnd3"}) {
        engine::AnimationClip clip;
        clip.name = name;
        clip.length = 0.3f;
        animation->AddClip(clip);
    }
}
