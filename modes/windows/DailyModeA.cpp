/*
 * Fills a daily zone's mode panel with grade rows and sends the play and sweep requests of their
 * buttons. The zone's play mode maps to a display kind, the kind picks one section of the panel,
 * and that section's template row is copied once per grade. A row keeps a pointer to its table row
 * and a copy of the zone's list entry; its buttons act on these, so Init has to run before a click
 * has an effect. The same kind number goes to a row's Build and to its Init, because the second
 * fills the parts the first creates.
 */
#include "modes/windows/DailyModeA.h"

#include <string>
#include <vector>

#include "base/Format.h"
#include "base/Log.h"
#include "battle/session/BattleSystem.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"
#include "modes/DailyScreenRules.h"
#include "modes/PveSystem.h"
#include "modes/ZoneRules.h"
#include "museum/MuseumSystem.h"
#include "player/Accessors.h"

namespace {

// Does nothing on null, so callers can pass a slot's pointer untested.
void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
void Show(engine::Component* c, bool shown) { Show(c ? c->gameObject() : nullptr, shown); }

using accessors::Tables;

int32_t MuseumLevel() { return MuseumSystem::Instance ? static_cast<int32_t>(MuseumSystem::Instance->Level()) : 0; }

// Without PveSystem a check point counts as not passed.
bool CheckPointPassed(int32_t id) { return PveSystem::Instance && PveSystem::Instance->IsPassedPve(id); }

// "UI_PveUnlock" with the chapter and index of the check point; a check point the tables lack
// shows its id as the index of chapter 0.
std::string PveUnlockText(int32_t checkPointId) {
    const table::Config* config = Tables();
    const table::CheckPointDefine* row = config ? config->GetCheckPointByid(checkPointId) : nullptr;
    const int32_t chapter = row ? row->big_level() : 0;
    const int32_t index = row ? row->small_level() : checkPointId;
    return Corvane::UILocalize::Get("UI_PveUnlock", base::Format("{0}-{1}", chapter, index));
}

std::string MuseumUnlockText(int32_t level, int32_t need) {
    return Corvane::UILocalize::Get("UI_EverydayUnlock", base::Format("{0}/{1}", level, need));
}

// The energy of the zone's next play.
int32_t NextPlayCost(const DailyInstanceZoneSystem::DailyEventData& data) {
    // playTimes counts the plays made, so it also numbers the next one from zero: after 2 plays
    // PlayCost is asked with 2. A zone without a row gives 0.
    const table::Config* config = Tables();
    const table::DailyInstanceZoneDefine* zone = config ? config->GetDailyInstanceZoneByid(data.id) : nullptr;
    return zone ? DailyInstanceZoneSystem::PlayCost(*zone, data.playTimes) : 0;
}

// A list whose copies of its template line up instead of piling on one another.
template <class Group>
engine::UINode Lined(engine::UINode list) {
    // The node is handed back so that the template can be added in the same call chain. Expansion
    // is off so that the children are not spread out to fill the list.
    auto* group = list.Add<Group>();
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = false;
    return list;
}

std::string Times(int64_t count) { return base::Format("X{0}", count); }

// Makes `count` copies of the template under its parent and returns them in order.
std::vector<engine::GameObject*> Rows(engine::GameObject* model, int32_t count) {
    // The result can be shorter than count, and is empty for a null or parentless template, but it
    // is not longer. Callers therefore loop over the result and can use its index in the list that
    // gave the count.
    std::vector<engine::GameObject*> rows;
    if (!model || !model->transform()->parent()) return rows;
    UIManager::ClonePrefab(model, count);
    engine::Transform* parent = model->transform()->parent();
    // Children are taken from index 0, so nothing else may stand before the rows under this
    // parent.
    for (int32_t i = 0; i < count && i < parent->childCount(); ++i) rows.push_back(parent->GetChild(i)->gameObject());
    return rows;
}

}  // namespace

// ---- a grade row --------------------------------------------------------------------------------

