/*
 * Holds the set-up of one battle and answers questions about its heroes, towers, runes and kind of
 * play. A Hero gathers its feature and wake action ids from the configuration when it is built,
 * and GetHeroQuality later counts the quality upgrades among them. Tower, rune and god tower
 * lookups scan their lists and return the first match. Restart renews the seed, record and result
 * of a run but leaves those lists as they are.
 */
#include "battle/sim/setup/BattleInfo.h"

#include <stdexcept>
#include <string>

#include "base/Format.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/setup/BattleRuleSlots.h"
#include "config/Config.h"

namespace {

void AddOnce(base::OrderedMap<int32_t, int32_t>& map, int32_t id) {
    // The data must not name one feature twice; the map refuses a second entry.
    if (!map.emplace(id, 1).second)
        throw std::invalid_argument("An item with the same key has already been added. Key: " + std::to_string(id));
}

}  // namespace

// Without a configuration both feature maps stay empty. The flag god selects the hero tables for
// stages and stars alike; otherwise the godtower tables are read. An id found twice makes AddOnce
// throw, so no Hero is built.
BattleInfo::Hero::Hero(int32_t Id, int32_t level, int32_t star, int32_t skin, bool god, const table::Config* config)
    : Skin(skin), ID(Id), Level(level), Star(star) {
    if (!config) return;
    // A repeated stage of one hero is the row the configuration's index kept (the later one).
    const auto& stageIndex = god ? config->_feature_hero_stage : config->_feature_godtower_stage;
    if (auto hero = stageIndex.find(Id); hero != stageIndex.end()) {
        const auto& stages = hero->second;
        const auto count = static_cast<int32_t>(stages.size());
        for (int32_t stage = 1; stage <= count; ++stage) {
            // A stage number the hero lacks has no row to read; it adds nothing.
            auto it = stages.find(stage);
            // A stage above the level is skipped without ending the loop, so trigger levels need
            // not rise. At level 10, triggers 1, 5 and 15 add the first two.
            if (it != stages.end() && it->second->TriggerLevel <= Level) AddOnce(heroFeatures, it->second->id);
        }
    }
    const auto& starIndex = god ? config->_herowake_star : config->_godtower_wake_star;
    if (auto hero = starIndex.find(Id); hero != starIndex.end() && Star >= 1) {
        // Stars add up: 3 stars take the actions of rows 1, 2 and 3. Unlike the stages, a missing
        // row ends the loop, so later stars add nothing.
        for (int32_t s = 1; s <= Star; ++s) {
            auto it = hero->second.find(s);
            if (it == hero->second.end()) break;
            for (int32_t actionId : it->second->ActionList) {
                // An action without a row adds nothing instead of failing the set-up.
                if (const auto* action = config->GetHeroWakeActionByid(actionId)) AddOnce(wakeFeatures, action->id);
            }
        }
    }
}

// Each upgrade action adds 1 to the base. Base 3 with one feature upgrade and one skin upgrade
// logs 4, then 5, and returns "quality5". A hero without a row starts from 0.
std::string BattleInfo::Hero::GetHeroQuality(const table::Config& config) const {
    const auto* heroRow = config.GetHeroByid(ID);
    int32_t quality = heroRow ? heroRow->BaseQuility : 0;
    for (const auto& [featureId, on] : heroFeatures) {
        (void)on;
        const auto* feature = config.GetHeroFeatureByid(featureId);
        if (!feature) continue;
        for (int32_t actionId : feature->ActionList) {
            const auto* action = config.GetHeroFeatureActionByid(actionId);
            if (action && action->HeroFeatureType == table::HeroFeatureType::UpgradeHeroQuility) ++quality;
        }
    }
    // This map holds action ids already, so there is no feature row to go through as above.
    for (const auto& [actionId, on] : wakeFeatures) {
        (void)on;
        const auto* action = config.GetHeroWakeActionByid(actionId);
        if (action && action->HeroFeatureType == table::HeroFeatureType::UpgradeHeroQuility) ++quality;
    }
    BattleLog::Log("英雄添加天赋后的品质:" + std::to_string(quality));
    if (const auto* skin = config.GetHeroSkinByItemId(Skin)) {
        for (int32_t actionId : skin->ActionList) {
            const auto* action = config.GetHeroSkinActionByid(actionId);
            if (action && action->HeroFeatureType == table::HeroFeatureType::UpgradeHeroQuility) ++quality;
        }
    }
    BattleLog::Log("英雄添加皮肤后的品质:" + std::to_string(quality));
    return "quality" + std::to_string(quality);
}

