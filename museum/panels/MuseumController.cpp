/*
 * Runs the museum screen: it shows level, stocks and silver store, answers taps on statues,
 * facilities and drops, and hosts the map through the `MuseumMap` component on the same object.
 * `Awake` wires the widgets once, `Open` loads a map and subscribes to changes, `Update` drives
 * the store and the drops, and `Close` undoes what `Open` began. Gains are credited in the systems
 * first; flying icons then carry the counters to the new value, while the server is told by
 * separate requests. Picked-up items are gathered and sent in batches.
 */
#include "museum/panels/MuseumController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "commerce/ChestHelper.h"
#include "commerce/CommercePanelArgs.h"
#include "commerce/ShopToggle.h"
#include "config/Config.h"
#include "core/AudioManager.h"
#include "core/Common.h"
#include "core/GameTime.h"
#include "core/LuaManager.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/XUtility.h"
#include "core/ui/EffectWidgets.h"
#include "core/ui/ItemPicture.h"
#include "core/ui/LocalizeWidgets.h"
#include "core/ui/TouchWidgets.h"
#include "core/ui/UIManager.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/Animator.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SpawnPool.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "modes/PveSystem.h"
#include "museum/MuseumAchievementHandle.h"
#include "museum/MuseumRules.h"
#include "museum/MuseumSystem.h"
#include "museum/map/MuseumMap.h"
#include "museum/panels/MuseumPopups.h"
#include "museum/panels/UpgradeMuseumTech.h"
#include "net/NetManager.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"
#include "player/TechSystem.h"
#include "protocol/meta/museum.h"
#include "screens/main/MainController.h"
#include "tutorial/GuideManager.h"

namespace {

constexpr int32_t kExpItem = static_cast<int32_t>(ItemId::MuseumExpCard);
constexpr int32_t kRandomChestType = 6;  // ItemType.ChestRandom

// Accepts null, as do the helpers below, so callers can pass a widget that is not bound without
// checking it.
void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
// Switches the whole object that carries the component, children included, not just the component.
void Show(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}
void SetText(engine::Text* text, std::string value) {
    if (text) text->SetText(std::move(value));
}
engine::GameObject* ParentOf(engine::Component* c) {
    engine::Transform* parent = c ? c->transform()->parent() : nullptr;
    return parent ? parent->gameObject() : nullptr;
}
engine::Vector3 PositionOf(engine::Component* c) { return c ? c->transform()->position() : engine::Vector3{}; }

using accessors::Tables;

using accessors::Held;

// The bounce of a number's frame (the number's parent), from its start.
void Bounce(engine::Component* number) {
    engine::GameObject* frame = ParentOf(number);
    auto* animation = frame ? frame->GetComponent<engine::Animation>() : nullptr;
    if (!animation) return;
    // Without the stop, a change during a running bounce would let the old one go on instead of
    // starting again.
    animation->Stop();
    animation->Play(MuseumController::kBounce);
}

// Null both when the tables are not there and when the id has no row; callers handle the two cases
// alike.
const table::MuseumStatueDefine* StatueRow(int64_t id) {
    const table::Config* config = Tables();
    return config ? museum::StatueRow(*config, id) : nullptr;
}
const table::MuseumFacilityDefine* FacilityRow(int64_t type, int64_t level) {
    const table::Config* config = Tables();
    return config ? museum::FacilityRow(*config, type, level) : nullptr;
}

// Silver per hour from the per-unit output, a whole number.
int32_t PerHour(float output) {
    // Output counts silver per kCollectDuration seconds, so 3600 divided by that duration gives
    // the units in an hour. The result is held to the 32-bit range before the cast, since
    // converting a double outside it is undefined.
    const double hour = std::floor(static_cast<double>(output) * 3600.0 / MuseumSystem::kCollectDuration);
    return static_cast<int32_t>(std::clamp(hour, -2147483648.0, 2147483647.0));
}

// Quality 2 is copper and 3 is gold; 1 and every other value fall back to stone.
std::string QualityLabel(int32_t quality) {
    if (quality == 2) return "UI_Museum_Statue_Copper";
    if (quality == 3) return "UI_Museum_Statue_Gold";
    return "UI_Museum_Statue_Stone";
}

// The index is appended to the prefix, so "silver" and 2 name "silver2" under kEffectRoot. A look
// that cannot be loaded is logged and returned as null.
engine::GameObject* SequenceTemplate(const std::string& prefix, int32_t index) {
    const std::string path = std::string(MuseumController::kEffectRoot) + prefix + std::to_string(index);
    auto asset = engine::Resources::Load<engine::PrefabAsset>(path);
    engine::GameObject* look = asset ? asset->gameObject() : nullptr;
    if (!look) base::LogWarning("MuseumController: no effect \"" + path + "\"");
    return look;
}

}  // namespace

// ---- creation -----------------------------------------------------------------------------------

MuseumController::~MuseumController() {
    // Cleared only while it still points here, so that a newer screen which has already taken the
    // place keeps it.
    if (Instance == this) Instance = nullptr;
}

void MuseumController::Awake() {
    Instance = this;
    // The map lives on this same object and reports taps and experience through `screen`.
    // OnDestroy takes the pointer back, or the map could call into a destroyed screen.
    map = XUtility::AddMissingComponent<MuseumMap>(gameObject());
    map->screen = this;

    auto route = [this](engine::Button* button, std::function<void()> action) {
        if (button) button->onClick.AddListener(std::move(action), Life());
    };
    route(playerHead.get(), [] { UIManager::Open(UIPanel::InfoPlayer); });
    // The shop, pokedex and movie buttons hide this screen without closing it: the map,
    // subscriptions and drops stay, and OnPopUp shows it again.
    route(silverShop.get(), [this] {
        HideSelf();
        UIManager::Open(UIPanel::WinBuyCoin);
    });
    route(ironShop.get(), [this] {
        HideSelf();
        UIManager::Open(ShopArgs{.toggle = ShopToggle::Other});
    });
    route(crystalShop.get(), [this] {
        HideSelf();
        UIManager::Open(ShopArgs{.toggle = ShopToggle::Crystal});
    });
    route(pokedexEntry.get(), [this] {
        HideSelf();
        UIManager::Open(UIPanel::Pokedex);
    });
    route(backButton.get(), [this] { OnClickEscape(); });
    route(collectSilver.get(), [this] { CollectSilver(); });
    route(openFacility.get(), [this] { OpenFacilityPanel(); });
    route(facilityPanelClose.get(), [this] { Show(facilityPanel.get(), false); });
    route(statueTips.get(), [this] { CloseStatueTips(); });

    // Each step of the running number moves the slider and the label together. The maximum is read
    // from the slider at every step, so OnExpChanged must set it before it sets the counter; 40
    // with a maximum of 100 shows "40/100".
    if (expCountEffect)
        expCountEffect->OnValueChanged = [this](int32_t value) {
            if (expSlider) expSlider->SetValue(static_cast<float>(value));
            const int32_t max = expSlider ? static_cast<int32_t>(expSlider->maxValue()) : 0;
            SetText(exp.get(), base::Format("{0}/{1}", value, max));
            Bounce(exp.get());
        };
    auto counter = [](NumberShadeEffect* effect, engine::Text* text) {
        if (!effect) return;
        // The label is captured with its effect, so one function serves the four stock counters.
        // Each change writes the number and replays the bounce of the label's frame.
        effect->OnValueChanged = [text](int32_t value) {
            SetText(text, std::to_string(value));
            Bounce(text);
        };
    };
    counter(stardustCountEffect.get(), stardustCount.get());
    counter(crystalCountEffect.get(), crystalCount.get());
    counter(silverCountEffect.get(), silverCount.get());
    counter(ironCountEffect.get(), ironCount.get());

    Show(stardustPanel.get(), false);
    Show(dropItemModel.get(), false);
    Show(facilityReadPoint.get(), false);
    Show(pokedexRedPoint.get(), false);
    Show(incomeUp.get(), false);
    Show(capacityUp.get(), false);
    // The table holds rows for the levels of a facility, so a type can come up repeatedly. The
    // gathered types are what CheckFacilityRedPoint walks.
    if (const table::Config* config = Tables())
        for (const auto& row : config->MuseumFacility) facilityTypes_.insert(row.Type);

    // The upgrade panel is the facility pop-up with this screen's steps around it (its own Awake
    // reads the cost colour).
    if (UpgradeMuseumTech* panel = facilityUpgradePanel.get()) {
        panel->onOpen = [this] { CheckFacilityRedPoint(); };
        // Closing the upgrade panel leads back to the facility list, whose cells are refilled on
        // the way and so show the new levels.
        panel->onClose = [this] { OpenFacilityPanel(); };
        panel->onUpgraded = [this](int32_t amount) {
            UpgradeMuseumTech* self = facilityUpgradePanel.get();
            engine::Component* from = self ? self->facilityUpgradeExp.get() : nullptr;
            // The position is read now and copied into the getter, so the flight does not depend
            // on the panel staying open.
            const engine::Vector3 start = PositionOf(from);
            FlyExp(amount, [start] { return start; });
        };
        panel->confirm = [](const table::MuseumFacilityDefine& next, std::function<void()> upgrade) {
            // A cost type of 2 asks with the stardust text and 1 with the crystal text. When a
            // level costs both, stardust decides the text; when it costs neither, the upgrade runs
            // at once without a dialog.
            const bool stardust = next.ConsumeType1 == 2 || next.ConsumeType2 == 2;
            const bool crystal = next.ConsumeType1 == 1 || next.ConsumeType2 == 1;
            if (!stardust && !crystal) {
                upgrade();
                return;
            }
            WinTwoButtonArgs dialog;
            dialog.type = 2;
            dialog.title = "UI_UpgradingTechnology";
            dialog.info = stardust ? "UI_ConsumeStardust" : "UI_ConsumeCrystal";
            dialog.ok = std::move(upgrade);
            UIManager::Open<WinTwoButtonController>(std::move(dialog));
        };
    }
    collectSilverAudioClip = std::make_shared<engine::AudioClip>("museum_collect", 1.0f);
}

