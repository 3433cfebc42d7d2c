// Treasure boxes on map cells and the crediting of items picked up on the map (boxes, robber camps,
// UFOs): move points, gold and hero life. The crediting is simulation; the tips, the sound, the
// effect and the flying icons are presentation.
#include <cstdint>
#include <string>
#include <vector>

#include "base/Format.h"
#include "battle/sim/core/BattleEvent.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/map/MapInfoLoad.h"
#include "battle/sim/setup/BattleFx.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/UnitBattle.h"
#include "config/ConfigTypes.h"

void Map::AddOneTreasure(int32_t x, int32_t y, const std::vector<table::ItemStack>& itemModels, int32_t type) {
    if (!m_host || !m_host->Side()) return;
    IMapSceneObject* box = nullptr;
    if (View)
        box = View->ShowObject("", base::Format("{0}^{1}{2}", BrushTypeName(11), BrushTypeName(11), type),
                               FixVector3(Fix64(x), Fix64::Zero, Fix64(y)));
    const BattleGrid at(x, y);
    m_host->Side()->BattleEvent().HeroMoveEvent.Add([this, at, box, items = itemModels](BattleGrid g, bool&) {
        // The handler stays for the battle: a hero that comes back onto the cell is credited again.
        if (g != at) return;
        if (box) box->SetActive(false);
        RemoveBrush(at.x, at.y, EnumBrushType::Treasurebox);
        Unit* hero = m_host->HeroUnit();
        AddItem(items, hero ? m_host->Position(hero) : FixVector3::Zero);
        std::erase(treasureList, g);
    });
    if (MapGridInfo* cell = GetGridInfo(x, y)) {
        auto brush = std::make_shared<BrushInfo>();
        brush->BrushType = EnumBrushType::Treasurebox;
        cell->BrushObjInfoList.push_back(std::move(brush));
        MapInfoLoad::SortBrush(*cell, m_config);
    }
    treasureList.push_back(at);
}

void Map::RemoveBrush(int32_t x, int32_t y, EnumBrushType type) {
    MapGridInfo* cell = GetGridInfo(x, y);
    if (!cell) return;
    std::erase_if(cell->BrushObjInfoList, [type](const std::shared_ptr<BrushInfo>& b) { return b->BrushType == type; });
    MapInfoLoad::SortBrush(*cell, m_config);
}

void Map::AddItem(const std::vector<table::ItemStack>& items, FixVector3 position) {
    if (!m_host || !m_host->Side()) return;
    IBattleFx& fx = m_host->Side()->Fx();
    for (const table::ItemStack& item : items) {
        const int32_t shown = item.id == static_cast<int32_t>(BattleItemType::MovePoint) ? item.count / 10 : item.count;
        fx.ShowItemTip("BigTipsAddItem", item.id, shown, position);
    }
    fx.PlaySound("Fight_Gold", false);
    fx.SpawnEffect("MinorEffect", "sellfx", position);
    const table::BattleType type = BattleFunc::GetModeBattleType(m_info.Mode);
    // The opponent side's pick-ups, and every pick-up of a replayed match, fly nothing to the HUD.
    const bool fly = type != table::BattleType::Pvp || (!m_info.IsReplay && m_host->IsLocalPlayerSide());
    for (const table::ItemStack& item : items) {
        switch (static_cast<BattleItemType>(item.id)) {
            case BattleItemType::MovePoint: m_host->AddHeroMovePoint(item.count); break;
            case BattleItemType::Gold:
                m_host->Gold(m_host->Gold() + Fix64(item.count));
                m_host->AddGetGold(Fix64(item.count));
                break;
            case BattleItemType::Life: m_host->ChangeHeroLife(item.count, false); continue;
            default: BattleLog::Log("res need item " + std::to_string(item.id)); continue;
        }
        if (fly) fx.FlyFx(position, static_cast<BattleItemType>(item.id), item.count, false);
    }
}
