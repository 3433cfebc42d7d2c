#pragma once
// The season footer of the rank windows: the player's own place ("UI_Dont_Rank" while unranked).
// So far only the place; the season's reward rows and time left join with the rank screens.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Text.h"

namespace engine {
class UINode;
}  // namespace engine

class SeasonRewards : public engine::MonoBehaviour {
public:
    SeasonRewards() = default;
    SeasonRewards(const SeasonRewards&) = default;

    engine::Slot<engine::Text> m_text_rank{this, "Rank"};
    int32_t battleType = 0;
    int32_t level = 0;
    int32_t rank = 0;

    void InitAllRewards(int32_t type, int32_t forLevel);
    void Init(int32_t type, int32_t ownRank, int32_t forLevel);

    static void Build(engine::UINode& footer);
};