// Skipped while the screen is hidden by its own flag; Open writes the counters afresh from the
// held amounts.
void MuseumController::OnCrystalChanged() {
    if (gameObject()->activeSelf())
        SetCounter(crystalCountEffect.get(), Held(static_cast<int32_t>(ItemId::Crystal)), UpdateMode::Normal);
}

// The mode is a field because CollectSilver and PickupDrop switch it to Silent around their
// credit. The silver label is then left to the flying icons, which raise it as they land.
void MuseumController::OnSilverChanged() {
    if (gameObject()->activeSelf())
        SetCounter(silverCountEffect.get(), Held(MuseumSystem::kSilver), collectSilverEffectMode_);
}

void MuseumController::OnIronChanged() {
    if (gameObject()->activeSelf())
        SetCounter(ironCountEffect.get(), Held(static_cast<int32_t>(ItemId::IronIngot)), UpdateMode::Normal);
}

// The map keeps a screen other than this one: the pointer is cleared only if it still leads here.
void MuseumController::OnDestroy() {
    if (map && map->screen == this) map->screen = nullptr;
    if (Instance == this) Instance = nullptr;
}

// ---- open and close -----------------------------------------------------------------------------

void MuseumController::Open() {
    UIController::Open();
    // Remembers that the tourists were started, so that Close stops them only after an Open.
    m_open = true;
    const int32_t now = GameTime::GameSystemTime();
    MuseumSystem* museum = MuseumSystem::Instance;
    if (museum) museum->TouristStart(now);
    if (AudioManager::Instance) AudioManager::Instance->PlayMusic(kMusic, true);
    WriteHead();

    SetCounter(silverCountEffect.get(), Held(MuseumSystem::kSilver), UpdateMode::Direct);
    SetCounter(ironCountEffect.get(), Held(static_cast<int32_t>(ItemId::IronIngot)), UpdateMode::Direct);
    SetCounter(crystalCountEffect.get(), Held(static_cast<int32_t>(ItemId::Crystal)), UpdateMode::Direct);
    OnExpChanged(UpdateMode::Direct);
    OnStardustChanged(UpdateMode::Direct);
    CheckFacilityRedPoint();

    newbie_ = args.newbie;
    // Starting from now puts the first drop and tourist check at the next whole second instead of
    // in the first frame.
    lastUpdateTime_ = now;
    if (map) {
        if (newbie_) {
            // The newcomer's museum has a fixed map and no tourists, so neither the tables nor the
            // player's progress are needed for it.
            map->LoadMap("Museum0.Text", 0, true);
        } else {
            const table::Config* config = Tables();
            const table::CommonDefine* common = config ? config->GetCommon() : nullptr;
            const int32_t reach = PveSystem::Instance ? PveSystem::Instance->LastReachLevel() : 0;
            // Hundreds of the last reached level give the chapter, never less than 1: level 57
            // gives 0 and becomes 1, level 312 gives 3.
            const int32_t chapter = std::max(1, reach / 100);
            if (!common || common->UnlockCapterMuseumMap.empty()) {
                base::LogWarning("fail to find museum map");
            } else {
                const auto& maps = common->UnlockCapterMuseumMap;
                // A chapter past the end is logged and then takes the last map: chapter 5 with
                // three maps reads index 2. The list cannot be empty here, since that case was
                // turned away above.
                if (static_cast<int32_t>(maps.size()) < chapter) base::LogWarning("fail to find museum map");
                const std::string& file = maps[static_cast<size_t>(std::min<int32_t>(chapter, maps.size()) - 1)];
                const auto& works = common->UnlockCapterMuseumWork;
                // The tourist count is clamped to its own list in the same way. That list may be
                // empty, which means no tourists rather than no map.
                const int32_t tourists =
                    works.empty() ? 0 : works[static_cast<size_t>(std::min<int32_t>(chapter, works.size()) - 1)];
                map->LoadMap(file, tourists, false);
            }
        }
    }

    // Held while open; a subscription leaves the event it came from, also when the manager was
    // made anew meanwhile.
    if (museum)
        m_levelChanged = museum->onLevelChanged.Subscribe(
            [this](int32_t from, int32_t to) { OnMuseumLevelChanged(from, to); }, Life());
    if (ItemSystem::Instance)
        m_anyItemChanged =
            ItemSystem::Instance->m_item_change_event.Subscribe([this](int32_t id) { OnItemChanged(id); }, Life());
    if (PlayerSystem::Instance) PlayerSystem::Instance->UpdateRedTips();
}

// The picked-up items are sent before the drops are cleared and the map is unloaded. Calling this
// without an earlier Open is allowed: the subscriptions are merely reset and the tourists are left
// alone.
void MuseumController::Close() {
    UIController::Close();
    ReleaseEffectPool();
    m_levelChanged.Reset();
    m_anyItemChanged.Reset();
    // Forced, so a batch younger than kDropItemCacheTime goes out too. Update would not be there
    // to send it later.
    FlushTouristDrop(GameTime::GameSystemTime(), true);
    ClearDropItems();
    if (MuseumSystem::Instance && m_open) MuseumSystem::Instance->TouristStop();
    m_open = false;
    if (map) map->UnloadMap();
    if (auto* main = UIManager::Instance ? UIManager::Instance->GetUI<MainController>(UIPanel::Main) : nullptr) {
        // The effect may run after the main screen is gone, so it holds a reference that is
        // checked when used instead of a bare pointer.
        engine::Ref<MainController> target(main);
        main->ShowOpenEffect = [target] {
            if (MainController* m = target.Get()) m->FadeIn();
        };
    }
}

// Brings the screen back after HideSelf. An upgrade panel that was left showing is filled again
// for the same facility, because the stocks may have changed meanwhile, for instance in a shop.
void MuseumController::OnPopUp() {
    gameObject()->SetActive(true);
    WriteHead();
    UpgradeMuseumTech* panel = facilityUpgradePanel.get();
    if (panel && panel->facilityUpgradePanel && panel->facilityUpgradePanel->activeSelf())
        OpenFacilityUpgradePanel(facilityUpgradeType_);
}

void MuseumController::OnClickEscape() {
    UIManager::Close(this);
    if (PveSystem::Instance) PveSystem::Instance->SetMapVisible(true);
    UIManager::Open(UIPanel::Main);
}

