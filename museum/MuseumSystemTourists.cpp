// The museum's silver store, its tourists' drops and what the screens ask besides.
#include <algorithm>
#include <string>
#include <string_view>

#include "base/Format.h"
#include "base/Log.h"
#include "commerce/BattlePassSystem.h"
#include "commerce/ChestHelper.h"
#include "commerce/TaskSystem.h"
#include "config/Config.h"
#include "core/Common.h"
#include "core/GameTime.h"
#include "core/XUtility.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "modes/PveSystem.h"
#include "museum/MuseumRules.h"
#include "museum/MuseumSystem.h"
#include "museum/MuseumViews.h"
#include "net/NetManager.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"
#include "services/log/AliyunOssController.h"

namespace {

using accessors::Send;

// The account task of collected silver (TaskType).
constexpr int32_t kTaskMuseumCollectSilver = 33;

// Record fields are 64-bit while item ids, counts and statue types are used as 32-bit here; a
// value past 32 bits loses its high bits.
int32_t Narrow(int64_t value) { return static_cast<int32_t>(value); }

// The child of the manager's object that holds its chest presenter.
constexpr std::string_view kChestHolder = "MuseumChests";

}  // namespace

// ---- silver ----

float MuseumSystem::SilverOutput() const {
    // With no record or no configuration the output is 0, which the collecting rule treats as a
    // store that does not fill.
    if (!museum || !Config()) return 0.0f;
    return museum::SilverPerUnit(GetFacilityAttr(static_cast<int32_t>(FacilityType::Window)),
                                 museum::StatueYieldSum(*museum, *Config()),
                                 GetFacilityAttr(static_cast<int32_t>(FacilityType::Wall)));
}

// Answers true from four tenths full. With a capacity of 1000, 399 stored gives 3.99, cut to 3,
// and no tip; 400 gives 4 and the tip shows.
bool MuseumSystem::ShowCollectSilverTips(int32_t time) const {
    if (!museum || time - museum->collect_time() < kCollectDuration) return false;
    const int32_t capacity = GetSilverCapacity();
    // The share below divides by the capacity, so an unowned or empty store leaves here.
    if (capacity < 1) return false;
    const int32_t stored = museum::StoredSilver(*museum, time, SilverOutput(), capacity);
    return static_cast<int32_t>(static_cast<float>(stored) / static_cast<float>(capacity) * 10.0f) > 3;
}

// Reads the store or empties it. Both ways share the 10-second gate, so a dry call also answers 0
// right after a collection. A real call lets museum::CollectSilver change the record first, and
// the experience, items and task points follow only when it reports a collection. The result is
// the silver count, not the number of units.
int32_t MuseumSystem::CollectSilver(int32_t time, bool dry) {
    if (!museum || time - museum->collect_time() < kCollectDuration) return 0;
    const int32_t capacity = GetSilverCapacity();
    const float output = SilverOutput();
    // Leaves before anything is changed or granted, which lets CheckRedPoint ask as often as it
    // likes.
    if (dry) return museum::StoredSilver(*museum, time, output, capacity);
    // No output, or a store no unit fills, takes nothing: its unit counts would be infinite.
    const museum::SilverCollect collect = museum::CollectSilver(*museum, time, output, capacity);
    if (!collect.collected) return 0;
    const table::CommonDefine* common = CommonRow();
    // The check keeps the division defined. The remainder is dropped: 250 silver at 100 silver per
    // point gives 2 experience.
    if (common && common->MuseumSilverExp >= 1)
        AddExp(collect.count / common->MuseumSilverExp, "CollectSilver", false, true);
    // The record's collect time is read here after the rule has run, so the log shows the value
    // the rule left.
    AliyunOssController::Enqueue(base::Format(
        "CollectSilver currTime={0} collectTime={1} capa={2} output={3} units={4} fullUnits={5} prob={6} takeUnits={7} "
        "count={8}",
        time, museum->collect_time(), capacity, output, collect.taken, collect.fullUnits, collect.fill, collect.take,
        collect.count));
    if (ItemSystem::Instance) ItemSystem::Instance->AddItem(kSilver, collect.count, true);
    if (TaskSystem::Instance) {
        // The account task and the daily silver task advance by the silver amount, while the daily
        // collection task between them advances by one per call.
        TaskSystem::Instance->AddPoint(kTaskMuseumCollectSilver, collect.count, 0);
        TaskSystem::Instance->AddDailyTaskPoint(EnumDailyTaskType::MuseumCollectCount, 1);
        TaskSystem::Instance->AddDailyTaskPoint(EnumDailyTaskType::MuseumCollectSilver, collect.count);
    }
    if (BattlePassSystem::Instance) {
        BattlePassSystem::Instance->AddDailyTaskPoint(EnumBattlePassDailyTask::MuseumCollectCount, 1);
        BattlePassSystem::Instance->AddDailyTaskPoint(EnumBattlePassDailyTask::MuseumCollectSilver, collect.count);
        BattlePassSystem::Instance->AddChallengeTaskPoint(EnumChallengeTask::MuseumCollectCount, collect.count);
    }
    return collect.count;
}

