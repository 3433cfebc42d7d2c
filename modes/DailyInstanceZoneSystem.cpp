/*
 * Runs the daily zones from the server's list to the end of a battle or sweep. Init rebuilds the
 * list that the limit questions read and that a sweep counts up ahead of its reply. A selection's
 * reply leads through LoadZoneMap to StarOneDailyEvent, which makes the battle current; start,
 * update, end and restart requests then take their zone from that current battle. A battle
 * restored by InitUnfinishDailyInfo becomes current without a map and is later resumed, which
 * loads the map, or abandoned. Replies and map loads arrive later than their requests, so
 * callbacks test that the manager still lives.
 */
#include "modes/DailyInstanceZoneSystem.h"

#include <algorithm>
#include <any>
#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "battle/convert/BattleConvert.h"
#include "battle/session/BattlePanelArgs.h"
#include "battle/session/BattleSystem.h"
#include "battle/session/StatSystem.h"
#include "battle/sim/map/MapInfo.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/DialogArgs.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "modes/PvePanelArgs.h"
#include "modes/PveSystem.h"
#include "modes/ZoneRules.h"
#include "museum/MuseumSystem.h"
#include "net/NetManager.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"

namespace {

namespace S = SprotoType;

// The item id in which CheckCanFight tests the cost of a play.
constexpr int32_t kEnergy = 9;

using accessors::Tables;

using accessors::Send;

using accessors::TipsRed;

// Narrows the 64-bit numbers of the protocol to the 32 bits used here. Higher bits are lost
// without notice: 4294967301 becomes 5.
int32_t Cut(int64_t v) { return static_cast<int32_t>(v); }

std::vector<int32_t> Cut(const std::vector<int64_t>& values) {
    std::vector<int32_t> out;
    out.reserve(values.size());
    for (int64_t v : values) out.push_back(Cut(v));
    return out;
}

// Also nullptr when there is no config at all, so the row is tested before each use.
const table::DailyInstanceZoneDefine* ZoneRow(int32_t zoneId) {
    const table::Config* config = Tables();
    return config ? config->GetDailyInstanceZoneByid(zoneId) : nullptr;
}

// The grade row of a zone of grades; nullptr (logged) for a zone of another kind, a missing row
// or a grade table that repeats its keys.
const table::DailyModeADefine* GradeRow(int32_t zoneId, int32_t grade) {
    const table::Config* config = Tables();
    const table::DailyInstanceZoneDefine* zone = ZoneRow(zoneId);
    // Nothing is logged on this path; the methods that call GradeRow log their own refusal when
    // they get nullptr.
    if (!config || !zone) return nullptr;
    if (zone->Config != table::DailyMode::DailyModeA) {
        base::LogError(base::Format("daily zone {0} has no grades", zoneId));
        return nullptr;
    }
    try {
        const table::DailyModeADefine* row = config->GetDailyDefine(zoneId, grade);
        if (!row) base::LogError(base::Format("daily zone {0} has no grade {1}", zoneId, grade));
        return row;
    } catch (const table::PresetError& e) {
        base::LogError(e.what());
        return nullptr;
    }
}

using accessors::MuseumLevel;

}  // namespace

// ---- the list and its questions ----

