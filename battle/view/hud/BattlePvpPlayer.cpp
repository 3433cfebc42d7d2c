/*
 * Fills one player's PvP panel from that side's battle and passes item uses on to the page that
 * animates them. Init reads the player record and hero life once, then subscribes UseItem to the
 * side's event hub. UseItem works out whose item it was and whom it targets, and picks the replay
 * or the live page.
 */
#include "battle/view/hud/BattlePvpPlayer.h"

#include <string>

#include "base/Format.h"
#include "base/Log.h"
#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/units/Hero.h"
#include "battle/skills/PropController.h"
#include "battle/view/hud/BattleModePage.h"
#include "battle/view/hud/HudParts.h"
#include "config/Config.h"
#include "core/ui/UIManager.h"

namespace {

using battlehud::ShowSprite;

// The picture of an item row; an id from the server without a row leaves the picture empty.
void ShowItemIcon(engine::Image* image, const table::Config& config, int32_t itemId, const char* what) {
    if (!image) return;
    // 0: the player chose none.
    const table::ItemDefine* row = itemId == 0 ? nullptr : config.GetItemByid(itemId, nullptr);
    // Id 0 is a normal choice and clears the picture silently; an unknown id is logged below and
    // also cleared, so no earlier picture stays behind.
    if (!row && itemId == 0) {
        image->SetSprite(nullptr);
        return;
    }
    if (!row) {
        base::LogWarning(base::Format("the PvP player's {0} {1} has no item row: no picture", what, itemId));
        image->SetSprite(nullptr);
        return;
    }
    ShowSprite(image, row->Icon);
}

}  // namespace

void BattlePvpPlayer::Init(Battle& side) {
    battle = &side;
    const BattleInfo::PlayerInfo& player = side.BattleInfo->Playerinfo;
    if (Name) Name->SetText(player.name);
    if (Medal) Medal->SetText(base::Format("{0}", player.medal));
    // A side may have no hero yet; the life display then waits for a later RefreshHP call.
    if (side.Hero && side.Hero->Prop) RefreshHP(side.Hero->Prop->Life, side.Hero->Prop->MaxLife);
    ShowItemIcon(HeadIcon.get(), side.Config(), player.headId, "portrait");
    ShowItemIcon(FrameIcon.get(), side.Config(), player.frameId, "frame");
    // Dropped with this panel; a side's event goes with its battle.
    side.BattleEvent->UseItem.Add([this](PropItemData* item) { UseItem(item); }, Life());
}

void BattlePvpPlayer::RefreshHP(int32_t life, int32_t maxLife) {
    if (HP) HP->SetText(base::Format("{0}/{1}", life, maxLife));
    // Both values are cast first because integer division would drop the fraction: 30 of 120 fills
    // the bar to 0.25.
    if (HpSlider) HpSlider->SetValue(static_cast<float>(life) / static_cast<float>(maxLife));
}

void BattlePvpPlayer::UseItem(PropItemData* item) {
    if (!item || !battle) return;
    auto* screen = UIManager::Instance ? UIManager::Instance->GetUI<BattleController>(UIPanel::Battle) : nullptr;
    if (!screen) return;
    // The screen holds the own side's battle, so a different pointer means the opponent's panel.
    const bool own = battle == screen->battle;
    // An item without a definition counts as aimed at the enemy.
    const bool atEnemy = !item->PropDefine || item->PropDefine->PropSide != table::PropSide::Self;
    // An own item at the enemy gives 3 + 1 - 2 = 2; the opponent's item on itself gives 3.
    const int32_t kind = FlyKind(own, atEnemy);
    const bool replay = battle->BattleInfo && battle->BattleInfo->IsReplay;
    if (replay) {
        if (screen->BattleReplayPvp) screen->BattleReplayPvp->ShowPropEffect(kind, item->PropID);
    } else if (screen->BattlePvp) {
        screen->BattlePvp->ShowPropEffect(kind, item->PropID);
    }
}
