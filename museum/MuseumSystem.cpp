/*
 * Applies the museum rules to the player's live record and surrounds each change with its events,
 * requests, tips, task points and level reports. Update drives the achievement check, which
 * unlocks the next quality of a placed statue once its targets are met; that statue then waits
 * until ActiveStatue places it through AddStatue. Placing a statue and upgrading a facility both
 * feed AddExp, which calls ReportLevelUp when the level rises. SetMuseum has to supply the record
 * first, and the methods that work on it give up early without one.
 */
#include "museum/MuseumSystem.h"

#include <limits>
#include <random>
#include <string>

#include "base/Format.h"
#include "base/Log.h"
#include "commerce/BattlePassSystem.h"
#include "commerce/TaskSystem.h"
#include "config/Config.h"
#include "core/ClientKept.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "museum/MuseumAchievementHandle.h"
#include "museum/MuseumPanelArgs.h"
#include "museum/MuseumRules.h"
#include "museum/MuseumViews.h"
#include "net/NetManager.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/TechSystem.h"
#include "pvp/PvpSystem.h"
#include "services/AppsFlyerHandle.h"
#include "services/ChannelReports.h"

namespace {

struct StatueAnnouncements {
    std::vector<int32_t> queue;
};

}  // namespace

// Hands out the kept queue itself by reference, so a caller's change to it is seen by the next
// caller.
std::vector<int32_t>& MuseumSystem::unlockStatueList_() { return ClientKept<StatueAnnouncements>().queue; }

namespace {

using accessors::Send;

using accessors::Tips;

// The thresholds whose crossing the attribution SDK hears of, in this order.
constexpr int32_t kLevelEvents[] = {3, 5, 7, 10, 15, 20, 25, 30, 35, 40, 45};

// The account tasks the museum moves (TaskType).
constexpr int32_t kTaskMuseumUpgradeToLevel = 32;

// Keeps the low 32 bits, so 4294967297 would become 1. Use it only where the value is known to fit
// or has been tested, as ActiveStatue does.
int32_t Narrow(int64_t value) { return static_cast<int32_t>(value); }

// Placed statues and the waiting ones of a type not placed, of one quality or of any.
int32_t CountStatues(const SprotoType::player::Museum& museum, const table::Config* config,
                     std::optional<int32_t> quality) {
    // Without tables or a row a statue matches no particular quality, yet it still counts when no
    // quality is asked for.
    auto counts = [&](int64_t id) {
        if (!quality) return true;
        const table::MuseumStatueDefine* row = config ? museum::StatueRow(*config, id) : nullptr;
        return row && row->Quality == *quality;
    };
    int32_t n = 0;
    for (const auto& [type, statue] : museum.statues())
        if (statue && counts(statue->id())) ++n;
    // A type with both a placed and a waiting statue counts once, under the placed one's quality:
    // 10012 placed with 20012 waiting adds to quality 1 only.
    for (const auto& [type, statue] : museum.unlock_statues())
        if (statue && !museum.statues().contains(type) && counts(statue->id())) ++n;
    return n;
}

}  // namespace

const table::Config* MuseumSystem::Config() const { return accessors::Tables(); }
const table::CommonDefine* MuseumSystem::CommonRow() const { return Config() ? Config()->GetCommon() : nullptr; }

void MuseumSystem::Awake() {
    BoundManager::Awake();
    // Any uniform generator serves the item drops; whole seconds since the start seed it.
    auto engine = std::make_shared<std::mt19937>(static_cast<uint32_t>(engine::Time::realtimeSinceStartup()));
    // The engine sits behind a shared pointer, so copies of this function draw from one sequence
    // instead of repeating it. Both ends of the range can come up, and min must not exceed max.
    random_ = [engine](int32_t min, int32_t max) { return std::uniform_int_distribution<int32_t>(min, max)(*engine); };
}

void MuseumSystem::Update() {
    if (museum) CheckAchievement(GameTime::GameSystemTime(), false);
}

void MuseumSystem::SetMuseum(const std::shared_ptr<SprotoType::player::Museum>& record) {
    // The record is shared and not copied, so changes made here are visible to its other holders.
    // LoadMuseum then makes the four maps present before any rule adds to them. A null record
    // leaves the manager without a museum.
    museum = record;
    if (museum) museum::LoadMuseum(*museum);
}