// Each part is written on its own: a missing player record or item row leaves the text or picture
// that was there before.
void MuseumController::WriteHead() {
    PlayerSystem* player = PlayerSystem::Instance;
    if (!player) return;
    if (player->m_player) SetText(playerName.get(), player->m_player->m_name);
    if (const table::ItemDefine* head = player->GetHeadItemInfo(); head && headIcon)
        headIcon->SetSpriteName(head->Icon);
    if (const table::ItemDefine* frame = player->GetFrameItemInfo(); frame && headFrame)
        headFrame->SetSpriteName(frame->Icon);
}

void MuseumController::ShowRedTip(RedTipMarker marker, bool shown) {
    if (marker == RedTipMarker::Head) Show(Obj_HeadNew.get(), shown);
}

void MuseumController::ShowPokedexRedPoint() { Show(pokedexRedPoint.get(), true); }

void MuseumController::HideSelf() { gameObject()->SetActive(false); }

void MuseumController::SetCounter(NumberShadeEffect* counter, int32_t value, UpdateMode mode) {
    if (counter) counter->SetValue(value, mode);
}

// The store display and the batch check run every frame. Expired drops, tourist checks and new
// drops run when the game time has moved on by at least a second, and not at all in the newcomer's
// museum.
void MuseumController::Update() {
    const int32_t now = GameTime::GameSystemTime();
    UpdateCollectSilver(now);
    if (!newbie_ && now - lastUpdateTime_ > 0) {
        lastUpdateTime_ = now;
        UpdateDropItems(now);
        if (MuseumSystem* museum = MuseumSystem::Instance) {
            museum->TouristCheck(now);
            museum->TouristDrop(now, 0);
        }
    }
    // Outside the once-a-second block, so that picks made in the newcomer's museum are sent as
    // well.
    FlushTouristDrop(now, false);
    // The pointer doubles as a mark that the label is showing: set when a statue raises the
    // income, and dropped here once the clip has ended.
    if (incomeUpAnimation && !incomeUpAnimation->isPlaying()) {
        Show(incomeUp.get(), false);
        incomeUpAnimation = nullptr;
    }
}

// ---- level, experience, stardust ----------------------------------------------------------------

void MuseumController::OnExpChanged(UpdateMode mode) {
    MuseumSystem* museum = MuseumSystem::Instance;
    if (!museum || !museum->museum) return;
    const int64_t current = museum->Level();
    SetText(level.get(), std::to_string(current));
    const table::Config* config = Tables();
    // The row of the following level holds the experience still to be reached. No such row means
    // the highest level.
    const table::MuseumLevelDefine* next =
        config ? config->GetMuseumLevelByLevel(static_cast<int32_t>(current + 1)) : nullptr;
    if (expSlider) expSlider->SetMinValue(0);
    if (next) {
        // The maximum goes in before the counter, whose callback reads it for the "value/max"
        // text.
        if (expSlider) expSlider->SetMaxValue(static_cast<float>(next->Exp));
        SetCounter(expCountEffect.get(), static_cast<int32_t>(museum->museum->exp()), mode);
    } else {
        // At the highest level the bar is simply full, 1 of 1, and a fixed text replaces the
        // number. The counter is not touched, since its callback would overwrite both.
        if (expSlider) {
            expSlider->SetMaxValue(1);
            expSlider->SetValue(1);
        }
        SetText(exp.get(), Corvane::UILocalize::Get("UI_Museum_Level_Max"));
    }
}

void MuseumController::OnStardustChanged(UpdateMode mode) {
    const int32_t stardust = Held(static_cast<int32_t>(ItemId::Stardust));
    // The panel appears from the first piece on. At 0 it is hidden and the counter keeps its old
    // value, which nobody sees.
    Show(stardustPanel.get(), stardust >= 1);
    if (stardust >= 1) SetCounter(stardustCountEffect.get(), stardust, mode);
}

// A new level can open facility upgrades, so the red point is worked out again besides showing the
// level pop-up.
void MuseumController::OnMuseumLevelChanged(int32_t from, int32_t to) {
    UIManager::Open<MuseumUpgradeController>({.from = from, .to = to});
    CheckFacilityRedPoint();
    if (TechSystem::Instance) TechSystem::Instance->OnMuseumLevelChanged();
}

// The item does not matter: any stock may be what an upgrade was waiting for, so every change
// leads to a full check.
void MuseumController::OnItemChanged(int32_t /*itemId*/) { CheckFacilityRedPoint(); }

// ---- silver store -------------------------------------------------------------------------------

int32_t MuseumController::FillIcon(int32_t stored, int32_t capacity) {
    // -1 stands for no icon. An empty capacity is answered here, before the division.
    if (capacity < 1) return -1;
    // Works in whole tenths, cut down: 450 of 1000 gives 4 and icon 1, 950 gives 9 and icon 3, 150
    // gives 1 and no icon. The tests run from the fullest down, so the first match wins.
    const auto r = static_cast<int32_t>(static_cast<float>(stored) / static_cast<float>(capacity) * 10.0f);
    if (r >= 9) return 3;
    if (r >= 7) return 2;
    if (r >= 4) return 1;
    if (r >= 2) return 0;
    return -1;
}

// Called every frame, so the figures grow while the player watches. Nothing is taken from the
// store here.
void MuseumController::UpdateCollectSilver(int32_t now) {
    MuseumSystem* museum = MuseumSystem::Instance;
    if (!museum || !museum->museum) return;
    const int32_t capacity = museum->GetSilverCapacity();
    const float output = museum->SilverOutput();
    // With true the call serves the display; the tap in CollectSilver passes false to take the
    // silver.
    const int32_t stored = museum->CollectSilver(now, true);

    const std::string income = Corvane::UILocalize::Get("UI_Museum_StatueCompany", PerHour(output));
    const std::string store = base::Format("{0}/{1}", stored, capacity);
    // Without output the store never fills: no time is shown.
    std::string fullTime;
    if (output > 0) {
        // Whole units still needed, rounded up, because silver arrives unit by unit. With capacity
        // 1000, 400 stored and an output of 2.5 that is 240 units, each kCollectDuration seconds
        // long. The clamp turns an overfull store into 0 and keeps a tiny output within the 32-bit
        // range.
        const double units = std::ceil(static_cast<double>(capacity - stored) / static_cast<double>(output));
        const double seconds = std::clamp(units * MuseumSystem::kCollectDuration, 0.0, 2147483647.0);
        fullTime = Common::TimeShow(static_cast<int32_t>(seconds), false);
    }
    // The three texts are written twice: once for the labels of the screen and once for their
    // twins beginning with txt.
    SetText(silverOutput.get(), income);
    SetText(silverCapcacity.get(), store);
    SetText(silverFullTime.get(), fullTime);
    SetText(txtIncome.get(), income);
    SetText(txtCapacity.get(), store);
    SetText(txtCapacityFullTime.get(), fullTime);

    if (collectSilverSlider) {
        collectSilverSlider->SetMinValue(0);
        collectSilverSlider->SetMaxValue(static_cast<float>(capacity));
        collectSilverSlider->SetValue(static_cast<float>(stored));
    }
    SetText(collectSilverCount.get(), std::to_string(stored));
    SetText(collectSilverMax.get(), Corvane::UILocalize::Get("UI_Museum_Max", capacity));

    // The icon's number is its place among the root's children. With -1 no child matches and all
    // are hidden.
    const int32_t icon = FillIcon(stored, capacity);
    if (engine::GameObject* root = collectSilverIconRoot.get())
        for (int32_t i = 0; i < root->transform()->childCount(); ++i)
            root->transform()->GetChild(i)->gameObject()->SetActive(i == icon);
    Show(collectSilverTips.get(), museum->ShowCollectSilverTips(now));
}

