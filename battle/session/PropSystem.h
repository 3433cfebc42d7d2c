#pragma once
// The battle items outside battle: which items the player owns and which not (PropUnLockList,
// PropLockList, refreshed by UpdateProps for every battle-item piece received), whether one can be
// upgraded with the pieces in stock (IsPropUpgrade), the upgrade (the pieces paid and a worker
// job asked for; the level changes when the job ends), and the items used in battles for the
// battle-pass challenge (UsePropCount). Battles take their items from their set-up record, not
// from here.
//
// An owned item whose id has no row of the item table (a received piece may name one) is in
// neither list: the lists follow the table.
#include <cstdint>
#include <vector>

#include "core/ManagerComponent.h"
#include "engine/Event.h"
#include "player/PropItemInfo.h"

namespace table {
struct PropDefine;
}

class PropSystem : public ManagerComponent<PropSystem> {
public:
    // Ids of owned items, in item-table order of first discovery.
    std::vector<int32_t> PropUnLockList;
    // Ids of items not owned.
    std::vector<int32_t> PropLockList;
    // Raised after an upgrade is started (the item page, the item view and the tasks redraw).
    engine::Event<> EventPropChange;
    // At least one owned item can be upgraded now.
    bool IsPropUpgrade = false;
    // Items used in battles, on either side, since the battle-pass challenge last took the count
    // (the battle loader counts each use of both sides' item bars here).
    int32_t UsePropCount = 0;

    // Refreshes the lists from the item table, then records a newly received item at level 1 (it
    // stays in PropLockList until the next call), then the upgrade mark. 0 only refreshes.
    void UpdateProps(int32_t propId);
    void UpdatePropTips();
    // Pays the owned level's pieces and asks the worker manager for the job; the caller (the
    // item view) has checked pieces and workers. The level is not changed here.
    void UpgradeProp(int32_t prop_id);
    // The owned record; nullptr for id 0 or an item not owned.
    const PropItemInfo* GetPropById(int32_t prop_id) const;

    // Present and empty: item upgrades send no request and handle no reply.
    void OnPlayerLoad() {}
    void CheckUnlockProp() {}
    void CSPvpPropUpgrade(int32_t /*propid*/) {}
    void SCPvpPropUpgrade() {}
    void OnFinishUpgradeProp(int32_t /*propid*/) {}
    void AddPlayerExp(int32_t /*propid*/, int32_t /*level*/) {}

protected:
    void Awake() override;
};
