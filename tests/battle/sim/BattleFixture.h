/*
 * Builds a battle whose attached systems are replaced by small fakes. Side owns the trace, the
 * knobs and the battle record, and Build passes them to a new Battle together with the makers from
 * RecordingSystems. The fakes keep references to the shared trace and knobs: calls go into the
 * trace as text, and answers come from the knobs. Build has to run before the battle is used
 * through Side's operators.
 */
#pragma once
// A battle side with recording fakes in every attached system: each call writes one line to a
// shared trace, so tests can read what ran in which order.
#include <memory>
#include <string>
#include <vector>

#include "base/Format.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/battle/BattleSystems.h"
#include "config/Config.h"

namespace battletest {

struct Trace {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    // Lines that start with prefix, in order.
    std::vector<std::string> Only(const std::string& prefix) const {
        std::vector<std::string> out;
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test. "Music" finds "Music boss" but not "HideHeroView", and an empty prefix
        // returns all lines.
        for (const auto& l : lines)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
};

// The answers the fakes give. They are read through a reference at the time of each call, so a
// change made after Build still counts from the next call.
struct Knobs {
    int32_t mapInitGold = 100;
    BattleGrid heroPath{3, 4};
    int32_t validEndIndex = 7;
    bool inputsArrived = true;
    int32_t receivedFrames = 0;
    Fix64 pvpSpawnTime = Fix64(5);
    bool hasUfo = false;
    // The fake spawner draws one random number per frame and adds it to the gold.
    bool spawnerDraws = false;
};

class RecMap : public IBattleMap {
public:
    RecMap(Trace& t, Knobs& k) : t(t), k(k) {}
    void Init() override { t.Add("Map.Init"); }
    // Getters like this one leave no line in the trace, so tests that compare whole traces need
    // not care how often they are called.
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
        // Recorded before the answer is given, so a check that reports missing inputs shows up in
        // the trace too.
        t.Add(base::Format("CheckInput {0}", b.Frame()));
        return k.inputsArrived;
    }
    int32_t ReceivedFrameCount() const override { return k.receivedFrames; }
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
        // Takes a number from the battle's own generator, so the gold reflects the random
        // sequence: runs that draw different numbers end up with different gold.
        if (k.spawnerDraws) b.Gold(b.Gold() + Fix64(b.Random->Next(100)));
        // The fake has to step the timer itself, as the real work of a spawner is left out;
        // otherwise its Update would never advance it.
        SpawnTimer.Update();
    }
    Fix64 PvpSpawnTime() const override { return k.pvpSpawnTime; }
    void SpawnWave(const std::vector<int32_t>& args) override {
        // Only the first argument is recorded, with the frame: {4, 9} in frame 30 gives "SpawnWave
        // 4 @30". An empty list is written as -1, because reading args[0] from it would be
        // undefined.
        t.Add(base::Format("SpawnWave {0} @{1}", args.empty() ? -1 : args[0], b.Frame()));
    }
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

class RecActions : public IActions {
public:
    explicit RecActions(Trace& t) : t(t) {}
    ::Hero* SpawnHero(int32_t heroID, FixVector2 pos) override {
        // The casts drop the fraction, so positions are recorded in whole units: hero 1001 at
        // (3.5, 4) reads "SpawnHero 1001 (3,4)".
        t.Add(base::Format("SpawnHero {0} ({1},{2})", heroID, static_cast<int32_t>(pos.x), static_cast<int32_t>(pos.y)));
        // No unit is created, so whoever uses the result has to cope with a null hero.
        return nullptr;
    }
    Trace& t;
};

class RecMapEvents : public IMapEventManager {
public:
    RecMapEvents(Trace& t, Knobs& k) : t(t), k(k) {}
    void Init() override { t.Add("MapEventManager.Init"); }
    bool HasUfoEvent() const override { return k.hasUfo; }
    Trace& t;
    Knobs& k;
};

// One fake for the interfaces where recording Init is enough. Base picks the interface and must
// leave no other pure virtual method open, or make_unique below will not compile.
template <class Base = IBattlePart>
class RecInit : public Base {
public:
    RecInit(Trace& t, std::string name) : t(t), name(std::move(name)) {}
    void Init() override { t.Add(name + ".Init"); }
    Trace& t;
    std::string name;
};
using RecPart = RecInit<>;

class RecProp : public IPropController {
public:
    explicit RecProp(Trace& t) : t(t) {}
    void Init() override { t.Add("PropController.Init"); }
    void Update() override { t.Add("PropController.Update"); }
    Trace& t;
};

class RecAI : public IDefenseAI {
public:
    RecAI(Trace& t, Battle& b) : t(t), b(b) {}
    void Init() override { t.Add("DefenseAI.Init"); }
    // The frame is part of the line, so a test can see in which frames the AI was stepped.
    void Update() override { t.Add(base::Format("DefenseAI.Update @{0}", b.Frame())); }
    void SetStartAI(bool start) override { t.Add(base::Format("DefenseAI.StartAI {0}", start)); }
    Trace& t;
    Battle& b;
};

class RecQuad : public IQuadTreeManager {
public:
    explicit RecQuad(Trace& t) : t(t) {}
    void Init() override { t.Add("QuadTreeManager.Init"); }
    void Update() override { t.Add("QuadTreeManager.Update"); }
    Trace& t;
};

class RecResult : public IBattleResult {
public:
    explicit RecResult(Trace& t) : t(t) {}
    // Whole part only: a gain of 2.5 is written as 2, so adding up the lines can fall short of the
    // real total.
    void AddGetGold(Fix64 g) override { t.Add(base::Format("BattleResult.GetGold += {0}", static_cast<int32_t>(g))); }
    Trace& t;
};

class RecPresentation : public IBattlePresentation {
public:
    explicit RecPresentation(Trace& t) : t(t) {}
    void SetTimeScale(float s) override {
        // Kept as a value as well, so a test can read the latest scale without parsing the trace.
        timeScale = s;
        t.Add(base::Format("TimeScale {0}", s));
    }
    void PlaySound(std::string_view n) override { t.Add("Sound " + std::string(n)); }
    // The second argument is ignored, and the request is always reported as successful.
    bool PlayMusic(std::string_view id, bool) override {
        t.Add("Music " + std::string(id));
        return true;
    }
    void HideHeroView() override { t.Add("HideHeroView"); }
    void DisableStepper() override { t.Add("DisableStepper"); }
    float timeScale = 1.0f;
    Trace& t;
};

// Systems that record into `t`; each maker also records that it ran, to show the build order.
inline BattleSystems RecordingSystems(Trace& t, Knobs& k, std::shared_ptr<IBattlePresentation> presentation = {}) {
    BattleSystems s;
    // The makers run after this function has returned, so they hold their own copy of this helper.
    // The trace and knobs are captured by reference and must outlive the makers and the systems
    // they build.
    auto made = [&t](const char* name) { t.Add(std::string("make ") + name); };
    // The "make" line is written when the maker runs, ahead of anything the new fake records. The
    // fakes that take the battle only store the reference in their constructor, so they ask
    // nothing of a battle that may still be under construction.
    s.Inputs = [&t, &k, made](Battle& b) { made("Inputs"); return std::make_unique<RecInputs>(t, k, b); };
    s.Map = [&t, &k, made](Battle&) { made("Map"); return std::make_unique<RecMap>(t, k); };
    s.BuildManager = [&t, made](Battle&) { made("BuildManager"); return std::make_unique<RecPart>(t, "BuildManager"); };
    s.SpawnManager = [&t, &k, made](Battle& b) { made("SpawnManager"); return std::make_unique<RecSpawn>(t, k, b); };
    s.BulletManager = [&t, made](Battle&) { made("BulletManager"); return std::make_unique<RecBullets>(t); };
    s.Actions = [&t, made](Battle&) { made("Actions"); return std::make_unique<RecActions>(t); };
    s.MapEventManager = [&t, &k, made](Battle&) { made("MapEventManager"); return std::make_unique<RecMapEvents>(t, k); };
    s.MapLimit = [&t, made](Battle&) { made("MapLimit"); return std::make_unique<RecPart>(t, "MapLimit"); };
    s.HeroFeature = [&t, made](Battle&) { made("HeroFeature"); return std::make_unique<RecInit<IHeroFeature>>(t, "HeroFeature"); };
    s.QuadTreeManager = [&t, made](Battle&) { made("QuadTreeManager"); return std::make_unique<RecQuad>(t); };
    s.DungenCard = [&t, made](Battle&) { made("DungenCard"); return std::make_unique<RecPart>(t, "DungenCard"); };
    s.PropController = [&t, made](Battle&) { made("PropController"); return std::make_unique<RecProp>(t); };
    s.DefenseAI = [&t, made](Battle& b) { made("DefenseAI"); return std::make_unique<RecAI>(t, b); };
    s.StatBattleEnd = [&t, made](Battle&) { made("StatBattleEnd"); return std::make_unique<RecInit<IStatBattleEnd>>(t, "StatBattleEnd"); };
    s.BattleResult = [&t, made](Battle&) { made("BattleResult"); return std::make_unique<RecResult>(t); };
    s.BattleGuide = [&t, made](Battle&) { made("BattleGuide"); return std::make_unique<RecPart>(t, "BattleGuide"); };
    // Created right here and not by a maker, so it leaves no "make" line. If a test passes its own
    // presentation, sounds, music and time scale reach the trace only if that object writes them
    // there.
    s.Presentation = presentation ? presentation : std::make_shared<RecPresentation>(t);
    return s;
}

// One side with its record, configuration and recording systems.
struct Side {
    Trace trace;
    Knobs knobs;
    BattleInfo info;
    // Declared after the trace, knobs and record: members are destroyed in reverse order, so the
    // battle goes while the things its fakes refer to still exist.
    std::unique_ptr<Battle> battle;

    explicit Side(const table::Config& config, table::BattleType type = table::BattleType::Pve, int64_t uid = 1,
                  std::shared_ptr<IBattlePresentation> presentation = {}) {
        info.BattleType = type;
        info.Playerinfo.uid = uid;
        // A fixed seed gives sides built the same way the same starting point, so their runs can
        // be compared.
        info.RandomSeed = 12345;
        info.hero.ID = 1001;
        // Captures this and the configuration by reference. The Side must therefore stay at its
        // address, and the configuration must still exist when Build is called.
        build = [this, &config, presentation] {
            // A second Build replaces the battle but does not clear the trace, so lines of both
            // battles end up in it.
            battle = std::make_unique<Battle>(info, config, RecordingSystems(trace, knobs, presentation));
        };
    }
    // Built on demand so tests can change the record and knobs first.
    void Build() { build(); }
    // The battle is null until Build has run, so neither operator may be used before that.
    Battle& operator*() { return *battle; }
    Battle* operator->() { return battle.get(); }

private:
    std::function<void()> build;
};

}  // namespace battletest