// ---- tourists ----

void MuseumSystem::TouristStart(int32_t time) {
    // A start time other than 0 is what marks a visit as open; TouristDrop refuses without it and
    // measures its cadences from it.
    touristStartTime_ = time;
    // directDropItems_ is not cleared with it. Drop ids go on counting across visits, so a new
    // drop does not take an id still held there.
    dropItems_.clear();
    m_cadenceLogged = false;
    SprotoType::MuseumTouristStart::request request;
    request.time(time);
    Send(request);
    base::LogInfo(base::Format("museum TouristStart {0} {1} {2}", time, museum ? museum->drop_silver_count() : 0,
                               museum ? museum->drop_props_count() : 0));
}

void MuseumSystem::TouristStop() {
    // Back to 0 closes the visit. The counts sent below are the record's own and are not reset
    // here; without a record both are sent as 0.
    touristStartTime_ = 0;
    dropItems_.clear();
    const int64_t silver = museum ? museum->drop_silver_count() : 0;
    const int64_t props = museum ? museum->drop_props_count() : 0;
    SprotoType::MuseumTouristStop::request request;
    request.drop_silver_count(silver);
    request.drop_props_count(props);
    Send(request);
    base::LogInfo(base::Format("museum TouristStop {0} {1}", silver, props));
}

// Works on whole seconds since the visit began, so it counts on being called once for each second:
// a skipped second loses its drop and a repeated one drops again. With a start at 1000 and a
// silver cadence of 5, silver is due at 1005, 1010 and so on. Silver and an item can both drop in
// one call, and 0 is also the answer when nothing dropped.
int32_t MuseumSystem::TouristDrop(int32_t time, int32_t touristId) {
    if (touristStartTime_ == 0) return -1;
    const int32_t floorType = static_cast<int32_t>(FacilityType::Floor);
    std::optional<int64_t> floorLevel = museum ? museum::FacilityLevel(*museum, floorType) : std::nullopt;
    if (!floorLevel) return -2;
    const int32_t d = time - touristStartTime_;
    // At 0 elapsed seconds the modulo of each cadence is 0, so without this both kinds would be
    // due the moment the visit opens.
    if (d < 1) return -3;
    const table::CommonDefine* common = CommonRow();
    const table::MuseumFacilityDefine* row =
        Config() ? museum::FacilityRow(*Config(), floorType, *floorLevel) : nullptr;
    if (!common || !row) return 0;

    // A cadence of 0 or less, or a pond without a pair, makes no drop of its kind (its modulo or
    // its draw would have no value).
    const bool silverCadence = common->MuseumDropSilverTime > 0;
    const bool propsCadence = common->MuseumDropPropsTime > 0 && row->TouristPond.size() >= 2;
    // This runs every second of a visit, so the flag holds the warning to one; TouristStart clears
    // it.
    if ((!silverCadence || !propsCadence) && !m_cadenceLogged) {
        m_cadenceLogged = true;
        base::LogWarning(base::Format("museum drops off: silver every {0} s, items every {1} s from {2} pond values",
                                      common->MuseumDropSilverTime, common->MuseumDropPropsTime,
                                      row->TouristPond.size()));
    }
    // Stores the drop before raising the event, so a listener can already pick it up by its id.
    // The floor level of this moment goes into the entry.
    auto drop = [&](int32_t item, int32_t count) {
        DropItem entry;
        entry.time(time);
        entry.level(*floorLevel);
        entry.type(item);
        entry.count(count);
        const int32_t id = NextDropId();
        dropItems_[id] = entry;
        onTouristDrop.Raise(touristId, id, item, time + common->MuseumDropTTL);
    };
    if (row->NumberN > 0 && silverCadence && museum::SilverDropAllowed(*museum, *common) &&
        d % common->MuseumDropSilverTime == 0) {
        // Counted before the event is raised, so listeners see a record that includes this drop.
        museum->drop_silver_count(museum->drop_silver_count() + 1);
        drop(kSilver, row->NumberN);
    }
    if (propsCadence && museum::PropsDropAllowed(*museum, *common) && d % common->MuseumDropPropsTime == 0) {
        // The draw runs from 1 to 99, so odds of 30 pass 30 draws in 99, and 99 or more always
        // pass. Without a random source the 99 passes only such full odds.
        const int32_t r = random_ ? random_(1, 99) : 99;
        if (r <= common->MuseumDropPropsOdd) {
            // The pond is a flat list of item and count pairs, and an odd last value is ignored: 5
            // values make 2 pairs.
            const int32_t pairs = static_cast<int32_t>(row->TouristPond.size() / 2);
            // The clamp keeps the index inside the pond whatever a source given to SetRandom
            // returns. A k of 1 reads values 2 and 3.
            const int32_t k = std::clamp(random_ ? random_(0, pairs - 1) : 0, 0, pairs - 1);
            museum->drop_props_count(museum->drop_props_count() + 1);
            drop(row->TouristPond[2 * static_cast<size_t>(k)], row->TouristPond[2 * static_cast<size_t>(k) + 1]);
        }
    }
    return 0;
}

