/*
 * Builds and runs the arena's main panel: Build lays out the widget tree, Awake wires the buttons,
 * and Open fills the header, grade, rewards and chest cells from the player model, the config
 * tables and PvpSystem. Clicks turn into requests to PvpSystem, and the list methods (InitRank,
 * InitFriendRank, InitSeasonRank, InitReplayList) take the data they are to show as arguments.
 * Lists share one scheme: a hidden template row is copied per entry, and the copies are kept in a
 * member vector so that the next fill can replace or reuse them. Paid actions first get a price
 * from the configuration script, then a confirmation, and only then send the request and charge
 * the crystals. Callbacks that can outlive the panel hold an engine::Ref or capture nothing.
 */
#include "pvp/panels/PvpController.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "commerce/CommercePanelArgs.h"
#include "commerce/ShopToggle.h"
#include "config/Config.h"
#include "core/Common.h"
#include "core/GameTime.h"
#include "core/ItemModel.h"
#include "core/LuaManager.h"
#include "core/UILocalize.h"
#include "core/ui/TouchWidgets.h"
#include "core/ui/UIManager.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Waits.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"
#include "modes/ModeRules.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"
#include "protocol/battle/battlefield.h"
#include "protocol/battle/pvp_match.h"
#include "protocol/player/personal.h"
#include "protocol/player/social.h"
#include "pvp/FriendSystem.h"
#include "pvp/PvpSystem.h"
#include "pvp/panels/PvpPanelParts.h"
#include "screens/heroes/ScreenParts.h"
#include "screens/widgets/ModeWidgets.h"
#include "tutorial/GuideManager.h"

using screenparts::SetShown;
using screenparts::SetText;

namespace {

// Item ids: Held reads the player's stock by them, and the crystal id is also what UseItem
// charges. They have to match the ids used in the item data.
constexpr int32_t kCrystal = 1;
constexpr int32_t kEnergy = 9;
constexpr int64_t kPvpSeason = 4;

using accessors::Held;

// The crystal price the configuration script gives (its second value); none, logged, when the
// script cannot give one or gives a negative one: the caller then sends and spends nothing.
std::optional<int32_t> ScriptPrice(const char* formula, const std::vector<LuaArg>& args) {
    // Both failures below return nullopt rather than 0, because 0 is a valid price: it passes the
    // negative test further down, and the purchase then goes on at no cost.
    LuaManager* lua = LuaManager::Instance;
    if (!lua) {
        base::LogWarning(std::string("arena: no configuration script for \"") + formula + "\": nothing bought");
        return std::nullopt;
    }
    // The last argument picks which of the script's return values is taken, counted from 0, so 1
    // means the second.
    base::Result<int32_t> price = lua->ConfigCallResult(formula, args, 1);
    if (!price.Ok()) {
        base::LogWarning(std::string("arena: \"") + formula + "\" gave no price (" + price.Error() +
                         "): nothing bought");
        return std::nullopt;
    }
    if (*price < 0) {
        base::LogWarning(std::string("arena: \"") + formula + "\" gave the price " + std::to_string(*price) +
                         ": nothing bought");
        return std::nullopt;
    }
    return *price;
}

void OpenCrystalShop() { UIManager::Open(ShopArgs{.toggle = ShopToggle::Crystal}); }

// Shared refusal of both crystal purchases. Nothing is sent or charged here; confirming only leads
// to the crystal page of the shop.
void NeedCrystal() {
    UIManager::Open<WinTwoButtonController>(
        {.type = 1, .info = "Common_Need_Crystal", .ok = [] { OpenCrystalShop(); }});
}

// Gives an end moment, not a remaining time, so ShowTimes subtracts the current time from it.
// While the player's personal data is not loaded it gives 0.
int32_t SeasonEnd() {
    const PlayerModel* player = pvppanels::LoadedPlayer();
    if (!player || !player->playerData || !player->playerData->personal()) return 0;
    return static_cast<int32_t>(modes::SeasonOf(*player->playerData->personal(), kPvpSeason).end_time());
}

}  // namespace

// ---- the confirm box ---------------------------------------------------------------------------

void PvpBuyIcon::Build(engine::UINode& box) {
    // The names given here are the paths by which slots find their widgets, so renaming a node
    // means changing the matching slot too. The box ends up inactive, and PvpBuyIcon::Init is what
    // shows it.
    box.Image("Bg").Size(500, 300).Tint({0, 0, 0, 0.8f});
    box.Image("Res", "Crystal").Size(60, 60).Pos(-60, 40);
    box.Text("Number").Size(120, 40).Pos(40, 40);
    box.Button("ButtonOk", "btn_yellow", "Common_Button_Yes").Size(180, 70).Pos(-110, -80);
    box.Button("ButtonCancel", "btn_blue", "Common_Button_No").Size(180, 70).Pos(110, -80);
    box.Add<PvpBuyIcon>();
    box.Active(false);
}

// Runs when the box is first activated, which happens inside Init, so the buttons are wired by the
// time the player can press them.
void PvpBuyIcon::Awake() {
    if (Button_Ok) Button_Ok->onClick.AddListener([this] { OnClickOk(); }, Life());
    if (Button_Cancel) Button_Cancel->onClick.AddListener([this] { OnClickCancel(); }, Life());
}

