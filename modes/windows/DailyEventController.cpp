/*
 * Builds, fills and refreshes the window of the daily zones, and the button that opens it. Opening
 * it copies the tab template once per entry of the zones manager's list; tab i takes a copy of
 * entry i and works out its locks, closed marks and plays from it. A click hands that copy to the
 * mode panel whose class the zone's table row names. An accepted sweep comes back through
 * FinishSweep, which gives the result window prices, rewards and a callback for another sweep. The
 * child names made by the Build functions are the paths the header's slots look up, so both must
 * change together.
 */
#include "modes/windows/DailyEventController.h"

#include <string>

#include "base/Format.h"
#include "base/Log.h"
#include "commerce/BattlePassSystem.h"
#include "commerce/ShopToggle.h"
#include "commerce/TaskSystem.h"
#include "commerce/panels/ShopController.h"
#include "config/Config.h"
#include "core/Common.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/LifeToken.h"
#include "engine/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"
#include "modes/DailyScreenRules.h"
#include "modes/PveSystem.h"
#include "modes/map/PveCameraBlur.h"
#include "modes/windows/DailyModeA.h"
#include "modes/windows/SweepWindow.h"
#include "modes/windows/UnlockSweepTips.h"
#include "museum/MuseumSystem.h"
#include "player/Accessors.h"

namespace {

// Null is skipped, so a tab that lacks one of its parts can still be filled.
void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
void Show(engine::Component* c, bool shown) { Show(c ? c->gameObject() : nullptr, shown); }

// Gives null both while no config is loaded and for an id without a row; callers treat the two
// alike.
const table::DailyInstanceZoneDefine* ZoneRow(int32_t id) {
    const table::Config* config = ResManager::Config.get();
    return config ? config->GetDailyInstanceZoneByid(id) : nullptr;
}

using accessors::TipsRed;

// Whether the object carries a component of the named class (a name the registry lacks: none).
bool Carries(const engine::GameObject& go, std::string_view className) {
    for (engine::Component* c : go.GetComponents<engine::Component>())
        if (engine::ComponentRegistry::Is(c, className)) return true;
    return false;
}

}  // namespace

// ---- a tab --------------------------------------------------------------------------------------

void DailyEventToggle::Build(engine::UINode& tab) {
    tab.Size(1000, 600);
    tab.Add<DailyEventToggle>();
    tab.Button("Button", "daily_tab").Size(1000, 160).Pos(0, 220);
    // What the tab shows over its button lets the touches through to it.
    tab.Image("Icon").Size(120, 120).Pos(-420, 220).Raycast(false);
    tab.Text("Title").Size(300, 40).Pos(-200, 260).Raycast(false);
    tab.Text("Desc").Size(400, 30).Pos(-150, 220).Raycast(false);
    tab.Text("Desc2").Size(400, 30).Pos(-150, 190).Raycast(false);
    tab.Text("OpenDay").Size(300, 30).Pos(300, 260).Raycast(false);
    tab.Text("PlayTimes").Size(200, 30).Pos(200, 180).Raycast(false);
    tab.Text("PlayTimes1").Size(120, 30).Pos(420, 180).Raycast(false);
    tab.Slider("PlayTimesSlider").Size(200, 20).Pos(300, 150);
    tab.Button("ButtonJump", "btn_card", "UI_MonthlyCard").Size(140, 50).Pos(420, 240);
    engine::UINode detail = tab.Child("Detail").Size(1000, 440).Pos(0, -80);
    // The mode panel has to be a direct child of Detail: Awake collects that object's children as
    // the mode panels and looks no deeper.
    engine::UINode mode = detail.Child("DailyModeA");
    DailyModeA::Build(mode);
    detail.Active(false);
    // The covers over the tab button, last so that they take its touches.
    engine::UINode unlock = tab.Image("Unlock", "common_lock").Size(1000, 160).Pos(0, 220).Tint({0, 0, 0, 0.6f});
    unlock.Text("NeedStar").Size(300, 30).Pos(0, 10);
    unlock.Slider("StarSlider").Size(300, 20).Pos(0, -30);
    tab.Image("LockByPve", "common_lock")
        .Size(1000, 160)
        .Pos(0, 220)
        .Tint({0, 0, 0, 0.6f})
        .Text("NeedPve")
        .Size(300, 30);
    tab.Image("Closed", "daily_closed").Size(1000, 160).Pos(0, 220);
    tab.Image("Close1", "daily_closed_mark").Size(120, 40).Pos(420, 280);
}

