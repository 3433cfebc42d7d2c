/*
 * Turns plain values, a recorded set-up or a finished battle into request records for the battle
 * modes, and sends nothing itself. A start request takes its towers, heroes and techs from a Team
 * through one shared helper, then adds the fields its own mode needs. When a battle is started
 * again from its record, TeamOf first rebuilds that Team from the set-up. Recorded inputs go out
 * as frames keyed by frame number, and the PvP result reads the live battle's state. The functions
 * keep no state between calls, so the caller tracks the last sent frame, the seed and the version.
 */
#include "battle/convert/BattleRequests.h"

#include <utility>

#include "base/Format.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/setup/StatBattleEnd.h"
#include "config/CommonRules.h"

namespace {

namespace S = SprotoType;
using table::BattleType;

// Spreads the three lists that the start requests using this helper have in common. Runes stay out
// because the modes differ: campaign and daily zone set them when there are some, climbing tower
// and dungeon set them even when empty, and invasion does not carry them.
template <class R>
void SetTeam(R& r, const BattleRequests::Team& team) {
    r.towers(team.towers);
    r.heros(team.heros);
    r.techs(team.techs);
}

// The argument is cut to 32 bits before the mode is computed, so an id above 2147483647 would give
// the mode of another id.
int64_t Mode(BattleType type, int64_t arg) { return BattleFunc::GetMode(type, static_cast<int32_t>(arg)); }

}  // namespace

// Endless and ladder share start, update and restart with the campaign and differ in the end
// message, 153 instead of 152. The dungeon has no restart, and a type not listed gets four zeros,
// so a caller must check for 0 before using a number as a tag.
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

// Values {3, 0, 2, 0} give sum 5 and end 3, so the list sent is {3, 0, 2}: the inner zero stays to
// keep each value at its slot's index, and the trailing one is dropped.
std::shared_ptr<S::rep::Tech> BattleRequests::DungenTech(int64_t type, int64_t level,
                                                         const std::vector<int32_t>& forgeValues) {
    int64_t sum = 0;
    size_t end = 0;  // one past the last slot whose value is 1 or more
    for (size_t i = 0; i < forgeValues.size(); ++i) {
        sum += forgeValues[i];
        if (forgeValues[i] >= 1) end = i + 1;
    }
    auto t =
        std::make_shared<S::rep::Tech>(S::rep::Tech::Values{.type = type, .level = level, .weapon_extra_pct = sum});
    // A sum above 0 needs at least one value of 1 or more, so end is at least 1 here and the list
    // is not empty.
    if (sum > 0)
        t->detail_weapon_value(
            std::vector<int64_t>(forgeValues.begin(), forgeValues.begin() + static_cast<std::ptrdiff_t>(end)));
    return t;
}

// ReplaceTowerDict runs from the original id to its replacement, so going back means searching by
// value. With an entry 101 to 205, a tower 205 is sent as 101, and a tower that matches no entry
// keeps its id. If two originals share a replacement, the first one met in the dictionary's order
// is used for each such tower.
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
    auto hero = [](const BattleInfo::Hero& h, bool main) {
        return std::make_shared<S::rep::Hero>(
            S::rep::Hero::Values{.id = h.ID, .level = h.Level, .star = h.Star, .main = main ? 1 : 0, .skin = h.Skin});
    };
    team.heros.push_back(hero(info.hero, true));
    for (const BattleInfo::Hero& god : info.godTowers) team.heros.push_back(hero(god, false));
    for (const BattleInfo::Rune& rune : info.RuneList)
        team.runes.push_back(std::make_shared<S::rep::Rune>(S::rep::Rune::Values{.id = rune.Id, .level = rune.Level}));
    for (const BattleInfo::Tech& tech : info.techs)
        team.techs.push_back(std::make_shared<S::rep::Tech>(
            S::rep::Tech::Values{.type = tech.ID, .level = tech.Level, .weapon_extra_pct = tech.Value}));
    return team;
}