void PvpBuyIcon::Init(int32_t resourceNumber) {
    // Shown first: a box never shown yet binds its slots as it wakes, and only then takes the price.
    gameObject()->SetActive(true);
    if (Image_Res) Image_Res->SetSpriteName("Crystal");
    SetText(Text_Number.get(), std::to_string(resourceNumber));
}

// Without an action the click is ignored and the box stays open. With one, the action runs first
// and the box is hidden after it, also when the action ends in the "need crystals" dialog instead
// of a purchase.
void PvpBuyIcon::OnClickOk() {
    if (!Action_OnclickOk) return;
    Action_OnclickOk();
    gameObject()->SetActive(false);
}

void PvpBuyIcon::OnClickCancel() { gameObject()->SetActive(false); }

// ---- the panel ---------------------------------------------------------------------------------

void PvpController::Build(engine::UINode& root) {
    // Nodes are drawn in the order they are made, so the views added to the root after the window
    // lie over it. Row templates are made once here and copied at run time by the list methods.
    root.Image("Blur", "common_bg").Stretch();
    engine::UINode window = root.Child("Window").Stretch();
    engine::UINode header = window.Child("Header").Size(1200, 120).Pos(0, 320);
    header.Image("Frame").Size(110, 110).Pos(-540, 0);
    header.Image("Head").Size(100, 100).Pos(-540, 0);
    header.Image("FrameS").Size(50, 50).Pos(-440, 30);
    header.Image("HeadS").Size(46, 46).Pos(-440, 30);
    header.Text("Name").Size(260, 40).Pos(-320, 20);
    // Matches cost energy: the arena shows what is left and sells more.
    engine::UINode energy = header.Child("EnergyBar");
    EnergyBar::Build(energy);
    energy.Pos(-30, 0);
    header.Text("Medal").Size(160, 40).Pos(200, 0);
    header.Text("Crystal").Size(160, 40).Pos(420, 0);
    header.Button("ButtonAddCrystal", "btn_add").Size(50, 50).Pos(530, 0);
    engine::UINode board = window.Child("Board").Size(500, 400).Pos(-350, 40);
    board.Image("Picture").Size(300, 300);
    board.Text("Level").Size(300, 40).Pos(0, 170);
    board.Text("Name").Size(300, 40).Pos(0, -170);
    board.Text("Range").Size(300, 40).Pos(0, -210);
    // Lies over the grade picture at the same size, so a click anywhere on the picture opens the
    // list of arenas.
    board.Button("ButtonChapter", "btn_info").Size(300, 300).Raycast(true);
    // The grade's badge beside its picture, its name and medals shown while it is held.
    engine::UINode badge = board.Child("MedalGrade").Size(100, 100).Pos(200, 150);
    MedalGradeIcon::Build(badge);
    engine::UINode reward = window.Child("Reward").Size(400, 100).Pos(300, 160);
    auto* row = reward.Add<engine::HorizontalLayoutGroup>();
    row->childForceExpandWidth = false;
    engine::UINode item = reward.Image("Item").Size(80, 80);
    // The count does not take pointer events, so a press on the number still reaches the item
    // picture beneath it.
    item.Text("Count").Size(80, 24).Pos(0, -30).Raycast(false);
    item.Add<ItemIcon>();
    engine::UINode boxes = window.Child("Boxes").Size(600, 140).Pos(300, 0);
    auto* line = boxes.Add<engine::HorizontalLayoutGroup>();
    line->childForceExpandWidth = false;
    engine::UINode box = boxes.Child("Box").Size(120, 120).Active(false);
    TreasureBoxStatus::Build(box, true);
    window.Button("ButtonAddSlot", "btn_add").Size(80, 80).Pos(620, 0);
    window.Button("ButtonRefresh", "btn_refresh").Size(80, 80).Pos(620, -100);
    window.Text("RefreshTime").Size(200, 40).Pos(300, -90);
    window.Button("ButtonChestJump", "btn_shop").Size(80, 80).Pos(620, 100);
    window.Text("SeasonTime").Size(300, 40).Pos(0, 250);
    window.Text("SeasonEnd").Size(300, 40).Pos(300, 250);
    engine::UINode fight = window.Button("ButtonFight", "btn_yellow", "UI_Pvp_Match").Size(260, 100).Pos(300, -250);
    // The text sits in its own "Cost" node because Open switches the text's parent on and off.
    // Removing this level would make Open hide the whole fight button when a match costs nothing.
    fight.Child("Cost").Size(200, 30).Pos(0, -70).Text("Text").Size(200, 30);
    window.Button("ButtonReward", "btn_blue", "UI_Reward").Size(140, 60).Pos(-550, -300);
    window.Button("ButtonMore", "btn_blue", "UI_More").Size(140, 60).Pos(-400, -300);
    window.Button("ButtonHelp", "btn_help").Size(60, 60).Pos(-250, -300);
    window.Button("ButtonClose", "btn_close").Size(80, 80).Pos(580, 330);
    // Three views of the same shape, each hidden until its click handler shows it. The season list
    // is added to "LastSeasonView" further down, so this loop has to run before that lookup.
    for (const char* view : {"RewardView", "LastSeasonView", "RuleView"}) {
        engine::UINode v = root.Child(view).Size(900, 600).Active(false);
        v.Image("Bg").Size(900, 600).Tint({0, 0, 0, 0.8f});
        v.Text("Text").Size(800, 400);
        v.Button("ButtonClose", "btn_close").Size(80, 80).Pos(420, 270);
    }
    engine::UINode arena = root.Child("ArenaView").Size(1000, 640).Active(false);
    arena.Image("Bg").Size(1000, 640).Tint({0, 0, 0, 0.8f});
    engine::UINode list = arena.Child("List").Size(900, 500);
    auto* column = list.Add<engine::VerticalLayoutGroup>();
    column->childForceExpandHeight = false;
    engine::UINode card = list.Child("Arena").Size(880, 110);
    ArenaInfoIcon::Build(card);
    arena.Button("ButtonClose", "btn_close").Size(80, 80).Pos(470, 300);
    window.Button("ButtonRank", "btn_blue", "UI_Rank").Size(140, 60).Pos(-100, -300);
    window.Button("ButtonReplay", "btn_blue", "UI_Replay").Size(140, 60).Pos(50, -300);
    window.Text("SelfRank").Size(200, 40).Pos(-350, 250);
    // Looks up the view made in the loop above instead of making a second child with the same
    // name.
    engine::UINode season = root.Find("LastSeasonView").Child("List").Size(800, 400);
    season.Add<engine::VerticalLayoutGroup>()->childForceExpandHeight = false;
    engine::UINode seasonRow = season.Child("Rank").Size(780, 80).Active(false);
    PvpMapRank::Build(seasonRow);
    engine::UINode rank = root.Child("RankView").Size(1100, 660).Active(false);
    rank.Image("Bg").Size(1100, 660).Tint({0, 0, 0, 0.8f});
    rank.Text("SelfRank").Size(200, 40).Pos(-420, 290);
    rank.Text("SelfMedal").Size(200, 40).Pos(-200, 290);
    engine::UINode country = rank.Child("Country").Size(540, 560).Pos(-270, -20);
    engine::UINode top = country.Child("Top").Size(540, 240).Pos(0, 150);
    // The three podium rows sit 80 apart from the top: place 1 at y 80, place 2 at 0, place 3 at
    // -80. Each stays hidden until InitRank gets an entry with that rank.
    for (int32_t place = 1; place <= 3; ++place) {
        engine::UINode podium = top.Child("Rank" + std::to_string(place)).Size(520, 76).Pos(0, 80 - 80 * (place - 1));
        PvpMapRank::Build(podium);
        podium.Active(false);
    }
    engine::UINode countryList = country.Child("List").Size(540, 300).Pos(0, -130);
    countryList.Add<engine::VerticalLayoutGroup>()->childForceExpandHeight = false;
    engine::UINode countryRow = countryList.Child("Rank").Size(520, 76).Active(false);
    PvpMapRank::Build(countryRow);
    engine::UINode friends = rank.Child("Friends").Size(540, 560).Pos(270, -20);
    engine::UINode self = friends.Child("Self").Size(520, 76).Pos(0, 230);
    PvpMapRank::Build(self, false);
    engine::UINode friendList = friends.Child("List").Size(540, 440).Pos(0, -40);
    friendList.Add<engine::VerticalLayoutGroup>()->childForceExpandHeight = false;
    // Left active here, unlike the country and season templates; Awake hides it.
    engine::UINode friendRow = friendList.Child("Rank").Size(520, 76);
    PvpMapRank::Build(friendRow);
    rank.Button("ButtonClose", "btn_close").Size(80, 80).Pos(520, 300);
    engine::UINode replay = root.Child("ReplayView").Size(1100, 660).Active(false);
    replay.Image("Bg").Size(1100, 660).Tint({0, 0, 0, 0.8f});
    engine::UINode logs = replay.Child("List").Size(1040, 560).Pos(0, -20);
    logs.Add<engine::VerticalLayoutGroup>()->childForceExpandHeight = false;
    engine::UINode log = logs.Child("Log").Size(1000, 160).Active(false);
    PvpBattleLog::Build(log);
    replay.Text("NoneTip", "UI_NoReplay").Size(600, 60).Active(false);
    replay.Button("ButtonClose", "btn_close").Size(80, 80).Pos(520, 300);
    // Needs no Active(false) of its own, since PvpBuyIcon::Build already hides the node it is
    // given.
    engine::UINode buy = root.Child("BuyView").Size(500, 300);
    PvpBuyIcon::Build(buy);
}