// Type 12 at quality 3 gives 30012. The two methods below pack in the same way: facility type 2 at
// level 5 gives 2005, and kind 4 with subject 300 gives 400300.
int32_t MuseumSystem::GetStatueId(int32_t type, int32_t quality) { return Narrow(museum::StatueId(type, quality)); }
int32_t MuseumSystem::GetFacilityId(int32_t type, int32_t level) { return Narrow(museum::FacilityRowId(type, level)); }
int32_t MuseumSystem::GetAchievementType(int32_t type, int32_t sub) {
    return Narrow(museum::AchievementKey(type, sub));
}

// ---- experience ----

void MuseumSystem::AddExp(int32_t exp, std::string_view desc, bool isTech, bool showTips) {
    if (exp < 1 || !museum || !Config()) return;
    // Raised before the record changes, and also at the top level, where nothing is added.
    // onExpChanged below comes only after a real change.
    onAddExp.Raise(exp);
    // Read before AddMuseumExp, which overwrites the level in the record.
    const int32_t oldLevel = Narrow(museum->level());
    if (!museum::AddMuseumExp(*museum, exp, *Config())) return;
    const int32_t newLevel = Narrow(museum->level());
    base::LogInfo(base::Format("museum add_exp {0} {1} {2} {3}", exp, newLevel, museum->exp(), std::string(desc)));
    if (showTips)
        if (TipsController* tips = Tips()) tips->TipsGet(static_cast<int32_t>(ItemId::MuseumExpCard), exp);
    onExpChanged.Raise();
    // A climb over several levels is reported once with both ends, for example 4 and 7, so
    // listeners must not expect one call per level.
    if (oldLevel < newLevel) ReportLevelUp(oldLevel, newLevel, isTech);
}

MuseumTowerView* MuseumSystem::TowerView() const {
    MuseumTowerView* view = m_towerView.get();
    // A view that exists but is not shown counts as absent, so no action is left with a hidden
    // one.
    return view && view->IsShown() ? view : nullptr;
}

void MuseumSystem::ReportLevelUp(int32_t oldLevel, int32_t newLevel, bool isTech) {
    onLevelChanged.Raise(oldLevel, newLevel);
    // The panel is handed to the tower view as an action and not opened here. The levels are
    // captured by value because the action can run after this call has returned.
    if (MuseumTowerView* view = isTech ? TowerView() : nullptr)
        view->SetMuseumUpAction(
            [oldLevel, newLevel] { UIManager::Open(MuseumUpArgs{.from = oldLevel, .to = newLevel}); });
    if (TechSystem::Instance) TechSystem::Instance->OnMuseumLevelChanged();
    if (TaskSystem::Instance) TaskSystem::Instance->AddPoint(kTaskMuseumUpgradeToLevel, 0, 0);

    const int32_t channel = static_cast<int32_t>(Setting::ChannelType);
    // The two reporting paths overlap: channels 4 to 7 report only here, 8 and 9 only through
    // AppsFlyer below, and 10 and 11 through both.
    if ((channel >= 4 && channel <= 7) || channel == 10 || channel == 11) {
        channelsdk::PlayerReport report;
        const int32_t serverId = accessors::ServerId();
        // Without a loaded player the report still goes out, with the player fields left at their
        // defaults.
        if (const PlayerModel* player = accessors::LoadedPlayer()) {
            report.playerId = std::to_string(player->m_player_id);
            report.name = player->m_name;
            report.createTime = player->m_creatTime;
        }
        report.serverId = std::to_string(serverId);
        report.level = newLevel;
        // Only channels 4 to 7 get a server name; 10 and 11 reach this point too but go without.
        if (channel <= 7)
            if (const table::ServersDefine* server = Config() ? Config()->GetServersByid(serverId) : nullptr)
                report.serverName = server->Name;
        channelsdk::ReportLevelUp(channel, report);
    }
    base::LogInfo(std::to_string(newLevel) + "********" + std::to_string(oldLevel));
    if (channel >= 8 && channel <= 11 && AppsFlyerHandle::Instance) {
        AppsFlyerHandle::Instance->AddAppsflyEvent("af_level_achieved", {});
        for (int32_t n : kLevelEvents)
            if (oldLevel < n && n <= newLevel)
                AppsFlyerHandle::Instance->AddAppsflyEvent("af_level_" + std::to_string(n), {});
    }
}

