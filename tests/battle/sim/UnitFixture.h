#pragma once
// A battle side for unit tests: a configuration built in code, the side's record, random source,
// event hub, rules and techs, and recording fakes for the states, skills, buffs, views and the
// presentation. Rows are added first; Finish() builds the indexes and the rules.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Wrap32.h"
#include "battle/sim/core/BattleEvent.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/core/BattleRandom.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/core/BattleTimer.h"
#include "battle/sim/core/StateRegistry.h"
#include "battle/sim/quadtree/QuadTreeManager.h"
#include "battle/sim/setup/BattleFx.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleProperty.h"
#include "battle/sim/setup/BattleRuleSlots.h"
#include "battle/sim/setup/BattleTech.h"
#include "battle/sim/setup/UnitBattle.h"
#include "battle/sim/setup/UnitSkills.h"
#include "battle/sim/setup/UnitView.h"
#include "battle/sim/units/MonsterCellIndex.h"
#include "battle/sim/units/Unit.h"
#include "config/Config.h"
#include "tests/battle/sim/NoMap.h"

namespace unittest {

inline std::vector<std::string>* g_trace = nullptr;
inline void Trace(std::string line) {
    if (g_trace) g_trace->push_back(std::move(line));
}

// A state that records its entries with the unit's skill and tag counts at that moment.
template <const char* Name>
class RecState : public IState {
public:
    void OnInit(const StateArgs& args) override { unit = std::any_cast<Unit*>(args.at(0)); }
    void OnEnter(const StateArgs&) override {
        Trace(std::string(Name) + " enter skills=" + std::to_string(unit->ActiveSkills.size()) + " passives=" +
              std::to_string(unit->PassiveSkills.size()) + " tags=" + std::to_string(unit->Tags.Tags.size()));
    }
    void OnUpdate() override { Trace(std::string(Name) + " update"); }
};
inline constexpr char kStand[] = "Stand";
inline constexpr char kSkill[] = "Skill";
inline constexpr char kStun[] = "Stun";
inline constexpr char kMonsterRun[] = "MonsterRun";
inline constexpr char kSandBugRun[] = "SandBugRun";
inline constexpr char kSandBugStand[] = "SandBugStand";
inline constexpr char kHeroRun[] = "HeroRun";

// The teams the target tests put their units in, one for each kind of unit.
inline constexpr int32_t kHeroTeam = 10, kTowerTeam = 11, kMonsterTeam = 12;

inline const StateRegistry& Registry() {
    static const StateRegistry registry = [] {
        StateRegistry r;
        r.Register<RecState<kStand>>("StandState");
        r.Register<RecState<kSkill>>("SkillState");
        r.Register<RecState<kStun>>("StunState");
        r.Register<RecState<kMonsterRun>>("MonsterRunState");
        r.Register<RecState<kSandBugRun>>("SandBugRunState");
        r.Register<RecState<kSandBugStand>>("SandBugStandState");
        r.Register<RecState<kHeroRun>>("HeroRunState");
        return r;
    }();
    return registry;
}

inline int32_t RowOf(const ActiveSkillBase* s) { return s->ActiveSkillDefine ? s->ActiveSkillDefine->id : 0; }

class RecSkill : public NormalAttackBase {
public:
    explicit RecSkill(bool locked, bool normal) : m_normal(normal) { Islocked = locked; }
    void Update() override {
        Trace("update " + std::to_string(RowOf(this)));
        if (onUpdate) onUpdate();
    }
    void Destroy() override { Trace("destroy active " + std::to_string(RowOf(this))); }
    void LevelUp(int32_t level) override {
        Trace("levelup " + std::to_string(RowOf(this)) + " " + std::to_string(level));
        Level = level;
    }
    bool IsNormalAttack() const override { return m_normal; }
    std::function<void()> onUpdate;

private:
    bool m_normal;
};

class RecPassive : public PassiveSkillBase {
public:
    void Destroy() override {
        PassiveSkillBase::Destroy();
        Trace("destroy passive " + std::to_string(passiveSkillDefine ? passiveSkillDefine->id : 0));
    }
};

class RecBuffs : public BuffManagerBase {
public:
    void Update() override { Trace("buffs update"); }
    void RemoveBuff(const std::vector<int32_t>& tags, int32_t count) override {
        Trace("remove buffs tag " + std::to_string(tags.empty() ? 0 : tags[0]) + " x" + std::to_string(count));
    }
};

// Active skills are RecSkills (the normal attacks report themselves as such).
class RecFactory : public ISkillFactory {
public:
    std::unique_ptr<ActiveSkillBase> NewActiveSkill(bool locked) override {
        return std::make_unique<RecSkill>(locked, false);
    }
    std::unique_ptr<NormalAttackBase> NewNormalAttack() override { return std::make_unique<RecSkill>(false, true); }
    std::unique_ptr<PassiveSkillBase> NewPassiveSkill() override { return std::make_unique<RecPassive>(); }
    std::unique_ptr<BuffManagerBase> NewBuffManager() override { return std::make_unique<RecBuffs>(); }
};

// Collects every written field as "name=value" (a stand-in for the hash and the dump alike).
class FieldList : public BattleStateWriter {
public:
    void OnBegin(StateKind kind) override { lines.push_back("{" + std::string(kind.Name())); }
    void OnBeginElement(StateKind kind, size_t index) override {
        lines.push_back("{" + std::string(kind.Name()) + "[" + std::to_string(index) + "]");
    }
    void OnEnd() override { lines.push_back("}"); }
    void OnText(std::string_view name, std::string_view value) override {
        lines.push_back(std::string(name) + "=\"" + std::string(value) + "\"");
    }
    void OnInt(std::string_view name, int64_t value) override {
        lines.push_back(std::string(name) + "=" + std::to_string(value));
    }
    void OnFix(std::string_view name, Fix64 value) override {
        lines.push_back(std::string(name) + "=" + std::to_string(value.RawValue()));
    }
    std::vector<std::string> lines;
};

class TestBattle : public UnitBattle {
public:
    table::Config config;
    ::BattleInfo info;
    ::BattleLog log;
    BattleRandom random{nullptr, 7u};
    ::BattleEvent event;
    std::unique_ptr<::BattleProperty> property;
    std::unique_ptr<::BattleTech> tech;
    std::vector<Unit*> towers;
    std::vector<Unit*> godTowers;
    std::vector<Unit*> monsters;
    std::vector<Unit*> dummys;
    std::vector<Unit*> robbers;
    ::Hero* hero = nullptr;
    // Set by the tests that reach the map or the action hub.
    IBattleMap* map = nullptr;
    IActions* actions = nullptr;
    ::BattleTimer timer;
    int32_t frame = 0;
    Fix64 gold;
    IBattleResult* result = nullptr;
    QuadTreeManager quadTree;
    MonsterCellIndex monsterIndex;
    bool useMonsterIndex = true;  // off: the round searches scan the monster list
    int32_t quadTreeUpdates = 0;
    std::vector<int32_t> unlocked;
    Fix64 gridHeight;
    int32_t difficult = 10000;
    int32_t heroDropHpPoint = 0;
    std::vector<std::string> stats;
    std::vector<std::string> trace;
    BattleFxRecorder fx;
    RecFactory skills;
    // A test's own skills and states instead of the recording ones.
    ISkillFactory* skillFactory = nullptr;
    const StateRegistry* states = nullptr;

