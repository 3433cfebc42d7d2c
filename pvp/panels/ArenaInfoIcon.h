#pragma once
// The arena grade card of the PvP screens (ArenaInfoIcon): the grade's background, level text and
// name, its medal range, the lock below the museum level it needs, the chests it can drop and the
// grade's weekly reward. The arena panel's grade list and the rank panel place it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "pvp/panels/ArenaItemIcon.h"

namespace engine {
class UINode;
}  // namespace engine

class ArenaInfoIcon : public engine::MonoBehaviour {
public:
    ArenaInfoIcon() = default;
    ArenaInfoIcon(const ArenaInfoIcon&) = default;

    int32_t ArenaId = 0;
    engine::Slot<engine::Image> BackGround{this, "BackGround"};
    engine::Slot<engine::Text> GradeLevel{this, "GradeLevel"};
    engine::Slot<engine::Text> ArenaName{this, "ArenaName"};
    engine::Slot<engine::Text> LimitMedal{this, "LimitMedal"};
    // The chests' template cell; copies go under its parent.
    engine::Slot<ArenaItemIcon> Model{this, "Chests/Item"};
    engine::Slot<engine::GameObject> Obj_Lock{this, "Lock"};
    engine::Slot<engine::Text> Text_LockDes{this, "Lock/Des"};
    // The weekly reward's template cell.
    engine::Slot<ArenaItemIcon> IconRewardModel{this, "Rewards/Item"};

    // The card of Arena row `arenaId`: `medal` picks the grade whose range and weekly reward show
    // (the callers pass a row's own limit). A medal count no grade reaches shows no range and no
    // reward; an id without its row leaves the level text empty (the lookup logs it). The tech,
    // battle item and hero lists are not shown.
    void Init(int32_t arenaId, const std::string& bgName, int32_t gradeLevel, const std::string& arenaName,
              int32_t medal, int32_t needMuseumLv, const std::vector<int32_t>& techList,
              const std::vector<int32_t>& propList, const std::vector<int32_t>& heroList,
              const std::vector<int32_t>& chestList);
    // The lock: shown with its text while the museum level is below needMuseumLv.
    void UpdateInfo(int32_t needMuseumLv);

    // The card's children under `node`, which gets the component (both templates hidden).
    static void Build(engine::UINode& node);

private:
    std::vector<engine::GameObject*> m_chests;
    std::vector<engine::GameObject*> m_rewards;
};
