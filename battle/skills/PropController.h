#pragma once
// The item bar of one side of a player-versus-player battle. A row of slots; one empty slot at a
// time recharges over the bar's recharge time and is then filled with an item drawn from the
// side's set-up item list. A used item runs its actions on its own side or on the opposing side.
// Gold buys further slots and cuts of the recharge time, priced by the arena grade row of the
// side's player. Everything runs in the logic step on Fix64 and the battle's own generators; the
// one single-precision sum (the recharge-cut price) is computed so on purpose, as every peer and
// the server's verifier do.
//
//   PropController bar(battle);   // made by the standard rules, PvP set-ups only
//   bar.Init();                   // from Battle::Init
//   bar.Update();                 // last step of every logic frame
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "base/Event.h"
#include "base/Fix64.h"
#include "base/FixVector2.h"
#include "base/OrderedMap.h"
#include "battle/sim/setup/BattleRuleSlots.h"
#include "config/gen/TableRecords.h"

class Battle;
class BattleStateWriter;
class Monster;
class SRandom;
class Unit;

// One slot of the bar and, while it holds one, the item itself.
class PropItemData {
public:
    explicit PropItemData(Battle& battle);

    // Empties the slot with the given recharge time.
    void InitSlot(Fix64 totalCD);
    // Fills the slot with an item; false (and the slot left empty) when the item has no row.
    bool Init(int32_t propId, int32_t level, int32_t id);
    // One frame of recharge; true when it is over.
    bool Update();
    bool IsCDReady() const { return CD <= Fix64(); }
    bool IsEmpty() const { return PropID == 0; }
    const std::vector<Unit*>* Targets() const { return m_hasTargets ? &m_targets : nullptr; }
    // Stores the fire position and the targets found. `random` none draws from the searched
    // side's generator, as a use does; a preview passes its own so that it draws nothing of the
    // battle's.
    std::vector<Unit*> FindTarget(FixVector2 pos, table::PropSide side, const table::TargetArgs& targetArgs,
                                  const table::TargetArgs& targetArgsParent, SRandom* random = nullptr);

    static table::PropActionDefine CopyAction(const table::PropActionDefine& action);
    // Every entry e becomes e * (1 + number / 100), the division cut on the raw value.
    static std::vector<Fix64> ChangeVList(Fix64 number, const std::vector<Fix64>& list);

    int32_t PropID = 0;
    int32_t Level = 0;
    int32_t ID = 0;
    table::TargetArgs TargetArgs;
    const table::PropDefine* PropDefine = nullptr;
    const std::vector<PropFeatureArg>* HeroFeatureList = nullptr;
    std::vector<table::PropActionDefine> ActionList;
    Fix64 CD;
    Fix64 TotalCd;
    FixVector2 FirePos;
    Battle* battle = nullptr;

    void WriteSyncState(BattleStateWriter& writer) const;

private:
    std::vector<Unit*> m_targets;
    bool m_hasTargets = false;
};

class PropController final : public IPropController {
public:
    // Item ids whose stacking buffs also reach every monster later spawned on the opposing side.
    static constexpr int32_t OverlayOnSpawnItems[3] = {2000100, 2000500, 2000700};

    explicit PropController(Battle& battle);

    void Init() override;
    void Update() override;
    void UseItem(const std::vector<int32_t>& args) override;
    bool BuySlot() override;
    void BuyTimeCount() override;
    void CreatPropImmediately(int32_t propId);
    void StopProp() { UpdatePause = true; }

    PropItemData* GetPropItemData(int32_t id);
    int32_t TotalSolt() const { return static_cast<int32_t>(PropItemList.size()); }
    bool SlotFull() const;
    int32_t BuySlotCost() const;
    Fix64 BuyCdCost() const;
    void WriteSyncState(BattleStateWriter& writer) const override;

    // How many slots the HUD bar lets the player buy up to: the count of the arena row's slot
    // prices, set by Init. Each side keeps its own (a verifier steps sides on threads of their own);
    // the HUD bar of the local player reads its side's, the battle's own rules never do.
    int32_t MaxSlot = 3;

    Battle& SelfBattle;
    base::OrderedMap<int32_t, int32_t> PropDict;
    std::vector<std::unique_ptr<PropItemData>> PropItemList;
    PropItemData* CurCDItem = nullptr;
    Fix64 TotalCD;
    Fix64 ForBiddenTime;
    Fix64 ForBiddenTimeCountDown;
    std::map<int32_t, int32_t> PropUseCount;
    bool UseOncePropId = false;
    int32_t PointPropId = 0;
    bool UpdatePause = false;
    const table::ArenaDefine* ArenaDefine = nullptr;
    int32_t Number = 1;
    int32_t TotalBuyCount = 0;
    int32_t TotalBuySlotCount = 1;
    int32_t CurrentSlotBuyNum = 0;
    base::Event<> ResetData;
    base::Event<> PlayerUsePropAction;
    // The player-wide used-item count lives outside the battle; it is told of every use.
    std::function<void()> OnPropUsed;

private:
    void AddSlot();
    int32_t NewItem();
    void ClearItem(int32_t id);
    void OnUseItem(PropItemData* item);
    void OnMonsterSpawn(Monster* monster);
    void AddBuffOverlay(PropItemData& item, const table::PropActionDefine& action, int32_t count);
    void DoAction(PropItemData& item, const table::PropActionDefine& action, const std::vector<int32_t>& args);
    Battle* ActionBattle(const PropItemData& item) const;
    // The first name of an item effect row; none (logged) when the row or its names are missing.
    const std::string* EffectName(int32_t effectId) const;
    int32_t SetupLevel(int32_t propId) const;
};
