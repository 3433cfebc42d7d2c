/*
 * Fills a battle's statistics record, turns it into a protocol message and sends it. Stat writes
 * the record from the battle, its set-up and the player, then passes it to the record overload of
 * StatBattleEnd, which builds the message with Report, sends it through the message overload and
 * tells analytics. The methods are static and keep no state between calls; what lasts is the
 * battle's own record.
 */
#include "battle/session/StatSystem.h"

#include <memory>

#include "battle/convert/BattleRequests.h"
#include "battle/session/BattleScores.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleDefine.h"
#include "battle/sim/core/BattleFunc.h"
#include "config/Config.h"
#include "core/GameTime.h"
#include "modes/PveSystem.h"
#include "net/NetManager.h"
#include "player/Accessors.h"
#include "player/PlayerSystem.h"
#include "protocol/battle/rep.h"
#include "services/DataAnalytics.h"

namespace S = SprotoType;
using table::BattleType;

namespace {

// Drops the 12 fractional bits of the raw value: 10240, which is 2.5, gives 2. The shift rounds
// down, so -0.5 (raw -2048) gives -1, not 0.
int32_t WholePart(Fix64 value) { return static_cast<int32_t>(value.RawValue() >> 12); }

}  // namespace

void StatSystem::Stat(Battle& battle) {
    BattleInfo& info = *battle.BattleInfo;
    if (info.BattleType == BattleType::Pvp) return;
    ::StatBattleEnd& record = *battle.StatBattleEnd;
    const int32_t modeArg = BattleFunc::GetModeArg(info.Mode);
    const BattleType type = info.BattleType;
    // The modes named here get no score from this step; their record keeps the score it already
    // holds. So does a battle whose check point has no row.
    if (!info.IsReplay && type != BattleType::Invade && type != BattleType::DailyZone && type != BattleType::Dungen &&
        type != BattleType::ClimbingTower) {
        const table::CheckPointDefine* point = battle.Config().GetCheckPointByid(modeArg, nullptr);
        if (point)
            record.score =
                point->Difficult != 0 ? BattleScores::PveCampaignScore(battle) : BattleScores::PveEndlessScore(battle);
    }
    // Comes after the score step, which skips replays itself, so a replay leaves the record
    // unchanged.
    if (info.IsReplay) return;
    const PlayerModel* player = accessors::LoadedPlayer();
    record.log_id = info.LogID;
    record.uid = player ? player->m_player_id : 0;
    record.map_id = info.MapID;
    // Whole seconds of the frames up to the game over, in Fix64.
    record.time = WholePart(Fix64(info.LastFrameID()) * BattleDefine::FrameLen);
    // A battle without a result object is reported with 3 stars.
    record.star = battle.BattleResult ? battle.BattleResult->Star() : 3;
    record.gold = WholePart(battle.Gold());
    record.wave = battle.SpawnManager ? battle.SpawnManager->CurWave() : 0;
    record.end_ts = GameTime::GameSystemTime();
    record.hero_id = info.hero.ID;
    record.hero_level = info.hero.Level;
    record.battle_type = static_cast<int32_t>(type);
    record.robot = 0;
    record.invade_id = 0;
    // && binds tighter than ?:, so the boss id needs both the Invade type and a PveSystem;
    // otherwise the field is 0.
    record.invade_boss = type == BattleType::Invade && PveSystem::Instance ? PveSystem::Instance->m_boss_id : 0;
    record.instance_zone_id = type == BattleType::DailyZone ? modeArg : 0;
    // Cleared first, unlike the runes below, so filling it again does not repeat entries.
    record.godTowers.clear();
    for (const BattleInfo::Hero& god : info.godTowers) record.godTowers.push_back({god.ID, god.Level, god.Skin});
    // Appended as the record keeps them: a second call would send them twice.
    for (const BattleInfo::Rune& rune : info.RuneList) record.runes.push_back({rune.Id, rune.Level});
    // This method does not set end_type, towers or props itself: they go out as the record already
    // holds them.
    StatBattleEnd(record, info.GameState);
}

std::vector<std::shared_ptr<S::stat::Tower>> StatSystem::TowerRecords(const ::StatBattleEnd& record) {
    return BattleRequests::TowerStats(record);
}

S::StatBattleEnd::request StatSystem::Report(const ::StatBattleEnd& record) {
    S::StatBattleEnd::request req;
    req.log_id(record.log_id);
    req.uid(record.uid);
    req.map_id(record.map_id);
    req.time(record.time);
    req.score(record.score);
    req.star(record.star);
    req.gold(record.gold);
    req.wave(record.wave);
    req.end_type(record.end_type);
    req.end_ts(record.end_ts);
    req.hero_id(record.hero_id);
    req.hero_level(record.hero_level);
    req.battle_type(record.battle_type);
    req.towers(TowerRecords(record));
    std::vector<std::shared_ptr<S::rep::Hero>> heroes;
    for (const ::StatBattleEnd::Hero& h : record.godTowers) {
        auto entry = std::make_shared<S::rep::Hero>();
        entry->id(h.id);
        entry->level(h.level);
        entry->skin(h.skin);
        heroes.push_back(std::move(entry));
    }
    req.assist_heros(std::move(heroes));
    req.instance_zone_id(record.instance_zone_id);
    std::vector<std::shared_ptr<S::stat::Tower>> props;
    // The entry's id comes from the value; the map key is not sent.
    for (const auto& [id, p] : record.props) {
        auto entry = std::make_shared<S::stat::Tower>();
        entry->id(p.id);
        entry->count(p.count);
        entry->tech_level(p.tech_level);
        props.push_back(std::move(entry));
    }
    req.props(std::move(props));
    req.invade_id(record.invade_id);
    req.invade_boss(record.invade_boss);
    std::vector<std::shared_ptr<S::rep::Rune>> runes;
    for (const ::StatBattleEnd::Rune& r : record.runes) {
        auto entry = std::make_shared<S::rep::Rune>();
        entry->id(r.id);
        entry->level(r.level);
        runes.push_back(std::move(entry));
    }
    req.runes(std::move(runes));
    return req;
}

// The game state goes to analytics only; Report does not see it.
void StatSystem::StatBattleEnd(const ::StatBattleEnd& record, ::GameState state) {
    StatBattleEnd(Report(record));
    if (DataAnalytics* analytics = DataAnalytics::Instance)
        analytics->OnBattlePveEnd(record.battle_type, record.star, record.time, static_cast<int32_t>(state));
}

void StatSystem::StatBattleEnd(const S::StatBattleEnd::request& record) {
    if (NetManager::Instance) NetManager::Instance->Send(record);
}
