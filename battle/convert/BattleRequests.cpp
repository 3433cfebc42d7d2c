#include "battle/convert/BattleRequests.h"

#include <utility>

#include "base/Format.h"
#include "battle/sim/core/BattleFunc.h"

namespace {

namespace S = SprotoType;
using table::BattleType;

template <class R>
void SetTeam(R& r, const BattleRequests::Team& team) {
    r.towers(team.towers);
    r.heros(team.heros);
    r.techs(team.techs);
}

int64_t Mode(BattleType type, int64_t arg) { return BattleFunc::GetMode(type, static_cast<int32_t>(arg)); }

}  // namespace

BattleRequests::ModeMessages BattleRequests::ForMode(BattleType type) {
    switch (type) {
    case BattleType::Pve: return {150, 151, 152, 154};
    case BattleType::Endless:
    case BattleType::EndlessLadder: return {150, 151, 153, 154};
    case BattleType::Invade: return {158, 159, 160, 161};
    case BattleType::DailyZone: return {172, 173, 174, 176};
    case BattleType::Dungen: return {179, 180, 181, 0};
    case BattleType::ClimbingTower: return {182, 183, 184, 185};
    default: return {};
    }
}

std::shared_ptr<S::rep::Hero> BattleRequests::Hero(int64_t id, int64_t level, int64_t star, int64_t skin, bool main) {
    auto h = std::make_shared<S::rep::Hero>();
    h->id(id);
    h->level(level);
    h->star(star);
    h->main(main ? 1 : 0);
    h->skin(skin);
    return h;
}

std::shared_ptr<S::rep::Tech> BattleRequests::Tech(int64_t type, int64_t level, int64_t weaponExtraPct) {
    auto t = std::make_shared<S::rep::Tech>();
    t->type(type);
    t->level(level);
    t->weapon_extra_pct(weaponExtraPct);
    return t;
}

std::shared_ptr<S::rep::Tech> BattleRequests::DungenTech(int64_t type, int64_t level,
                                                        const std::vector<int32_t>& forgeValues) {
    int64_t sum = 0;
    size_t end = 0;  // one past the last slot whose value is 1 or more
    for (size_t i = 0; i < forgeValues.size(); ++i) {
        sum += forgeValues[i];
        if (forgeValues[i] >= 1) end = i + 1;
    }
    auto t = Tech(type, level, sum);
    if (sum > 0) t->detail_weapon_value(std::vector<int64_t>(forgeValues.begin(), forgeValues.begin() + static_cast<std::ptrdiff_t>(end)));
    return t;
}

std::shared_ptr<S::rep::Rune> BattleRequests::Rune(int64_t id, int64_t level) {
    auto r = std::make_shared<S::rep::Rune>();
    r->id(id);
    r->level(level);
    return r;
}

BattleRequests::Team BattleRequests::TeamOf(const BattleInfo& info) {
    Team team;
    for (const BattleInfo::Tower& tower : info.towerList) {
        int64_t id = tower.ID;
        for (const auto& [from, to] : info.ReplaceTowerDict) {
            if (to == tower.ID) {
                id = from;
                break;
            }
        }
        team.towers.push_back(id);
    }
    team.heros.push_back(Hero(info.hero.ID, info.hero.Level, info.hero.Star, info.hero.Skin, true));
    for (const BattleInfo::Hero& god : info.godTowers) team.heros.push_back(Hero(god.ID, god.Level, god.Star, god.Skin, false));
    for (const BattleInfo::Rune& rune : info.RuneList) team.runes.push_back(Rune(rune.Id, rune.Level));
    for (const BattleInfo::Tech& tech : info.techs) team.techs.push_back(Tech(tech.ID, tech.Level, tech.Value));
    return team;
}

BattleRequests::InputMap BattleRequests::UpdateInputs(const BattleRecord::InputLog& log, int32_t lastSent) {
    InputMap out;
    for (auto it = log.upper_bound(lastSent); it != log.end(); ++it) {
        auto frame = std::make_shared<S::rep::Input>();
        frame->frame_id(it->first);
        for (const BattleRecord::Input& input : it->second) {
            auto one = std::make_shared<S::rep::OneInput>();
            one->type(static_cast<int64_t>(input.type));
            one->args(std::vector<int64_t>(input.args.begin(), input.args.end()));
            frame->mutable_one_input().push_back(std::move(one));
        }
        out.insert_or_assign(it->first, std::move(frame));
    }
    return out;
}

S::GetBattleLog::request BattleRequests::GetBattleLog(std::string logId, std::optional<int64_t> battleType, bool isShare) {
    S::GetBattleLog::request r;
    r.log_id(std::move(logId));
    if (battleType) r.battle_type(*battleType);
    r.is_share(isShare);
    return r;
}