void DailyInstanceZoneSystem::Init(const ZoneRecords& zones) {
    // The old entries go first, so pointers handed out by GetDailyEventDataById do not outlive a
    // rebuild.
    DailyEventDataList.clear();
    const table::Config* config = Tables();
    static const std::vector<table::DailyInstanceZoneDefine> kNoRows;
    const std::vector<table::DailyInstanceZoneDefine>& rows = config ? config->DailyInstanceZone : kNoRows;
    std::vector<modes::ZoneEntry> fromServer;
    for (const auto& [key, zone] : zones) {
        if (!zone) continue;
        modes::ZoneEntry entry{zone->id(), zone->achieve_count(), zone->win_count(), zone->is_open()};
        // An open zone without a table row is closed before the list is built, so BuildZoneList
        // already sees it as closed. A zone the server lists as closed passes without the lookup
        // or the log.
        if (entry.Open() && !ZoneRow(Cut(entry.id))) {
            base::LogError(base::Format("GetDailyInstanceZoneByid failed, id: {0}: listed closed", entry.id));
            entry.is_open = 0;
        }
        fromServer.push_back(entry);
    }
    for (const modes::ZoneEntry& entry : modes::BuildZoneList(std::move(fromServer), rows)) {
        // The reference stays good for this pass only: the next emplace_back may move the entries.
        DailyEventData& data = DailyEventDataList.emplace_back();
        data.id = Cut(entry.id);
        data.playTimes = Cut(entry.achieve_count);
        data.opening = entry.Open();
        data.winCount = Cut(entry.win_count);
        // The first record of the zone brings its grades (an added row has none, an empty map).
        for (const auto& [key, zone] : zones) {
            if (!zone || zone->id() != entry.id) continue;
            // A record without grades replaces the default empty map with nullptr, so readers must
            // test the pointer before they look up a grade.
            data.AllDifficultInfoDic =
                zone->HasDifficult_info() ? std::make_shared<GradeRecords>(zone->difficult_info()) : nullptr;
            break;
        }
    }
    // Comes last, because the window reads the finished list.
    if (m_view && m_view->IsOpen()) m_view->Init();
}

// Keeps the record's data only; no map is loaded until ReconnectDailyBattle. That is why the
// monster file and the limits are stored here, while a selection passes them straight to its load.
// The file names are taken unchecked and are tested before the load. A null record leaves both the
// flag and the current battle as they were.
void DailyInstanceZoneSystem::InitUnfinishDailyInfo(const std::shared_ptr<S::player::DailyInstanceZone>& info) {
    if (!info) return;
    HasUnfinishBattle = true;
    auto data = std::make_shared<OneDailyData>();
    data->DailyZoneId = Cut(info->id());
    data->PlayTimes = Cut(info->achieve_count());
    data->MapName = info->pve_id();
    data->MonsterName = info->monster_id();
    data->DoorId = Cut(info->begin_point());
    data->Grade = Cut(info->difficult_level());
    data->LimitList = Cut(info->limit_term());
    m_cur_daily_data = std::move(data);
}

// The pointer leads into DailyEventDataList and is valid until the next Init; nullptr when the
// zone is not listed.
const DailyInstanceZoneSystem::DailyEventData* DailyInstanceZoneSystem::GetDailyEventDataById(int32_t id) const {
    for (const DailyEventData& data : DailyEventDataList)
        if (data.id == id) return &data;
    return nullptr;
}

int32_t DailyInstanceZoneSystem::GetDailyTotalTimes(int32_t zoneId) const {
    const table::DailyInstanceZoneDefine* row = ZoneRow(zoneId);
    if (!row) return 0;
    // The two lists are read in pairs, so entries beyond the shorter one are ignored.
    const size_t steps = std::min(row->PlayTimesLimitLevel.size(), row->PlayTimesLimit.size());
    // The fallback for a level below every step: the first limit, or 1 when the row has no steps.
    int32_t limit = steps == 0 ? 1 : row->PlayTimesLimit[0];
    const int64_t level = MuseumLevel();
    // Goes from the last step down and takes the first one reached, which relies on ascending
    // levels. With levels 10, 20 and limits 2, 3, level 25 gives 3, level 15 gives 2, and level 5
    // keeps the fallback 2. The form `i-- > 0` lets the unsigned index stop after 0 without
    // wrapping.
    for (size_t i = steps; i-- > 0;) {
        if (level >= row->PlayTimesLimitLevel[i]) {
            limit = row->PlayTimesLimit[i];
            break;
        }
    }
    // Added after the step is chosen, so the extra plays also count on top of the fallback.
    if (PlayerSystem::Instance) limit += PlayerSystem::Instance->GetMonthlyDailyCount(zoneId);
    return limit;
}