    TestBattle() {
        g_trace = &trace;
        table::CommonDefine common;
        common.MaxReduceMoveSpeed = -80;
        common.MaxReduceBuffRate = -50;
        common.MaxReduceDeBuffRate = -50;
        common.MaxReduceAttackSpeed = -50;
        config.Common.push_back(common);
    }
    ~TestBattle() override { g_trace = nullptr; }

    // Builds the indexes, the rules and the techs; call after adding rows and set-up entries.
    void Finish() {
        config.BuildIndexes();
        // The derived indexes the battle reads (the rest of the presets would change the rows).
        config.LoadTowerTypeLevel();
        config.LoadTechTypeLevels();
        config.LoadFeatureHeroStage();
        config.LoadHeroWake();
        property = std::make_unique<::BattleProperty>(info.BattleType, &config);
        tech = std::make_unique<::BattleTech>(info, config);
        tech->Init();
    }

    // The set-up of the target-search tests: a monster row 10 of 100 HP, tower rows 101 and 102
    // (types 1 and 2), the hero row 1001; then Finish, the map and a 20 x 20 quad tree. A test's
    // own rows go in before.
    void TargetField(IBattleMap& fieldMap) {
        table::MonsterDefine monster;
        monster.id = 10;
        monster.HP = 100;
        config.Monster.push_back(monster);
        for (int32_t id : {101, 102}) {
            table::TowerDefine tower;
            tower.id = id;
            tower.TowerType = id - 100;
            tower.Level = 1;
            config.Tower.push_back(tower);
        }
        table::HeroDefine heroRow;
        heroRow.id = 1001;
        heroRow.Life = {20};
        config.Hero.push_back(heroRow);
        Finish();
        map = &fieldMap;
        quadTree.Init(20, 20, 0, 0);
    }