void DailyEventToggle::Awake() {
    // A copy of the tab has the copied pointers of the first one: its own mode panels are its
    // detail area's children.
    ModeList.clear();
    if (DetailGo) {
        engine::Transform* detail = DetailGo->transform();
        for (int32_t i = 0; i < detail->childCount(); ++i) ModeList.push_back(detail->GetChild(i)->gameObject());
    }
    // A copied pointer would lead to a panel of the tab this one was copied from, so it is dropped
    // until a click here picks a panel.
    m_mode = nullptr;
    // Bound in Awake and not in Init, because Init can run again on a refill and would add a
    // second handler.
    if (DailyButton) DailyButton->onClick.AddListener([this] { OnclickButton(); }, Life());
    if (Button_Jump)
        Button_Jump->onClick.AddListener(
            [] {
                ShopArgs shop;
                shop.toggle = ShopToggle::Card;
                UIManager::Open<ShopController>(std::move(shop));
            },
            Life());
}

// Reads the id from dailyData, so Init must have stored the entry first. Without the manager it
// gives 0, and a click then finds 0 >= 0 and reports the limit.
int32_t DailyEventToggle::TotoalTimes() const {
    return DailyInstanceZoneSystem::Instance ? DailyInstanceZoneSystem::Instance->GetDailyTotalTimes(dailyData.id) : 0;
}

void DailyEventToggle::Init(const DailyEventData& data) {
    dailyData = data;
    Show(DetailGo.get(), false);
    const table::DailyInstanceZoneDefine* zone = ZoneRow(data.id);
    if (!zone) {
        base::LogWarning(base::Format("daily zones window: zone {0} has no zone row, its tab shows closed", data.id));
        // Setting close makes OnclickButton return at once, so a tab without a row opens no panel.
        // The lock covers are hidden so that the closed marks stand alone.
        close = true;
        Show(UnlockGo.get(), false);
        Show(LockByPveGo.get(), false);
        Show(ClosedGo.get(), true);
        Show(CloseGo1.get(), true);
        Show(PlayTimesSlider.get(), false);
        return;
    }
    if (TitleText) TitleText->SetText(Corvane::UILocalize::Get(zone->Title));
    if (DescText) DescText->SetText(Corvane::UILocalize::Get(zone->Desc));
    if (Desc2Text) Desc2Text->SetText(Corvane::UILocalize::Get(zone->Desc2));
    if (OpenDayDescText) OpenDayDescText->SetText(Corvane::UILocalize::Get(zone->OpenDayDesc));

    const int32_t museum = MuseumSystem::Instance ? static_cast<int32_t>(MuseumSystem::Instance->Level()) : 0;
    const bool passed = PveSystem::Instance && PveSystem::Instance->IsPassedPve(zone->NeedPVE);
    // DailyLockOf settles both whether the tab is locked and which demand explains it. Each branch
    // below also hides the other branch's cover, since a refill may give the tab a different zone.
    const modes::DailyLock lock = modes::DailyLockOf(zone->NeedPVE, zone->NeedMuseumLv, museum, passed);
    if (!lock.byCheckPoint) {
        Show(LockByPveGo.get(), false);
        Show(UnlockGo.get(), lock.locked);
        // Museum level 3 against a need of 5 is passed on as 3/5.
        if (NeedStarText)
            NeedStarText->SetText(
                Corvane::UILocalize::Get("UI_EverydayUnlock", base::Format("{0}/{1}", museum, zone->NeedMuseumLv)));
        if (StarSlider) StarSlider->SetValue(lock.slider);
    } else {
        Show(UnlockGo.get(), false);
        Show(LockByPveGo.get(), lock.locked);
        const table::Config* config = ResManager::Config.get();
        const table::CheckPointDefine* point = config ? config->GetCheckPointByid(zone->NeedPVE) : nullptr;
        // A check point without a row still gets a text: id 12 then reads 0-12.
        if (NeedPveText)
            NeedPveText->SetText(Corvane::UILocalize::Get(
                "UI_PveUnlock",
                base::Format("{0}-{1}", point ? point->big_level() : 0, point ? point->small_level() : zone->NeedPVE)));
    }
    // A locked tab carries the closed marks along with its lock cover; an unlocked one whose entry
    // is not opening carries the marks alone. OnclickButton obeys the same flag.
    close = lock.locked || !data.opening;
    Show(ClosedGo.get(), close);
    Show(CloseGo1.get(), close);
    if (Icon) Icon->SetSpriteName(zone->Icon1);

    const int32_t total = TotoalTimes();
    // No value means that the bar is hidden. The tests below ask whether a value is present, not
    // whether it is above zero, so a bar at 0 stays visible.
    const std::optional<float> played = modes::PlayTimesSlider(data.playTimes, total, lock.locked);
    Show(PlayTimesSlider.get(), played.has_value());
    if (PlayTimesText) PlayTimesText->SetText(Corvane::UILocalize::Get("UI_Challenge", "", ""));
    if (PlayTimesText1) PlayTimesText1->SetText(base::Format("{0}/{1}", data.playTimes, total));
    if (PlayTimesSlider && played) PlayTimesSlider->SetValue(*played);
}