int32_t DailyInstanceZoneSystem::PlayCost(const table::DailyInstanceZoneDefine& row, int32_t n) {
    // Must come before the clamp: an empty list would make `last` -1, and std::clamp needs its
    // lower bound not above its upper one.
    if (row.UsePower.empty()) return 0;
    const int32_t last = static_cast<int32_t>(row.UsePower.size()) - 1;
    // Plays past the end of the list cost as much as the last entry. With costs 10, 20, index 0
    // gives 10, and indexes 1 and 5 both give 20.
    return row.UsePower[static_cast<size_t>(std::clamp(n, 0, last))];
}

// Tests the plays left first and the energy second, and the tip names the test that failed. The
// zone's opening flag and the museum level are not looked at here; CanFight looks at those.
bool DailyInstanceZoneSystem::CheckCanFight(int32_t zoneId, int32_t showTips) const {
    const DailyEventData* zone = GetDailyEventDataById(zoneId);
    const table::DailyInstanceZoneDefine* row = ZoneRow(zoneId);
    if (!zone || !row) {
        base::LogError(base::Format("daily zone {0} is not in the day's list or the tables", zoneId));
        return false;
    }
    bool can = false;
    std::string_view key = "UI_EverydayRenovateLimit";
    if (zone->playTimes < GetDailyTotalTimes(zoneId)) {
        // The number of plays made is also the index of the next one: after 2 plays the third
        // entry is the price.
        const int32_t cost = PlayCost(*row, zone->playTimes);
        // A free play passes even without an item manager; a play with a cost fails without one.
        can = cost <= 0 || (ItemSystem::Instance && ItemSystem::Instance->EnoughItem(kEnergy, cost));
        key = "UI_LiverNotEnough";
    }
    if (!can && showTips == 1) TipsRed(key);
    return can;
}

bool DailyInstanceZoneSystem::CanFight() const {
    const int64_t level = MuseumLevel();
    for (const DailyEventData& zone : DailyEventDataList) {
        // The cheap tests on the list entry come before the row lookup. A single zone that passes
        // is enough, so the loop stops at the first.
        if (!zone.opening || zone.playTimes >= GetDailyTotalTimes(zone.id)) continue;
        const table::DailyInstanceZoneDefine* row = ZoneRow(zone.id);
        if (row && row->NeedMuseumLv <= level) return true;
    }
    return false;
}

// ---- the battle ----

void DailyInstanceZoneSystem::OnDailyInstanceZoneNotify(const S::NotifyDailyInstanceZone::request& push) {
    // Init replaces the whole list, so counts raised locally by a sweep give way to the server's
    // numbers.
    Init(push.instance_zones());
}

void DailyInstanceZoneSystem::SetWaiting(bool active) const {
    if (UIManager::Instance) UIManager::Instance->SetActiveWaiting(active);
}

void DailyInstanceZoneSystem::SendSelectDailyInstanceZone(int32_t id, int32_t grade) {
    // Tested before the overlay goes up: with nothing sent there would be no reply to hide it.
    if (!GradeRow(id, grade)) {
        base::LogError(base::Format("daily zone {0} grade {1} cannot be selected", id, grade));
        return;
    }
    // Only the reply hides the overlay: a request the server never answers leaves it up.
    SetWaiting(true);
    Send(S::SelectDailyInstanceZone::request({.instance_zone_id = id, .diffculty_level = grade}));
}