// Takes the stored silver, shows it flying to the counter and reports it to the server. The credit
// happens in MuseumSystem before any icon moves, so the flight only catches up with it.
void MuseumController::CollectSilver() {
    MuseumSystem* museum = MuseumSystem::Instance;
    if (!museum || !museum->museum) return;
    const int32_t now = GameTime::GameSystemTime();
    // MuseumSystem reports the experience of a collection through an event, not through its
    // result. The listener lives just for this one call; it is removed before the early return
    // below, otherwise each tap would leave one behind.
    auto expAdd = std::make_shared<int32_t>(0);
    const engine::EventToken listener = museum->onAddExp.Add([expAdd](int32_t amount) { *expAdd = amount; });
    // Keeps OnSilverChanged from running the number up during the credit, since FlySilver raises
    // it icon by icon. Normal mode is restored before the result is tested, so an empty store does
    // not leave the counter silent.
    collectSilverEffectMode_ = UpdateMode::Silent;
    const int32_t n = museum->CollectSilver(now, false);
    museum->onAddExp.Remove(listener);
    collectSilverEffectMode_ = UpdateMode::Normal;
    if (n < 1) return;

    // The icons start anywhere over the fill icon shown (or at the count without one).
    engine::Vector3 left = PositionOf(collectSilverCount.get());
    engine::Vector3 right = left;
    if (engine::GameObject* root = collectSilverIconRoot.get())
        for (int32_t i = 0; i < root->transform()->childCount(); ++i) {
            engine::Transform* child = root->transform()->GetChild(i);
            if (!child->gameObject()->activeSelf()) continue;
            auto* rect = child->gameObject()->GetComponent<engine::RectTransform>();
            if (!rect) continue;
            // The icon is moved half its width to each side for a moment to read the world
            // positions of its edges, then put back. For a width of 120 at x = 0 these are the
            // places of -60 and 60, with the canvas scale already applied.
            const float half = rect->rect().width / 2;
            const engine::Vector2 at = rect->anchoredPosition();
            rect->SetAnchoredPosition({at.x - half, at.y});
            left = child->position();
            rect->SetAnchoredPosition({at.x + half, at.y});
            right = child->position();
            rect->SetAnchoredPosition(at);
        }
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(collectSilverAudioClip);
    // Draws a fresh point on each call, so the icons of one flight spread over the fill icon. The
    // ends are copied, as the getter outlives the loop's variables.
    const EffectFromGetter from = [left, right] {
        return engine::Vector3{engine::Random::Range(left.x, right.x), engine::Random::Range(left.y, right.y),
                               engine::Random::Range(left.z, right.z)};
    };
    FlyExp(*expAdd, from);
    FlySilver(n, from);

    SprotoType::MuseumCollectSilver::request request;
    // The collect time is read after the collection, so the server gets the time MuseumSystem
    // holds now, together with the amount taken.
    request.time(museum->museum->collect_time());
    request.count(n);
    if (NetManager::Instance) NetManager::Instance->SendToServer(&request, SprotoType::MuseumCollectSilver::Tag);
}

// ---- statues ------------------------------------------------------------------------------------

void MuseumController::OnClickStatue(engine::GameObject* statue, int32_t statueType) {
    MuseumSystem* museum = MuseumSystem::Instance;
    if (!museum) return;
    // Must be read before ActiveStatue, which can raise the output; the difference is the rise
    // shown.
    const float before = museum->SilverOutput();
    // Success means that this tap set up or improved the statue, and the gain is shown. Otherwise
    // the tap opens the tips with what is still needed.
    if (museum->ActiveStatue(statueType)) {
        const float after = museum->SilverOutput();
        Show(incomeUp.get(), true);
        // A clip left from a quick earlier tap is stopped first, so the label plays from its
        // start.
        if (incomeUpAnimation) incomeUpAnimation->Stop();
        incomeUpAnimation = incomeUp ? incomeUp->GetComponent<engine::Animation>() : nullptr;
        if (incomeUpAnimation) incomeUpAnimation->Play();
        // The difference is rounded down, not the two rates. From 10.6 to 12.5 an hour it shows
        // 1/h, although the income line changes from 10 to 12.
        const double rise = std::floor(static_cast<double>(after) * 3600.0 / MuseumSystem::kCollectDuration -
                                       static_cast<double>(before) * 3600.0 / MuseumSystem::kCollectDuration);
        SetText(txtIncomeUp.get(), std::to_string(static_cast<int64_t>(rise)) + "/h");
    } else {
        OpenStatueTips(statueType);
    }
    // Runs after both branches. A bare plinth, which has no child, does not draw the tourists.
    if (statue && statue->transform()->childCount() >= 1 && map) map->attractTourists(statue->transform()->position());
}

// Fills the tips in two halves: what the statue is now, then what its next quality brings and
// demands. A statue not owned yet has no present half, and its first quality serves as the next
// one.
void MuseumController::OpenStatueTips(int32_t type) {
    MuseumSystem* museum = MuseumSystem::Instance;
    if (!museum || !museum->museum) return;
    Show(statueTips.get(), true);
    const auto& statues = museum->museum->statues();
    auto placed = statues.find(type);
    // An entry that holds null counts as not owned, so the pointer may be followed wherever owned
    // is true.
    const bool owned = placed != statues.end() && placed->second;
    Show(statueImage.get(), owned);
    Show(statueSilverYieldRoot.get(), owned);
    Show(statueNextNode.get(), owned);
    Show(statueUnlock.get(), !owned);

    // Without a statue the row of quality 1 is taken, which supplies the name and the first set of
    // goals.
    const int64_t id = owned ? placed->second->id() : museum::StatueId(type, 1);
    const table::MuseumStatueDefine* row = StatueRow(id);
    if (!row) {
        // Nothing to show for a statue without its row: the tips stay empty.
        base::LogWarning("MuseumController: no statue row " + std::to_string(id));
        SetText(statueName.get(), "");
        Show(statueNextNode.get(), false);
        Show(statueAchievementRoot.get(), false);
        return;
    }
    if (statueImage) statueImage->SetSpriteName("statueIcon_" + std::to_string(row->Quality));
    const std::string name = Corvane::UILocalize::Get(row->Name);
    if (owned) {
        SetText(statueName.get(), base::Format("({0}){1}", Corvane::UILocalize::Get(QualityLabel(row->Quality)), name));
        SetText(statueSilverYield.get(), Corvane::UILocalize::Get("UI_Museum_StatueCompany", row->SilverYield));
    } else {
        SetText(statueName.get(), name);
    }
    if (auto* animation = gameObject()->GetComponent<engine::Animation>()) {
        // CloseStatueTips plays this same clip backwards and leaves the speed at -1. Speed and
        // time are reset here, or the next opening would run in reverse.
        if (engine::AnimationState* state = animation->GetState(kMainOut)) {
            state->speed = 1;
            state->time = 0;
        }
        animation->Play(kMainOut);
    }
    if (map) map->FocusStatue(type);

    // An owned statue looks one quality up, from 2 to 3 for instance; a missing row means the top
    // is reached, and the node for the next step is hidden. For a statue not owned, the next step
    // is the row already found.
    const table::MuseumStatueDefine* next = owned ? StatueRow(MuseumSystem::GetStatueId(type, row->Quality + 1)) : row;
    Show(statueNextNode.get(), next != nullptr);
    if (!next) return;
    if (statueNextImage) statueNextImage->SetSpriteName("statueIcon_" + std::to_string(next->Quality));
    SetText(statueNextSilverYield.get(), Corvane::UILocalize::Get("UI_Museum_StatueCompany", next->SilverYield));
    // The frame around the experience is hidden with its number when the step gives none.
    Show(ParentOf(statueNextUnlockExp.get()), next->MuseumExp >= 1);
    if (next->MuseumExp >= 1) SetText(statueNextUnlockExp.get(), std::to_string(next->MuseumExp));

    engine::GameObject* root = statueAchievementRoot.get();
    if (!root) return;
    const int32_t children = root->transform()->childCount();
    // The row keeps up to three goals in numbered columns. These arrays line them up, so index k
    // picks type, both parameters and text of the same goal.
    const int32_t types[] = {next->TargetType1, next->TargetType2, next->TargetType3};
    const int32_t ms[] = {next->TargetTypeM1, next->TargetTypeM2, next->TargetTypeM3};
    const int32_t ns[] = {next->TargetTypeN1, next->TargetTypeN2, next->TargetTypeN3};
    const std::string* tips[] = {&next->TargetTips1, &next->TargetTips2, &next->TargetTips3};
    // Counts the lines used, apart from k, so that unused goals leave no gap: if only the second
    // goal is set, it lands in the first line.
    int32_t filled = 0;
    for (int32_t k = 0; k < 3; ++k) {
        if (types[k] < 1) continue;
        engine::GameObject* row2 = nullptr;
        // Lines from earlier openings are used again, and new ones are made only when there are
        // too few. Without a template to copy, the goal is skipped.
        if (filled < children) {
            row2 = root->transform()->GetChild(filled)->gameObject();
        } else if (statueAchivementModel) {
            row2 = engine::Object::Instantiate(statueAchivementModel.get(), root->transform());
        }
        if (!row2) continue;
        engine::Transform* text = row2->transform()->Find("Text");
        engine::Transform* prog = row2->transform()->Find("Prog");
        auto* textLabel = text ? text->gameObject()->GetComponent<engine::Text>() : nullptr;
        auto* progLabel = prog ? prog->gameObject()->GetComponent<engine::Text>() : nullptr;
        // A goal type without a handler still shows its text from the table, but no progress.
        if (const MuseumAchievementHandle* handler = MuseumAchievementHandle::GetHandle(types[k])) {
            SetText(textLabel, handler->Description(*tips[k], ms[k], ns[k]));
            SetText(progLabel, base::Format("{0}/{1}", handler->Progress(ms[k], ns[k]), handler->Total(ns[k])));
        } else {
            SetText(textLabel, Corvane::UILocalize::Get(*tips[k]));
            SetText(progLabel, "");
        }
        row2->SetActive(true);
        ++filled;
    }
    Show(root, filled >= 1);
    // Hides lines left from a statue with more goals. The child count is read again because lines
    // may have been added above.
    for (int32_t i = filled; i < root->transform()->childCount(); ++i)
        root->transform()->GetChild(i)->gameObject()->SetActive(false);
}