// The refusals come in order: a closed tab ignores the click, a tab with its plays used up, say 3
// of 3, shows a red tip, and one with plays left goes on to open its detail.
void DailyEventToggle::OnclickButton() {
    if (close) return;
    if (dailyData.playTimes >= TotoalTimes()) {
        TipsRed("UI_EverydayRenovateLimit");
        return;
    }
    const table::DailyInstanceZoneDefine* zone = ZoneRow(dailyData.id);
    if (!zone) return;
    Show(DetailGo.get(), true);
    // The name is tested for null before Carries sees it, since a string_view must not be made
    // from a null pointer.
    const char* kind = table::EnumName(zone->Config);
    for (engine::GameObject* panel : ModeList) {
        const bool shown = kind && Carries(*panel, kind);
        // Set on every panel, matching or not, so that the panel of an earlier click is switched
        // off.
        panel->SetActive(shown);
        if (shown) m_mode = panel->GetComponent<DailyMode>();
    }
    // The grade rows are built here only, so they deliberately keep the counts of this click until
    // the next click or the next fill of the window.
    if (m_mode) m_mode->Init(dailyData);
}

// ---- the window ---------------------------------------------------------------------------------

void DailyEventController::Build(engine::UINode& root) {
    // Opened over the campaign map, which blurs behind it.
    root.Add<PveCameraBlur>();
    // The mode panels are found by the class name the zone row gives.
    engine::ComponentRegistry::Register<DailyModeA>("DailyModeA");
    root.Button("Blur").Stretch().Tint({0, 0, 0, 0.6f});
    engine::UINode window = root.Child("Window").Stretch();
    window.Text("Title", "UI_DailyEvent").Size(500, 50).Pos(0, 330);
    // Tabs must hold nothing but the template and its copies: Tab finds an entry's tab by its
    // child index here.
    engine::UINode tabs = window.Child("Tabs").Size(1000, 600).Pos(-120, -20);
    auto* column = tabs.Add<engine::VerticalLayoutGroup>();
    column->childForceExpandWidth = false;
    column->childForceExpandHeight = false;
    engine::UINode tab = tabs.Child("Tab");
    DailyEventToggle::Build(tab);
    window.Text("EndTime").Size(300, 40).Pos(420, 330);
    engine::UINode tips = window.Child("UnlockSweepTips").Pos(520, -100);
    UnlockSweepTips::Build(tips);
    window.Button("ButtonClose", "btn_close").Size(80, 80).Pos(600, 330);
    engine::UINode sweep = root.Child("SweepWindow").Stretch();
    SweepWindow::Build(sweep);
    sweep.Active(false);
}

void DailyEventController::Awake() {
    if (CloseButton) CloseButton->onClick.AddListener([this] { UIManager::Close(this); }, Life());
}

// Each opening refills the tabs from the list as it stands then, after the base class has done its
// part.
void DailyEventController::Open() {
    UIController::Open();
    Init();
}

void DailyEventController::Close() { UIController::Close(); }

bool DailyEventController::IsOpen() const { return UIManager::IsOpened(UIPanel::DailyEvent); }

void DailyEventController::Init() {
    const DailyInstanceZoneSystem* zones = DailyInstanceZoneSystem::Instance;
    if (!DailyTabTemplate) return;
    engine::GameObject* model = DailyTabTemplate->gameObject();
    const int32_t count = zones ? static_cast<int32_t>(zones->DailyEventDataList.size()) : 0;
    // The copies must exist before the loop, which reaches entry i as child i: three entries use
    // children 0, 1 and 2. Without the manager the count is 0 and no tab is filled.
    UIManager::ClonePrefab(model, count);
    for (int32_t i = 0; i < count; ++i)
        if (DailyEventToggle* tab = Tab(i)) tab->Init(zones->DailyEventDataList[static_cast<size_t>(i)]);
    // After the tabs and before any grade row of this fill: the rows read the sweep flag it sets.
    if (UnlockSweepTips) UnlockSweepTips->Init();
}

