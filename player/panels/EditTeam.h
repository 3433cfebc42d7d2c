#pragma once
// The line-up editor inside the windows shown before a battle: it reads the map's limits, decides
// which heroes and towers may be chosen and how many slots there are, and draws the slot grid (main
// hero, god-tower heroes, towers and a locked cell per slot kind a museum facility can still grow)
// and the two reserve lists. A click moves a hero or tower between the line-up and its reserve;
// the host window reads the result (GetNowCardSet), checks it and stores it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/OrderedMap.h"
#include "engine/Component.h"
#include "engine/Slot.h"
#include "museum/panels/UpgradeMuseumTech.h"
#include "player/CardSetModel.h"
#include "player/panels/EditTeamCells.h"

namespace engine {
class UINode;
}  // namespace engine
namespace table {
struct MapLimitDefine;
struct BattleConfig;
}  // namespace table
class MapInfo;
class HeroModel;

class EditTeam : public engine::MonoBehaviour {
public:
    // The hero that a ReplaceHero map names for the guide's levels: it brings no museum slots.
    static constexpr int32_t kGuideHero = 99;

    struct TeamData {
        int32_t HeroId = 0;
        std::vector<int32_t> GodTowers;
        int32_t TotalGodTowerCount = 0;
        std::vector<int32_t> PreHeros;
        std::vector<int32_t> Towers;
        std::vector<int32_t> PreTowers;
        int32_t TotalTowerCount = 0;

        void UseHero(int32_t heroId, const EditTeam& editor);
        void UseTower(int32_t towerType, const EditTeam& editor);
        void AutoFill();
    };

    EditTeam() = default;
    EditTeam(const EditTeam&) = default;

    engine::Slot<EditTeamHero> PreHeroPrefab{this, "Team/Heroes/Cell"};
    engine::Slot<EditTeamTower> PreTowerPrefab{this, "Team/Mask2/Grid/Cell"};
    engine::Slot<EditTeamGrid> GridPrefab{this, "Team/Grid/Cell"};
    engine::Slot<UpgradeMuseumTech> m_upgrade_museum_tech{this, "Team/UpgradeMuseumTech", engine::SlotKind::Optional};
    int32_t battleType = 0;
    // The map given to Init (the host window keeps it alive).
    const MapInfo* mapInfo = nullptr;
    std::shared_ptr<CardSetModel> cardSetModel;
    const table::MapLimitDefine* limitTowerFrobidde = nullptr;
    const table::MapLimitDefine* limitUseDisposeData = nullptr;
    const table::MapLimitDefine* limitCardSlotLimit = nullptr;
    const table::MapLimitDefine* limitHeroReplace = nullptr;
    const table::MapLimitDefine* limitBanGodTower = nullptr;
    base::OrderedMap<int32_t, std::shared_ptr<HeroModel>> heroModels;
    base::OrderedMap<int32_t, int32_t> towerLevelDict;
    // The tower types left out for want of a level-1 row since the last Init (each logged once).
    std::vector<int32_t> unofferedTowers;
    std::optional<TeamData> teamData;

    const table::MapLimitDefine* LimitHeroReplace() const { return limitHeroReplace; }
    const table::MapLimitDefine* LimitUseDisposeData() const { return limitUseDisposeData; }
    // The configuration of the UseConfig limit, or nullptr.
    const table::BattleConfig* UseConfig() const;
    bool Inited() const { return teamData.has_value(); }
    // Forgets the line-up and the map of the last Init and hides their cells: a window that draws
    // its line-up again only once its map has come shows none until then, not the last open's.
    void Clear();
    bool IsEmptyHeroSlot() const;
    bool TowerLocked() const;
    bool HasEmptyTowerSlot() const;
    bool HasEmptyGodTowerSlot() const;
    bool IsTowerLocked(int32_t towerStyle) const;
    // The banned-style check of a tower type by its level-1 row (false without one).
    bool IsTowerTypeLocked(int32_t towerType) const;

    void Init(int32_t type, const MapInfo* map, std::shared_ptr<CardSetModel> lineUp);
    void LoadCardSet();
    void RefreshTowerLv();
    bool CheckCardsetValid();
    void Refresh();
    std::shared_ptr<CardSetModel> GetNowCardSet() const;
    void AutoFillCardSet();

    int32_t GetTotalGodTowerCount(int32_t heroId) const;
    int32_t GetTotalTowerCount(int32_t heroId) const;
    static int32_t GetUnlockMuseumLv(int32_t facilityType);
    static int32_t GetUnlockHeroMuseumLv();
    static int32_t GetUnlockTowerMuseumLv();

    int32_t GetHeroLv() const;
    static int32_t GetRuneAverageLv();
    int32_t GetTowerAverageLv() const;
    int32_t GetWeaponAverageValue() const;

    void OnclickUseHero(EditTeamHero* cell);
    void OnclickUseTower(EditTeamTower* cell);
    void OnclickHeroInfo(EditTeamHero* cell);
    void OnclickTowerInfo(EditTeamTower* cell);
    void OnclickUnlockGodTower();
    void OnclickUnlockTower();
    // After the facility upgrade pop-up raised a facility: the slot counts of the kind it opens
    // (god towers or towers) again, then the cells.
    void OnFacilityUpgraded(bool godTower);

    // The model of a hero on offer, or nullptr.
    const HeroModel* Hero(int32_t heroId) const;

    // The editor's children under `root` ("Team": the slot grid and the two reserve lists, each
    // with its template cell, and the facility upgrade pop-up); `root` gets the component.
    static void Build(engine::UINode& root);

private:
    void OpenFacilityUpgrade(int32_t facilityType, bool godTower);
};

// The cells of a list side by side (the editor's and the dungeon's lists).
void LayCellsInRow(engine::UINode& list);
// round half to even of a mean, as the recommendation values are shown.
int32_t RoundHalfEven(int64_t sum, int64_t count);
// The move-point text of a god tower: its cost divided by 10, one decimal at most.
std::string MovePointText(int32_t cost);