// The member hides the type of the same name, hence the leading "::". The record's constructor
// receives this object before it is fully built.
BattleInfo::BattleInfo() : BattleRecord(std::make_unique<::BattleRecord>(*this)) {}

// True for exactly one robot: two robots or two humans give false, and missing opponent data
// counts as no robot.
bool BattleInfo::IsPvr() const {
    if (!IsPvp()) return false;
    const int32_t robots = (IsRobot ? 1 : 0) + (OpponentInfo && OpponentInfo->IsRobot ? 1 : 0);
    return robots == 1;
}

// A replay wins over the other rules, and a PvP match that is not IsPvr refuses. Otherwise play is
// automatic up to and including lastFrameID: with 120, frame 120 is true and 121 false. Without a
// CurrentFrame callback the frame counts as 0.
bool BattleInfo::IsAutoPlay() const {
    if (IsReplay) return true;
    if (IsPvp() && !IsPvr()) return false;
    const int32_t frame = CurrentFrame ? CurrentFrame(battle) : 0;
    return lastFrameID >= frame;
}

const BattleInfo::Tower* BattleInfo::GetTower(int32_t towerID) const {
    for (const auto& t : towerList)
        if (t.ID == towerID) return &t;
    return nullptr;
}

// The pointer leads into towerList itself, so changes reach the stored tower and it must not be
// kept once that entry is gone.
BattleInfo::Tower* BattleInfo::GetTower(int32_t towerID) {
    for (auto& t : towerList)
        if (t.ID == towerID) return &t;
    return nullptr;
}

const BattleInfo::Tower* BattleInfo::GetTowerByType(int32_t towerType) const {
    for (const auto& t : towerList)
        if (t.Type == towerType) return &t;
    return nullptr;
}

// Looks the dictionary up backwards: with 101 replaced by 205, asking for 205 gives 101 and asking
// for 101 gives -1.
int32_t BattleInfo::ReplacedTowerType(int32_t towerType) const {
    for (const auto& [from, to] : ReplaceTowerTypeDict)
        if (to == towerType) return from;
    return -1;
}

void BattleInfo::Restart(int64_t gameSystemTime) {
    lastFrameID = 0;
    // The cast keeps the low 32 bits, so 4294967301 becomes seed 5.
    RandomSeed = static_cast<int32_t>(gameSystemTime);
    AIRandomSeed.reset();
    // The old record is destroyed here, so pointers to it must be fetched again.
    BattleRecord = std::make_unique<::BattleRecord>(*this);
    GameState = ::GameState::Unfinish;
    Result.clear();
}

const BattleInfo::Hero* BattleInfo::GetGodTower(int32_t id) const {
    for (const auto& g : godTowers)
        if (g.ID == id) return &g;
    return nullptr;
}

// 0 also stands for a god tower that is not in the list.
int32_t BattleInfo::GetGodTowerLevel(int32_t id) const {
    const Hero* g = GetGodTower(id);
    return g ? g->Level : 0;
}

bool BattleInfo::HasRune(int32_t runeId) const {
    for (const auto& r : RuneList)
        if (r.Id == runeId) return true;
    return false;
}

// A missing rune logs an error and gives 1, the same as a real level 1, so ask HasRune first where
// the difference matters.
int32_t BattleInfo::GetRuneLv(int32_t runeId) const {
    for (const auto& r : RuneList)
        if (r.Id == runeId) return r.Level;
    BattleLog::LogError("can not find rune by id " + std::to_string(runeId));
    return 1;
}

// Maps a replacement back to the type it stands in for; without info, or for a type that replaces
// nothing, the type comes back unchanged.
int32_t BattleStatData::OwnType(int32_t towerType) const {
    const int32_t replaced = info ? info->ReplacedTowerType(towerType) : -1;
    return replaced == -1 ? towerType : replaced;
}
