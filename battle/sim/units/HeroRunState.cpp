// The hero walking the road one cell at a time. Each reached cell becomes the end of the road the
// monsters walk to; listeners of the hero's move may stop him on any cell. He spends no move
// points here (the MoveHero input paid them).
#include <any>

#include "battle/sim/core/BattleEvent.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/core/StateMachine.h"
#include "battle/sim/setup/BattleRuleSlots.h"
#include "battle/sim/setup/UnitBattle.h"
#include "battle/sim/setup/UnitView.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "battle/sim/units/UnitStates.h"

void HeroRunState::OnInit(const StateArgs& args) {
    unit = std::any_cast<Unit*>(args.at(0));
    battle = &unit->battle;
    Prop = static_cast<Hero*>(unit)->Prop;
    map = &battle->Map();
    View = unit->View;
}

void HeroRunState::OnEnter(const StateArgs& args) {
    View = unit->View;
    if (View) View->PlayState(table::AnimState::run, 1.0f);
    IsGoingBack = std::any_cast<bool>(args.at(0));
    const int32_t index = map->InPathIndex(BattleFunc::ToFixVector2(unit->Prop->Pos()));
    targetIdx = IsGoingBack ? index - 1 : index + 1;
}

void HeroRunState::OnUpdate() {
    const std::vector<BattleGrid>& path = map->Path();
    // A road without cells has nowhere to walk to.
    if (path.empty()) return;
    targetIdx = BattleFunc::Clamp(targetIdx, 0, static_cast<int32_t>(path.size()) - 1);
    const BattleGrid cell = path[static_cast<size_t>(targetIdx)];
    if (!unit->MoveToTarget(FixVector2(Fix64(cell.x), Fix64(cell.y)))) return;
    map->MoveTo(cell);
    map->RefreshPathView();
    bool interrupt = false;
    battle->BattleEvent().DispatchHeroMove(cell, interrupt);
    const auto last = static_cast<int32_t>(map->Path().size()) - 1;
    if (!interrupt && targetIdx != last && !IsGoingBack) {
        targetIdx += 1;
        return;
    }
    // Walking back drops the planned route ahead.
    if (IsGoingBack) map->Move(nullptr);
    map->RefreshPathView();
    fsm->ChangeState(static_cast<int32_t>(HeroState::Stand), StateArgs{});
}

template <class W>
void HeroRunState::WriteState(W& w) const {
    w.Int("targetIdx", targetIdx);
    w.Bool("IsGoingBack", IsGoingBack);
}
STATE_WRITERS_OF(HeroRunState);