void PvpController::Awake() {
    UIController::Awake();
    // Binds one button to one member function and skips a button whose slot is empty, so a layout
    // without some of the buttons still works. Life() is passed along because the listener
    // captures the raw panel pointer.
    const auto bind = [this](engine::Button* button, void (PvpController::*handler)()) {
        if (button) button->onClick.AddListener([this, handler] { (this->*handler)(); }, Life());
    };
    bind(Button_Pair.get(), &PvpController::OnClickPair);
    bind(Button_Chapter.get(), &PvpController::OnClickChapter);
    bind(Button_Refresh.get(), &PvpController::OnClickRefresh);
    bind(Button_AddSlot.get(), &PvpController::OnClickUnlock);
    bind(Button_ChestJump.get(), &PvpController::OnClickJump);
    bind(Button_Reward.get(), &PvpController::OnClickReward);
    bind(Button_More.get(), &PvpController::OnClickMore);
    bind(Button_Close.get(), &PvpController::OnClickClose);
    bind(Button_CloseReward.get(), &PvpController::OnClickCloseReward);
    bind(Button_CloseSeason.get(), &PvpController::OnClickCloseSeason);
    bind(Button_CloseRule.get(), &PvpController::OnClickCloseRule);
    bind(Button_ArenaViewClose.get(), &PvpController::OnClickCloseArenaView);
    bind(Button_Replay.get(), &PvpController::OnClickReplay);
    bind(Button_CloseRank.get(), &PvpController::OnClickCloseRank);
    bind(Button_CloseReplay.get(), &PvpController::OnClickCloseReplay);
    // Build leaves this template visible, so without this line an unfilled sample row would stand
    // in the friend list until the first fill.
    if (RankFriendModel) SetShown(RankFriendModel->gameObject(), false);
    if (Button_AddCrystal) Button_AddCrystal->onClick.AddListener([] { OpenCrystalShop(); }, Life());
    if (MedalGrade) {
        EventTriggerListener* relay = EventTriggerListener::Get(MedalGrade->gameObject());
        // The badge's tips show from press to release. These handlers are added without a Life(),
        // so they hold an engine::Ref and check it, in case the badge is gone when the event
        // comes.
        relay->onDown += [badge = engine::Ref<MedalGradeIcon>(MedalGrade.get())](engine::GameObject*) {
            if (MedalGradeIcon* icon = badge.Get()) icon->Tips(true);
        };
        relay->onUp += [badge = engine::Ref<MedalGradeIcon>(MedalGrade.get())](engine::GameObject*) {
            if (MedalGradeIcon* icon = badge.Get()) icon->Tips(false);
        };
    }
}