// Works out the difficulty from the grade row and the number of plays, then asks the UI manager
// for the merged map. `done` runs at most once, and not at all when the difficulty or the UI
// manager is missing, the load yields no map, a newer load has begun or the manager is gone.
// Callers therefore put everything that needs the map into `done`.
void DailyInstanceZoneSystem::LoadZoneMap(const OneDailyData& data, const std::vector<int32_t>& limits,
                                          std::function<void(std::shared_ptr<::MapInfo>)> done) {
    const table::DailyModeADefine* grade = GradeRow(data.DailyZoneId, data.Grade);
    const std::optional<int64_t> difficulty = grade ? modes::ZoneDifficultyValue(*grade, data.PlayTimes) : std::nullopt;
    if (!difficulty) {
        base::LogError(
            base::Format("daily zone {0} grade {1} has no difficulty: no map is loaded", data.DailyZoneId, data.Grade));
        return;
    }
    UIManager* ui = UIManager::Instance;
    if (!ui) return;
    // A later load supersedes a map still loading: only the newest one is handed on.
    const uint64_t load = ++m_map_loads;
    engine::LifeToken life = Life();
    ui->LoadMapInfo(data.MapName, data.MonsterName, Cut(*difficulty), limits, data.DoorId,
                    [this, life, load, done = std::move(done)](const ::MapInfo* merged) {
                        // The life test must stay first, since reading m_map_loads goes through
                        // `this`, which may be gone by now.
                        if (!life.Alive() || !merged || load != m_map_loads) return;
                        // The merged map lives only for this call.
                        done(merged->Clone());
                    });
}

void DailyInstanceZoneSystem::OnSelectDailyInstanceZoneResponse(const S::SelectDailyInstanceZone::response& reply) {
    // Done before any return, so that a refusal or an empty reply also frees the screen.
    SetWaiting(false);
    // A code other than 0 is the server's refusal, whatever zone the reply still carries: no
    // battle is prepared for it.
    if (reply.code() != 0) {
        base::LogWarning(base::Format("a daily zone selection was refused (code {0}): nothing opens", reply.code()));
        TipsRed("error");
        return;
    }
    const std::shared_ptr<S::player::DailyInstanceZone>& info = reply.instance_zone_info();
    if (!info) {
        base::LogWarning("a daily zone selection without a zone: nothing opens");
        return;
    }
    // The server names the files; a name that could leave the map folder loads nothing.
    const std::optional<modes::BattleMapPlan> plan = modes::PlanZoneBattle(*info);
    if (!plan) return;
    // Not yet the current battle: it becomes current once its map has arrived, and until then the
    // former one stays in place.
    auto data = std::make_shared<OneDailyData>();
    data->DailyZoneId = Cut(info->id());
    data->PlayTimes = Cut(info->achieve_count());
    data->MapName = info->pve_id();
    data->DoorId = Cut(info->begin_point());
    data->Grade = Cut(info->difficult_level());
    // The monster file is loaded but, as for every selection, not kept.
    OneDailyData load = *data;
    load.MonsterName = plan->monsterMap;
    // The lambda may use `this` without a life token of its own, because LoadZoneMap tests one
    // before it calls `done`. Holding `data` by shared pointer keeps it alive during the load.
    LoadZoneMap(load, Cut(info->limit_term()), [this, data](std::shared_ptr<::MapInfo> map) {
        data->MapInfo = std::move(map);
        StarOneDailyEvent(data);
    });
}

void DailyInstanceZoneSystem::StarOneDailyEvent(std::shared_ptr<OneDailyData> data) {
    // Copied here and moved only in the next statement; the other order would store an empty
    // pointer. The current battle is thus set before the level window opens.
    m_cur_daily_data = data;
    UIManager::Open(PveArgs{.type = table::BattleType::DailyZone, .dailyData = std::move(data)});
}

// Needs a current battle whose grade row still exists; otherwise nothing is sent and the kept
// request stays as it was.
void DailyInstanceZoneSystem::SendDailyStart(int32_t seed, const table::BattleConfig* config,
                                             const CardSetModel* team) {
    const OneDailyData* zone = CurDailyData();
    if (!zone) {
        base::LogError("a daily zone start without a current zone: not sent");
        return;
    }
    if (!GradeRow(zone->DailyZoneId, zone->Grade)) {
        base::LogError(base::Format("daily zone {0} grade {1} cannot be started", zone->DailyZoneId, zone->Grade));
        return;
    }
    // Stored before it is sent, so that ReSendDailyStart can repeat the same zone, team and
    // version with another seed.
    instanceZoneBattleStartReq = BattleRequests::InstanceZoneBattleStart(
        zone->DailyZoneId, seed, PveSystem::StartTeam(config, team), Setting::RepVersion());
    Send(*instanceZoneBattleStartReq);
}