void DailyModeAGrade::Build(engine::UINode& row, int32_t kind) {
    row.Size(900, 140);
    row.Add<DailyModeAGrade>();
    row.Text("Title").Size(240, 40).Pos(-320, 40);
    engine::UINode play = row.Button("ButtonPlay", "btn_yellow", "UI_Challenge").Size(160, 70).Pos(240, 20);
    play.Text("Energy").Size(160, 30).Pos(0, -50);
    engine::UINode sweep = row.Button("ButtonSweep", "btn_blue", "UI_SweepAway").Size(160, 70).Pos(400, 20);
    sweep.Text("Energy").Size(160, 30).Pos(0, -50);
    // Init looks for the parts of the kind it is given, so a row built as 4 but filled as 6 would
    // have no shard list to fill.
    switch (kind) {
        case 4: row.Text("RuneCount").Size(160, 40).Pos(-60, 0); break;
        case 5: {
            row.Text("HeroChance").Size(160, 40).Pos(-200, -30);
            // The image is a hidden model, which Init copies once per entry of the grade's Towers.
            Lined<engine::HorizontalLayoutGroup>(row.Child("Heroes").Size(300, 80).Pos(0, -20))
                .Image("Hero")
                .Size(70, 70)
                .Active(false);
            break;
        }
        case 6: {
            Lined<engine::HorizontalLayoutGroup>(row.Child("Shards").Size(300, 80).Pos(-100, -20))
                .Image("Shard")
                .Size(70, 70)
                .Active(false);
            row.Text("ShardCount").Size(120, 40).Pos(100, -20);
            break;
        }
        default: {
            engine::UINode item = Lined<engine::HorizontalLayoutGroup>(row.Child("Rewards").Size(400, 90).Pos(-60, -20))
                                      .Image("Item")
                                      .Size(80, 80)
                                      .Active(false);
            item.Text("Count").Size(80, 24).Pos(0, -30);
            // Init asks the copies themselves for this component, so it has to sit on the item and
            // not on a child of it.
            item.Add<ItemIcon>();
            break;
        }
    }
    // Last, so that it covers the row's buttons.
    row.Image("Unlock", "common_lock").Stretch().Tint({0, 0, 0, 0.6f}).Text("Text").Size(600, 40);
}

// The handlers read dailyDef and data at the click, so a later Init changes what they send without
// binding again.
void DailyModeAGrade::Awake() {
    if (PlayButton) PlayButton->onClick.AddListener([this] { OnclickPlay(); }, Life());
    if (SweepButton) SweepButton->onClick.AddListener([this] { OnclickSweep(); }, Life());
}

// An item without a chest row gives no value, which Init shows as a blank text; a 0 would read as
// a real count, X0.
std::optional<int32_t> DailyModeAGrade::GetChestCount(int32_t itemId) {
    const table::Config* config = Tables();
    std::optional<int32_t> count = config ? modes::DailyChestCount(*config, itemId) : std::nullopt;
    if (!count) base::LogWarning(base::Format("daily grade: item {0} names no chest row, no count shown", itemId));
    return count;
}

