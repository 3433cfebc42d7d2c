/*
 * Reads a battle side's waves, kill totals and statistics and turns them into scores, achievement
 * progress and challenge points. The small readers at the top replace missing parts with zeros, so
 * the public methods can be asked about a battle without a result or a spawn manager. The three
 * mode scores pass those values to ScriptScore, which falls back to 0 on failure. The two commit
 * methods skip replays and hand their numbers to the caller's function or, without one, to the
 * museum or battle pass system. No state is kept between calls.
 */
#include "battle/session/BattleScores.h"

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "base/Log.h"
#include "battle/session/BattleSystem.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/battle/BattleResult.h"
#include "battle/sim/core/BattleFunc.h"
#include "config/CommonRules.h"
#include "config/Config.h"
#include "core/LuaManager.h"
#include "core/ResManager.h"
#include "museum/MuseumSystem.h"

namespace {

using table::BattleType;

// Told by its own type: the result is final, the score asks in every frame, and a cast through the
// class tree costs far more.
const BattleResult* ResultOf(const Battle& battle) {
    // Null stands for no result as well as for another kind of result. Callers then use zeros,
    // while values the interface itself offers, such as the stars, are asked of
    // battle.BattleResult directly.
    const IBattleResult* result = battle.BattleResult.get();
    return result && typeid(*result) == typeid(BattleResult) ? static_cast<const BattleResult*>(result) : nullptr;
}

Fix64 KillTime(const Battle& battle) {
    const BattleResult* result = ResultOf(battle);
    return result ? result->KillTime : Fix64();
}

// Asked through the interface, so other kinds of result can answer here too, unlike KillTime,
// which gives 0 for them.
Fix64 KillScore(const Battle& battle) {
    return battle.BattleResult ? battle.BattleResult->KillMonsterScore() : Fix64();
}

// Single floats handed to the script as its numbers.
double Number(Fix64 value) { return static_cast<double>(static_cast<float>(value)); }

// One more than CurWave, so CurWave 0 reads as wave 1. Without a spawn manager it is 0, which
// stays distinct from the first wave.
int32_t WaveReached(const Battle& battle) { return battle.SpawnManager ? battle.SpawnManager->CurWave() + 1 : 0; }
int32_t Waves(const Battle& battle) { return battle.SpawnManager ? battle.SpawnManager->TotalWave() : 0; }

// Each way to fail is logged under the function's name and ends in 0, so a broken script cannot
// hold up the caller. Of several returned values only the first counts.
int32_t ScriptScore(std::string_view name, const std::vector<LuaArg>& args) {
    if (!LuaManager::Instance) {
        base::LogError(std::string(name) + ": no configuration script, score 0");
        return 0;
    }
    auto result = LuaManager::Instance->ConfigCall(name, args);
    if (!result) {
        base::LogError(std::string(name) + ": " + result.Error() + ", score 0");
        return 0;
    }
    if (result->empty()) {
        base::LogError(std::string(name) + ": no result, score 0");
        return 0;
    }
    return result->front();
}

int32_t StageLevel(const Battle& battle) {
    const int32_t arg = BattleFunc::GetModeArg(battle.BattleInfo->Mode);
    const table::Config& config = battle.Config();
    // Floors and check points are separate tables, so the same argument names a different row in
    // each and the type must be tested first. A missing row gives level 0.
    if (battle.BattleInfo->BattleType == BattleType::ClimbingTower) {
        const auto* floor = config.GetClimbingTowerByid(arg, nullptr);
        return floor ? floor->NeedTowerLv : 0;
    }
    const auto* point = config.GetCheckPointByid(arg, nullptr);
    return point ? point->PveLevel : 0;
}

// The modes that commit progress whatever the outcome; elsewhere a win is needed. Both commit
// methods rely on this one list.
bool CountsAlways(BattleType type) {
    return type == BattleType::Endless || type == BattleType::EndlessLadder || type == BattleType::Dungen;
}

// Progress goes to the tower actually fielded. If type 12 is replaced by 31 the result is 31; the
// answer -1 means no replacement and leaves 12.
int32_t OwnTowerType(const BattleInfo& info, int32_t type) {
    const int32_t replaced = info.ReplacedTowerType(type);
    return replaced == -1 ? type : replaced;
}

}  // namespace

int32_t BattleScores::BattleBasicScore(float time, float allKillScore) {
    const table::CommonDefine* common = ResManager::Config ? ResManager::Config->GetCommon() : nullptr;
    return common ? table::CommonRules::BattleBasicScore(*common, time, allKillScore) : 0;
}

int32_t BattleScores::InBattleScore(const Battle& battle) {
    // The score follows the two counters, which change only by adding to them; outside a campaign
    // battle it keeps its start value.
    if (!BattleSystem::Instance || BattleSystem::Instance->m_battle_type != BattleType::Pve) return 0;
    return BattleBasicScore(static_cast<float>(KillTime(battle)), static_cast<float>(KillScore(battle)));
}