// Reverses the opening: the main-out clip runs back from its end, the camera is released from the
// statue, and the tips are hidden.
void MuseumController::CloseStatueTips() {
    if (auto* animation = gameObject()->GetComponent<engine::Animation>()) {
        animation->Play(kMainOut);
        if (engine::AnimationState* state = animation->GetState(kMainOut)) {
            // Backwards play has to begin at the clip's end. From time 0 it would have nothing
            // left to run.
            state->speed = -1;
            state->time = state->length;
        }
    }
    if (map) map->FocusStatue(0);
    Show(statueTips.get(), false);
}

void MuseumController::PlayMovie() {
    HideSelf();
    UIManager::Open(UIPanel::MuseumMov);
}

// ---- facilities ---------------------------------------------------------------------------------

void MuseumController::OpenFacilityPanel() {
    MuseumSystem* museum = MuseumSystem::Instance;
    // This also runs when the upgrade panel closes, so that panel is hidden first and the list
    // takes its place.
    if (UpgradeMuseumTech* panel = facilityUpgradePanel.get()) Show(panel->facilityUpgradePanel.get(), false);
    if (!museum || !museum->museum) return;
    // Comes before the loop, so a facility unlocked by this very call already gets its cell.
    museum->TryUnlockFacility();
    engine::GameObject* model = facilityModel.get();
    engine::Transform* parent = model ? model->transform()->parent() : nullptr;
    if (model && parent) {
        // Taken before any cell is added. The template is itself a child of this parent, so it
        // serves as a cell too, and later openings reuse the copies made now.
        const int32_t c = parent->childCount();
        int32_t i = 0;
        for (const auto& [type, facility] : museum->museum->facilities()) {
            if (!facility) continue;
            engine::GameObject* row =
                i < c ? parent->GetChild(i)->gameObject() : engine::Object::Instantiate(model, parent);
            UpdateFacilityModel(row, static_cast<int32_t>(type));
            // Three cells a line.
            if (auto* rect = row->GetComponent<engine::RectTransform>())
                rect->SetAnchoredPosition(
                    {-300.0f + 300.0f * static_cast<float>(i % 3), 120.0f - 240.0f * static_cast<float>(i / 3)});
            ++i;
        }
    }
    Show(facilityPanel.get(), true);
}

// Fills one cell of the list. It can be called again for the same cell, so everything that depends
// on the level is written anew, including the tap.
void MuseumController::UpdateFacilityModel(engine::GameObject* row, int32_t type) {
    MuseumSystem* museum = MuseumSystem::Instance;
    if (!row || !museum || !museum->museum) return;
    const std::optional<int64_t> owned = museum::FacilityLevel(*museum->museum, type);
    if (!owned) return;
    row->SetName(std::to_string(type));
    auto* cell = row->GetComponent<MuseumFacilityController>();
    const table::MuseumFacilityDefine* def = FacilityRow(type, *owned);
    // A level without its row shows the level alone: name and picture stay empty.
    if (!def) base::LogWarning(base::Format("MuseumController: facility {0} has no row for level {1}", type, *owned));
    if (cell) {
        if (cell->facilityName) cell->facilityName->SetKey(def ? def->Name : std::string());
        SetText(cell->facilityLevel.get(), Corvane::UILocalize::Get("Tech_U_level", std::to_string(*owned)));
        if (cell->facilityImage) cell->facilityImage->SetSpriteName(def ? def->Icon : std::string());
        // With true as the last argument the call is used as a question. 0 means that the upgrade
        // can be made now, -2 that the facility is at its full level; other results light neither
        // mark.
        const int32_t r = museum->UpgradeFacility(type, nullptr, true);
        Show(cell->facilityUpgrade.get(), r == 0);
        Show(cell->facilityLevelFull.get(), r == -2);
    }
    if (auto* button = row->GetComponent<engine::Button>()) {
        // Cells are reused at each opening. If the old listeners stayed, one tap would open the
        // panel several times, perhaps for another facility.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this, type] { OpenFacilityUpgradePanel(type); }, Life());
    }
}

void MuseumController::OpenFacilityUpgradePanel(int32_t type) {
    UpgradeMuseumTech* panel = facilityUpgradePanel.get();
    if (!panel) return;
    panel->OpenFacilityUpgradePanel(type);
    // Kept so that OnPopUp can fill the panel again for the same facility.
    facilityUpgradeType_ = panel->facilityUpgradeType_;
}

// Lights the point as soon as one facility could be upgraded, and puts it out when none can or
// there is no museum. The search ends at the first hit.
void MuseumController::CheckFacilityRedPoint() {
    MuseumSystem* museum = MuseumSystem::Instance;
    bool any = false;
    if (museum && museum->museum)
        for (int32_t type : facilityTypes_)
            if (museum->UpgradeFacility(type, nullptr, true) == 0) {
                any = true;
                break;
            }
    Show(facilityReadPoint.get(), any);
}

// ---- drops --------------------------------------------------------------------------------------

void MuseumController::OnTouristDrop(int32_t /*touristId*/, int32_t dropId, int32_t itemId, int32_t expiry) {
    if (!map || map->m_touristsList.empty()) return;
    // The first grid is the fixed point that the icon follows. The tourist itself walks on, so it
    // cannot be the target.
    engine::GameObject* anchor = map->GetFirstGrid();
    // A drop ignores which tourist dropped it: one on the map is drawn instead.
    const int32_t pick = engine::Random::Range(0, static_cast<int32_t>(map->m_touristsList.size()));
    engine::GameObject* tourist = map->m_touristsList[static_cast<size_t>(pick)];
    if (!tourist || !touristDropRoot) return;
    // Silver has a template of its own; any other item uses the common one, whose picture is set
    // below.
    engine::GameObject* model = itemId == MuseumSystem::kSilver ? dropSilverModel.get() : dropItemModel.get();
    if (!model) return;
    engine::GameObject* icon = engine::Object::Instantiate(model, touristDropRoot->transform());
    icon->SetActive(true);
    if (itemId != MuseumSystem::kSilver) {
        engine::Transform* picture = icon->transform()->Find("Image/ItemIcon");
        auto* image = picture ? picture->gameObject()->GetComponent<engine::Image>() : nullptr;
        const table::ItemDefine* row = ItemRowOf(itemId);
        if (!row) base::LogWarning("MuseumController: drop of item " + std::to_string(itemId) + " without its row");
        if (image) image->SetSpriteName(row ? row->Icon : std::string());
    }
    ++dropItemUniqueId_;
    // A running number gives each icon its own name, whatever drop it belongs to.
    icon->SetName(std::to_string(dropItemUniqueId_));
    auto* follow = XUtility::AddMissingComponent<UIFollowTarget>(icon);
    follow->Camera = map->Camera;
    follow->Target = anchor ? anchor->transform() : nullptr;
    // A random shift, so that several drops at one spot do not cover each other completely.
    follow->AdjustPos = {static_cast<float>(engine::Random::Range(-40, 40)),
                         static_cast<float>(engine::Random::Range(-40, 40))};
    if (anchor) {
        // The tourist's offset from the grid on the floor, x and z, is fixed at this moment. The
        // icon therefore marks where the drop fell even after the tourist has left.
        const engine::Vector3 at = tourist->transform()->localPosition();
        const engine::Vector3 base = anchor->transform()->localPosition();
        follow->TouristAdjustPos = {at.x - base.x, at.z - base.z};
    }
    // Places the icon right away, so that it is not seen at its template's position first.
    follow->Follow();
    dropItemMap_[dropId] = DropItem{dropId, expiry, icon};
    if (auto* button = XUtility::AddMissingComponent<engine::Button>(icon))
        button->onClick.AddListener([this, dropId] { PickupDrop(dropId); }, Life());
}