S::GetPvpBattleLog::request BattleRequests::GetPvpBattleLog(std::string logId) {
    S::GetPvpBattleLog::request r;
    r.log_id(std::move(logId));
    return r;
}

S::GetPveabnormalLog::request BattleRequests::GetPveabnormalLog(int64_t uid, std::string logId) {
    S::GetPveabnormalLog::request r;
    r.uid(uid);
    r.log_id(std::move(logId));
    return r;
}

std::string BattleRequests::CheckBattleLogLine(int64_t uid, const std::string& logId, int64_t code) {
    static constexpr const char* kTexts[] = {"",         "正确",     "作弊",     "验证程序出错",
                                             "版本号不一致", "日志不完整", "运算超时", "疑似作弊"};
    const char* text = code >= 1 && code <= 7 ? kTexts[code] : "";
    return base::Format("战斗结果============:uid{0} id:{1}   结果:{2}", uid, logId, text);
}

S::GetPveRank::request BattleRequests::GetPveRank(int64_t pveId) {
    S::GetPveRank::request r;
    r.pve_id(pveId);
    return r;
}

S::GetPveBranchRank::request BattleRequests::GetPveBranchRank(int64_t pveLevel, int64_t page) {
    S::GetPveBranchRank::request r;
    r.pve_level(pveLevel);
    r.page(page);
    r.page_count(kRankPageCount);
    return r;
}

S::GetPveBranchFriendRank::request BattleRequests::GetPveBranchFriendRank(int64_t pveLevel, int64_t accountType,
                                                                         std::vector<std::string> accountIds) {
    S::GetPveBranchFriendRank::request r;
    r.pve_level(pveLevel);
    r.account_type(accountType);
    r.account_ids(std::move(accountIds));
    return r;
}

S::GetClimbingTowerBattleLog::request BattleRequests::GetClimbingTowerBattleLog(int64_t id) {
    S::GetClimbingTowerBattleLog::request r;
    r.id(id);
    return r;
}

S::PvpMatch::request BattleRequests::PvpMatch(int64_t uid, std::string version) {
    S::PvpMatch::request r;
    r.uid(uid);
    r.version(std::move(version));
    return r;
}

S::CancelPvpMatch::request BattleRequests::CancelPvpMatch(int64_t uid) {
    S::CancelPvpMatch::request r;
    r.uid(uid);
    return r;
}

S::PvpLoadUpdate::request BattleRequests::PvpLoadUpdate() {
    S::PvpLoadUpdate::request r;
    r.progress(100);
    return r;
}

S::PvpBattleUpdate::request BattleRequests::PvpBattleUpdate(int64_t uid, const BattleRecord::Input& input) {
    S::PvpBattleUpdate::request r;
    auto& one = r.mutable_one_input();
    one.uid(uid);
    one.type(static_cast<int64_t>(input.type));
    one.args(std::vector<int64_t>(input.args.begin(), input.args.end()));
    return r;
}

S::PvpBattleSaveInput::request BattleRequests::PvpBattleSaveInput(int32_t netFrame,
                                                                 const std::vector<BattleRecord::PvpInput>& inputs) {
    S::PvpBattleSaveInput::request r;
    auto& frame = r.mutable_inputs();
    frame.frame_id(netFrame);
    for (const BattleRecord::PvpInput& input : inputs) {
        auto one = std::make_shared<S::rep::PvpOneInput>();
        one->index(input.index);
        one->uid(input.uid);
        one->type(static_cast<int64_t>(input.input.type));
        one->args(std::vector<int64_t>(input.input.args.begin(), input.input.args.end()));
        frame.mutable_one_input().push_back(std::move(one));
    }
    return r;
}

S::PvpBattleResult::request BattleRequests::PvpBattleResult(int64_t winner, std::string result, int64_t wave,
                                                           std::vector<std::shared_ptr<S::stat::Tower>> towers,
                                                           std::vector<std::shared_ptr<S::stat::Tower>> robotTowers) {
    S::PvpBattleResult::request r;
    r.winner(winner);
    r.result(std::move(result));
    r.wave(wave);
    // Both lists are always set; an empty one does not reach the wire.
    r.towers(std::move(towers));
    r.rtowers(std::move(robotTowers));
    return r;
}

S::PvpRank::request BattleRequests::PvpRank(int64_t uid) {
    S::PvpRank::request r;
    r.uid(uid);
    r.page(1);
    r.page_count(kPvpRankPageCount);
    return r;
}

S::PvpBuySlot::request BattleRequests::PvpBuySlot(int64_t uid, int64_t index) {
    S::PvpBuySlot::request r;
    r.uid(uid);
    r.index(index);
    return r;
}

