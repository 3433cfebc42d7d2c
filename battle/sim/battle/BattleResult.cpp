#include "battle/sim/battle/BattleResult.h"

#include "base/Wrap32.h"
#include "battle/sim/core/BattleStateWriter.h"

// Counts wrap as 32-bit integers do, the same on every peer.
void BattleResult::HeroDropHpPoint(int32_t life) { Stat.HeroDropHpPoint = base::WrapSub(Stat.HeroDropHpPoint, life); }

void BattleResult::AddHeroMoveCount(int32_t cells) { Stat.HeroMoveCount = base::WrapAdd(Stat.HeroMoveCount, cells); }

void BattleResult::WriteSyncState(BattleStateWriter& w) const {
    w.Begin("BattleResult");
    w.Fix("GetGold", GetGold);
    w.Fix("SpendGold", SpendGold);
    w.Fix("KillTime", KillTime);
    w.Int("HeroMoveCount", Stat.HeroMoveCount);
    w.Int("HeroDropHpPoint", Stat.HeroDropHpPoint);
    w.End();
}