// def is kept by address and must outlive the row's use of it. zone is copied, so the row goes on
// with the play count it was given.
void DailyModeAGrade::Init(const table::DailyModeADefine& def, const DailyEventData& zone, int32_t kind) {
    dailyDef = &def;
    data = zone;
    if (TitleText) TitleText->SetText(Corvane::UILocalize::Get(def.Title));

    const int32_t museum = MuseumLevel();
    const modes::DailyLock lock =
        modes::DailyLockOf(def.NeedPVE, def.NeedMuseumLv, museum, CheckPointPassed(def.NeedPVE));
    // One cover serves both kinds of lock, so the text follows the demand that applies. It is
    // written for an open row too, whose cover is then hidden.
    if (UnlockText)
        UnlockText->SetText(lock.byCheckPoint ? PveUnlockText(def.NeedPVE)
                                              : MuseumUnlockText(museum, def.NeedMuseumLv));
    Show(UnlockGo.get(), lock.locked);

    const std::string cost = std::to_string(NextPlayCost(zone));
    if (PlayEnergyText) PlayEnergyText->SetText(cost);
    if (SweepEnergyText) SweepEnergyText->SetText(cost);

    const int32_t bonus = MuseumSystem::Instance ? MuseumSystem::Instance->GetDailyInstance(def.DailyPlayMode) : 0;
    // The plays already made choose the reward list, so the same grade can show other rewards
    // after a play.
    const std::vector<table::ItemStack>& rewards = def.GetRewards(zone.playTimes);
    switch (kind) {
        case 1: {
            std::vector<engine::GameObject*> icons =
                Rows(RewardTemplate ? RewardTemplate->gameObject() : nullptr, static_cast<int32_t>(rewards.size()));
            // rewards[i] stays in range because Rows returns at most as many icons as it was asked
            // for.
            for (size_t i = 0; i < icons.size(); ++i)
                if (ItemIcon* icon = icons[i]->GetComponent<ItemIcon>())
                    icon->UpdateIcon(rewards[i].id, static_cast<int32_t>(modes::MuseumScaled(rewards[i].count, bonus)));
            break;
        }
        case 4: {
            // The first reward alone is counted. An empty list skips the lookup, and with it the
            // warning, and leaves the text blank.
            const std::optional<int32_t> pieces = rewards.empty() ? std::nullopt : GetChestCount(rewards.front().id);
            if (RuneCountText) RuneCountText->SetText(pieces ? Times(modes::MuseumScaled(*pieces, bonus)) : "");
            break;
        }
        case 5: {
            if (HeroChanceText) HeroChanceText->SetText(Times(modes::MuseumScaled(def.HeroChance, bonus)));
            const table::Config* config = Tables();
            std::vector<engine::GameObject*> pieces =
                Rows(HeroPieceGo ? HeroPieceGo->gameObject() : nullptr, static_cast<int32_t>(def.Towers.size()));
            for (size_t i = 0; i < pieces.size(); ++i) {
                // Here the Towers ids are read as item ids; one without an item row gets an empty
                // sprite name.
                const table::ItemDefine* item = config ? config->GetItemByid(def.Towers[i]) : nullptr;
                if (auto* image = pieces[i]->GetComponent<engine::Image>())
                    image->SetSpriteName(item ? item->Icon : std::string());
            }
            break;
        }
        case 6: {
            std::vector<engine::GameObject*> shards =
                Rows(TowerStyleGo ? TowerStyleGo->gameObject() : nullptr, static_cast<int32_t>(def.Towers.size()));
            // For this kind the ids go straight into the sprite name: 12 gives towershard12.
            for (size_t i = 0; i < shards.size(); ++i)
                if (auto* image = shards[i]->GetComponent<engine::Image>())
                    image->SetSpriteName("towershard" + std::to_string(def.Towers[i]));
            if (!rewards.empty() && TowerSytleCountText) {
                const std::optional<int32_t> pieces = GetChestCount(rewards.front().id);
                TowerSytleCountText->SetText(pieces ? Times(modes::MuseumScaled(*pieces, bonus)) : "");
            }
            break;
        }
        default: break;
    }

    const DailyInstanceZoneSystem* zones = DailyInstanceZoneSystem::Instance;
    // Stays 0 unless an entry of this grade has wins. Entries are matched by their own difficulty
    // level, not by the map's key, and null ones are passed over: for Grade 2 with a win count of
    // 3, wins becomes 3.
    int64_t wins = 0;
    if (zone.AllDifficultInfoDic)
        for (const auto& [grade, info] : *zone.AllDifficultInfoDic)
            if (info && info->diffculty_level() == def.Grade && info->win_count() > 0) wins = info->win_count();
    // The rule gets the wins and the manager's sweep flag, so the flag has to be set before the
    // rows are filled. Without the manager it counts as false.
    Show(SweepButton.get(), modes::ShowsSweepButton(wins, zones && zones->IsUnlockSweep));
}

// Neither button tests the row's lock: the lock cover over the row is what stops a finger.
void DailyModeAGrade::OnclickPlay() {
    if (!dailyDef) return;
    // Copied out so that select does not capture the row, which may be filled for another grade or
    // gone by the time select runs. The manager is looked up and asked at that moment too.
    const int32_t zoneId = data.id;
    const int32_t grade = dailyDef->Grade;
    auto select = [zoneId, grade] {
        DailyInstanceZoneSystem* zones = DailyInstanceZoneSystem::Instance;
        if (zones && zones->CheckCanFight(zoneId, 1)) zones->SendSelectDailyInstanceZone(zoneId, grade);
    };
    if (BattleSystem::Instance)
        BattleSystem::Instance->TryReconnectBattle(select);
    else
        select();
}

