/*
 * Builds flat meshes over chosen map cells and switches them on and off together with their
 * outline. Both Init overloads follow one path: HalfOf picks the cells, MakeRegion turns them into
 * an object with its own mesh and material, and Show sets the first visibility. The highlight
 * register must be found before Show runs, because Show enters or removes the region there.
 * SetRegionVisible has an effect only after an Init has built both halves.
 */
#include "battle/view/input/BattleRegion.h"

#include "battle/sim/battle/Battle.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/view/BattleScene.h"
#include "battle/view/render/ViewMarkers.h"
#include "config/Config.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Transform.h"

namespace {

// Gives null when the battle, its map or the logical map is missing. The result is borrowed from
// the map, which keeps ownership.
const MapInfo* MapOf(const Battle* battle) {
    const ::Map* map = battle && battle->Map ? battle->Map->Logical() : nullptr;
    return map ? map->mapInfo.get() : nullptr;
}

// Without battle info the side counts as 0, which HalfOf maps to the self list.
int32_t SideOf(const Battle* battle) { return battle && battle->BattleInfo ? battle->BattleInfo->Side : 0; }

}  // namespace

// Side 0 takes the self list and every other value the enemy list. The cells stay owned by the
// map, so the pointers are valid only as long as it keeps them.
std::vector<const MapGridInfo*> BattleRegion::HalfOf(const MapInfo& map, int32_t side) {
    std::vector<const MapGridInfo*> cells;
    for (const auto& cell : side == 0 ? map.MapGridSelfList : map.MapGridEnemyList)
        if (cell) cells.push_back(cell.get());
    return cells;
}

// The grid's y becomes the world's z. A cell at (3, 5) gets the corners (2.5, 4.5), (2.5, 5.5),
// (3.5, 5.5) and (3.5, 4.5). Neighbouring cells share no vertices, and no cells give an empty
// mesh.
std::shared_ptr<engine::Mesh> BattleRegion::RegionMesh(const std::vector<const MapGridInfo*>& cells) {
    auto mesh = std::make_shared<engine::Mesh>();
    std::vector<engine::Vector3> vertices;
    std::vector<int32_t> triangles;
    vertices.reserve(cells.size() * 4);
    triangles.reserve(cells.size() * 6);
    for (const MapGridInfo* cell : cells) {
        const float x = static_cast<float>(cell->GridPosX), y = static_cast<float>(cell->GridPosY);
        // Taken before the four corners are added, so it is the index of this cell's first corner:
        // 0 for the first cell, 4 for the second.
        const int32_t i = static_cast<int32_t>(vertices.size());
        vertices.emplace_back(x - HalfGrid, Height, y - HalfGrid);
        vertices.emplace_back(x - HalfGrid, Height, y + HalfGrid);
        vertices.emplace_back(x + HalfGrid, Height, y + HalfGrid);
        vertices.emplace_back(x + HalfGrid, Height, y - HalfGrid);
        // The two triangles share the diagonal from the first to the third corner and are wound
        // the same way, so both face the same side. The second cell adds 4, 5, 6 and 4, 6, 7.
        for (int32_t t : {i, i + 1, i + 2, i, i + 2, i + 3}) triangles.push_back(t);
    }
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

engine::GameObject* BattleRegion::MakeRegion(const std::vector<const MapGridInfo*>& cells, engine::Transform* parent,
                                             const char* material) {
    engine::GameObject* go = engine::GameObject::Create("Region");
    if (parent) go->transform()->SetParent(parent, false);
    // The region sits at the parent's origin, so the grid positions in the mesh are read in the
    // parent's space.
    go->transform()->SetLocalPosition(engine::Vector3());
    go->AddComponent<engine::MeshFilter>()->mesh = RegionMesh(cells);
    // Headless a material is its shader's name.
    auto shared = std::make_shared<engine::Material>();
    shared->name = material;
    shared->shader = material;
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(shared));
    return go;
}

