#pragma once
// The two halves of a two-sided battle's field on the battle root: one flat mesh per half (the
// own half and the opponent's), shown while a drag may not be dropped on that half and outlined
// by the battle camera's outline register while shown. The map preview of a match builds both
// halves tinted. A battle without an opponent side has no halves: showing them does nothing.
#include <memory>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Renderer.h"

class Battle;
class Highlight;
class MapGridInfo;
class MapInfo;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class BattleRegion : public engine::MonoBehaviour {
public:
    BattleRegion() = default;
    BattleRegion(const BattleRegion&) = default;

    static constexpr float Height = 0.02f;
    static constexpr float HalfGrid = 0.5f;

    Battle* own = nullptr;
    Battle* opponent = nullptr;
    engine::GameObject* SelfRegion = nullptr;
    engine::GameObject* OpponentRegion = nullptr;
    Highlight* highlight = nullptr;

    // Both halves of a battle with an opponent, under the battle's map root, hidden.
    void Init(Battle* a, Battle* b);
    // A match's map preview: both halves under the parent, tinted, shown.
    void Init(int32_t ownSide, engine::Transform* parent, const MapInfo& ownMap, const MapInfo& otherMap);
    // The own (self true) or the opponent's half; nothing when the halves were never built.
    void SetRegionVisible(bool self, bool visible);
    // A separate mesh of the own half's cells whose brush allows troops (the type changes nothing).
    engine::GameObject* ShowBuildRegion(Battle* battle, int32_t towerType);

    // Four corners per cell at Height, two triangles per cell, in the cells' order.
    static std::shared_ptr<engine::Mesh> RegionMesh(const std::vector<const MapGridInfo*>& cells);
    // The half of a map a side stands on.
    static std::vector<const MapGridInfo*> HalfOf(const MapInfo& map, int32_t side);

private:
    engine::GameObject* MakeRegion(const std::vector<const MapGridInfo*>& cells, engine::Transform* parent,
                                   const char* material);
    void Show(engine::GameObject* region, bool visible);
};
