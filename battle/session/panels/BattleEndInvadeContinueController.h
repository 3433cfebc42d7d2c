#pragma once
// The invasion's continue panel (BattleEndInvadeContinue, 3): the battle screen opens it with the
// own side when the hero of an invasion (not a replay) falls. It freezes the battle (the side's
// pause flag, time scale 0) and offers, for ten real seconds, to revive the hero for the common
// row's price; either way its close records one input into the side's log: `Reborn` when the
// price was paid, else `Quit`. The back key gives up. Each opening charges the price anew; a
// revival the server refuses gives its price back and records `Quit` into the side's log.
#include <cstddef>
#include <cstdint>
#include <tuple>

#include "battle/session/BattlePanelArgs.h"
#include "core/ItemModel.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/PanelArgs.h"
#include "engine/Routine.h"
#include "engine/Slot.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {
class UINode;
}
class Battle;

class BattleEndInvadeContinueController : public ArgsPanel<BattleEndInvadeContinueArgs> {
public:
    // Real seconds offered at each opening.
    static constexpr int32_t kSeconds = 10;

    BattleEndInvadeContinueController() = default;
    BattleEndInvadeContinueController(const BattleEndInvadeContinueController&) = default;

    engine::Slot<engine::Text> CountdownText{this, "CountdownText"};
    engine::Slot<engine::Button> RebornButton{this, "RebornButton"};
    engine::Slot<engine::Button> DieButton{this, "DieButton"};
    // Laid out with the panel; no behaviour.
    engine::Slot<engine::Text> CostItemCount{this, "CostItemCount", engine::SlotKind::Optional};
    engine::Slot<ItemIcon> costItem{this, "costItem"};

    int32_t countdown = kSeconds;
    bool closed = false;
    float timeScale = 1;
    Battle* battle = nullptr;
    bool reborn = false;
    ItemModel costItemModel;

    void Open() override;
    void Close() override;
    void OnClickEscape() override { OnClickDie(); }
    // Pays and sends the revival when the price is held, else the red tip "Common_Need_Crystal";
    // closes the panel either way.
    void OnClickReborn();
    void OnClickDie();

    static void Build(engine::UINode& root);

protected:
    void Awake() override;

private:
    // Shows the seconds left, one real second apart; at 0 closes the panel unless it closed
    // already. A routine of an earlier opening ends at its next look.
    engine::Routine Countdown(int32_t opening);
    void CloseOnce();

    int32_t m_opening = 0;
};