void PvpController::OnCrystalChanged() { SetText(CrystalNumber.get(), std::to_string(Held(kCrystal))); }

void PvpController::OnDestroy() { UIController::OnDestroy(); }

const table::ArenaDefine* PvpController::GetArenaDefine(int32_t medal) { return pvppanels::Grade(medal); }

// Mixes two kinds of value: TreasureBoxCdTime and SeasonEnd are moments on the game clock and need
// the current time subtracted, while SeasonTimeLeft is already a remaining time and is shown as it
// is.
void PvpController::ShowTimes() {
    const int32_t now = GameTime::GameSystemTime();
    const PvpSystem* pvp = PvpSystem::Instance;
    SetText(RefreshTime.get(), Common::TimeShow(pvp ? pvp->TreasureBoxCdTime - now : 0, false));
    SetText(SeasonTimeShow.get(), Common::TimeShow(pvp ? pvp->SeasonTimeLeft : 0, false));
    SetText(Text_SeasonTimeShow.get(), Common::TimeShow(SeasonEnd() - now, false));
}

// Shared by Open and OnMedalChanged, so it touches only what may change while the panel is open. A
// null grade is allowed: it clears the picture and texts and hides the badge, but the medal count
// is still shown.
void PvpController::ShowGrade(const table::ArenaDefine* grade) {
    const PlayerModel* player = pvppanels::LoadedPlayer();
    SetText(MedalNumber.get(), std::to_string(player ? player->m_medal : 0));
    // A grade of none (no Arena rows) shows no picture and no texts.
    if (PlayBoardBackGround) PlayBoardBackGround->SetSpriteName(grade ? grade->ArenaIcon : std::string());
    SetText(ChapterLevel.get(), grade ? Corvane::UILocalize::Get(grade->Des, grade->Level) : std::string());
    SetText(ChapterName.get(), grade ? Corvane::UILocalize::Get(grade->Name) : std::string());
    if (MedalGrade) {
        MedalGrade->gameObject()->SetActive(grade != nullptr);
        if (grade) MedalGrade->Init(*grade);
    }
}

// Fills the panel from local data first and asks for the ranks afterwards. Each player-dependent
// step has a fallback for a player that is not loaded (empty name, id 0, 0 medals), so opening
// early leaves blanks.
void PvpController::Open() {
    UIController::Open();
    ShowTimes();
    const PlayerModel* player = pvppanels::LoadedPlayer();
    SetText(CrystalNumber.get(), std::to_string(Held(kCrystal)));
    SetText(PlayerName.get(), player ? player->m_name : std::string());
    pvppanels::ShowItemIcon(Image_Head.get(), player ? player->m_headId : 0);
    pvppanels::ShowItemIcon(Image_HeadS.get(), player ? player->m_headId : 0);
    pvppanels::ShowItemIcon(Image_Frame.get(), player ? player->m_frameId : 0);
    pvppanels::ShowItemIcon(Image_FrameS.get(), player ? player->m_frameId : 0);
    // Without a player the grade is looked up for 0 medals. The result can be null, so the reward
    // row and the medal range below are filled only when a grade was found.
    const table::ArenaDefine* grade = GetArenaDefine(player ? player->m_medal : 0);
    if (!grade) base::LogWarning("arena: the medals reach no Arena row: no grade shown");
    ShowGrade(grade);
    if (grade) UpdateRewardShow(*grade);
    const table::Config* config = pvppanels::Tables();
    std::string range;
    if (grade && config) {
        // The upper bound is one less than the next grade's limit: with limits 400 and 800 the
        // text is "400~799". The last grade has no next row and reads like "2000+". Comparing the
        // id with the number of rows relies on ids running from 1 without gaps.
        const table::ArenaDefine* next = config->GetArenaByid(grade->id + 1);
        if (grade->id < static_cast<int32_t>(config->Arena.size()) && next)
            range = std::to_string(grade->LimitMedalNumber) + "~" + std::to_string(next->LimitMedalNumber - 1);
        else
            range = std::to_string(grade->LimitMedalNumber) + "+";
    }
    SetText(MedalLimitJoinIn.get(), range);
    ShowTreasureBoxStatus();
    RefreshTreasureBox();
    // Only sends the rank requests; the rank rows are filled by separate methods that receive the
    // entries.
    OnClickRank();
    const table::CommonDefine* common = pvppanels::Common();
    const int32_t power = common ? common->PVPUsePower : 0;
    if (Text_CostEnergy) {
        // Switches the whole cost node, not just its text. With a power of 0, or no Common row,
        // the cost disappears; with 5 it is shown and the text is made from "UI_EnergyUse" and 5.
        engine::Transform* parent = Text_CostEnergy->transform()->parent();
        if (parent) parent->gameObject()->SetActive(power >= 1);
        if (power >= 1) SetText(Text_CostEnergy.get(), Corvane::UILocalize::Get("UI_EnergyUse", power));
    }
}