    // Row builders (before Finish).
    table::ActiveSkillDefine& Skill(int32_t id, int32_t priority = 0, std::vector<int32_t> r1 = {}) {
        table::ActiveSkillDefine row;
        row.id = id;
        row.Priority = priority;
        row.TargetArgs.R1List = std::move(r1);
        config.ActiveSkill.push_back(row);
        return config.ActiveSkill.back();
    }
    void Passive(int32_t id) {
        table::PassiveSkillDefine row;
        row.id = id;
        config.PassiveSkill.push_back(row);
    }
    void Model(const std::string& name, int32_t heightRaw, int32_t centerRaw, int32_t headRaw, int32_t attackRaw) {
        table::ModelDefine m;
        m.Model = name;
        m.Height = Fix64::FromRaw(heightRaw);
        m.Center = Fix64::FromRaw(centerRaw);
        m.Head = Fix64::FromRaw(headRaw);
        m.AttackPoint = Fix64::FromRaw(attackRaw);
        config.Model.push_back(m);
    }
    // A tech that levels the listed skills of a tower type; `level` goes into the record (0: none).
    void SkillTech(int32_t techType, int32_t towerType, std::vector<int32_t> skills, int32_t level, int32_t value = 0) {
        table::TechDefine t;
        t.TechType = techType;
        t.TowerType = towerType;
        t.TechActionType = table::TechActionType::UpgradeTowerSkillLevel;
        t.TechArgs1 = std::move(skills);
        config.Tech.push_back(t);
        if (level > 0) info.techs.push_back(::BattleInfo::Tech{techType, level, value, {}});
    }
    // A tech that sets the tower level of a type (the record's level is the tower level).
    void LevelTech(int32_t techType, int32_t towerType, int32_t level, std::vector<int32_t> unitLevel) {
        table::TechDefine t;
        t.TechType = techType;
        t.TowerType = towerType;
        t.TechActionType = table::TechActionType::UpgradeTowerLevel;
        t.UnitLevel = std::move(unitLevel);
        config.Tech.push_back(t);
        info.techs.push_back(::BattleInfo::Tech{techType, level, 0, {}});
    }

    // ---- UnitBattle ----
    const table::Config& Config() const override { return config; }
    ::BattleInfo& BattleInfo() override { return info; }
    BattleRandom& Random() override { return random; }
    ::BattleEvent& BattleEvent() override { return event; }
    ::BattleLog& BattleLog() override { return log; }
    ::BattleProperty& BattleProperty() override { return *property; }
    ::BattleTech& BattleTech() override { return *tech; }
    std::vector<Unit*>& Towers() override { return towers; }
    std::vector<Unit*>& GodTowers() override { return godTowers; }
    void UpdateTowerQuadTree() override {
        ++quadTreeUpdates;
        quadTree.Update(towers);
    }
    std::vector<Unit*> RetrieveTowers(const XRect& rect) const override { return quadTree.RetrieveTowers(rect); }
    MonsterCellIndex* MonsterIndex() override { return useMonsterIndex ? &monsterIndex : nullptr; }
    std::vector<Unit*>& Monsters() override { return monsters; }
    std::vector<Unit*>& Dummys() override { return dummys; }
    std::vector<Unit*>& Robbers() override { return robbers; }
    ::Hero* Hero() override { return hero; }
    IBattleMap& Map() override { return *map; }
    IActions& Actions() override { return *actions; }
    ::BattleTimer& BattleTimer() override { return timer; }
    int32_t Frame() const override { return frame; }
    Fix64 Gold() const override { return gold; }
    void Gold(Fix64 value) override { gold = value < Fix64::Zero ? Fix64::Zero : value; }
    IBattleResult& Result() override { return *result; }
    void CheckGameWin() override { trace.push_back("CheckGameWin"); }
    bool IsAllMonsterDie() const override { return monsters.empty(); }
    Fix64 GetGridHeight(BattleGrid) const override { return gridHeight; }
    int32_t DifficultValue() const override { return difficult; }
    const std::vector<int32_t>& UnlockedSkilled() const override { return unlocked; }
    void StatAddTower(int32_t towerID, int32_t level, int32_t weaponLevel, int32_t weaponValue) override {
        stats.push_back("tower " + std::to_string(towerID) + " " + std::to_string(level) + " " +
                        std::to_string(weaponLevel) + " " + std::to_string(weaponValue));
    }
    void StatHeroDropHpPoint(int32_t life) override { heroDropHpPoint = base::WrapSub(heroDropHpPoint, life); }
    ISkillFactory& Skills() override { return skillFactory ? *skillFactory : skills; }
    IBattleFx& Fx() override { return fx; }
    const StateRegistry& States() const override { return states ? *states : Registry(); }

    // Draws of the generator since its state was `from` (-1 when more than 50).
    int32_t DrawsSince(uint64_t from) const {
        for (int32_t n = 0; n <= 50; ++n)
            if (After(from, n) == random.random.randSeed) return n;
        return -1;
    }
    // The generator state after n further draws from `from`.
    static uint64_t After(uint64_t from, int32_t n) {
        SRandom r(0);
        r.randSeed = from;
        for (int32_t i = 0; i < n; ++i) r.Next();
        return r.randSeed;
    }
};

inline std::vector<std::string> Only(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& l : lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

}  // namespace unittest
