#pragma once
// The panel of one PvP player on the battle HUD: name, medals, portrait and frame, life as text
// and as a bar, and the flight of each item the player uses (toward its own side or the other).
#include <cstdint>

#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class Battle;
class PropItemData;

class BattlePvpPlayer : public engine::MonoBehaviour {
public:
    BattlePvpPlayer() = default;
    BattlePvpPlayer(const BattlePvpPlayer&) = default;

    engine::Slot<engine::Text> Name{this, "Name", engine::SlotKind::Optional};
    engine::Slot<engine::Text> HP{this, "HP", engine::SlotKind::Optional};
    engine::Slot<engine::Text> Medal{this, "Medal", engine::SlotKind::Optional};
    engine::Slot<engine::Slider> HpSlider{this, "HpSlider", engine::SlotKind::Optional};
    engine::Slot<engine::Image> HeadIcon{this, "HeadIcon", engine::SlotKind::Optional};
    engine::Slot<engine::Image> FrameIcon{this, "FrameIcon", engine::SlotKind::Optional};
    Battle* battle = nullptr;

    // From the side's player record; a portrait or frame id without an item row leaves that
    // picture empty (logged), since the ids come from the server.
    void Init(Battle& side);
    void RefreshHP(int32_t life, int32_t maxLife);
    // An item this player used flies on the live or the replay PvP page.
    void UseItem(PropItemData* item);

    // 1 own at itself, 2 own at the enemy, 3 the opponent's at itself, 4 the opponent's at the
    // enemy (the own side).
    static int32_t FlyKind(bool own, bool atEnemy) { return 3 + (atEnemy ? 1 : 0) - (own ? 2 : 0); }
};