void PvpController::Close() { UIController::Close(); }

void PvpController::Update() {
    // Refreshes the time texts about once a second instead of every frame. The sum restarts at 0,
    // so an overshoot (1.04, say) is dropped; that may delay a refresh slightly but adds up to no
    // error, because the texts are made from current values and not counted down here.
    SecondTime += engine::Time::deltaTime();
    if (SecondTime >= 1.0f) {
        ShowTimes();
        SecondTime = 0;
    }
}

// WeekReward is a flat list of id and count pairs: {1, 100, 9, 5} gives two items. A leftover
// single value at the end is ignored, and writing the test as k + 1 < size keeps it correct for an
// empty list, where size - 1 would wrap around.
void PvpController::UpdateRewardShow(const table::ArenaDefine& row) {
    std::vector<ItemModel> pairs;
    for (size_t k = 0; k + 1 < row.WeekReward.size(); k += 2)
        pairs.emplace_back(row.WeekReward[k], row.WeekReward[k + 1]);
    // Makes one icon per pair from the hidden template and records it in RewardList. It appends,
    // so the list must be empty when it is called.
    const auto make = [this, &pairs] {
        if (!RewardModel) return;
        RewardModel->gameObject()->SetActive(false);
        for (const ItemModel& item : pairs)
            if (ItemIcon* icon = UIManager::CloneChildren(RewardModel.get())) {
                icon->gameObject()->SetActive(true);
                icon->UpdateIcon(item);
                RewardList.push_back(icon);
            }
    };
    // Three cases. No icons yet: make them. Too few: drop them and make a full set. Enough: reuse
    // them, so with 4 icons and 2 rewards the first two are shown and updated and the other two
    // stay hidden for a later, longer reward.
    if (RewardList.empty()) {
        make();
    } else if (RewardList.size() < pairs.size()) {
        UIManager::ClearChildren(RewardList);
        make();
    } else {
        // All are hidden first so that icons beyond the new reward count do not keep showing old
        // items. The index below stays in range because this branch has at least as many icons as
        // pairs.
        for (ItemIcon* icon : RewardList) SetShown(icon, false);
        for (size_t i = 0; i < pairs.size(); ++i) {
            SetShown(RewardList[i], true);
            RewardList[i]->UpdateIcon(pairs[i]);
        }
    }
}

// Rebuilds the chest cells from scratch: counts the grooves that are open or taken, then makes
// that many cells. Two such grooves and a third in another state give two cells. BoxStatusList
// must hold just these cells, because OnClickUnlock derives the next groove from its size.
void PvpController::ShowTreasureBoxStatus() {
    UIManager::ClearChildren(BoxStatusList);
    const PvpSystem* pvp = PvpSystem::Instance;
    int32_t shown = 0;
    if (pvp && pvp->TreasureBoxDic) {
        const auto& grooves = *pvp->TreasureBoxDic;
        // Keys are tried from 1 up to the number of entries, so grooves are expected to be
        // numbered from 1 without gaps. Null entries are skipped.
        for (int64_t k = 1; k <= static_cast<int64_t>(grooves.size()); ++k) {
            auto it = grooves.find(k);
            if (it != grooves.end() && it->second &&
                (it->second->status() == pvp::kGrooveOpen || it->second->status() == pvp::kGrooveTaken))
                ++shown;
        }
    }
    if (!ModelBoxStatus) return;
    SetShown(ModelBoxStatus->gameObject(), false);
    // Cells are numbered 1 to the count, not by the key that was counted, which matches as long as
    // the open or taken grooves are the lowest ones.
    for (int32_t j = 1; j <= shown; ++j)
        if (engine::GameObject* cell = pvppanels::ShownCopy(ModelBoxStatus->gameObject())) {
            // The highest groove first.
            cell->transform()->SetAsFirstSibling();
            if (auto* box = cell->GetComponent<TreasureBoxStatus>()) {
                box->Init(j);
                BoxStatusList.push_back(box);
            }
        }
    // Kept as the game has it: every rebuild hides the buy button and nothing shows it again.
    SetShown(Button_AddSlot.get(), false);
}

