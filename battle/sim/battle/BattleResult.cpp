/*
 * Keeps one side's running totals for the end of the battle and turns the main hero's remaining
 * life into the star rating.
 */
#include "battle/sim/battle/BattleResult.h"

#include "base/Wrap32.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/units/Hero.h"

BattleResult::BattleResult(Battle& battle) : battle(&battle) { StatData().info = battle.BattleInfo; }

// Counts wrap as 32-bit integers do, the same on every peer.
void BattleResult::HeroDropHpPoint(int32_t life) { Stat.HeroDropHpPoint = base::WrapSub(Stat.HeroDropHpPoint, life); }

void BattleResult::AddHeroMoveCount(int32_t cells) { Stat.HeroMoveCount = base::WrapAdd(Stat.HeroMoveCount, cells); }

// Star is left out because it follows from the hero's life and the game state, which the battle
// writes itself.
void BattleResult::WriteSyncState(BattleStateWriter& w) const {
    w.Begin("BattleResult"_kind);
    w.Fix("GetGold", GetGold);
    w.Fix("SpendGold", SpendGold);
    w.Fix("KillTime", KillTime);
    w.Int("HeroMoveCount", Stat.HeroMoveCount);
    w.Int("HeroDropHpPoint", Stat.HeroDropHpPoint);
    w.End();
}

int32_t BattleResult::Star() const {
    if (!battle->Inited) return 3;
    const ::Hero* hero = battle->Hero;
    if (!hero || !hero->Prop) return battle->BattleInfo->GameState == ::GameState::Win ? 3 : 0;
    // Life 45 of 90 gives 50 percent, which is not below 50, so 2 stars; only a full bar reaches
    // 100 and passes the last test to 3.
    const Fix64 percent = Fix64(hero->Prop->Life) / Fix64(hero->Prop->MaxLife) * Fix64(100);
    if (percent <= Fix64()) return 0;
    if (percent < Fix64(50)) return 1;
    if (percent < Fix64(100)) return 2;
    return 3;
}
