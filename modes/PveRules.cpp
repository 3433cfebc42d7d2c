/*
 * Works out campaign progress and wave rewards, and builds the teams sent when a battle starts.
 * LastReachRow follows the check point chain, with IsSteppedOver and ChapterLetsIn deciding where
 * it stops. OwnLineUp and FixedLineUp share LineUpTowers and AddHero, but one takes hero and tech
 * figures from the player and the other from a battle configuration. Towers and heroes that cannot
 * be resolved are logged and left out, so a team can be smaller than its line-up.
 */
#include "modes/PveRules.h"

#include <algorithm>

#include "base/Format.h"
#include "base/Log.h"
#include "config/CommonRules.h"

namespace modes {

bool IsSteppedOver(const table::CheckPointDefine& row) {
    return row.is_endless_level() || row.is_crystal_level() || row.IsEnter();
}

namespace {

// Whether the chapter that `row` opens lets the player in. The open-chapter test comes first: a
// chapter past the need lists is then closed without reading past their ends.
bool ChapterLetsIn(const table::CommonDefine& common, int32_t chapter, const ChapterProgress& progress) {
    if (!table::CommonRules::IsChapterOpen(common, chapter)) return false;
    std::optional<int32_t> stars = table::CommonRules::ChapterUnlockStars(common, chapter);
    std::optional<int32_t> museum = table::CommonRules::ChapterUnlockMuseumLevel(common, chapter);
    if (!stars || !museum) {
        base::LogWarning(base::Format("chapter {0} has no star or museum need: it stays closed", chapter));
        return false;
    }
    // Both needs must be met, and reaching a need exactly is enough.
    return progress.stars >= *stars && progress.museumLevel >= *museum;
}

}  // namespace

// Returns a reference to start itself or to a row held by config, so both must outlive the result.
const table::CheckPointDefine& LastReachRow(const table::Config& config, const table::CheckPointDefine& start,
                                            const ChapterProgress& progress) {
    const table::CommonDefine* common = config.GetCommon();
    const table::CheckPointDefine* current = &start;
    // The loop repeats only across stepped-over rows; the first ordinary row ends it. The result
    // is therefore at most one ordinary level beyond start.
    while (current->HasNextLevel(config)) {
        const table::CheckPointDefine* next = config.GetBaseCheckPointDefine(current->next_level(config));
        if (next == nullptr) return *current;  // the index names only levels it holds
        if (IsSteppedOver(*next)) {
            // The walk now stands on this row, so it is also what is returned if the chain ends
            // here or the next chapter is closed.
            current = next;
            continue;
        }
        if (next->big_level() == current->big_level()) return *next;
        if (common == nullptr || !ChapterLetsIn(*common, next->big_level(), progress)) return *current;
        return *next;
    }
    return *current;
}

base::OrderedMap<int32_t, ItemModel> NewWaveRewards(const table::CheckPointDefine& row, int32_t fromWave,
                                                    int32_t toWave) {
    // The listed waves in the range, ascending: bounded by the list, whatever the waves.
    std::vector<int32_t> waves;
    // The range excludes fromWave and includes toWave: 5 to 10 takes waves 6 to 10. Passing the
    // last toWave as the next fromWave thus counts no wave twice.
    for (const auto& [wave, items] : row.reward_branch())
        if (wave > fromWave && wave <= toWave) waves.push_back(wave);
    // Items then enter the sum in wave order, whatever order the row lists its waves in.
    std::sort(waves.begin(), waves.end());
    base::OrderedMap<int32_t, ItemModel> sum;
    for (int32_t wave : waves) {
        for (const table::ItemStack& item : row.reward_branch().at(wave)) {
            // An item is added with count 0 only the first time it appears, so 10 in one wave and
            // 20 in a later one become a single entry of 30.
            auto [entry, added] = sum.try_emplace(item.id, ItemModel(item.id, 0));
            entry.value().m_count += item.count;
        }
    }
    return sum;
}

// Scans every entry, so it does not depend on the list's order; an empty list gives none.
std::optional<int32_t> LastRewardWave(const table::CheckPointDefine& row) {
    std::optional<int32_t> last;
    for (const auto& [wave, items] : row.reward_branch())
        if (!last || wave > *last) last = wave;
    return last;
}

int32_t CampaignEndWave(bool win, int32_t currentWaveIndex, int32_t waveCount) {
    if (win) return waveCount;
    // The index counts from 0, so index 4 of 20 waves gives 5, and index 25 is held to 20. Adding
    // in 64 bits avoids overflow at the largest index, and the inner max keeps the upper bound
    // from falling below the lower one, which std::clamp requires.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{currentWaveIndex} + 1, 0, std::max(waveCount, 0)));
}

std::vector<int64_t> LineUpTowers(const table::Config& config, const std::vector<int32_t>& towerTypes) {
    std::vector<int64_t> towers;
    for (int32_t type : towerTypes) {
        auto levels = config._tower_type_level.find(type);
        const table::TowerDefine* first = nullptr;
        if (levels != config._tower_type_level.end()) {
            auto level = levels->second.find(1);
            if (level != levels->second.end()) first = level->second;
        }
        if (first == nullptr) {
            base::LogError(base::Format("tower type {0} has no level-1 row: left out of the start", type));
            continue;
        }
        // The id of the level-1 row is sent, not the tower type. Order follows the line-up, but a
        // skipped type shifts the later towers forward.
        towers.push_back(first->id);
    }
    return towers;
}

namespace {

// The first hero sent is the main one.
void AddHero(BattleRequests::Team& team, std::shared_ptr<SprotoType::rep::Hero> hero) {
    // Must run before the push, while an empty list still marks the first hero. As skipped heroes
    // never get here, the next one found becomes the main hero.
    hero->main(team.heros.empty() ? 1 : 0);
    team.heros.push_back(std::move(hero));
}

}  // namespace

BattleRequests::Team OwnLineUp(const table::Config& config, const CardSetModel& lineUp, const HeroRecordLookup& heroes,
                               const std::vector<int32_t>& runesInUse, const RuneLevelLookup& runes,
                               const base::OrderedMap<int32_t, TechModel>& techs) {
    BattleRequests::Team team;
    team.towers = LineUpTowers(config, lineUp.m_towers);
    for (int32_t id : lineUp.m_heros) {
        // An unset lookup counts as finding nobody. The record it returns is shared, and AddHero
        // overwrites its main flag in place.
        std::shared_ptr<SprotoType::rep::Hero> hero = heroes ? heroes(id) : nullptr;
        if (!hero) {
            base::LogError(base::Format("hero {0} of the line-up is not the player's: left out of the start", id));
            continue;
        }
        AddHero(team, std::move(hero));
    }
    for (int32_t id : runesInUse) {
        std::optional<int32_t> level = runes ? runes(id) : std::nullopt;
        if (!level) continue;  // a rune the rune manager does not find is not sent
        team.runes.push_back(
            std::make_shared<SprotoType::rep::Rune>(SprotoType::rep::Rune::Values{.id = id, .level = *level}));
    }
    for (const auto& [type, tech] : techs) {
        team.techs.push_back(std::make_shared<SprotoType::rep::Tech>(SprotoType::rep::Tech::Values{
            .type = tech.m_tech_type, .level = tech.m_tech_level, .weapon_extra_pct = tech.SumTechValue()}));
    }
    return team;
}

// The player's line-up supplies only tower types and hero ids; level, star and skin come from the
// fixed configuration. All of its techs are sent, and runes stay empty.
BattleRequests::Team FixedLineUp(const table::Config& config, const CardSetModel& branchLineUp,
                                 const table::BattleConfig& fixed) {
    BattleRequests::Team team;
    team.towers = LineUpTowers(config, branchLineUp.m_towers);
    for (int32_t id : branchLineUp.m_heros) {
        auto it = fixed.m_heroes.find(id);
        // An id that is present but holds a null hero is treated as missing, since the pointer is
        // dereferenced below.
        if (it == fixed.m_heroes.end() || !it->second) {
            base::LogError(base::Format("hero {0} is not in the battle configuration: left out of the start", id));
            continue;
        }
        const table::SetupHero& hero = *it->second;
        AddHero(team, std::make_shared<SprotoType::rep::Hero>(SprotoType::rep::Hero::Values{
                          .id = hero.HeroId, .level = hero.Level, .star = hero.Star, .skin = hero.SkinId}));
    }
    for (const auto& [type, tech] : fixed.m_techs) {
        team.techs.push_back(std::make_shared<SprotoType::rep::Tech>(
            SprotoType::rep::Tech::Values{.type = type, .level = tech.Level, .weapon_extra_pct = tech.Value}));
    }
    return team;
}

}  // namespace modes