// Takes a drop from MuseumSystem, shows the gain and queues the record for the server. Every way
// past the pick-up ends in `done`, so the icon goes and the guide hears of the tap even when there
// was nothing left to take.
void MuseumController::PickupDrop(int32_t dropId) {
    MuseumSystem* museum = MuseumSystem::Instance;
    if (!museum) return;
    const int32_t now = GameTime::GameSystemTime();
    // As in CollectSilver, the counter stays still during the credit and FlySilver moves it
    // afterwards.
    collectSilverEffectMode_ = UpdateMode::Silent;
    const std::optional<DropRecord> p = museum->TouristPickup(now, dropId);
    collectSilverEffectMode_ = UpdateMode::Normal;
    auto done = [this, dropId] {
        DestroyDropItem(dropId);
        if (GuideManager::Instance) GuideManager::Instance->OnMuseumPickup();
    };
    if (!p) {
        done();
        return;
    }
    // The position has to be read before `done`, which destroys the icon. A drop without an icon
    // starts its effect at a default vector.
    auto it = dropItemMap_.find(dropId);
    const engine::Vector3 at =
        it != dropItemMap_.end() && it->second.icon ? it->second.icon->transform()->position() : engine::Vector3{};
    PickupItemEffect(at);
    const auto type = static_cast<int32_t>(p->type());
    // The record's count is 64 bits wide. It is held between 0 and the 32-bit maximum, so the cast
    // cannot turn a large gain into a negative one.
    const auto count = static_cast<int32_t>(std::clamp<int64_t>(p->count(), 0, std::numeric_limits<int32_t>::max()));
    if (type == MuseumSystem::kSilver) {
        FlySilver(count, [at] { return at; });
    } else if (type == kExpItem) {
        FlyExp(count, [at] { return at; });
    } else if (const table::ItemDefine* row = ItemRowOf(type);
               row && static_cast<int32_t>(row->item_type) == kRandomChestType) {
        done();  // its request went out at the pick-up; it is never batched
        return;
    }
    pickupItemCache_.push_back(*p);
    // Marks the first pick of a batch, with 0 meaning that no batch is open. Later picks do not
    // move it, so steady tapping cannot put the sending off.
    if (pickupItemCacheTime_ == 0) pickupItemCacheTime_ = now;
    done();
}

// Handles random chests, whose content the server decides, and returns true for them. For any
// other item it sends nothing and returns false. The waiting indicator goes up here and comes down
// in HandleMuseumOpenRandomChest.
bool MuseumController::PickupItem(const DropRecord& drop) {
    const table::ItemDefine* row = ItemRowOf(static_cast<int32_t>(drop.type()));
    if (!row || static_cast<int32_t>(row->item_type) != kRandomChestType) return false;
    if (UIManager::Instance) UIManager::Instance->SetActiveWaiting(true);
    SprotoType::MuseumOpenRandomChest::request request;
    request.item(std::make_shared<DropRecord>(drop));
    if (NetManager::Instance) NetManager::Instance->SendToServer(&request, SprotoType::MuseumOpenRandomChest::Tag);
    return true;
}

void MuseumController::HandleMuseumOpenRandomChest(const SprotoType::MuseumOpenRandomChest::response& response) {
    // Taken down before the reply is looked at, so a reply without a chest cannot leave the screen
    // blocked.
    if (UIManager::Instance) UIManager::Instance->SetActiveWaiting(false);
    // A reply without a chest (the manager logged it) credits nothing; the indicator is down.
    if (!response.chest()) return;
    const Common::ChestRecords chests{response.chest()};
    HideSelf();
    ChestHelper* helper = XUtility::AddMissingComponent<ChestHelper>(gameObject());
    helper->SetItems({}, {}, Common::ConverToChestList(&chests), false);
    helper->OpenChest(true, nullptr, true);
}

void MuseumController::FlushTouristDrop(int32_t now, bool force) {
    if (pickupItemCache_.empty()) return;
    // The batch waits until more than kDropItemCacheTime seconds have passed since its first pick;
    // at exactly that age it still waits. Force passes over the wait but not over the test for an
    // empty batch.
    if (!force && now - pickupItemCacheTime_ <= kDropItemCacheTime) return;
    SprotoType::MuseumPickupItem::request request;
    auto& items = request.mutable_items();
    for (const DropRecord& record : pickupItemCache_) items.push_back(std::make_shared<DropRecord>(record));
    if (NetManager::Instance) NetManager::Instance->SendToServer(&request, SprotoType::MuseumPickupItem::Tag);
    pickupItemCache_.clear();
    // Back to 0, so that the next pick starts the clock of a new batch.
    pickupItemCacheTime_ = 0;
}

void MuseumController::UpdateDropItems(int32_t now) {
    // The ids are gathered first because DestroyDropItem erases from the map, which would
    // invalidate the loop's iterator. A drop whose expiry equals now is still kept.
    std::vector<int32_t> expired;
    // A drop the manager made directly (the guide's) has no expiry, 0: the manager keeps it too.
    for (const auto& [id, drop] : dropItemMap_)
        if (drop.TTL != 0 && drop.TTL < now) expired.push_back(id);
    for (int32_t id : expired) DestroyDropItem(id);
}

void MuseumController::ClearDropItems() {
    for (auto& [id, drop] : dropItemMap_)
        if (drop.icon) engine::Object::Destroy(drop.icon);
    dropItemMap_.clear();
}

void MuseumController::DestroyDropItem(int32_t id) {
    auto it = dropItemMap_.find(id);
    if (it == dropItemMap_.end()) return;
    // The icon is copied out before the erase, after which the iterator may no longer be used. An
    // id that is not in the map is ignored.
    engine::GameObject* icon = it->second.icon;
    dropItemMap_.erase(it);
    if (icon) engine::Object::Destroy(icon);
}

// ---- flying icons -------------------------------------------------------------------------------

engine::SpawnPool* MuseumController::GetEffectPool(const std::string& poolName, engine::Transform* parent,
                                                   const std::string& prefix, int32_t count,
                                                   const TemplateGetter& getter) {
    // The pool is looked up by name and gets `count` looks, each fetched through the getter by
    // prefix and number. Without a getter every look is null.
    return engine::PoolManager::EffectPool(poolName, parent, count,
                                           [&](int32_t index) { return getter ? getter(prefix, index) : nullptr; });
}

