#include "battle/run/PendingSystems.h"

#include <algorithm>
#include <string>

#include "base/Wrap32.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/units/GodTower.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "config/Config.h"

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