S::AdvProvideAi::request BattleRequests::AdvProvideAi(int64_t uid) {
    S::AdvProvideAi::request r;
    r.uid(uid);
    return r;
}

S::PveBattleStart::request BattleRequests::PveBattleStart(int64_t pveId, int64_t seed, BattleType type,
                                                         const Team& team, std::string version, std::string mapId) {
    S::PveBattleStart::request r;
    r.pve_id(pveId);
    r.random_seed(seed);
    SetTeam(r, team);
    r.version(std::move(version));
    r.mode(Mode(type, pveId));
    if (!team.runes.empty()) r.runes(team.runes);
    r.map_id(std::move(mapId));
    return r;
}

S::PveBattleStart::request BattleRequests::PveBattleStart(int64_t pveId, int64_t seed, BattleType type,
                                                         const BattleInfo& info, std::string version) {
    return PveBattleStart(pveId, seed, type, TeamOf(info), std::move(version), info.MapID);
}

S::PveBattleUpdate::request BattleRequests::PveBattleUpdate(int64_t pveId, int64_t frame, InputMap inputs) {
    S::PveBattleUpdate::request r;
    r.pve_id(pveId);
    r.frame_id(frame);
    r.inputs(std::move(inputs));
    return r;
}

S::PveBattleEnd::request BattleRequests::PveBattleEnd(int64_t pveId, bool win, int64_t score, std::string result,
                                                     int64_t wave, bool fullHp, bool usedRobot) {
    S::PveBattleEnd::request r;
    r.pve_id(pveId);
    r.star(win ? 1 : 0);
    r.score(score);
    r.result(std::move(result));
    r.mutable_detail_score();  // present and empty
    r.wave(wave);
    r.is_hero_hurt(fullHp ? 0 : 1);
    r.is_used_robot(usedRobot ? 1 : 0);
    return r;
}

S::PveSeasonBattleEnd::request BattleRequests::PveSeasonBattleEnd(int64_t pveId, int64_t wave, int64_t score,
                                                                 std::string result) {
    S::PveSeasonBattleEnd::request r;
    r.pve_id(pveId);
    r.wave(wave);
    r.score(score);
    r.result(std::move(result));
    r.mutable_detail_score();
    return r;
}

S::PveBattleRestart::request BattleRequests::PveBattleRestart(int64_t pveId, int64_t seed) {
    S::PveBattleRestart::request r;
    r.pve_id(pveId);
    r.random_seed(seed);
    return r;
}

S::PveBattleSweep::request BattleRequests::PveBattleSweep(int64_t pveLevel, int64_t difficult) {
    S::PveBattleSweep::request r;
    r.pve_level(pveLevel);
    r.diffculty_level(difficult);
    return r;
}

S::CrystalPointObtain::request BattleRequests::CrystalPointObtain(int64_t pveId, int64_t grade) {
    S::CrystalPointObtain::request r;
    r.pve_id(pveId);
    r.progress(grade);
    return r;
}

S::HourGlassReduceTime::request BattleRequests::HourGlassReduceTime(int64_t itemId, int64_t typeId) {
    S::HourGlassReduceTime::request r;
    r.typeid_(typeId);
    r.id(itemId);
    return r;
}

S::InvadeBattleStart::request BattleRequests::InvadeBattleStart(int64_t pveLevel, int64_t seed, const Team& team,
                                                               std::string version) {
    S::InvadeBattleStart::request r;
    r.pve_level(pveLevel);
    SetTeam(r, team);
    r.version(std::move(version));
    r.random_seed(seed);
    return r;
}

S::InvadeBattleUpdate::request BattleRequests::InvadeBattleUpdate(int64_t pveLevel, int64_t frame, InputMap inputs) {
    S::InvadeBattleUpdate::request r;
    r.pve_level(pveLevel);
    r.frame_id(frame);
    r.inputs(std::move(inputs));
    return r;
}

S::InvadeBattleEnd::request BattleRequests::InvadeBattleEnd(int64_t mapLevelId, bool win, std::string result) {
    S::InvadeBattleEnd::request r;
    r.map_level_id(mapLevelId);
    r.is_win(win ? 1 : 0);
    r.result(std::move(result));
    r.mutable_detail_score();
    return r;
}

S::InvadeBattleRestart::request BattleRequests::InvadeBattleRestart(int64_t mapLevelId, int64_t seed) {
    S::InvadeBattleRestart::request r;
    r.map_level_id(mapLevelId);
    r.random_seed(seed);
    return r;
}

S::InvadeRemoveLimit::request BattleRequests::InvadeRemoveLimit(int64_t limitId) {
    S::InvadeRemoveLimit::request r;
    r.limit_id(limitId);
    return r;
}