void DailyInstanceZoneSystem::SCInstanceZoneBattleStart(const S::InstanceZoneBattleStart::response& reply) {
    BattleSystem* battles = BattleSystem::Instance;
    // A reply without a log id, or one that finds no battle, changes nothing.
    if (reply.HasLog_id() && battles && battles->BattleInfo) battles->BattleInfo->LogID = reply.log_id();
}

// Checks only that a battle is current; the table rows were tested when it was started or resumed.
void DailyInstanceZoneSystem::SendDailyBattleUpdate(int32_t frame, const BattleRequests::InputMap& inputs) {
    const OneDailyData* zone = CurDailyData();
    if (!zone) {
        base::LogError("DailyInstanceZoneSystem: an update without a current zone");
        return;
    }
    S::InstanceZoneBattleUpdate::request request;
    request.instance_zone_id(zone->DailyZoneId);
    request.frame_id(frame);
    request.inputs(inputs);
    Send(request);
}

// Reports the current battle's end, with any `win` other than 0 counted as a win.
// AbandonDailyBattle comes through here too, with an empty result and 0.
void DailyInstanceZoneSystem::SendDailyBattleEnd(const std::string& result, int32_t win) {
    const OneDailyData* zone = CurDailyData();
    if (!zone) {
        base::LogError("a daily zone end without a current zone: not sent");
        return;
    }
    const table::DailyInstanceZoneDefine* row = ZoneRow(zone->DailyZoneId);
    // Stays empty for a zone of another kind or one without a row; the end is sent all the same,
    // just without a grade.
    std::optional<int64_t> grade;
    if (row && row->Config == table::DailyMode::DailyModeA) grade = zone->Grade;
    const auto request = BattleRequests::InstanceZoneBattleEnd(zone->DailyZoneId, grade, result, win != 0);
    if (PveSystem::Instance) {
        PveSystem::Instance->SendEndRequest(request);
    } else {
        Send(request);
    }
}

// The tag passed on is the one AbandonDailyBattle gives to SetContinueGame; the two must stay
// equal for the suppression to find its reply.
void DailyInstanceZoneSystem::OnInstanceZoneBattleEnd(const S::InstanceZoneBattleEnd::response& reply) {
    // The campaign manager's one-shot suppression swallows the reply to an abandon; a refused
    // end opens the end panel with nothing credited.
    if (PveSystem::Instance)
        PveSystem::Instance->OpenBattleEnd(table::BattleType::DailyZone, S::InstanceZoneBattleEnd::Tag, reply.code(),
                                           reply.items(), reply.chests(), nullptr);
}

// Leaves the kept start request alone, which goes on holding the seed it was last sent with.
void DailyInstanceZoneSystem::CSInstanceZoneBattleRestart(int32_t randSeed) {
    const OneDailyData* zone = CurDailyData();
    if (!zone) {
        base::LogError("a daily zone restart without a current zone: not sent");
        return;
    }
    Send(S::InstanceZoneBattleRestart::request({.instance_zone_id = zone->DailyZoneId, .random_seed = randSeed}));
}

// Does not look at the current battle: whatever start was kept last goes out again. The new seed
// is written into the kept request, so it replaces the earlier one for good.
void DailyInstanceZoneSystem::ReSendDailyStart(int32_t seed) {
    if (!instanceZoneBattleStartReq) {
        base::LogWarning("a daily zone start sent again before any start: nothing sent");
        return;
    }
    instanceZoneBattleStartReq->random_seed(seed);
    Send(*instanceZoneBattleStartReq);
}

