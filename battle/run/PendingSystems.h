#pragma once
// Stand-ins for the rule systems that are not built yet. Each keeps the battle's own flow going
// exactly as far as that flow reaches into the system today and does nothing else: no draws, no
// state of its own. The standard rules (StandardRules.cpp) name them one by one; a system that
// lands replaces its stand-in there and the stand-in goes.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/sim/core/StateRegistry.h"
#include "battle/sim/setup/BattleRuleSlots.h"

class Battle;

class PendingBullets final : public IBulletManager {
public:
    void Update() override {}
    bool RecordLastPos() override { return true; }
    void UpdateView(float) override {}
};

// The action hub: spawns in the hub's order (made, placed, listed, Init, started at once, ids, the
// spawn events), despawns that take the unit out of the builder and mark it dead, and a kill that
// marks the monster dead. The monster spawn draws its model and takes its lane as the hub does.
class PendingActions final : public IActions {
public:
    explicit PendingActions(Battle& battle) : m_battle(battle) {}
    Hero* SpawnHero(int32_t heroID, FixVector2 pos) override;
    void Kill(Monster* monster, bool playDeathAnim) override;
    Monster* SpawnMonster(int32_t monsterID, FixVector2 monsterPos, Fix64 duration, Fix64 hpGrowUp, Fix64 goldGrowUp,
                          bool isPropSpawn, Unit* host) override;
    Tower* SpawnTower(int32_t towerID, FixVector2 towerPos, Fix64 duration, Fix64 needGold, bool neutral,
                      bool needBuildTime) override;
    GodTower* SpawnGodTower(int32_t godTowerID, FixVector2 towerPos, Fix64 duration, Fix64 cost) override;
    Unit* SpawnDummyUnit(FixVector2 pos, Fix64 duration, std::string_view name) override;
    void DespawnTower(Tower* tower) override;
    void DespawnGodTower(GodTower* godTower, bool playDeath) override;
    void DespawnMonster(Monster* monster, bool addGold, bool playDeath, bool dispatchDeath,
                        bool playDeadEffect) override;

private:
    Battle& m_battle;
    std::array<int32_t, 5> m_lanes = {-1, -1, -1, -1, -1};
};

class PendingHeroFeature final : public IHeroFeature {
public:
    void Init() override {}
    const std::vector<int32_t>& UnlockedSkilled() const override { return m_none; }

private:
    std::vector<int32_t> m_none;
};

// The deck: no levels yet, so the techs read the set-up's.
class PendingDungenCard final : public IDungenCard {
public:
    void Init() override {}
    const IDungeonLevels* Levels() const override { return nullptr; }
    void UseCard(int32_t, int32_t, int32_t) override {}
    void DeleteCard(int32_t) override {}
    void ChooseTech(int32_t) override {}
};

class PendingPropController final : public IPropController {
public:
    void Init() override {}
    void Update() override {}
    void UseItem(const std::vector<int32_t>&) override {}
    bool BuySlot() override { return false; }
    void BuyTimeCount() override {}
};

class PendingDefenseAI final : public IDefenseAI {
public:
    void Init() override {}
    void Update() override {}
    void SetStartAI(bool) override {}
    void DoHeroWalk(const std::vector<BattleGrid>&) override {}
    std::vector<int32_t>& AlreadyBuildHero() override { return m_built; }

private:
    std::vector<int32_t> m_built;
};