// The search is strictly after lastSent: with frames 5, 10 and 15 filed and lastSent 10, only 15
// is returned. The caller must therefore move lastSent forward after sending, or the same frames
// are built again. A filed frame without inputs still goes out with its number.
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

// The range check keeps the code inside the table, whose entry 0 is a blank filler so that codes 1
// to 7 index it directly. A new text needs the upper bound raised with it.
std::string BattleRequests::CheckBattleLogLine(int64_t uid, const std::string& logId, int64_t code) {
    static constexpr const char* kTexts[] = {"",           "正确",     "作弊",    "验证程序出错", "版本号不一致",
                                             "日志不完整", "运算超时", "疑似作弊"};
    const char* text = code >= 1 && code <= 7 ? kTexts[code] : "";
    return base::Format("战斗结果============:uid{0} id:{1}   结果:{2}", uid, logId, text);
}

// The page size asked for must stay equal to RankPages::kPageSize, because the merge places page p
// at (p − 1) × 20. With another size, pages would overlap or be refused as starting beyond the
// list.
S::GetPveBranchRank::request BattleRequests::GetPveBranchRank(int64_t pveLevel, int64_t page) {
    S::GetPveBranchRank::request r;
    r.pve_level(pveLevel);
    r.page(page);
    r.page_count(kRankPageCount);
    return r;
}

S::PvpLoadUpdate::request BattleRequests::PvpLoadUpdate() {
    S::PvpLoadUpdate::request r;
    r.progress(100);
    return r;
}

// The id is written at its full 64 bits, not in the shortened form that set-ups keep.
S::PvpBattleUpdate::request BattleRequests::PvpBattleUpdate(int64_t uid, const BattleRecord::Input& input) {
    S::PvpBattleUpdate::request r;
    auto& one = r.mutable_one_input();
    one.uid(uid);
    one.type(static_cast<int64_t>(input.type));
    one.args(std::vector<int64_t>(input.args.begin(), input.args.end()));
    return r;
}

// Unlike a live action, each input keeps its index here, the value by which
// BattleConvert::FileRelayedPvpFrame orders inputs within a frame. An empty list still gives a
// record that names the frame.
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

// Each id comes from the statistics entry itself, not from the map key. The values are copied, so
// the result does not depend on the record's lifetime.
std::vector<std::shared_ptr<S::stat::Tower>> BattleRequests::TowerStats(const StatBattleEnd& record) {
    std::vector<std::shared_ptr<S::stat::Tower>> towers;
    for (const auto& [id, t] : record.towers)
        towers.push_back(std::make_shared<S::stat::Tower>(S::stat::Tower({.id = t.id,
                                                                          .count = t.count,
                                                                          .tech_level = t.tech_level,
                                                                          .weapon_level = t.weapon_level,
                                                                          .weapon_extra_pct = t.weapon_extra_pct})));
    return towers;
}

// A battle without a spawn manager reports wave 0, and one without statistics reports an empty
// tower list, so a result can be built from a partly set-up battle.
S::PvpBattleResult::request BattleRequests::PvpBattleResult(const Battle& own, int64_t winner, std::string result) {
    S::PvpBattleResult::request r;
    r.winner(winner);
    r.result(std::move(result));
    r.wave(own.SpawnManager ? own.SpawnManager->CurWave() : 0);
    r.towers(own.StatBattleEnd ? TowerStats(*own.StatBattleEnd) : std::vector<std::shared_ptr<S::stat::Tower>>{});
    std::vector<std::shared_ptr<S::stat::Tower>> robot;
    const Battle* opponent = own.Opponent();
    // The order matters: each pointer is tested before it is used. When any test fails, the robot
    // list is still set, but empty.
    if (own.BattleInfo && own.BattleInfo->IsPvr() && opponent && opponent->StatBattleEnd)
        robot = TowerStats(*opponent->StatBattleEnd);
    r.rtowers(std::move(robot));
    return r;
}

S::PvpRank::request BattleRequests::PvpRank(int64_t uid) {
    S::PvpRank::request r;
    r.uid(uid);
    r.page(1);
    r.page_count(kPvpRankPageCount);
    return r;
}