// ---- the unfinished battle ----

void DailyInstanceZoneSystem::ReconnectDailyZone(std::function<void()> notReconnectAction) {
    const OneDailyData* zone = CurDailyData();
    const table::DailyInstanceZoneDefine* row = zone ? ZoneRow(zone->DailyZoneId) : nullptr;
    // `row` is null when there is no current battle, so the first test also guards the use of
    // `zone` in the second.
    if (!row || !GradeRow(zone->DailyZoneId, zone->Grade)) {
        base::LogError("the unfinished daily zone has no zone or grade row: it cannot be resumed");
        // No question can be asked, so the flag is cleared and the follow-up runs at once. No end
        // request is sent on this path.
        HasUnfinishBattle = false;
        if (notReconnectAction) notReconnectAction();
        return;
    }
    // The dialog may be answered after the manager is gone, so both buttons test this token before
    // they touch `this`.
    engine::LifeToken life = Life();
    UIManager::Open(WinTwoButtonArgs{
        .type = 1,
        .info = Corvane::UILocalize::Get("Pve_Continue_Fight",
                                         Corvane::UILocalize::Get("每日副本") + Corvane::UILocalize::Get(row->Title)),
        .ok =
            [this, life] {
                if (!life.Alive()) return;
                ReconnectDailyBattle();
                HasUnfinishBattle = false;
            },
        .cancel =
            [this, life, action = std::move(notReconnectAction)] {
                // With the manager gone, neither the abandon nor the follow-up runs.
                if (!life.Alive()) return;
                // The follow-up comes second, so it finds the end request issued and the
                // unfinished flag already cleared.
                AbandonDailyBattle();
                if (action) action();
            },
        .ok_text = "PVE_Invade_Revive_Tip",
        .cancel_text = "PVE_Invade_Ignore"});
}

void DailyInstanceZoneSystem::ReconnectDailyBattle() {
    // A copy of the shared pointer, so the record outlives the load even if another battle becomes
    // current meanwhile.
    const std::shared_ptr<OneDailyData> zone = m_cur_daily_data;
    const table::DailyInstanceZoneDefine* row = zone ? ZoneRow(zone->DailyZoneId) : nullptr;
    if (!row || row->Config != table::DailyMode::DailyModeA) {
        base::LogError("the unfinished daily zone is no zone of grades: nothing is loaded");
        return;
    }
    // InitUnfinishDailyInfo stored the names as they came, so they are tested here before a file
    // is opened. An empty monster name is allowed, an empty map name is left to the name test.
    if (!modes::IsPlainMapFileName(zone->MapName) ||
        (!zone->MonsterName.empty() && !modes::IsPlainMapFileName(zone->MonsterName))) {
        base::LogError("the unfinished daily zone names a map that is no plain file name: nothing is loaded");
        return;
    }
    // Runs once the map is there. The config, the battle system and the player's log are fetched
    // at that moment and not when the load was asked for, since they may have changed in between.
    LoadZoneMap(*zone, zone->LimitList, [zone](std::shared_ptr<::MapInfo> map) {
        zone->MapInfo = std::move(map);
        const table::Config* config = Tables();
        BattleSystem* battles = BattleSystem::Instance;
        const PlayerModel* player = accessors::LoadedPlayer();
        if (!config || !battles || !player || !player->m_unfinish_log) {
            base::LogError("the unfinished daily zone has no battle log to resume");
            return;
        }
        battles->m_battle_type = table::BattleType::DailyZone;
        if (PveSystem::Instance) PveSystem::Instance->SetMapVisible(false);
        // The conversion sorts the log's heroes: the player's log stays as the server sent it.
        S::battle::BattleLog log(player->m_unfinish_log->encode());
        std::shared_ptr<BattleInfo> info = BattleConvert::ConvertToBattleInfo(log, *config);
        if (!info) return;
        info->BattleType = table::BattleType::DailyZone;
        info->MapID = zone->MapName;
        // The resumed battle starts with no log id, whatever the conversion put there.
        info->LogID.clear();
        // Set before the windows change, so the battle is in place when the loading window opens.
        battles->BattleInfo = info;
        // Must come before the next Open, or it would close the loading window as well.
        UIManager::CloseAll();
        UIManager::Open(BattleLoadArgs{.self = info});
        battles->SetBattleStage(BattleSystem::BattleStage::Battling);
    });
}