void MuseumController::FlyEffect(const std::string& prefix, int32_t variants, int32_t count,
                                 const EffectFromGetter& from, engine::Vector3 to, int32_t loopUnit, int32_t maxLoops,
                                 std::function<void(int32_t)> onFinish) {
    // Icons cannot fly on a hidden screen. In that case onFinish is never called, so nothing that
    // must happen may depend on it.
    if (count <= 0 || !gameObject()->activeInHierarchy()) return;
    engine::SpawnPool* pool = GetEffectPool(prefix, transform(), prefix, variants, SequenceTemplate);
    if (!pool) return;
    const std::vector<engine::PrefabPool*> looks = pool->prefabPools();
    if (looks.empty()) return;
    // One icon per loopUnit of the amount, at least 1 and at most maxLoops. With a unit of 10 and
    // a limit of 10, an amount of 57 gives 5 icons, 7 gives 1 and 5000 gives 10.
    const int32_t loops = std::min(std::max(1, loopUnit > 0 ? count / loopUnit : count), maxLoops);
    for (int32_t i = 0; i < loops; ++i) {
        // Variants are numbered from 1, hence the + 1 here and the - 1 at the index below. If
        // fewer looks were loaded than asked for, higher numbers fall back to the last one.
        const int32_t v = engine::Random::Range(1, variants + 1);
        engine::GameObject* look = looks[static_cast<size_t>(std::min<int32_t>(v, looks.size()) - 1)]->prefab();
        engine::Transform* icon = look ? pool->Spawn(look) : nullptr;
        if (!icon) continue;
        auto* fly = XUtility::AddMissingComponent<GoldFlyFx>(icon->gameObject());
        fly->BezierFlyTotalTime = EffectFlyTime;
        fly->SetPool(pool);
        // A pooled icon may still carry the callback of its last flight, which would otherwise run
        // again.
        fly->onFinish = nullptr;
        // Each icon reports the number of icons planned, so the receiver can tell the last arrival
        // from the others.
        if (onFinish) fly->onFinish = [onFinish, loops] { onFinish(loops); };
        const engine::Vector3 start = from ? from() : engine::Vector3{};
        // Start and goal are both flattened to z = 0, which keeps the path in one plane.
        fly->Fly({start.x, start.y, 0}, {to.x, to.y, 0}, false, true);
    }
}

void MuseumController::FlyExp(int32_t count, engine::Vector3 start) {
    FlyExp(count, [start] { return start; });
}

void MuseumController::FlyExp(int32_t count, const EffectFromGetter& from) {
    MuseumSystem* museum = MuseumSystem::Instance;
    const int64_t current = museum && museum->museum ? museum->museum->exp() : 0;
    const auto currExp = static_cast<int32_t>(current);
    // The museum already holds the new experience, so the old value is worked out backwards: 120
    // after a gain of 20 starts from 100. If the total is now below the gain, the count starts
    // from 0.
    const auto origExp = static_cast<int32_t>(std::max<int64_t>(0, current - count));
    // The icons share this flag, so the first to land starts the counter and the rest change
    // nothing.
    auto first = std::make_shared<bool>(true);
    engine::Ref<NumberShadeEffect> counter(expCountEffect.get());
    FlyEffect("experience", 3, count, from, PositionOf(exp.get()), 1, 10, [first, counter, origExp, currExp](int32_t) {
        if (!*first) return;
        *first = false;
        if (NumberShadeEffect* c = counter.Get()) {
            // Puts the counter back to the old value silently, then runs it up to the new one.
            c->SetValue(origExp, UpdateMode::Silent);
            c->SetValue(currExp, UpdateMode::Normal);
        }
    });
}

void MuseumController::FlySilver(int32_t count, const EffectFromGetter& from) {
    // The silver is already credited, so the label starts from the held amount less the gain.
    const int32_t origCount = Held(MuseumSystem::kSilver) - count;
    // Shared by the icons of this flight. The arrivals are counted even if the label has gone.
    auto arrived = std::make_shared<int32_t>(0);
    engine::Ref<engine::Text> text(silverCount.get());
    FlyEffect("silver", 3, count, from, PositionOf(silverCount.get()), 10, 10,
              [arrived, text, origCount, count](int32_t loops) {
                  const int32_t k = ++*arrived;
                  engine::Text* label = text.Get();
                  if (!label) return;
                  Bounce(label);
                  // Each landing adds an equal whole share and the last one adds the full gain, so
                  // no remainder is lost. A gain of 57 over 5 icons, starting from 100, shows 111,
                  // 122, 133, 144 and then 157. The held amount caps the figure in case silver was
                  // spent during the flight.
                  const int64_t shown = k < loops ? static_cast<int64_t>(origCount) + count / loops * k
                                                  : static_cast<int64_t>(origCount) + count;
                  label->SetText(std::to_string(std::min<int64_t>(shown, Held(MuseumSystem::kSilver))));
              });
}

// Plays a single look, loaded by its name through ResManager, at the place of the picked-up icon.
// Without that look nothing is shown, and the pick-up goes on.
void MuseumController::PickupItemEffect(engine::Vector3 position) {
    engine::SpawnPool* pool = GetEffectPool("reward", transform(), "reward", 1, [](const std::string& name, int32_t) {
        return ResManager::Instance ? ResManager::Instance->LoadPrefab(name) : nullptr;
    });
    const std::vector<engine::PrefabPool*> looks = pool ? pool->prefabPools() : std::vector<engine::PrefabPool*>{};
    if (looks.empty() || !looks.front()->prefab()) return;
    pool->Spawn(looks.front()->prefab(), position, nullptr);
}

void MuseumController::ReleaseEffectPool() {
    for (const std::string& name : poolNameList_)
        if (engine::PoolManager::ContainsKey(name)) engine::PoolManager::Destroy(name);
}

// ---- crystal exchange ---------------------------------------------------------------------------

void MuseumController::ExchangeCrystal(int32_t itemId, int32_t exchangeCount, std::function<void()> callback) {
    LuaManager* lua = LuaManager::Instance;
    if (!lua) return;
    // The script's price must fit a 32-bit count; ConfigCallResult refuses one that does not.
    base::Result<int32_t> price = lua->ConfigCallResult("ExchangeCrystal", {itemId, exchangeCount}, 1);
    // Without a price there is no dialog: nothing is charged, and the callback is not called.
    if (!price) {
        base::LogWarning("MuseumController: no crystal price for item " + std::to_string(itemId) + ": " +
                         price.Error());
        return;
    }
    const int32_t crystals = *price;
    WinTwoButtonArgs dialog;
    dialog.item = ItemModel(static_cast<int32_t>(ItemId::Crystal), crystals);
    dialog.info = "UI_NoResource";
    dialog.type = 4;
    dialog.title = "Buy_Error_Code_1";
    // The dialog can outlast this screen, so the answer holds a checked reference and uses it only
    // to hide the screen.
    engine::Ref<MuseumController> self(this);
    dialog.ok = [self, itemId, exchangeCount, crystals, callback = std::move(callback)] {
        ItemSystem* items = ItemSystem::Instance;
        if (!items) return;
        // The balance is tested when the player agrees, not when the dialog opens, because
        // crystals may be spent in between. The price stays the one that was shown.
        if (items->EnoughItem(static_cast<int32_t>(ItemId::Crystal), crystals)) {
            items->UseItem(ItemId::Crystal, crystals, false);
            items->AddItem(itemId, exchangeCount, false);
            if (callback) callback();
            return;
        }
        // Too few crystals: the player is led to the crystal shop, and the callback is not called.
        if (MuseumController* screen = self.Get()) screen->HideSelf();
        UIManager::Open(ShopArgs{.toggle = ShopToggle::Crystal});
    };
    UIManager::Open<WinTwoButtonController>(std::move(dialog));
}

// ---- layout -------------------------------------------------------------------------------------