// Makes a drop outside the cadences: no visit needs to be open and the drop counts stay as they
// are. The entry goes into both maps, since pick-up looks in dropItems_ while membership in
// directDropItems_ is what exempts it from expiry.
void MuseumSystem::TouristDropDirect(int32_t touristId, int32_t type, int32_t count) {
    std::optional<int64_t> floorLevel =
        museum ? museum::FacilityLevel(*museum, static_cast<int32_t>(FacilityType::Floor)) : std::nullopt;
    if (!floorLevel) return;
    DropItem entry;
    entry.time(GameTime::GameSystemTime());
    entry.level(*floorLevel);
    entry.type(type);
    entry.count(count);
    const int32_t id = NextDropId();
    dropItems_[id] = entry;
    directDropItems_[id] = entry;
    onTouristDrop.Raise(touristId, id, type, 0);
}

void MuseumSystem::TouristCheck(int32_t time) {
    const table::CommonDefine* common = CommonRow();
    if (!common) return;
    std::vector<int32_t> expired;
    // A drop lasts through its final second: made at 100 with a lifetime of 60, it is still there
    // at 160 and goes at 161. Ids are gathered first so that the map is not changed while it is
    // walked.
    for (const auto& [id, drop] : dropItems_)
        if (time - drop.time() > common->MuseumDropTTL && !directDropItems_.contains(id)) expired.push_back(id);
    for (int32_t id : expired) dropItems_.erase(id);
}

std::optional<MuseumSystem::DropItem> MuseumSystem::TouristPickup(int32_t time, int32_t id) {
    // Expiry runs first, so a drop whose time is over cannot be picked up even if no check ran in
    // between.
    TouristCheck(time);
    auto it = dropItems_.find(id);
    if (it == dropItems_.end() || !museum) return std::nullopt;
    // Copied because the erase below ends the entry, which is still needed for the rules, the
    // screen and the result.
    const DropItem drop = it->second;
    dropItems_.erase(it);
    directDropItems_.erase(id);
    const table::CommonDefine* common = CommonRow();
    if (!common) return std::nullopt;
    // Silver has its own pick-up rule and every other item shares the second one. The drop has
    // already left the maps, so a refusal does not put it back.
    const bool granted =
        drop.type() == kSilver ? museum::PickUpSilver(*museum, *common) : museum::PickUpProps(*museum, *common);
    if (!granted) return std::nullopt;
    // Either the screen takes the drop or it is credited here, so it is handled once.
    if (!m_screenView || !m_screenView->PickupItem(drop)) CreditDrop(drop);
    base::LogInfo(base::Format("museum TouristPickup {0} {1} {2} {3} {4} {5}", museum->pickup_silver_count(),
                               museum->pickup_props_count(), drop.time(), drop.level(), drop.type(), drop.count()));
    return drop;
}

