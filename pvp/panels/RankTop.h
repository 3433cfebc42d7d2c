#pragma once
// The leader of one rank list, wherever a screen places it: the PvP rank (4), the endless ladder
// (6) or the card dungeon (7), chosen where the widget is placed. It follows that list's replies
// for its whole life and asks for the list once per widget object.
#include <cstdint>

#include "core/ui/WidgetSupport.h"
#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "protocol/battle/pve_rank.h"
#include "protocol/battle/pvp_result.h"
#include "protocol/player/social.h"

namespace engine {
class UINode;
}  // namespace engine

class RankTop : public engine::MonoBehaviour {
public:
    RankTop() = default;
    RankTop(const RankTop&) = default;

    engine::Slot<engine::Image> HeadIconImage{this, "View/Head"};
    engine::Slot<engine::Image> HeadFrameImage{this, "View/Frame"};
    engine::Slot<engine::Text> PlayerNameText{this, "View/Name"};
    engine::Slot<engine::GameObject> ViewGo{this, "View"};
    int32_t BattleType = 0;
    bool inited = false;

    void OnPvpRank(const SprotoType::PvpRank::response& reply);
    void OnEndlessLadder(int32_t level);
    // The leader of the merged dungeon record: after a later page the reply's first row is not it.
    void OnDungenRank(const SprotoType::GetDungenRank::response& reply);
    void InitView(const SprotoType::player::BasicPlayer& player);

    static void Build(engine::UINode& top, int32_t battleType);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    WidgetSubscription m_rank;
};