// ---- statues ----

bool MuseumSystem::UnlockStatue(int64_t id) {
    // A refused id raises no event, so unlocking the same statue again passes silently.
    if (!museum || !Config() || !museum::UnlockStatue(*museum, id, *Config())) return false;
    // Unlocked by its row, so it fits.
    onUnlockStatue.Raise(Narrow(id));
    return true;
}

void MuseumSystem::UnlockStatueByUnit(int32_t kind, int32_t unit) {
    if (!Config()) return;
    for (const table::MuseumStatueDefine& row : Config()->MuseumStatue) {
        // Only the quality 1 row is looked for; FinishAchievement unlocks the higher ones. The
        // first match ends the search, even if the unlock is refused.
        if (row.Quality == 1 && row.Kind == kind && row.UnitID == unit) {
            UnlockStatue(row.Id);
            return;
        }
    }
}

bool MuseumSystem::ActiveStatue(int32_t type) {
    if (!museum) return false;
    auto& waiting = museum->mutable_unlock_statues();
    auto it = waiting.find(type);
    if (it == waiting.end() || !it->second) return false;
    // An id past 32 bits names no statue row: cut, it could name another statue and place that.
    const int64_t wide = it->second->id();
    if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) {
        base::LogWarning("waiting statue " + std::to_string(wide) + " of type " + std::to_string(type) +
                         " has no row: not placed");
        return false;
    }
    const int32_t id = Narrow(wide);
    // The entry leaves the waiting list only once the placing took it: a refused one stays
    // waiting, so no statue is ever lost.
    const int32_t exp = AddStatue(id);
    // Only a negative answer is a refusal. A placing that grants 0 experience still has to leave
    // the waiting list.
    if (exp < 0) return false;
    // Erased by type and not through the iterator, because AddStatue raises events whose handlers
    // could have changed the map in between.
    waiting.erase(type);
    SprotoType::MuseumActiveStatue::request request;
    request.type(type);
    Send(request);
    // Raised last, so listeners find the statue placed and no longer waiting.
    onActiveStatue.Raise(id, type, exp);
    return true;
}

// Returns the experience granted, 0 included, or a negative code: −1 without a record, tables or
// row, −2 when the same or a higher quality is already placed.
int32_t MuseumSystem::AddStatue(int32_t id) {
    if (!museum || !Config()) return -1;
    const int64_t gained = museum::PlaceStatue(*museum, id, *Config());
    if (gained < 0) return static_cast<int32_t>(gained);
    const int32_t exp = Narrow(gained);
    AddExp(exp, "AddStatue", false, true);
    const table::MuseumStatueDefine* row = museum::StatueRow(*Config(), id);
    if (row) {
        // Opens the counters for the quality after the one just placed: placing 20012 looks up
        // 30012. Progress counts only from here on, because UpdateAchievement changes no counter
        // that has not been opened.
        const int64_t next = museum::StatueId(row->Type, museum::StatueQuality(id) + 1);
        if (const table::MuseumStatueDefine* n = museum::StatueRow(*Config(), next)) {
            for (auto [kind, subject] :
                 {std::pair{n->TargetType1, n->TargetTypeM1}, std::pair{n->TargetType2, n->TargetTypeM2},
                  std::pair{n->TargetType3, n->TargetTypeM3}})
                if (kind > 0) UnlockAchievement(kind, subject);
        }
    }
    if (TaskSystem::Instance) TaskSystem::Instance->AddDailyTaskPoint(EnumDailyTaskType::MuseumAddStatue, 1);
    if (BattlePassSystem::Instance)
        BattlePassSystem::Instance->AddDailyTaskPoint(EnumBattlePassDailyTask::MuseumAddStatue, 1);
    return exp;
}