void MuseumController::Build(engine::UINode& root) {
    // The corners are placed from the centre of the 1280 x 720 screen, so that each of their
    // controls stays on it.
    root.Stretch();
    {
        // The clip that OpenStatueTips plays forwards and CloseStatueTips backwards. It sits on
        // the root, where both look for it.
        engine::AnimationClip clip;
        clip.name = kMainOut;
        clip.length = 0.3f;
        root.Add<engine::Animation>()->AddClip(std::move(clip));
    }
    // A number's frame: its parent, with the bounce replayed at each change.
    auto bounceFrame = [](engine::UINode parent, const std::string& name) {
        engine::UINode frame = parent.Child(name);
        engine::AnimationClip clip;
        clip.name = kBounce;
        clip.length = 0.2f;
        frame.Add<engine::Animation>()->AddClip(std::move(clip));
        return frame;
    };
    // Lies over the whole screen, so it must let touches through to the controls.
    root.Image("Mask").Stretch().Raycast(false);

    engine::UINode topLeft = root.Child("TopLeft");
    topLeft.Size(480, 300).Pos(-420, 190);
    // With the corner's centre at -420 the button's left edge falls at -420 - 220 = -640, exactly
    // the edge of the screen. Moving or widening either one would cut it off.
    engine::UINode player = topLeft.Button("ButtonPlayer").Size(440, 120).Pos(0, 80);
    player.Image("Head").Size(90, 90).Pos(-170, 0).Raycast(false);
    player.Image("Frame").Size(100, 100).Pos(-170, 0).Raycast(false);
    player.Image("New", "icon_red").Size(24, 24).Pos(-130, 40).Raycast(false);
    player.Text("Name", "", 26).Size(260, 40).Pos(40, 30).Raycast(false);
    player.Text("Level", "", 26).Size(60, 36).Pos(-90, -20).Raycast(false);
    player.Slider("ExpSlider").Size(240, 20).Pos(60, -30).Raycast(false);
    engine::UINode expFrame = bounceFrame(player, "ExpFrame");
    expFrame.Size(240, 30).Pos(60, -4);
    // The label must stay a direct child of the frame, since Bounce looks for the animation on the
    // label's parent.
    expFrame.Text("Exp", "", 22).Size(240, 30).Raycast(false).Add<NumberShadeEffect>();
    player.Button("ButtonCards").Size(80, 40).Pos(130, -70);
    auto upLine = [](engine::UINode parent, const std::string& name, float y) {
        engine::UINode line = parent.Child(name);
        line.Size(400, 36).Pos(0, y);
        line.Text("Value", "", 22).Size(260, 36).Pos(-60, 0).Raycast(false);
        engine::UINode up = line.Child("Up");
        up.Size(120, 36).Pos(140, 0);
        engine::AnimationClip clip;
        clip.name = "Up";
        clip.length = 1.5f;
        up.Add<engine::Animation>()->AddClip(std::move(clip));
        up.Text("Value", "", 22).Size(120, 36).Raycast(false);
        return line;
    };
    upLine(topLeft, "Income", -20);
    engine::UINode capacity = upLine(topLeft, "Capacity", -60);
    capacity.Text("FullTime", "", 20).Size(260, 30).Pos(-60, -34).Raycast(false);

    engine::UINode topRight = root.Child("TopRight");
    topRight.Size(840, 200).Pos(215, 270);
    engine::UINode bar = topRight.Child("LootBar");
    bar.Size(820, 60).Pos(0, 40);
    // Cells are 200 wide and 200 apart, so they touch without overlapping. The outermost add
    // button ends at 215 + 300 + 90 + 25 = 630, just inside the right edge at 640.
    auto stock = [&](const std::string& name, float x, bool shop) {
        engine::UINode cell = bar.Child(name);
        cell.Size(200, 60).Pos(x, 0);
        engine::UINode frame = bounceFrame(cell, "Frame");
        frame.Size(140, 50);
        frame.Text("Count", "0", 24).Size(140, 50).Raycast(false).Add<NumberShadeEffect>();
        if (shop) cell.Button("ButtonAdd", "btn_add").Size(50, 50).Pos(90, 0);
    };
    stock("StarDust", -300, false);
    stock("Coin", -100, true);
    stock("Iron", 100, true);
    stock("Crystal", 300, true);
    engine::UINode pokedex = topRight.Button("ButtonPokedex", "btn_pokedex").Size(110, 110).Pos(370, -90);
    pokedex.Image("RedPoint", "icon_red").Size(24, 24).Pos(45, 45).Raycast(false);

    engine::UINode back = root.Child("BottomLeft").Size(300, 200).Pos(-560, -280).Button("ButtonBack", "btn_back");
    back.Size(110, 110);
    // The guides' pointer over the back button, shown by them.
    back.Image("TipsGuide", "guide_hand").Size(80, 80).Pos(0, 80).Raycast(false).Active(false);
    engine::UINode bottomRight = root.Child("BottomRight");
    bottomRight.Size(500, 240).Pos(340, -240);
    engine::UINode facilities = bottomRight.Button("ButtonUp", "btn_facility").Size(110, 110).Pos(180, 0);
    facilities.Image("RedPoint", "icon_red").Size(24, 24).Pos(45, 45).Raycast(false);
    engine::UINode collect = bottomRight.Button("ButtonCollect", "btn_collect").Size(200, 200).Pos(-60, 0);
    engine::UINode icons = collect.Child("Icons");
    icons.Size(120, 120).Pos(0, 30);
    // The order is what counts: UpdateCollectSilver shows the child whose place equals FillIcon's
    // result, 0 to 3. Another child put before these would shift the icons.
    for (int32_t i = 0; i < 4; ++i)
        icons.Image("Icon" + std::to_string(i), "silver_fill_" + std::to_string(i)).Size(120, 120).Raycast(false);
    collect.Slider("Slider").Size(180, 20).Pos(0, -60).Raycast(false);
    collect.Text("Count", "", 22).Size(180, 30).Pos(0, -30).Raycast(false);
    collect.Text("Max", "", 20).Size(180, 30).Pos(0, -86).Raycast(false);
    collect.Image("Tips", "icon_red").Size(24, 24).Pos(80, 80).Raycast(false);

    engine::UINode drops = root.Child("TouristDrop");
    drops.Stretch();
    drops.Child("Cache").Stretch();
    engine::UINode models = drops.Child("Models");
    // The templates stay hidden through their parent. OnTouristDrop places its copies elsewhere
    // and switches them on.
    models.Active(false);
    models.Button("Silver", "drop_silver").Size(70, 70);
    engine::UINode item = models.Button("Item", "drop_item").Size(70, 70);
    // OnTouristDrop finds the picture by the path "Image/ItemIcon", so both names have to stay as
    // they are.
    item.Child("Image").Size(60, 60).Image("ItemIcon").Size(60, 60).Raycast(false);

    // One button covers the screen, and its labels and pictures take no touches, so a tap on them
    // reaches the button behind.
    engine::UINode tips = root.Button("StatueTips").Stretch();
    tips.Active(false);
    tips.Image("Image").Size(160, 160).Pos(-300, 200).Raycast(false);
    tips.Text("Name", "", 28).Size(400, 40).Pos(0, 260).Raycast(false);
    tips.Child("Yield").Size(400, 36).Pos(0, 210).Text("Value", "", 22).Size(400, 36).Raycast(false);
    tips.Text("Unlock", "", 22).Size(400, 36).Pos(0, 170).Raycast(false);
    engine::UINode next = tips.Child("Next");
    next.Size(500, 200).Pos(0, 20);
    next.Image("Image").Size(100, 100).Pos(-180, 0).Raycast(false);
    next.Text("Yield", "", 22).Size(300, 36).Pos(60, 40).Raycast(false);
    next.Child("Exp").Size(300, 36).Pos(60, 0).Text("Value", "", 22).Size(300, 36).Raycast(false);
    engine::UINode achievements = tips.Child("Achievements");
    achievements.Size(600, 180).Pos(0, -200);
    engine::UINode achievement = achievements.Child("Row");
    achievement.Size(600, 50);
    // OpenStatueTips finds the two labels of a line by the names "Text" and "Prog".
    achievement.Text("Text", "", 22).Size(440, 50).Pos(-70, 0).Raycast(false);
    achievement.Text("Prog", "", 22).Size(140, 50).Pos(230, 0).Raycast(false);

    engine::UINode list = root.Child("WinUpList");
    list.Stretch().Active(false);
    engine::UINode window = list.Image("Window", "bg_popup").Size(900, 640);
    window.Text("Output", "", 22).Size(280, 36).Pos(-300, 280).Raycast(false);
    window.Text("Capacity", "", 22).Size(280, 36).Pos(0, 280).Raycast(false);
    window.Text("FullTime", "", 22).Size(280, 36).Pos(300, 280).Raycast(false);
    engine::UINode grid = window.Child("Mask").Size(860, 500).Pos(0, -20).Child("Grid");
    grid.Size(860, 500);
    // Cells of 260 at x = -300, 0 and 300 reach from -430 to 430, the full width of the grid. In
    // height, the lines at 120 and -120 fit inside the mask's 500; a third line at -360 would lie
    // below it.
    engine::UINode row = grid.Button("Row", "bg_cell").Size(260, 220);
    // The children are built before the controller is added, so they already exist when it joins
    // the row. The upgrade panel below keeps the same order.
    MuseumFacilityController::Build(row);
    row.Add<MuseumFacilityController>();
    window.Button("ButtonClose", "btn_close").Size(70, 70).Pos(420, 300);

    engine::UINode upgrade = root.Child("WinUp");
    upgrade.Stretch();
    UpgradeMuseumTech::Build(upgrade);
    upgrade.Add<UpgradeMuseumTech>();
}