void MuseumSystem::CreditDrop(const DropItem& drop) {
    if (ItemSystem::Instance) ItemSystem::Instance->AddItem(Narrow(drop.type()), Narrow(drop.count()), true);
}

// ---- other ----

void MuseumSystem::DailyReset() {
    if (museum) museum::MuseumDayChange(*museum);
}

// True for a full silver store, or for a waiting statue that has a regular place on the current
// map. It may start the map's load and then answers false until the types have arrived.
bool MuseumSystem::CheckRedPoint(int32_t time) {
    const int32_t capacity = GetSilverCapacity();
    // Without the capacity check a missing store would count as full, since 0 stored is at least
    // 0.
    if (capacity >= 1 && CollectSilver(time, true) >= capacity) return true;
    if (!museum || museum->unlock_statues().empty()) return false;
    LoadStatueMeta();
    if (!statueMeta_) return false;
    for (const auto& [type, statue] : museum->unlock_statues())
        if (statue && statueMeta_->contains(Narrow(type))) return true;
    return false;
}

void MuseumSystem::LoadStatueMeta() {
    const table::CommonDefine* common = CommonRow();
    if (!common || common->UnlockCapterMuseumMap.empty()) return;
    // The map's own chapter rule: a reach level below 200 is chapter 1.
    const int32_t reach = PveSystem::Instance ? PveSystem::Instance->LastReachLevel() : 0;
    const auto maps = static_cast<int32_t>(common->UnlockCapterMuseumMap.size());
    // Reach level 350 gives chapter 3, 99 gives 1, and a chapter past the list takes its last map.
    // The list is known not to be empty here, so the clamp's bounds are in order.
    const int32_t chapter = std::clamp(reach / 100, 1, maps);
    const std::string& file = common->UnlockCapterMuseumMap[static_cast<size_t>(chapter - 1)];
    if (file == mapFile_) return;
    // Set before the load starts, so further calls while it is on its way do not start another.
    mapFile_ = file;
    // The former map's types must not answer for the new one in the meantime.
    statueMeta_.reset();
    std::weak_ptr<bool> alive = m_alive;
    museum::LoadStatueMeta(file, [this, alive, file](museum::StatueMeta types) {
        // The life token is tested first because mapFile_ belongs to a manager that may be gone.
        // The name test drops a late reply for a map that has since been replaced.
        if (alive.expired() || mapFile_ != file) return;
        statueMeta_ = std::move(types);
    });
}

void MuseumSystem::HandleMuseumOpenRandomChest(const SprotoType::MuseumOpenRandomChest::response& response) {
    if (!response.chest()) base::LogWarning("MuseumOpenRandomChest reply without a chest");
    // The screen hears every reply, also one without a chest: its waiting indicator is up.
    if (m_screenView) {
        m_screenView->HandleMuseumOpenRandomChest(response);
        return;
    }
    if (!response.chest()) return;
    // No museum screen to show it: the chest is opened here so that it is not lost, through a
    // helper of the museum's own (the root's other managers keep theirs on the root object).
    engine::GameObject* self = gameObject();
    if (!self) return;
    engine::Transform* holder = self->transform()->Find(kChestHolder);
    // The holder is made for the first such chest and found again by name for later ones.
    if (!holder) {
        engine::GameObject* made = engine::GameObject::Create(std::string(kChestHolder));
        made->transform()->SetParent(self->transform(), false);
        holder = made->transform();
    }
    const Common::ChestRecords chests{response.chest()};
    ChestHelper* helper = XUtility::AddMissingComponent<ChestHelper>(holder->gameObject());
    helper->SetItems({}, {}, Common::ConverToChestList(&chests), false);
    helper->OpenChest(true, nullptr, true);
}