// The index is checked against the children present, not against the list of entries, so a caller
// has to bound it by the list itself, as Init does.
DailyEventToggle* DailyEventController::Tab(int32_t i) const {
    engine::Transform* list = DailyTabTemplate ? DailyTabTemplate->transform()->parent() : nullptr;
    if (!list || i < 0 || i >= list->childCount()) return nullptr;
    return list->GetChild(i)->gameObject()->GetComponent<DailyEventToggle>();
}

void DailyEventController::Update() {
    if (!EndTimeText) return;
    const int32_t resetTs = DailyInstanceZoneSystem::Instance ? DailyInstanceZoneSystem::Instance->DailyResetTs : 0;
    // The stamp is widened before the subtraction so that the difference cannot overflow 32 bits.
    // Exactly 0 left still shows as a time; the text for an expired time starts below 0.
    const int64_t left = static_cast<int64_t>(resetTs) - GameTime::GameSystemTime();
    EndTimeText->SetText(left < 0 ? Corvane::UILocalize::Get("TimeOver")
                                  : Common::TimeShow(static_cast<int32_t>(left)));
}

// The manager's list must be up to date before this call, since both prices come from the entry's
// play count. Without an entry, a row or the result window it ends early, before the task points.
void DailyEventController::FinishSweep(int32_t zoneId, int32_t grade,
                                       const SprotoType::InstanceZoneSweep::response& reply) {
    DailyInstanceZoneSystem* zones = DailyInstanceZoneSystem::Instance;
    const DailyInstanceZoneSystem::DailyEventData* entry = zones ? zones->GetDailyEventDataById(zoneId) : nullptr;
    const table::DailyInstanceZoneDefine* zone = ZoneRow(zoneId);
    if (!entry || !zone || !SweepWindow) {
        base::LogWarning(
            base::Format("daily zones window: the sweep of zone {0} has no list entry or row to show", zoneId));
        return;
    }
    // The entry already counts this sweep.
    const int32_t energy = DailyInstanceZoneSystem::PlayCost(*zone, entry->playTimes - 1);
    // With playTimes at 3 after this sweep, the price just paid is the one for 2 earlier plays and
    // the next price is the one for 3.
    const int32_t nextEnergy = DailyInstanceZoneSystem::PlayCost(*zone, entry->playTimes);
    // The callback runs after this function has returned, so it holds a Ref and looks the window
    // up at the tap instead of keeping a raw pointer.
    engine::Ref<::SweepWindow> window(SweepWindow.get());
    // The check is made again at the tap, as things may have changed since the result was shown.
    // The window is hidden once the request is sent, and an accepted reply comes back through
    // FinishSweep.
    auto again = [zoneId, grade, window] {
        DailyInstanceZoneSystem* z = DailyInstanceZoneSystem::Instance;
        if (!z || !z->CheckCanFight(zoneId, 1)) return;
        z->CSInstanceZoneSweep(zoneId, grade);
        if (::SweepWindow* w = window.Get()) w->gameObject()->SetActive(false);
    };
    SweepWindow->OnSweepDone(energy, nextEnergy, reply.chests(), reply.items(), again, zones->CheckCanFight(zoneId, 0));
    // A sweep counts as one won daily battle, for the daily tasks and the battle pass alike.
    if (TaskSystem::Instance) TaskSystem::Instance->AddDailyTaskPoint(EnumDailyTaskType::DailyBattleWon, 1);
    if (BattlePassSystem::Instance)
        BattlePassSystem::Instance->AddDailyTaskPoint(EnumBattlePassDailyTask::DailyBattleWon, 1);
}

// ---- the main screen's button -------------------------------------------------------------------

void DailyEventButton::Build(engine::UINode& grid) {
    grid.Button(kName, "btn_daily", "UI_DailyEvent").Size(120, 120).Add<DailyEventButton>();
}

void DailyEventButton::Awake() {
    // Opens the window by its panel id, so the button needs no link to the controller.
    if (Button) Button->onClick.AddListener([] { UIManager::Open(UIPanel::DailyEvent); }, Life());
}