bool MuseumSystem::HasStatue(const StatueMap& map, int32_t id, int32_t type) {
    // A higher quality includes the lower ones, so an entry of 30012 answers true for 20012. The
    // test against 0 keeps a missing entry from matching an id of 0 or less.
    return museum::StatueEntryId(map, type) != 0 && museum::StatueEntryId(map, type) >= id;
}

int32_t MuseumSystem::GetStatueTotalCount() const { return museum ? CountStatues(*museum, Config(), std::nullopt) : 0; }

int32_t MuseumSystem::GetStatueCountByQuality(int32_t quality) const {
    return museum ? CountStatues(*museum, Config(), quality) : 0;
}

// ---- achievements ----

void MuseumSystem::UnlockAchievement(int32_t type, int32_t m) {
    const MuseumAchievementHandle* handle = MuseumAchievementHandle::GetHandle(type);
    // A kind whose handle does not ask for updates gets no counter, and its target rests on the
    // handle's Verify alone.
    if (!museum || !handle || !handle->NeedUpdate) return;
    museum::OpenMuseumTarget(*museum, type, m);
}

int32_t MuseumSystem::UpdateAchievement(int32_t type, int32_t m, int32_t n, bool incr) {
    if (!museum) return -1;
    const int64_t key = museum::AchievementKey(type, m);
    museum::AchievementUpdate update = museum::UpdateMuseumAchievement(*museum, key, n, incr);
    // −1 tells the caller that no such counter is open. An open counter answers 0 whether or not
    // it moved, but only a changed value is sent.
    if (!update.counted) return -1;
    if (!update.value) return 0;
    SprotoType::MuseumUpdateAchievement::request request;
    request.type(key);
    // The record's counter is 64-bit, and so is the wire's integer: sent whole, never cut.
    request.value(*update.value);
    Send(request);
    return 0;
}

int32_t MuseumSystem::VerifyAchievement(int32_t type, int32_t m, int32_t n) const {
    const MuseumAchievementHandle* handle = MuseumAchievementHandle::GetHandle(type);
    if (!handle) return -1;
    // −1 is a kind without a handle and −2 a target not yet reached. FinishAchievement treats both
    // as not met.
    return handle->Verify(m, n) ? 0 : -2;
}

// Returns 0 only when the next quality was earned. −1 means nothing to work from, −2 no higher
// quality, −3 to −5 the first unmet target slot, and −6 a row without targets.
int32_t MuseumSystem::FinishAchievement(int32_t statueType) {
    if (!museum || !Config()) return -1;
    const int64_t placed = museum::StatueEntryId(museum->statues(), statueType);
    // A statue already waiting blocks the step. Otherwise each later check would finish the same
    // targets again and send another request until the statue was placed.
    if (placed == 0 || museum->unlock_statues().contains(statueType)) return -1;
    const table::MuseumStatueDefine* next =
        museum::StatueRow(*Config(), museum::StatueId(statueType, museum::StatueQuality(placed) + 1));
    if (!next) return -2;
    // An unused slot is skipped and so counts as met; the slots in use must all pass.
    if (next->TargetType1 >= 1 && VerifyAchievement(next->TargetType1, next->TargetTypeM1, next->TargetTypeN1) != 0)
        return -3;
    if (next->TargetType2 > 0 && VerifyAchievement(next->TargetType2, next->TargetTypeM2, next->TargetTypeN2) != 0)
        return -4;
    if (next->TargetType3 >= 1 && VerifyAchievement(next->TargetType3, next->TargetTypeM3, next->TargetTypeN3) != 0)
        return -5;
    // A row with three unused slots passes every test above, so without this line its statue would
    // unlock by itself.
    if (next->TargetType1 <= 0 && next->TargetType2 <= 0 && next->TargetType3 <= 0) return -6;
    auto& counters = museum->mutable_achievements();
    for (auto [kind, subject] :
         {std::pair{next->TargetType1, next->TargetTypeM1}, std::pair{next->TargetType2, next->TargetTypeM2},
          std::pair{next->TargetType3, next->TargetTypeM3}})
        if (kind > 0) counters.erase(museum::AchievementKey(kind, subject));
    UnlockStatue(next->Id);
    return 0;
}