void PvpController::RefreshTreasureBox() {
    // Kept as the game has it: hidden by every rebuild, never shown again.
    SetShown(Button_Refresh.get(), false);
}

void PvpController::OnMedalChanged() {
    // The reward row and the medal range wait for the next open.
    const PlayerModel* player = pvppanels::LoadedPlayer();
    ShowGrade(GetArenaDefine(player ? player->m_medal : 0));
}

// Builds the arena cards on the first click and keeps them. Later clicks only pass each card its
// row's NeedMuseumLv again, finding the row by the card's ArenaId. The view is shown first, so
// without tables it opens with whatever cards it has.
void PvpController::OnClickChapter() {
    SetShown(ArenaView.get(), true);
    const table::Config* config = pvppanels::Tables();
    if (!config) return;
    if (!ArenaInfoList.empty()) {
        for (ArenaInfoIcon* icon : ArenaInfoList)
            if (const table::ArenaDefine* row = config->GetArenaByid(icon->ArenaId))
                icon->UpdateInfo(row->NeedMuseumLv);
        return;
    }
    if (!ModelArena) return;
    // The template is hidden before it is copied, so it does not stand in the list as an extra
    // card; ShownCopy provides the visible ones.
    SetShown(ModelArena->gameObject(), false);
    for (const table::ArenaDefine& row : config->Arena)
        if (engine::GameObject* cell = pvppanels::ShownCopy(ModelArena->gameObject()))
            if (auto* icon = cell->GetComponent<ArenaInfoIcon>()) {
                icon->Init(row.id, row.ArenaIcon, row.Level, row.Name, row.LimitMedalNumber, row.NeedMuseumLv,
                           row.MonsterID, row.PropID, row.HeroID, row.ChestConfig);
                ArenaInfoList.push_back(icon);
            }
}

// Every condition (refreshes left, a grade, a price, enough crystals) is tested before the
// confirmation opens, so the player is asked only about a refresh that can be paid for at that
// moment.
void PvpController::OnClickRefresh() {
    const PlayerModel* player = pvppanels::LoadedPlayer();
    if (!player || player->m_refresh_count < 1) {
        screenparts::TipsRedText(Corvane::UILocalize::Get("UI_EverydayLimit"));
        return;
    }
    const table::ArenaDefine* grade = GetArenaDefine(player->m_medal);
    const table::CommonDefine* common = pvppanels::Common();
    if (!grade || !common) {
        base::LogWarning("arena: no grade or no Common row: the chest refresh is refused");
        return;
    }
    // Turns the refreshes left into the ordinal of this one, which the price formula takes as its
    // first argument. With a maximum of 5, having 5 left gives 1 (the first refresh) and having 3
    // left gives 3.
    const int64_t number = common->PvpSplashTresasureMaxCount - player->m_refresh_count + 1;
    const std::optional<int32_t> price =
        ScriptPrice("SplashTreasureSlot", {LuaArg(number), LuaArg(static_cast<int64_t>(grade->Level))});
    if (!price) return;
    if (Held(kCrystal) < *price) {
        NeedCrystal();
        return;
    }
    // The dialog can outlive the panel, so it holds a reference and does nothing if the panel is
    // gone. The price is captured too: what is charged is the amount the dialog showed, not a
    // newly computed one.
    engine::Ref<PvpController> self(this);
    const int32_t paid = *price;
    UIManager::Open<WinTwoButtonController>({.type = 3,
                                             .title = Corvane::UILocalize::Get("PVP_Tip_DayBox"),
                                             .items = {ItemModel(kCrystal, paid)},
                                             .ok = [self, paid] {
                                                 if (PvpController* panel = self.Get()) panel->SplashTreasurePay(paid);
                                             }});
}

// Runs after the confirmation of OnClickRefresh, which has already compared the price with the
// crystals held; the amount is not tested again here. The button is hidden first so that it cannot
// be pressed a second time.
void PvpController::SplashTreasurePay(int32_t price) {
    SetShown(Button_Refresh.get(), false);
    if (PvpSystem::Instance) PvpSystem::Instance->CSGetPvpResetTreasurebox();
    if (ItemSystem::Instance) ItemSystem::Instance->UseItem(kCrystal, price, false);
}

// The groove to buy is the one after those shown: with two cells in BoxStatusList the index is 3.
// The index goes into both the price formula and the later request, so the price belongs to the
// groove that is bought.
void PvpController::OnClickUnlock() {
    const int32_t index = static_cast<int32_t>(BoxStatusList.size()) + 1;
    const std::optional<int32_t> price = ScriptPrice("BuyTreasureSlot", {LuaArg(static_cast<int64_t>(index))});
    if (!price || !DailyBuyView) return;
    DailyBuyView->Init(*price);
    engine::Ref<PvpController> self(this);
    const int32_t paid = *price;
    // Replaces the action of any earlier click, so the box carries out the purchase whose price it
    // currently shows. Setting it after Init is fine, since it runs only on a later press of the
    // button.
    DailyBuyView->Action_OnclickOk = [self, paid, index] {
        if (PvpController* panel = self.Get()) panel->PayCrystalForSlot(paid, index);
    };
}

