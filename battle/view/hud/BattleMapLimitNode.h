#pragma once
// The map's special rules that name rows of the map-limit table, as one icon per rule; holding a
// finger on an icon shows its name and description, lifting it hides them. Shown outside the
// campaign-like battles always, in them only on a cup check point (and in test battles).
#include <cstdint>
#include <map>
#include <vector>

#include "core/ui/LocalizeWidgets.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"

namespace engine {
class UINode;
}
namespace table {
struct MapLimitDefine;
}
class Battle;
class MapLimitInfos;

class BattleMapLimitNode : public engine::MonoBehaviour {
public:
    BattleMapLimitNode() = default;
    BattleMapLimitNode(const BattleMapLimitNode&) = default;

    engine::Slot<engine::GameObject> Grid{this, "Grid", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> Icon{this, "Grid/Icon", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> Intro{this, "Intro", engine::SlotKind::Optional};
    engine::Slot<Corvane::UILocalization> Name{this, "Intro/Name", engine::SlotKind::Optional};
    engine::Slot<Corvane::UILocalization> Info{this, "Intro/Info", engine::SlotKind::Optional};
    engine::Slot<engine::Image> SmallIcon{this, "Intro/SmallIcon", engine::SlotKind::Optional};
    std::map<engine::GameObject*, const table::MapLimitDefine*> LimitDefineMap;

    // The side's map limits (its map's limit infos).
    void Init(const Battle& side, const MapLimitInfos& limits);
    void ConfigTableLimit(const Battle& side, const std::vector<int32_t>& ids);
    void OnLongPress(engine::GameObject* icon);
    void OnLongPressRelease(engine::GameObject* icon);

    static void Build(engine::UINode node);
};