void MuseumSystem::CheckAchievement(int32_t time, bool force) {
    if (!force) {
        // Limits the regular check to once per step of the clock, however often Update runs. A
        // forced check skips this and leaves the stored time alone, so it does not delay the next
        // regular one.
        if (time - checkAchievementTime_ < 1) return;
        checkAchievementTime_ = time;
    }
    if (!museum) return;
    // The types are copied first because FinishAchievement can raise the unlock event, and a
    // handler that places a statue would change the map during the walk.
    std::vector<int64_t> types;
    for (const auto& [type, statue] : museum->statues())
        if (statue) types.push_back(type);
    for (int64_t type : types) {
        // The request goes out only for a step that succeeded here, and names the statue type, not
        // the new id.
        if (FinishAchievement(Narrow(type)) != 0) continue;
        SprotoType::MuseumFinishAchievement::request request;
        request.statue(type);
        Send(request);
    }
}

// ---- facilities ----

int32_t MuseumSystem::GetFacilityAttr(int32_t type) const {
    if (!museum || !Config()) return 0;
    return museum::FacilityAttr(*museum, type, *Config());
}

void MuseumSystem::TryUnlockFacility() {
    if (museum && Config()) museum::UnlockFacilities(*museum, *Config());
}

// A dry call runs the same checks and returns the same codes, but shows no tip and changes
// nothing. −1 means no record, tables or owned facility, −2 the top level, and −3 a museum level
// or items that fall short.
int32_t MuseumSystem::UpgradeFacility(int32_t type, const std::function<void(int32_t)>& onSucc, bool dry) {
    if (!museum || !Config()) return -1;
    std::optional<int64_t> level = museum::FacilityLevel(*museum, type);
    if (!level) return -1;
    const table::MuseumFacilityDefine* next = museum::FacilityRow(*Config(), type, *level + 1);
    auto held = [](int64_t item) -> int64_t { return accessors::Held(static_cast<int32_t>(item)); };
    const museum::FacilityUpgrade check = museum::CheckFacilityUpgrade(*museum, next, held);
    if (check != museum::FacilityUpgrade::Ok) {
        if (!dry)
            if (TipsController* tips = Tips()) {
                const std::string key = museum::FacilityUpgradeTip(check);
                // Reading next is valid here, because NeedAge is answered only for a row that
                // exists. The text for it takes the required museum level as its argument.
                tips->TipsRed(check == museum::FacilityUpgrade::NeedAge
                                  ? Corvane::UILocalize::Get(key, next->MuseumLevel)
                                  : Corvane::UILocalize::Get(key));
            }
        return check == museum::FacilityUpgrade::LevelFull ? -2 : -3;
    }
    if (dry) return 0;
    if (ItemSystem::Instance) {
        // The costs come from the same row that was checked, and unused slots are skipped as they
        // were in the check.
        if (next->ConsumeType1 > 0) ItemSystem::Instance->UseItem(next->ConsumeType1, next->ConsumeCount1, false);
        if (next->ConsumeType2 > 0) ItemSystem::Instance->UseItem(next->ConsumeType2, next->ConsumeCount2, false);
    }
    // Raised before AddExp, so that listeners to the experience events already see the new
    // facility level.
    museum::UpgradeFacility(*museum, type);
    AddExp(next->MuseumExp, "UpgradeFacility", false, true);
    // Each upgrade of this facility adds exactly one slot, matching the single level gained.
    if (type == static_cast<int32_t>(FacilityType::PvpChestCount) && PvpSystem::Instance)
        PvpSystem::Instance->AddOneSlot();
    if (onSucc) onSucc(next->MuseumExp);
    return 0;
}

const table::MuseumFacilityDefine* MuseumSystem::NextTmp(int32_t type) const {
    if (!museum || !Config()) return nullptr;
    std::optional<int64_t> level = museum::FacilityLevel(*museum, type);
    // Null covers a facility that is not owned as well as one at its top level, so a caller that
    // must tell them apart needs a second test.
    return level ? museum::FacilityRow(*Config(), type, *level + 1) : nullptr;
}

bool MuseumSystem::IsFacilityMaxLv(int32_t type) const {
    // Ownership is tested before NextTmp, whose null would otherwise make a facility that is not
    // owned look fully upgraded.
    return museum && museum::FacilityLevel(*museum, type) && !NextTmp(type);
}
