// The automatic player's battle items (player versus player): when a filled slot is used and where
// it is dropped.
#include "battle/ai/DefenseAI.h"

#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/units/Hero.h"
#include "battle/skills/PropController.h"
#include "config/Config.h"

void DefenseAI::PropAIUpdate() {
    if (!PropStartUseSymbol) return;
    PropController* bar = ItemBar();
    if (!bar) return;
    Battle* opponent = battle.Opponent();
    for (size_t i = 0; i < bar->PropItemList.size(); ++i) {
        PropItemData* item = bar->PropItemList[i].get();
        if (!item || !item->PropDefine || !item->IsCDReady()) continue;
        const table::PropDefine& row = *item->PropDefine;
        const int32_t own = static_cast<int32_t>(battle.Monsters.size());
        // Without an opponent the count is 0, so an item for PropSide 1 passes only if its
        // AIMinTargetNum is 0 or less.
        const int32_t theirs = opponent ? static_cast<int32_t>(opponent->Monsters.size()) : 0;
        const bool use = (row.PropSide == table::PropSide{1} && theirs >= row.AIMinTargetNum) ||
                         (row.PropSide == table::PropSide{2} && own >= row.AIMinTargetNum);
        if (!use) continue;
        PropItemData* slot = bar->GetPropItemData(item->ID);
        if (!slot) continue;
        const BattleGrid cell = SelectPropPos(*slot);
        // The cell is scaled by 4096 for the record: cell (3, 5) is sent as 12288 and 20480.
        Record(InputType::UseItem, {slot->ID, cell.x * 4096, cell.y * 4096});
    }
}

BattleGrid DefenseAI::SelectPropPos(PropItemData& item) {
    BattleGrid cell(0, 0);
    const Fix64 radius(30);
    if (!item.PropDefine) return cell;
    // The answer depends on the item and not on the action, so with several known actions the last
    // search stands. For AITarget 4 each of them makes its own draw, which shifts the planner's
    // later random choices. Without a known action the cell stays (0, 0).
    for (int32_t action : item.PropDefine->ActionList)
        if (Config().GetPropActionById(action)) cell = SelectSuitTowerPos(item, radius);
    return cell;
}

BattleGrid DefenseAI::SelectSuitTowerPos(PropItemData& item, Fix64 r) {
    if (r == Fix64::Zero || !item.PropDefine) return BattleGrid(0, 0);
    auto rounded = [](const Unit* u) {
        const FixVector3 p = u->Prop->Pos();
        return BattleFunc::GetGridPos(p.x, p.z);
    };
    auto cut = [](const Unit* u) {
        const FixVector3 p = u->Prop->Pos();
        return BattleGrid(static_cast<int32_t>(p.x), static_cast<int32_t>(p.z));
    };
    // The cell of the first unit with the most others (itself included) within r.
    auto densest = [r](const std::vector<Unit*>& units, auto cellOf) {
        BattleGrid best(0, 0);
        int32_t most = 0;
        bool any = false;
        for (Unit* a : units) {
            const BattleGrid ca = cellOf(a);
            int32_t n = 0;
            for (Unit* b : units)
                if (BattleGrid::Distance(ca, cellOf(b)) <= r) ++n;
            // The strict comparison keeps the earlier unit on a tie: counts of 2, 3 and 3 pick the
            // second unit. An empty list leaves (0, 0).
            if (!any || n > most) {
                most = n;
                best = ca;
                any = true;
            }
        }
        return best;
    };
    Battle* opponent = battle.Opponent();
    // AITarget 2 looks for the densest group of opposing towers, 1 for that of opposing monsters,
    // 4 takes one of the side's own towers by chance, and other values use the hero's cell. No
    // opponent or no hero gives (0, 0).
    switch (static_cast<int32_t>(item.PropDefine->AITarget)) {
        case 2: return opponent ? densest(opponent->Towers, rounded) : BattleGrid(0, 0);
        case 4: {
            // With no tower of its own the rule still makes its one draw and answers (0, 0).
            const int32_t n = static_cast<int32_t>(battle.Towers.size());
            const int32_t i = random.Range(0, n);
            return n > 0 ? rounded(battle.Towers[static_cast<size_t>(i)]) : BattleGrid(0, 0);
        }
        case 1: return opponent ? densest(opponent->Monsters, cut) : BattleGrid(0, 0);
        default: return battle.Hero ? cut(battle.Hero) : BattleGrid(0, 0);
    }
}