// Here the balance is tested on confirmation and not before the box opens, so the player sees the
// price even when it is too high. The request is sent and the crystals are charged only past this
// test.
void PvpController::PayCrystalForSlot(int32_t price, int32_t index) {
    if (Held(kCrystal) < price) {
        NeedCrystal();
        return;
    }
    if (PvpSystem::Instance) PvpSystem::Instance->CSGetPvpBuySlot(index);
    if (ItemSystem::Instance) ItemSystem::Instance->UseItem(kCrystal, price, false);
}

void PvpController::OnClickPair() {
    const table::CommonDefine* common = pvppanels::Common();
    // Without a Common row the cost counts as 0, so the energy test does not hold the match back.
    // Open uses the same fallback and hides the cost.
    const int32_t power = common ? common->PVPUsePower : 0;
    if (Held(kEnergy) < power) {
        screenparts::TipsRedText(Corvane::UILocalize::Get("UI_LiverNotEnough"));
        return;
    }
    // While a PvP tutorial step is active no real match is requested; GuideMatch stages one
    // instead.
    if (GuideManager::Instance && GuideManager::Instance->pvp_guide_id > 0) {
        StartCoroutine(GuideMatch());
        return;
    }
    UIManager::Open(UIPanel::Matching);
    if (!PvpSystem::Instance) return;
    // The answer may come after the panel has closed, so the callback captures nothing and works
    // through UIManager alone. On success the prepare panel opens before the other two close; on
    // failure the matching panel stays behind the message until the player confirms it.
    PvpSystem::Instance->CSPvpMatch([](bool found) {
        if (found) {
            UIManager::Open(UIPanel::PvpPrepare);
            UIManager::Close(UIPanel::Pvp);
            UIManager::Close(UIPanel::Matching);
        } else {
            UIManager::Open<WinOneButtonController>({.message = Corvane::UILocalize::Get("Pvp_MatchFailure"),
                                                     .ok = [] { UIManager::Close(UIPanel::Matching); }});
        }
    });
}

// Plays a match search for the tutorial: shows the matching panel for four seconds, then builds a
// battlefield locally with the player and a made-up opponent and goes on to the prepare panel as a
// found match would.
engine::Routine PvpController::GuideMatch() {
    UIManager::Open(UIPanel::Matching);
    co_await engine::WaitForSeconds(4.0f);
    // Player, guide and tables are fetched after the wait, not before it, so no pointer is held
    // across the suspension while the data behind it may change.
    const PlayerModel* player = pvppanels::LoadedPlayer();
    const GuideManager* guides = GuideManager::Instance;
    const table::Config* config = pvppanels::Tables();
    // The guide id is looked up only when both the manager and the tables exist. A missing row is
    // logged and leaves the map id empty, but the tutorial match still goes ahead.
    const table::GuideDefine* guide = guides && config ? config->GetGuideByid(guides->pvp_guide_id) : nullptr;
    if (!player) co_return;
    if (!guide) base::LogWarning("arena: the PvP tutorial's guide row is missing: the tutorial match has no map");
    namespace S = SprotoType;
    auto field = std::make_shared<S::pvp::BattleField>();
    field->bf_id("0");
    field->map_id(guide ? guide->MapID : std::string());
    auto own = std::make_shared<S::pvp::PvpUserInfo>();
    own->uid(player->m_player_id);
    own->name(player->m_name);
    own->flag(player->m_flag);
    own->medal(player->m_medal);
    own->head_portrait(player->m_headId);
    own->head_frame(player->m_frameId);
    auto newbie = std::make_shared<S::pvp::PvpUserInfo>();
    newbie->uid(0);
    newbie->name(Corvane::UILocalize::Get("Newbie_Name"));
    newbie->flag(player->m_flag);
    newbie->medal(0);
    newbie->head_portrait(14001);
    newbie->head_frame(15001);
    // Users are keyed by their uid. The opponent has uid 0 and therefore key 0, which keeps the
    // two entries apart as long as the player's own id is not 0.
    field->mutable_user_info()[player->m_player_id] = own;
    field->mutable_user_info()[0] = newbie;
    S::PvpMatchNotify::request push;
    push.battlefield(field);
    // Handed over as the server's push would be; nothing is sent.
    if (PvpSystem::Instance) PvpSystem::Instance->SCPvpMatchNotify(push);
    UIManager::Open(UIPanel::PvpPrepare);
    UIManager::Close(UIPanel::Pvp);
    UIManager::Close(UIPanel::Matching);
}

void PvpController::OnClickJump() { UIManager::Open(ShopArgs{.toggle = ShopToggle::Card}); }

// The reward view and the last season view exclude each other: this handler and OnClickMore each
// show one and hide the other.
void PvpController::OnClickReward() {
    SetShown(RewardView.get(), true);
    SetShown(LastSeasonView.get(), false);
}

void PvpController::OnClickMore() {
    SetShown(RewardView.get(), false);
    SetShown(LastSeasonView.get(), true);
}

void PvpController::OnClickRule() {
    SetShown(RewardView.get(), false);
    SetShown(LastSeasonView.get(), false);
}

void PvpController::OnClickClose() { UIManager::Close(UIPanel::Pvp); }
void PvpController::OnClickCloseReward() { SetShown(RewardView.get(), false); }
void PvpController::OnClickCloseSeason() { SetShown(LastSeasonView.get(), false); }
void PvpController::OnClickCloseRule() { SetShown(RuleView.get(), false); }
void PvpController::OnClickCloseArenaView() { SetShown(ArenaView.get(), false); }

