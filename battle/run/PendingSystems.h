#pragma once
// Stand-ins for the rule systems that are not built yet. Each keeps the battle's own flow going
// exactly as far as that flow reaches into the system today and does nothing else: no draws, no
// state of its own. The standard rules (StandardRules.cpp) name them one by one; a system that
// lands replaces its stand-in there and the stand-in goes.
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/sim/core/StateRegistry.h"
#include "battle/sim/setup/BattleRuleSlots.h"

class Battle;

// Inputs: every frame runs; nothing is applied until the input step lands.
class PendingInputs final : public IBattleInputs {
public:
    bool CheckInput() override { return true; }
};

class PendingBuildManager final : public IBuildManager {};

// The spawner: no waves, but its timer wheel runs (the win check is scheduled on it).
class PendingSpawner final : public ISpawnManager {
public:
    void Init() override {}
    void Update() override { SpawnTimer.Update(); }
    Fix64 PvpSpawnTime() const override { return Fix64(); }
    void SpawnWave(const std::vector<int32_t>&) override {}
};

class PendingBullets final : public IBulletManager {
public:
    void Update() override {}
    bool RecordLastPos() override { return true; }
    void UpdateView(float) override {}
};

// The action hub: the hero's spawn (placed at once, with its id) and a kill that marks the monster
// dead.
class PendingActions final : public IActions {
public:
    explicit PendingActions(Battle& battle) : m_battle(battle) {}
    Hero* SpawnHero(int32_t heroID, FixVector2 pos) override;
    void Kill(Monster* monster, bool playDeathAnim) override;

private:
    Battle& m_battle;
};

class PendingMapEvents final : public IMapEventManager {
public:
    void Init(const std::vector<std::shared_ptr<ObjEventInfo>>&) override {}
    bool HasUfoEvent() const override { return false; }
};

class PendingMapLimit final : public IMapLimit {
public:
    void Init() override {}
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
};

class PendingPropController final : public IPropController {
public:
    void Init() override {}
    void Update() override {}
};

class PendingDefenseAI final : public IDefenseAI {
public:
    void Init() override {}
    void Update() override {}
    void SetStartAI(bool) override {}
};

// The result counters: gold gained and the hero's lost life, kept for the end flow to read.
class PendingBattleResult final : public IBattleResult {
public:
    void AddGetGold(Fix64 gold) override { GetGold += gold; }
    void HeroDropHpPoint(int32_t life) override;

    Fix64 GetGold;
    int32_t HeroDropHp = 0;
};

// The unit states: every state class of the units, each doing nothing (towers stand, monsters
// stand where they were put).
std::shared_ptr<const StateRegistry> PendingUnitStates();