void DailyInstanceZoneSystem::AbandonDailyBattle() {
    // Set before the end goes out, so that the suppression is in place when the reply arrives.
    if (PveSystem::Instance) PveSystem::Instance->SetContinueGame(S::InstanceZoneBattleEnd::Tag);
    SendDailyBattleEnd("", 0);
    const PlayerModel* player = accessors::LoadedPlayer();
    // The battle was not played on in this session, so its measures are all 0 and its ids empty.
    // Player, invade and boss fields fall back to 0 when their source is missing.
    S::StatBattleEnd::request stat({.log_id = "",
                                    .uid = player ? player->m_player_id : 0,
                                    .map_id = "",
                                    .time = 0,
                                    .score = 0,
                                    .star = 0,
                                    .gold = 0,
                                    .wave = 0,
                                    .end_type = 4,
                                    .end_ts = 0,
                                    .hero_id = 0,
                                    .hero_level = 0,
                                    .battle_type = static_cast<int32_t>(table::BattleType::DailyZone),
                                    .invade_id = player ? player->m_unfinish_invade_id : 0,
                                    .invade_boss = PveSystem::Instance ? PveSystem::Instance->m_boss_id : 0});
    StatSystem::StatBattleEnd(stat);
    // The record itself stays the current battle; only the flag says that nothing is left to
    // resume.
    HasUnfinishBattle = false;
}

// ---- the sweep ----

void DailyInstanceZoneSystem::CSInstanceZoneSweep(int32_t zoneId, int32_t grade) {
    SetWaiting(true);
    Send(S::InstanceZoneSweep::request({.instance_zone_id = zoneId, .diffculty_level = grade}));
    // Counted at once; a refused sweep is taken back by its reply.
    for (DailyEventData& zone : DailyEventDataList) {
        if (zone.id != zoneId) continue;
        ++zone.winCount;
        ++zone.playTimes;
        break;
    }
    // One pair for one request: the reply is matched to it by these fields alone, so a sweep's
    // reply has to come before the next sweep is sent.
    sweepZoneId = zoneId;
    sweepGrade = grade;
    // Raised last, so listeners already see the raised counts and the zone and grade of this
    // sweep.
    OnSweep.Raise();
}

void DailyInstanceZoneSystem::SCInstanceZoneSweep(const S::InstanceZoneSweep::response& reply) {
    // Only its reply hides the overlay.
    SetWaiting(false);
    if (reply.code() != 0) {
        // The server counted nothing: neither does the list (a later list may have come first,
        // so the counts do not go below 0).
        for (DailyEventData& zone : DailyEventDataList) {
            if (zone.id != sweepZoneId) continue;
            // A count of 3 went to 4 with the request and returns to 3 here. If a new list has set
            // it to 0 meanwhile, it stays 0 and not -1.
            zone.winCount = std::max(0, zone.winCount - 1);
            zone.playTimes = std::max(0, zone.playTimes - 1);
            break;
        }
        TipsRed("error");
        // The window may already show the raised counts, so it is filled again with the corrected
        // ones.
        if (m_view && m_view->IsOpen()) m_view->Init();
        return;
    }
    // The counts were raised with the request, so an accepted sweep leaves the list alone and only
    // hands over the result. Unlike the refill above, this does not ask whether the window is
    // open.
    if (m_view) m_view->FinishSweep(sweepZoneId, sweepGrade, reply);
}