int32_t BattleScores::PveCampaignScore(const Battle& battle) {
    if (!battle.Inited) return 100;
    const BattleResult* result = ResultOf(battle);
    // A battle without a result counts as three stars.
    const int32_t stars = battle.BattleResult ? battle.BattleResult->Star() : 3;
    // The script receives these by position, so the order is part of the contract with it. Counts
    // go as int64_t and amounts as double, which settles the kind of each LuaArg.
    return ScriptScore("PveCampaignScore",
                       {int64_t{1}, int64_t{StageLevel(battle)}, int64_t{WaveReached(battle)}, int64_t{Waves(battle)},
                        Number(KillTime(battle)), Number(KillScore(battle)), int64_t{stars},
                        Number(result ? result->SpendGold : Fix64()), Number(result ? result->GetGold : Fix64())});
}

int32_t BattleScores::PveEndlessScore(const Battle& battle) {
    // Tested before the call, so the script is not given a wave total of 0.
    if (Waves(battle) <= 0) return 10;
    return ScriptScore("PveEndlessScore", {int64_t{WaveReached(battle)}, int64_t{Waves(battle)},
                                           Number(KillTime(battle)), Number(KillScore(battle))});
}

int32_t BattleScores::DungenScore(const Battle& battle) {
    if (Waves(battle) <= 0) return 10;
    return ScriptScore("DungeonsScore", {int64_t{WaveReached(battle)}, int64_t{Waves(battle)}, Number(KillTime(battle)),
                                         Number(KillScore(battle))});
}

void BattleScores::CommitAchieve(const Battle& battle, const AchieveCall& given) {
    const BattleInfo& info = *battle.BattleInfo;
    if (info.IsReplay) return;
    AchieveCall call = given ? given : [](MuseumAchievementType type, int32_t key, int32_t value, bool add) {
        if (MuseumSystem::Instance)
            MuseumSystem::Instance->UpdateAchievement(static_cast<int32_t>(type), key, value, add);
    };
    using A = MuseumAchievementType;
    const int32_t heroId = info.hero.ID;
    const int32_t checkPoint = BattleFunc::GetModeArg(info.Mode);
    if (CountsAlways(info.BattleType) || info.GameState == ::GameState::Win) {
        // A named local, because stat is a reference and needs an object that lives as long as it
        // does.
        const BattleStatData empty;
        const BattleStatData& stat = battle.BattleResult ? battle.BattleResult->StatData() : empty;
        const BattleResult* result = ResultOf(battle);
        const int32_t moves = result ? result->Stat.HeroMoveCount : 0;
        const int32_t lost = result ? result->Stat.HeroDropHpPoint : 0;
        // Counters at zero are skipped, so these five make no empty updates.
        for (const auto& [type, value] :
             {std::pair{A::HeroUseSkillCount, stat.HeroUseSkillCount}, std::pair{A::HeroMoveCount, moves},
              std::pair{A::HeroDropHpPoint, lost}, std::pair{A::HeroAttackCount, stat.HeroAttackCount},
              std::pair{A::HeroAttackDamage, stat.HeroAttackDamage}})
            if (value > 0) call(type, heroId, value, true);
        call(A::HeroWinCount, heroId, 1, true);
        // Tower keys are the type times 100: type 12 reports under key 1200. The other tower
        // entries below must use the same scale.
        for (const auto& [type, damage] : stat.TowerAttackDamage) call(A::TowerAttackDamage, type * 100, damage, true);
        for (const auto& [type, count] : stat.TowerUseSkillCount) call(A::TowerUseSkillCount, type * 100, count, true);
        for (const auto& [type, count] : stat.TowerAttackCount) call(A::TowerAttackCount, type * 100, count, true);
        // Goes by the line-up, so a tower that was brought but not built gets its win as well.
        for (const BattleInfo::Tower& tower : info.towerList)
            call(A::TowerWinCount, OwnTowerType(info, tower.Type) * 100, 1, true);
        if (info.BattleType == BattleType::Pve)
            for (const BattleInfo::Tower& tower : info.towerList)
                call(A::TowerPassPve, OwnTowerType(info, tower.Type) * 100, checkPoint, false);
    }
    if (info.BattleType == BattleType::Pve) call(A::HeroPassPve, heroId, checkPoint, false);
}

void BattleScores::CommitBattlePass(const Battle& battle, const ChallengeCall& given) {
    const BattleInfo& info = *battle.BattleInfo;
    // The same gate as in CommitAchieve, written as an early return.
    if (info.IsReplay || !(info.GameState == ::GameState::Win || CountsAlways(info.BattleType))) return;
    ChallengeCall call = given ? given : [](EnumChallengeTask type, int32_t amount) {
        if (BattlePassSystem::Instance) BattlePassSystem::Instance->AddChallengeTaskPoint(type, amount);
    };
    const BattleStatData empty;
    const BattleStatData& stat = battle.BattleResult ? battle.BattleResult->StatData() : empty;
    if (stat.HeroAttackDamage > 0) call(EnumChallengeTask::GodDamage, stat.HeroAttackDamage);
    if (stat.HeroUseSkillCount > 0) call(EnumChallengeTask::GodSkillCount, stat.HeroUseSkillCount);
    // Sent even when it is 0, unlike the two counters above. It counts the towers the battle holds
    // at the time of the call.
    call(EnumChallengeTask::BuildTowerCount, static_cast<int32_t>(battle.Towers.size()));
}