std::optional<int64_t> BattleRequests::InvadeRemoveLimitCost(int64_t ratio, int64_t curCount, int64_t limitsInForce) {
    // Wide enough for any table value; a product past 64 bits is refused like a negative one.
    const __int128 price = static_cast<__int128>(ratio) * (static_cast<__int128>(curCount) - limitsInForce);
    if (price < 0 || price > INT64_MAX) return std::nullopt;
    return static_cast<int64_t>(price);
}

S::ClimbingTowerBattleStart::request BattleRequests::ClimbingTowerBattleStart(int64_t id, int64_t seed, const Team& team,
                                                                             std::string version) {
    S::ClimbingTowerBattleStart::request r;
    r.id(id);
    r.random_seed(seed);
    SetTeam(r, team);
    r.version(std::move(version));
    r.mode(Mode(BattleType::ClimbingTower, id));
    r.runes(team.runes);
    return r;
}

S::ClimbingTowerBattleUpdate::request BattleRequests::ClimbingTowerBattleUpdate(int64_t id, int64_t frame,
                                                                               InputMap inputs) {
    S::ClimbingTowerBattleUpdate::request r;
    r.id(id);
    r.frame_id(frame);
    r.inputs(std::move(inputs));
    return r;
}

S::ClimbingTowerBattleEnd::request BattleRequests::ClimbingTowerBattleEnd(int64_t id, int64_t star, int64_t score,
                                                                         std::string result) {
    S::ClimbingTowerBattleEnd::request r;
    r.id(id);
    r.star(star);
    r.result(std::move(result));
    r.score(score);
    return r;
}

S::ClimbingTowerBattleRestart::request BattleRequests::ClimbingTowerBattleRestart(int64_t id, int64_t seed) {
    S::ClimbingTowerBattleRestart::request r;
    r.id(id);
    r.random_seed(seed);
    return r;
}

S::InstanceZoneBattleStart::request BattleRequests::InstanceZoneBattleStart(int64_t zoneId, int64_t seed,
                                                                           const Team& team, std::string version) {
    S::InstanceZoneBattleStart::request r;
    r.instance_zone_id(zoneId);
    r.random_seed(seed);
    SetTeam(r, team);
    r.version(std::move(version));
    r.mode(Mode(BattleType::DailyZone, zoneId));
    if (!team.runes.empty()) r.runes(team.runes);
    return r;
}

S::InstanceZoneBattleUpdate::request BattleRequests::InstanceZoneBattleUpdate(int64_t zoneId, int64_t frame,
                                                                             InputMap inputs) {
    S::InstanceZoneBattleUpdate::request r;
    r.instance_zone_id(zoneId);
    r.frame_id(frame);
    r.inputs(std::move(inputs));
    return r;
}

S::InstanceZoneBattleEnd::request BattleRequests::InstanceZoneBattleEnd(int64_t zoneId, std::optional<int64_t> grade,
                                                                       std::string result, bool win) {
    S::InstanceZoneBattleEnd::request r;
    r.instance_zone_id(zoneId);
    if (grade) r.diffculty_level(*grade);
    r.result(std::move(result));
    r.is_win(win ? 1 : 0);
    return r;
}

S::InstanceZoneBattleRestart::request BattleRequests::InstanceZoneBattleRestart(int64_t zoneId, int64_t seed) {
    S::InstanceZoneBattleRestart::request r;
    r.instance_zone_id(zoneId);
    r.random_seed(seed);
    return r;
}

S::InstanceZoneSweep::request BattleRequests::InstanceZoneSweep(int64_t zoneId, int64_t grade) {
    S::InstanceZoneSweep::request r;
    r.instance_zone_id(zoneId);
    r.diffculty_level(grade);
    return r;
}

S::DungenBattleStart::request BattleRequests::DungenBattleStart(int64_t seed, const Team& team, std::string version,
                                                               std::string mapId) {
    S::DungenBattleStart::request r;
    r.random_seed(seed);
    SetTeam(r, team);
    r.version(std::move(version));
    r.mode(Mode(BattleType::Dungen, 0));
    r.runes(team.runes);
    r.map_id(std::move(mapId));
    return r;
}

S::DungenBattleUpdate::request BattleRequests::DungenBattleUpdate(int64_t frame, InputMap inputs) {
    S::DungenBattleUpdate::request r;
    r.frame_id(frame);
    r.inputs(std::move(inputs));
    return r;
}

S::DungenBattleEnd::request BattleRequests::DungenBattleEnd(int64_t wave, int64_t score, std::string result) {
    S::DungenBattleEnd::request r;
    r.wave(wave);
    r.result(std::move(result));
    r.score(score);
    return r;
}

S::GetDungenRank::request BattleRequests::GetDungenRank(int64_t page) {
    S::GetDungenRank::request r;
    r.page(page);
    r.page_count(kRankPageCount);
    return r;
}