// Unlike a play, a sweep is sent directly, with no reconnect step before it.
void DailyModeAGrade::OnclickSweep() {
    DailyInstanceZoneSystem* zones = DailyInstanceZoneSystem::Instance;
    if (!dailyDef || !zones) return;
    if (zones->CheckCanFight(data.id, 1)) zones->CSInstanceZoneSweep(data.id, dailyDef->Grade);
}

// ---- the mode panels ----------------------------------------------------------------------------

void DailyMode::Init(const DailyInstanceZoneSystem::DailyEventData&) {}

void DailyModeA::Build(engine::UINode& panel) {
    panel.Stretch();
    panel.Add<DailyModeA>();
    panel.Text("Title").Size(400, 50).Pos(0, 260);
    panel.Image("Icon").Size(120, 120).Pos(-380, 240);
    // Section number and row kind are the same k. The nesting matters: Init climbs from the Grade
    // template over Rows to the section to switch it on or off.
    for (int32_t k = 1; k <= kSections; ++k) {
        engine::UINode rows = Lined<engine::VerticalLayoutGroup>(
            panel.Child("Section" + std::to_string(k)).Stretch().Child("Rows").Size(900, 440));
        engine::UINode row = rows.Child("Grade");
        DailyModeAGrade::Build(row, k);
    }
    panel.Child("Energy").Size(300, 50).Pos(300, 260).Text("Text").Size(300, 50);
}

// Sections count from 1 and the array from 0, so section 4 reads slots[3]. The slots must stay in
// section order; a number outside the range gives null instead of reading past the array.
DailyModeAGrade* DailyModeA::Template(int32_t section) const {
    const engine::Slot<DailyModeAGrade>* slots[kSections] = {&DailyModeAGrade1, &DailyModeAGrade2, &DailyModeAGrade3,
                                                             &DailyModeAGrade4, &DailyModeAGrade5, &DailyModeAGrade6};
    return section >= 1 && section <= kSections ? slots[section - 1]->get() : nullptr;
}

void DailyModeA::Init(const DailyInstanceZoneSystem::DailyEventData& data) {
    const table::Config* config = Tables();
    const table::DailyInstanceZoneDefine* zone = config ? config->GetDailyInstanceZoneByid(data.id) : nullptr;
    if (!zone) {
        base::LogWarning(base::Format("daily zone {0}: no zone row, its mode panel stays empty", data.id));
        return;
    }
    if (TitleText) TitleText->SetText(Corvane::UILocalize::Get(zone->Title));
    if (Icon) Icon->SetSpriteName(zone->Icon1);

    // All sections go off first, since an earlier fill may have left one of another kind on.
    for (int32_t k = 1; k <= kSections; ++k) {
        DailyModeAGrade* model = Template(k);
        engine::Transform* rows = model ? model->transform()->parent() : nullptr;
        if (engine::Transform* section = rows ? rows->parent() : nullptr) section->gameObject()->SetActive(false);
    }
    const std::optional<int32_t> kind = modes::DailyDisplayKind(zone->DailyPlayMode);
    // A play mode without a kind is not fatal: no section is shown, but the title, icon and energy
    // are still filled.
    if (!kind)
        base::LogWarning(base::Format("daily zone {0}: play mode {1} has no section", zone->id, zone->DailyPlayMode));
    // model can be set only when kind has a value, so *kind may be read inside.
    if (DailyModeAGrade* model = kind ? Template(*kind) : nullptr) {
        model->transform()->parent()->parent()->gameObject()->SetActive(true);
        // config needs no test here: zone was found through it and is not null.
        const std::vector<const table::DailyModeADefine*> grades = modes::DailyGradeRows(*config, zone->DailyPlayMode);
        std::vector<engine::GameObject*> rows = Rows(model->gameObject(), static_cast<int32_t>(grades.size()));
        for (size_t i = 0; i < rows.size(); ++i)
            if (auto* row = rows[i]->GetComponent<DailyModeAGrade>()) row->Init(*grades[i], data, *kind);
    }

    const int32_t cost = DailyInstanceZoneSystem::PlayCost(*zone, data.playTimes);
    // A free play hides the whole energy group: cost 0 hides it, cost 6 shows it.
    Show(EnergyGo.get(), cost > 0);
    if (EnergyText) EnergyText->SetText(Corvane::UILocalize::Get("UI_EnergyUse", cost));
}