// The mode number is computed from the battle type and the level id together, so both must
// describe the battle being started.
S::PveBattleStart::request BattleRequests::PveBattleStart(int64_t pveId, int64_t seed, BattleType type,
                                                          const Team& team, std::string version, std::string mapId) {
    S::PveBattleStart::request r;
    r.pve_id(pveId);
    r.random_seed(seed);
    SetTeam(r, team);
    r.version(std::move(version));
    r.mode(Mode(type, pveId));
    // Without runes the field stays unset instead of being set to an empty list.
    if (!team.runes.empty()) r.runes(team.runes);
    r.map_id(std::move(mapId));
    return r;
}

// The team and the map come from the record, while the seed and the version do not: the caller
// must pass the ones that belong to this start.
S::PveBattleStart::request BattleRequests::PveBattleStart(int64_t pveId, int64_t seed, BattleType type,
                                                          const BattleInfo& info, std::string version) {
    return PveBattleStart(pveId, seed, type, TeamOf(info), std::move(version), info.MapID);
}

// The star field carries just win or loss, 1 or 0. The hurt flag is the reverse of fullHp: an
// undamaged finish sends 0.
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

// Has no win flag: the outcome is told by wave and score alone.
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

// Carries no mode number, map id or runes, so runes held by the team are dropped here.
S::InvadeBattleStart::request BattleRequests::InvadeBattleStart(int64_t pveLevel, int64_t seed, const Team& team,
                                                                std::string version) {
    S::InvadeBattleStart::request r;
    r.pve_level(pveLevel);
    SetTeam(r, team);
    r.version(std::move(version));
    r.random_seed(seed);
    return r;
}

// The battle is named by its map level id here, while the start names it by pve_level, so the two
// values must not be swapped.
S::InvadeBattleEnd::request BattleRequests::InvadeBattleEnd(int64_t mapLevelId, bool win, std::string result) {
    S::InvadeBattleEnd::request r;
    r.map_level_id(mapLevelId);
    r.is_win(win ? 1 : 0);
    r.result(std::move(result));
    r.mutable_detail_score();
    return r;
}

// An empty result means there is no price, which differs from a price of 0, so callers must test
// the optional and not its number.
std::optional<int64_t> BattleRequests::InvadeRemoveLimitCost(int64_t ratio, int64_t curCount, int64_t limitsInForce) {
    return table::CommonRules::InvadeRemoveLimitPrice(ratio, curCount, limitsInForce);
}

// The mode is derived from the same id that is sent. Runes are set even when the team has none.
S::ClimbingTowerBattleStart::request BattleRequests::ClimbingTowerBattleStart(int64_t id, int64_t seed,
                                                                              const Team& team, std::string version) {
    S::ClimbingTowerBattleStart::request r;
    r.id(id);
    r.random_seed(seed);
    SetTeam(r, team);
    r.version(std::move(version));
    r.mode(Mode(BattleType::ClimbingTower, id));
    r.runes(team.runes);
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

// A zone without grades must pass an empty optional: a grade of 0 would count as present and be
// written.
S::InstanceZoneBattleEnd::request BattleRequests::InstanceZoneBattleEnd(int64_t zoneId, std::optional<int64_t> grade,
                                                                        std::string result, bool win) {
    S::InstanceZoneBattleEnd::request r;
    r.instance_zone_id(zoneId);
    if (grade) r.diffculty_level(*grade);
    r.result(std::move(result));
    r.is_win(win ? 1 : 0);
    return r;
}

// There is no dungeon id to derive a mode from, so the argument is a fixed 0. The techs go out as
// the team holds them, so a record from DungenTech must already be in the team.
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

// Uses the same page size as the branch rank request, since both replies are merged by the same
// page arithmetic.
S::GetDungenRank::request BattleRequests::GetDungenRank(int64_t page) {
    S::GetDungenRank::request r;
    r.page(page);
    r.page_count(kRankPageCount);
    return r;
}
