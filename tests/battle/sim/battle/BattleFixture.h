/*
 * Builds battle sides on fakes and keeps what they need alive: Side owns the trace, the knobs, the
 * record and, after Build, the Battle. Build calls RecordingSystems, whose makers run inside the
 * Battle constructor, log themselves and return fakes, many of them holding plain references to
 * that trace and those knobs. A test sets record and knobs, calls Build, often clears the trace to
 * drop the build lines, then drives the battle and compares the lines. The trace and knobs must
 * outlive the battle.
 */
#pragma once
// A battle side with recording fakes in every rule slot and a recording view: each call writes one
// line to a shared trace, so tests can read what ran in which order. The fakes are plugged in by
// name (RecordingSystems), as every test that does not run the standard rules must.
#include <memory>
#include <string>
#include <vector>

#include "base/Format.h"
#include "base/Wrap32.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/battle/BattleSystems.h"
#include "config/Config.h"
#include "tests/battle/sim/NoMap.h"

namespace battletest {

struct Trace {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    // Lines that start with prefix, in order.
    std::vector<std::string> Only(const std::string& prefix) const {
        std::vector<std::string> out;
        // rfind with position 0 can match only at the very start, so this is a starts-with test:
        // "SpawnWave" keeps "SpawnWave 0 @75" but not "CancelSpawnTimer".
        for (const auto& l : lines)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
};

// The fakes read these through a reference at the moment they are called, so a change made after
// Build counts from the next call on; tests flip inputsArrived between two frames this way.
struct Knobs {
    // The battle adds its own initial gold to this: with BattleProperty->InitGold at 20 a side
    // starts with 120.
    int32_t mapInitGold = 100;
    BattleGrid heroPath{3, 4};
    // Appears as "path:7" in the result line that a finished battle writes.
    int32_t validEndIndex = 7;
    bool inputsArrived = true;
    // In seconds. At 15 logic frames a second, 5 puts the first wave on frame 75.
    Fix64 pvpSpawnTime = Fix64(5);
    bool hasUfo = false;
    // The fake spawner draws one random number per frame and adds it to the gold.
    bool spawnerDraws = false;
};

class RecMap : public unittest::NoMap {
public:
    RecMap(Trace& t, Knobs& k) : t(t), k(k) {}
    void Init() override { t.Add("Map.Init"); }
    int32_t InitGold() const override { return k.mapInitGold; }
    BattleGrid GetHeroPathPos() const override { return k.heroPath; }
    int32_t ValidEndIndex() const override { return k.validEndIndex; }
    Trace& t;
    Knobs& k;
};

class RecInputs : public IBattleInputs {
public:
    RecInputs(Trace& t, Knobs& k, Battle& b) : t(t), k(k), b(b) {}
    bool CheckInput() override {
        // The logged frame is the one being tried, not the last one done: after two finished
        // frames it reads 3, and reads 3 again if that frame was refused and is tried once more.
        t.Add(base::Format("CheckInput {0}", b.Frame()));
        return k.inputsArrived;
    }
    Trace& t;
    Knobs& k;
    Battle& b;
};

class RecSpawn : public ISpawnManager {
public:
    RecSpawn(Trace& t, Knobs& k, Battle& b) : t(t), k(k), b(b) {}
    void Init() override { t.Add("SpawnManager.Init"); }
    void Update() override {
        t.Add("SpawnManager.Update");
        // Drawing from the battle's own generator makes its state visible in the gold, and so in
        // the result line.
        if (k.spawnerDraws) b.Gold(b.Gold() + Fix64(b.Random->Next(100)));
        // The spawner has to step this inherited wheel itself. The win confirmation waits on it,
        // so without this call a won battle would never end.
        SpawnTimer.Update();
    }
    Fix64 PvpSpawnTime() const override { return k.pvpSpawnTime; }
    // Only the first argument counts: {4, 9} logs wave 4, and an empty list logs wave -1 instead
    // of reading past the end.
    void SpawnWave(const std::vector<int32_t>& args) override { SpawnWave(args.empty() ? -1 : args[0]); }
    void SpawnWave(int32_t wave) override { t.Add(base::Format("SpawnWave {0} @{1}", wave, b.Frame())); }
    void CancelSpawnTimer() override { t.Add("CancelSpawnTimer"); }
    // Fixed answers that no SpawnWave call moves; tests follow the waves through the trace.
    int32_t CurWave() const override { return -1; }
    int32_t TotalWave() const override { return 0; }
    void WriteSyncState(BattleStateWriter&) const override {}
    Trace& t;
    Knobs& k;
    Battle& b;
};

class RecBullets : public IBulletManager {
public:
    explicit RecBullets(Trace& t) : t(t) {}
    void Update() override { t.Add("BulletManager.Update"); }
    bool RecordLastPos() override {
        t.Add("BulletManager.RecordLastPos");
        return true;
    }
    void UpdateView(float v) override { t.Add(base::Format("BulletManager.UpdateView {0}", v)); }
    Trace& t;
};

// The action hub's spawns and despawns doing nothing; fakes override what they need.
class QuietActions : public IActions {
public:
    ::Hero* SpawnHero(int32_t, FixVector2) override { return nullptr; }
    void Kill(Monster*, bool) override {}
    Monster* SpawnMonster(int32_t, FixVector2, Fix64, Fix64, Fix64, bool, Unit*) override { return nullptr; }
    Tower* SpawnTower(int32_t, FixVector2, Fix64, Fix64, bool, bool) override { return nullptr; }
    GodTower* SpawnGodTower(int32_t, FixVector2, Fix64, Fix64) override { return nullptr; }
    Unit* SpawnDummyUnit(FixVector2, Fix64, std::string_view) override { return nullptr; }
    void DespawnTower(Tower*) override {}
    void DespawnGodTower(GodTower*, bool) override {}
    void DespawnMonster(Monster*, bool, bool, bool, bool) override {}
};

// A spawn leaves its line and returns null, so no unit comes into being through this hub and
// nothing can be read back from the result.
class RecActions : public IActions {
public:
    explicit RecActions(Trace& t) : t(t) {}
    ::Hero* SpawnHero(int32_t heroID, FixVector2 pos) override {
        // The position is cast to whole numbers, so a fraction would not show: the default
        // heroPath gives "SpawnHero 1001 (3,4)".
        t.Add(
            base::Format("SpawnHero {0} ({1},{2})", heroID, static_cast<int32_t>(pos.x), static_cast<int32_t>(pos.y)));
        return nullptr;
    }
    void Kill(Monster*, bool) override { t.Add("Kill"); }
    Monster* SpawnMonster(int32_t id, FixVector2, Fix64, Fix64, Fix64, bool, Unit*) override {
        t.Add(base::Format("SpawnMonster {0}", id));
        return nullptr;
    }
    Tower* SpawnTower(int32_t id, FixVector2, Fix64, Fix64, bool, bool) override {
        t.Add(base::Format("SpawnTower {0}", id));
        return nullptr;
    }
    GodTower* SpawnGodTower(int32_t id, FixVector2, Fix64, Fix64) override {
        t.Add(base::Format("SpawnGodTower {0}", id));
        return nullptr;
    }
    Unit* SpawnDummyUnit(FixVector2, Fix64, std::string_view name) override {
        // The name is copied out of its view because the trace line lives longer than the call.
        t.Add("SpawnDummyUnit " + std::string(name));
        return nullptr;
    }
    void DespawnTower(Tower*) override { t.Add("DespawnTower"); }
    void DespawnGodTower(GodTower*, bool) override { t.Add("DespawnGodTower"); }
    void DespawnMonster(Monster*, bool, bool, bool, bool) override { t.Add("DespawnMonster"); }
    Trace& t;
};

// The build rules: nothing is ever built.
class RecBuild : public IBuildManager {
public:
    Tower* BuildTower(int32_t, BattleGrid, Fix64, bool) override { return nullptr; }
    GodTower* BuildGodTower(int32_t, BattleGrid, Fix64) override { return nullptr; }
    void RemoveTower(Tower*) override {}
    void RemoveGodTower(GodTower*) override {}
    void SellTower(int32_t) override {}
    void SellGodTower(int32_t) override {}
    void UpgradeTower(int32_t) override {}
    void UpgradeTower(Tower*, Fix64) override {}
    Unit* HasPlacedUnit(int32_t, int32_t) const override { return nullptr; }
    const std::vector<Tower*>& towers() const override { return none; }
    const std::vector<GodTower*>& godTowers() const override { return noGods; }
    void WriteSyncState(BattleStateWriter&) const override {}
    // towers() and godTowers() return references, so the lists must be members rather than
    // temporaries. No method here adds to them, which keeps them empty unless a test fills them.
    std::vector<Tower*> none;
    std::vector<GodTower*> noGods;
};

class RecMapEvents : public IMapEventManager {
public:
    RecMapEvents(Trace& t, Knobs& k) : t(t), k(k) {}
    void Init(const std::vector<std::shared_ptr<ObjEventInfo>>& events) override {
        // Only the number of events is logged, so a map without events gives "MapEventManager.Init
        // 0".
        t.Add(base::Format("MapEventManager.Init {0}", events.size()));
    }
    bool HasUfoEvent() const override { return k.hasUfo; }
    void WriteSyncState(BattleStateWriter&) const override {}
    Trace& t;
    Knobs& k;
};

// Serves interfaces whose Init is worth a line. It is used as it stands for IMapLimit and as a
// base class where more methods need a body; the name passed in becomes the prefix, so "MapLimit"
// logs "MapLimit.Init".
template <class Base>
class RecInit : public Base {
public:
    RecInit(Trace& t, std::string name) : t(t), name(std::move(name)) {}
    void Init() override { t.Add(name + ".Init"); }
    Trace& t;
    std::string name;
};

class RecHeroFeature : public RecInit<IHeroFeature> {
public:
    using RecInit::RecInit;
    const std::vector<int32_t>& UnlockedSkilled() const override { return unlocked; }
    // Empty unless a test fills it. UnlockedSkilled hands out a reference, so the list has to live
    // as long as the fake.
    std::vector<int32_t> unlocked;
};

// The base is a concrete RecInit<IDungenCard>, not one that depends on a template parameter, so
// the inherited t is found without writing this->.
class RecDungenCard : public RecInit<IDungenCard> {
public:
    using RecInit::RecInit;
    // Offers no levels of its own; a test about card dungeon levels plugs in a deck that does.
    const IDungeonLevels* Levels() const override { return nullptr; }
    void UseCard(int32_t id, int32_t x, int32_t y) override { t.Add(base::Format("UseCard {0} {1} {2}", id, x, y)); }
    void DeleteCard(int32_t id) override { t.Add(base::Format("DeleteCard {0}", id)); }
    void ChooseTech(int32_t id) override { t.Add(base::Format("ChooseTech {0}", id)); }
};

class RecProp : public IPropController {
public:
    explicit RecProp(Trace& t) : t(t) {}
    void Init() override { t.Add("PropController.Init"); }
    void Update() override { t.Add("PropController.Update"); }
    // Logs how many arguments came, not their values.
    void UseItem(const std::vector<int32_t>& args) override { t.Add(base::Format("UseItem {0}", args.size())); }
    bool BuySlot() override {
        t.Add("BuySlot");
        return true;
    }
    void BuyTimeCount() override { t.Add("BuyTimeCount"); }
    Trace& t;
};

class RecAI : public IDefenseAI {
public:
    RecAI(Trace& t, Battle& b) : t(t), b(b) {}
    void Init() override { t.Add("DefenseAI.Init"); }
    void Update() override { t.Add(base::Format("DefenseAI.Update @{0}", b.Frame())); }
    // The line reads "DefenseAI.StartAI", without the Set of the method name, and base::Format
    // writes the bool as "True". Expected lines must match both.
    void SetStartAI(bool start) override { t.Add(base::Format("DefenseAI.StartAI {0}", start)); }
    void DoHeroWalk(const std::vector<BattleGrid>& route) override {
        t.Add(base::Format("DefenseAI.DoHeroWalk {0}", route.size()));
    }
    // Hands out a reference that can be written through, so what a caller adds stays in built and
    // is there on the next call.
    std::vector<int32_t>& AlreadyBuildHero() override { return built; }
    std::vector<int32_t> built;
    Trace& t;
    Battle& b;
};

class RecQuad : public IQuadTreeManager {
public:
    explicit RecQuad(Trace& t) : t(t) {}
    void Init() override { t.Add("QuadTreeManager.Init"); }
    void Update() override { t.Add("QuadTreeManager.Update"); }
    std::vector<Unit*> RetrieveTowers(const XRect&) const override { return {}; }
    Trace& t;
};

class RecResult : public IBattleResult {
public:
    explicit RecResult(Trace& t) : t(t) {}
    void AddGetGold(Fix64 g) override { t.Add(base::Format("BattleResult.GetGold += {0}", static_cast<int32_t>(g))); }
    // Counts downwards from 0: losing 2 and then 1 leaves -3. The helper replaces a plain
    // subtraction, whose signed overflow would be undefined. Nothing is written to the trace.
    void HeroDropHpPoint(int32_t life) override { heroDropHpPoint = base::WrapSub(heroDropHpPoint, life); }
    void AddSpendGold(Fix64) override {}
    void AddKillTime(Fix64) override {}
    void AddHeroMoveCount(int32_t) override {}
    void WriteSyncState(BattleStateWriter&) const override {}
    int32_t heroDropHpPoint = 0;
    Trace& t;
};

// The battle-wide view, recording what the battle asks of it.
class RecFx : public IBattleFx {
public:
    // Knows no battle, only a trace, so one instance can serve both sides of a match and put their
    // view calls into a single order.
    explicit RecFx(Trace& t) : t(t) {}
    void SetTimeScale(float s) override {
        timeScale = s;
        t.Add(base::Format("TimeScale {0}", s));
    }
    void PlaySound(std::string_view n, bool) override { t.Add("Sound " + std::string(n)); }
    void PlayMusic(std::string_view id, bool) override { t.Add("Music " + std::string(id)); }
    void HideHeroView() override { t.Add("HideHeroView"); }
    void DisableStepper() override { t.Add("DisableStepper"); }
    float timeScale = 1.0f;
    Trace& t;
};

// Systems that record into `t`; each maker also records that it ran, to show the build order.
inline BattleSystems RecordingSystems(Trace& t, Knobs& k, std::shared_ptr<IBattleFx> fx = {}) {
    // The makers filled in below run later, when a Battle is constructed from these systems. They
    // capture t and k by reference, so both must still exist then and for as long as the fakes do.
    BattleSystems systems;
    BattleRules& s = systems.Rules;
    // Each maker takes a copy of this helper, because the local is gone by the time the maker
    // runs. The copy still refers to the caller's trace.
    auto made = [&t](const char* name) { t.Add(std::string("make ") + name); };
    s.Inputs = [&t, &k, made](Battle& b) {
        made("Inputs");
        return std::make_unique<RecInputs>(t, k, b);
    };
    s.Map = [&t, &k, made](Battle&) {
        made("Map");
        return std::make_unique<RecMap>(t, k);
    };
    s.BuildManager = [made](Battle&) {
        made("BuildManager");
        return std::make_unique<RecBuild>();
    };
    s.SpawnManager = [&t, &k, made](Battle& b) {
        made("SpawnManager");
        return std::make_unique<RecSpawn>(t, k, b);
    };
    s.BulletManager = [&t, made](Battle&) {
        made("BulletManager");
        return std::make_unique<RecBullets>(t);
    };
    s.Actions = [&t, made](Battle&) {
        made("Actions");
        return std::make_unique<RecActions>(t);
    };
    s.MapEventManager = [&t, &k, made](Battle&) {
        made("MapEventManager");
        return std::make_unique<RecMapEvents>(t, k);
    };
    s.MapLimit = [&t, made](Battle&) {
        made("MapLimit");
        return std::make_unique<RecInit<IMapLimit>>(t, "MapLimit");
    };
    s.HeroFeature = [&t, made](Battle&) {
        made("HeroFeature");
        return std::make_unique<RecHeroFeature>(t, "HeroFeature");
    };
    s.QuadTreeManager = [&t, made](Battle&) {
        made("QuadTreeManager");
        return std::make_unique<RecQuad>(t);
    };
    s.DungenCard = [&t, made](Battle&) {
        made("DungenCard");
        return std::make_unique<RecDungenCard>(t, "DungenCard");
    };
    s.PropController = [&t, made](Battle&) {
        made("PropController");
        return std::make_unique<RecProp>(t);
    };
    s.DefenseAI = [&t, made](Battle& b) {
        made("DefenseAI");
        return std::make_unique<RecAI>(t, b);
    };
    s.BattleResult = [&t, made](Battle&) {
        made("BattleResult");
        return std::make_unique<RecResult>(t);
    };
    // Skills and States are ready objects, not makers, so they leave no "make" line. Copies of the
    // systems share them.
    s.Skills = std::make_shared<BaseSkillFactory>();
    s.States = std::make_shared<StateRegistry>();
    BattleViews& v = systems.Views;
    // The two view interfaces have bodies of their own and are used directly, so being made is the
    // only thing they record here.
    v.StatBattleEnd = [made](Battle&) {
        made("StatBattleEnd");
        return std::make_unique<IStatBattleEnd>();
    };
    v.BattleGuide = [made](Battle&) {
        made("BattleGuide");
        return std::make_unique<IBattleGuide>();
    };
    // Without a view passed in, the side gets one that writes to its own trace. With one, view
    // calls go to whatever trace that view was given, while the rule fakes keep writing to t.
    v.Fx = fx ? fx : std::make_shared<RecFx>(t);
    return systems;
}

// A side keeps a reference to its configuration: the one with no rows outlives every test.
inline const table::Config& EmptyConfig() {
    static const table::Config config;
    return config;
}

// One side with its record, configuration and recording systems.
struct Side {
    // Members are destroyed in reverse order, so the battle goes before the record, knobs and
    // trace that it and its fakes refer to. Keep battle declared after them.
    Trace trace;
    Knobs knobs;
    BattleInfo info;
    // Null until Build has run, so the * and -> operators below may be used only after it.
    std::unique_ptr<Battle> battle;

    explicit Side(const table::Config& config, table::BattleType type = table::BattleType::Pve, int64_t uid = 1,
                  std::shared_ptr<IBattleFx> presentation = {}) {
        info.BattleType = type;
        info.Playerinfo.uid = uid;
        // A fixed seed, so a test draws the same random numbers on every run.
        info.RandomSeed = 12345;
        info.hero.ID = 1001;
        // Captures this and a reference to config: the Side must stay where it was made, and a
        // temporary configuration would be gone before Build uses it.
        build = [this, &config, presentation] {
            battle = std::make_unique<Battle>(info, config, RecordingSystems(trace, knobs, presentation));
        };
    }
    // Built on demand so tests can change the record and knobs first.
    void Build() { build(); }
    Battle& operator*() { return *battle; }
    Battle* operator->() { return battle.get(); }

private:
    std::function<void()> build;
};

}  // namespace battletest