// ---- the rank and replay views -----------------------------------------------------------------

void PvpController::OnClickRank() {
    // The friend ranks are requested only through OnFriendLoaded, so that they follow the loading
    // of the friend list, while the country ranks need no such wait. The callback captures nothing
    // and looks PvpSystem up again, so it does not depend on this panel still being there.
    if (PvpSystem::Instance) PvpSystem::Instance->CSGetPvpRank();
    if (FriendSystem::Instance)
        FriendSystem::Instance->OnFriendLoaded([] {
            if (PvpSystem::Instance) PvpSystem::Instance->CSGetPvpRankFriend();
        });
}

// Brings up the rank view even when there is no own entry; in that case the texts keep what they
// showed. Rank 0 means unranked and is shown as words instead of a number, both in the rank view
// and on the main window.
void PvpController::UpdateSelfInfo(const std::shared_ptr<SprotoType::pvp::PvpCountryRank>& self) {
    SetShown(RankView.get(), true);
    if (!self) return;
    const std::string place =
        self->rank() == 0 ? Corvane::UILocalize::Get("UI_Dont_Rank") : std::to_string(self->rank());
    SetText(Text_SelfRank.get(), place);
    SetText(Text_SelfRankPvp.get(), place);
    SetText(Text_SelfMedal.get(), std::to_string(self->player() ? self->player()->medal() : 0));
    // The flag is worked out from the friend rows present at this moment, so the result depends on
    // whether InitFriendRank has run before. InitFriendRank itself does not touch this row.
    if (FriendSelf) FriendSelf->Init(*self, RankFriendList.empty());
}

namespace {

// The rows of one list made afresh from its hidden template, in entry order.
void FillRows(PvpMapRank* model, std::vector<PvpMapRank*>& rows, const PvpArenaView::RankEntries& entries,
              const std::function<void(const SprotoType::pvp::PvpCountryRank&)>& each = {}) {
    // The old rows go before the template is tested, so a missing template leaves an empty list
    // and not outdated rows. Null entries and copies without the row component are skipped, so
    // there can be fewer rows than entries; "each" runs only for entries that got a row.
    UIManager::ClearChildren(rows);
    if (!model) return;
    SetShown(model->gameObject(), false);
    for (const auto& entry : entries) {
        if (!entry) continue;
        engine::GameObject* copy = pvppanels::ShownCopy(model->gameObject());
        auto* row = copy ? copy->GetComponent<PvpMapRank>() : nullptr;
        if (!row) continue;
        row->Init(*entry, false);
        rows.push_back(row);
        if (each) each(*entry);
    }
}

}  // namespace

void PvpController::InitRank(const RankEntries& entries) {
    // The first three ranks appear twice, as a list row and on the podium; rank 4 and below are
    // only in the list. FillRows calls this lambda before it returns and does not store it, so
    // capturing the panel directly is enough.
    FillRows(RankModel.get(), RankList, entries, [this](const SprotoType::pvp::PvpCountryRank& entry) {
        PvpMapRank* podium = entry.rank() == 1   ? Rank1.get()
                             : entry.rank() == 2 ? Rank2.get()
                             : entry.rank() == 3 ? Rank3.get()
                                                 : nullptr;
        if (!podium) return;
        // Activated before Init, as in PvpBuyIcon::Init, because the podium rows are built
        // inactive and may never have woken.
        SetShown(podium->gameObject(), true);
        podium->Init(entry, false);
    });
}

void PvpController::InitFriendRank(const RankEntries& entries) {
    FillRows(RankFriendModel.get(), RankFriendList, entries);
}

void PvpController::InitSeasonRank(const RankEntries& entries) {
    FillRows(RankSeasonModel.get(), RankLastSeasonList, entries);
}

// Kept apart from the list: InitReplayList does not switch this tip, even for an empty list, so
// the caller has to set both.
void PvpController::ShowNoneReplayInfoTip(bool shown) { SetShown(NoneReplayInfoTip.get(), shown); }

// Shows the view and replaces all entries. Each copy is made visible before its Init, and null
// battles are left out, so the order of the rest is kept.
void PvpController::InitReplayList(const std::vector<std::shared_ptr<SprotoType::pvp::BattleField>>& fields) {
    SetShown(ReplayView.get(), true);
    UIManager::ClearChildren(PvpReplayList);
    if (!PvpReplayModel) return;
    SetShown(PvpReplayModel->gameObject(), false);
    for (const auto& field : fields) {
        if (!field) continue;
        engine::GameObject* copy = pvppanels::ShownCopy(PvpReplayModel->gameObject());
        auto* entry = copy ? copy->GetComponent<PvpBattleLog>() : nullptr;
        if (!entry) continue;
        entry->Init(*field);
        PvpReplayList.push_back(entry);
    }
}

void PvpController::OnClickReplay() {
    // Only asks for the replays. The view does not open on the click but when InitReplayList is
    // called with the battles.
    if (PvpSystem::Instance) PvpSystem::Instance->CSGetPvpReplay();
}

void PvpController::OnClickCloseRank() { SetShown(RankView.get(), false); }
void PvpController::OnClickCloseReplay() { SetShown(ReplayView.get(), false); }
