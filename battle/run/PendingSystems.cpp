#include "battle/run/PendingSystems.h"

#include "base/Wrap32.h"
#include "battle/run/Placement.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/units/Monster.h"

Hero* PendingActions::SpawnHero(int32_t heroID, FixVector2 pos) { return Placement::PlaceHero(m_battle, heroID, pos); }

void PendingActions::Kill(Monster* monster, bool) {
    if (monster) monster->IsDead = true;
}

void PendingBattleResult::HeroDropHpPoint(int32_t life) { HeroDropHp = base::WrapSub(HeroDropHp, life); }

namespace {

class StandStill final : public IState {};

}  // namespace

std::shared_ptr<const StateRegistry> PendingUnitStates() {
    static const std::shared_ptr<const StateRegistry> states = [] {
        auto r = std::make_shared<StateRegistry>();
        for (const char* name : {"StandState", "SkillState", "StunState", "MonsterRunState", "HeroRunState",
                                 "SandBugRunState", "SandBugStandState", "DummySkillState"})
            r->Register<StandStill>(name);
        return r;
    }();
    return states;
}