void BattleRegion::Init(Battle* a, Battle* b) {
    own = a;
    opponent = b;
    BattleScene* scene = BattleScene::Latest().get();
    // The battle camera's outline register; made here on a camera that has none yet.
    highlight = scene && scene->GameCamera ? scene->GameCamera->gameObject()->GetOrAddComponent<Highlight>() : nullptr;
    const MapInfo* ownMap = MapOf(a);
    const MapInfo* otherMap = MapOf(b);
    engine::Transform* root = scene && scene->BattleGo ? scene->BattleGo->transform() : transform();
    // With either map missing, both regions stay null, and SetRegionVisible then does nothing.
    if (!ownMap || !otherMap) return;
    SelfRegion = MakeRegion(HalfOf(*ownMap, SideOf(a)), root, "Shader/redcr");
    OpponentRegion = MakeRegion(HalfOf(*otherMap, SideOf(b)), root, "Shader/redcr");
    // Hiding at once also attaches the Highlighter that later calls reuse.
    Show(SelfRegion, false);
    Show(OpponentRegion, false);
}

void BattleRegion::Init(int32_t ownSide, engine::Transform* parent, const MapInfo& ownMap, const MapInfo& otherMap) {
    // Without a parent, this component's own object holds the outline register.
    engine::GameObject* holder = parent ? parent->gameObject() : gameObject();
    highlight = holder->GetComponent<Highlight>();
    if (!highlight) highlight = holder->AddComponent<Highlight>();
    SelfRegion = MakeRegion(HalfOf(ownMap, ownSide), parent, "Shader/redcr");
    // Each region has a material of its own, so tinting one half leaves the other's colour alone.
    // Both tints use an alpha of 60/255, about 0.24.
    SelfRegion->GetComponent<engine::MeshRenderer>()->material()->SetColor(
        "_TintColor", engine::Color(72.0f / 255, 0, 1, 60.0f / 255));
    // The other half takes the opposite side: side 0 gives 1, and side 1 gives 0.
    OpponentRegion = MakeRegion(HalfOf(otherMap, (ownSide + 1) % 2), parent, "Shader/redcr");
    OpponentRegion->GetComponent<engine::MeshRenderer>()->material()->SetColor("_TintColor",
                                                                               engine::Color(1, 0, 0, 60.0f / 255));
    Show(SelfRegion, true);
    Show(OpponentRegion, true);
}

// The marker is added on the first call and reused afterwards. Without a register the region is
// still shown or hidden, just not outlined.
void BattleRegion::Show(engine::GameObject* region, bool visible) {
    if (!region) return;
    region->SetActive(visible);
    auto* marker = region->GetComponent<Highlighter>();
    if (!marker) marker = region->AddComponent<Highlighter>();
    if (!highlight) return;
    if (visible)
        highlight->AddHighlighter(marker);
    else
        highlight->RemoveHighlighter(marker);
}

void BattleRegion::SetRegionVisible(bool self, bool visible) {
    if (!SelfRegion || !OpponentRegion) return;
    Show(self ? SelfRegion : OpponentRegion, visible);
}

engine::GameObject* BattleRegion::ShowBuildRegion(Battle* battle, int32_t towerType) {
    (void)towerType;
    const MapInfo* map = MapOf(battle);
    if (!map) return nullptr;
    std::vector<const MapGridInfo*> cells;
    // Reads the self list whatever the battle's side is; cells without a brush are left out.
    for (const auto& cell : map->MapGridSelfList)
        if (cell && cell->BrushDefine && cell->BrushDefine->CanSetTroops) cells.push_back(cell.get());
    BattleScene* scene = BattleScene::Latest().get();
    engine::Transform* root = scene && scene->BattleGo ? scene->BattleGo->transform() : transform();
    // Every call creates a new object and this class keeps no pointer to it, so removing it is up
    // to the caller. When no cell qualifies, the object still comes back, with an empty mesh.
    return MakeRegion(cells, root, "Shader/greencr");
}
