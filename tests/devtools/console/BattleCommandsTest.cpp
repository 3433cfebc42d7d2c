// The console's battle commands on real sides of the sample set: the battle screen's kit loads a
// sample set-up (the loader hands its sides to the console), and headless twins made through the
// facade are handed over with InitBattle. Lines go through DoString as a tester types them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "battle/run/BattleRun.h"
#include "battle/sim/map/MapEnemyInfos.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/SpawnManager.h"
#include "battle/view/hud/BattleCommonUI.h"
#include "battle/view/hud/BattlePauseSpeed.h"
#include "core/Debuger.h"
#include "core/Setting.h"
#include "core/ui/ListWidgets.h"
#include "core/ui/PanelLinks.h"
#include "devtools/console/GMSystem.h"
#include "engine/Time.h"
#include "tests/battle/view/BattleScreenKit.h"

namespace {

// The console panel's output as a recorder: what Print appends.
class OutputRecorder : public UIController, public ConsoleOutput {
public:
    std::string text;
    // Text is joined exactly as it arrives, line breaks included, and nothing clears it between
    // commands. A test that compares the whole text therefore empties it first, while the others
    // search in it.
    void AppendOutput(std::string_view t) override { text += t; }
    OffersView<&GMSystem::m_output> m_offersOutput{this};
};

class BattleCommands : public ::testing::Test {
protected:
    // The order matters. The recorder's panel is registered before LoadPanels can build it, and
    // the console is added before kit.Load, because the loader hands its sides to a console that
    // must already exist.
    BattleCommands() {
        kit.panels.Register(UIPanel::Gm, PanelRootKind::AutoSorted,
                            [](engine::UINode& root) { root.Add<OutputRecorder>(); });
        kit.panels.LoadPanels();
        gm = kit.panels.root()->AddComponent<GMSystem>();
        PanelLinks::Renew();
        output = kit.panels.ui().GetUI<OutputRecorder>(UIPanel::Gm);
        // A fatal ASSERT cannot be used in a constructor, so a failure here is reported but the
        // test body still runs.
        EXPECT_NE(output, nullptr);
        EXPECT_TRUE(kit.Load(kit.Setup("campaign-1011")));
    }

    // A headless side of the same set-up, handed to the console.
    std::unique_ptr<BattleRun> Twin(const std::string& setup = "campaign-1011",
                                    std::shared_ptr<const MapInfo> map = nullptr) {
        // With no map given, the twin plays on the map of the loaded scene. The caller owns the
        // returned run while the console gets a plain pointer into it, so the run has to stay
        // alive for as long as commands should reach it.
        BattleRun::SideSetup side;
        side.Info = kit.Setup(setup);
        side.Map = map ? std::move(map) : kit.Scene().OwnMap;
        auto run = BattleRun::Make(*kit.config, side);
        // Fatal assertions need a void function, so a run that could not be made is reported here
        // and comes back as null.
        EXPECT_TRUE(run.Ok()) << run.Error();
        if (!run) return nullptr;
        // The side's address is taken before the run is moved out. That is fine because the move
        // passes on the owning pointer and leaves the BattleRun itself where it is. The null
        // second argument means there is no opponent.
        gm->InitBattle(&(*run)->Side(0), nullptr);
        return std::move(run).Value();
    }

    // An Ok status says that the line ran, not that it changed anything: "KillUnit 99999" passes
    // here too. Tests therefore look at the battle or the output afterwards.
    void Run(const std::string& line) {
        base::Status s = gm->DoString(line);
        EXPECT_TRUE(s.Ok()) << line << ": " << s.Error();
    }

    testsupport::BattleScreenKit kit;
    GMSystem* gm = nullptr;
    OutputRecorder* output = nullptr;
};

TEST_F(BattleCommands, TheLoaderHandsItsSidesOverAndGoldIsAddedInWholeUnitsAndNeverBelowZero) {
    EXPECT_EQ(gm->LiveBattle(), &kit.Own());
    EXPECT_EQ(gm->LiveOpponentBattle(), nullptr);

    // From here on the console works on the twin, which replaces the side the loader handed over.
    auto run = Twin();
    Battle& b = (*run).Side(0);
    std::vector<Fix64> raised;
    // The handler writes to raised, which is declared earlier, so the subscription is destroyed
    // before the vector it refers to.
    auto sub = b.BattleEvent->GoldChanged.Subscribe([&](Fix64 g) { raised.push_back(g); });
    const int64_t before = b.Gold().RawValue();
    Run("AddGold 1000000000");
    // Raw gold counts 4096 to the unit, so 1000000000 units add 4096000000000, a sum that needs 64
    // bits.
    EXPECT_EQ(b.Gold().RawValue(), before + 4096000000000);
    // The largest 32-bit loss is typed twice, so the second one meets gold that the first has
    // already cut by more than the amount added above. The total must stop at 0 instead of going
    // negative.
    Run("AddGold -2147483648");
    Run("AddGold -2147483648");
    EXPECT_EQ(b.Gold().RawValue(), 0);
    ASSERT_FALSE(raised.empty());
    // The event carries the new total after the floor was applied, not the size of the loss.
    EXPECT_EQ(raised.back().RawValue(), 0);
    // The screen's own side was left alone.
    EXPECT_NE(kit.Own().Gold().RawValue(), b.Gold().RawValue());
}

TEST_F(BattleCommands, LifeRaisesTheMaximumFirstClampsAndALossDamages) {
    auto run = Twin();
    HeroProperty& p = *run->Side(0).Hero->Prop;
    // The sums below hold only for a hero who starts at full life, so the test stops here if that
    // is not so.
    ASSERT_EQ(p.Life, p.MaxLife);
    const int32_t full = p.Life;
    // At full life a gain would be lost to the clamp if the maximum were not raised first. Both
    // values must rise by 100.
    Run("AddLife 100");
    EXPECT_EQ(p.Life, full + 100);
    EXPECT_EQ(p.MaxLife, full + 100);
    // A loss leaves the maximum alone: full + 100 - 30 gives a life of full + 70 under a maximum
    // of full + 100.
    Run("AddLife -30");
    EXPECT_EQ(p.Life, full + 70);
    EXPECT_EQ(p.MaxLife, full + 100);
    // Added to the present life this would pass the 32-bit range, so both values must stop at
    // 2147483647 and not wrap to a negative life, which could end the battle.
    Run("AddLife 2147483647");
    EXPECT_EQ(p.Life, 2147483647);
    EXPECT_EQ(p.MaxLife, 2147483647);
    EXPECT_FALSE(run->IsOver());

    Run("AddMP 50");
    const int32_t mp = run->Side(0).Hero->Prop->MovePoint();
    Run("AddMP 2147483647");
    EXPECT_EQ(run->Side(0).Hero->Prop->MovePoint(), 2147483647);
    // 2147483647 - 2147483648 is -1, which must be stored as 0.
    Run("AddMP -2147483648");
    EXPECT_EQ(run->Side(0).Hero->Prop->MovePoint(), 0);
    EXPECT_GE(mp, 50);
}

TEST_F(BattleCommands, SetWaveStoresTheWaveBeforeTheOneAskedForWithinTheMap) {
    // The sample map's last wave repeated up to ten waves.
    std::shared_ptr<MapInfo> tenWaves = kit.Scene().OwnMap->Clone();
    // A reference into the cloned map, so the waves appended below end up in the map given to the
    // twin.
    std::vector<SheetInfo>& waves = tenWaves->MapEnemyInfos->EnemyInfoList;
    while (waves.size() < 10) waves.push_back(waves.back());
    auto run = Twin("campaign-1011", tenWaves);
    auto* spawner = dynamic_cast<SpawnManager*>(run->Side(0).SpawnManager.get());
    ASSERT_NE(spawner, nullptr);
    const int32_t total = spawner->TotalWave();
    // Ten waves here show that the twin plays the map passed in and not the scene's own, and the
    // upper limit of 8 in the cases rests on this number.
    ASSERT_EQ(total, 10);
    struct Case {
        const char* line;
        int32_t stored;
    };
    // The stored value is the typed wave less 2, kept between 0 and 8. Wave 3 has index 2 and the
    // wave before it index 1; wave 50 is held to the last wave, 10, and gives 8. The two 32-bit
    // extremes check that the arithmetic does not wrap.
    for (const Case& c : {Case{"SetWave 3", 1}, Case{"SetWave 0", 0}, Case{"SetWave 1", 0}, Case{"SetWave 50", 8},
                          Case{"SetWave -2147483648", 0}, Case{"SetWave 2147483647", 8}}) {
        SCOPED_TRACE(c.line);
        Run(c.line);
        EXPECT_EQ(spawner->CurWave(), c.stored);
    }
}

TEST_F(BattleCommands, UnitsAreFoundByIdSpawnedAtTheRoadStartAndKilledButTheHeroIsLeftAlone) {
    auto run = Twin();
    Battle& b = run->Side(0);
    const int32_t heroId = b.Hero->Prop->ID;
    const size_t monsters = b.Monsters.size();

    // A new unit takes the number after the present unit count, so this has to be read before the
    // spawn.
    const int32_t next = b.UnitCount() + 1;
    // The spawn commands take the id of a configuration row, whereas KillUnit and the skill
    // commands take the id of a unit in the battle.
    const int32_t monsterRow = kit.config->Monster.front().id;
    Run("SpawnOneMonster " + std::to_string(monsterRow));
    EXPECT_NE(output->text.find("spawnMonster ID:" + std::to_string(next) + "\n"), std::string::npos) << output->text;
    ASSERT_EQ(b.Monsters.size(), monsters + 1);
    Run("SpawnMonster " + std::to_string(monsterRow));
    EXPECT_EQ(b.Monsters.size(), monsters + 2);
    // SpawnMonster adds its monster without printing an id; SpawnOneMonster alone reports one.
    EXPECT_EQ(output->text.find("spawnMonster ID:" + std::to_string(next + 1)), std::string::npos);

    const int64_t gold = b.Gold().RawValue();
    Run("KillUnit " + std::to_string(next));
    // The battle is stepped once before the gold is compared, so that a reward paid during the
    // step would show up as well.
    run->Step();
    EXPECT_EQ(b.Gold().RawValue(), gold) << "a console kill earns no gold";

    Run("KillUnit " + std::to_string(heroId));
    EXPECT_FALSE(b.Hero->IsDead);
    const int32_t skill = kit.config->ActiveSkill.back().id;
    const size_t skills = b.Hero->ActiveSkills.size();
    Run("AddActiveSkill " + std::to_string(heroId) + " " + std::to_string(skill));
    EXPECT_EQ(b.Hero->ActiveSkills.size(), skills + 1);

    output->text.clear();
    // Both commands look the unit up first and print the same line when there is none. The second
    // one's skill id is not reported on.
    Run("KillUnit 99999");
    Run("AddPassiveSkill 99999 1");
    EXPECT_EQ(output->text, "no unit with id:99999\nno unit with id:99999\n");

    // Not a card dungeon: no deck, nothing happens.
    EXPECT_EQ(b.DungenCard, nullptr);
    Run("DrawCard");
    Run("DrawTech");
}

TEST_F(BattleCommands, EveryBattleCommandAfterTheBattleIsFreedDoesNothing) {
    auto run = Twin();
    // Freeing the run must make LiveBattle null. The console does not fall back to the loader's
    // side, although that one is still alive in the kit.
    run.reset();
    EXPECT_EQ(gm->LiveBattle(), nullptr);
    for (const char* line :
         {"AddGold 5", "AddLife 5", "AddMP 5", "SetWave 3", "ResetSkillCD", "SpawnMonster 1", "SpawnOneMonster 1",
          "KillUnit 1", "AddActiveSkill 1 1", "AddPassiveSkill 1 1", "DrawCard", "DrawTech", "1"})
        Run(line);
    // In a live battle "KillUnit 1" would print a line if no unit had that id. Without a battle
    // even that message must stay out.
    EXPECT_EQ(output->text, "");
}

TEST_F(BattleCommands, AReplayOfTheInputLogLacksTheConsolesGold) {
    auto played = Twin();
    for (int i = 0; i < 20; ++i) played->Step();
    // This is a copy. A reference would grow along with the log and make the size check below pass
    // whatever the command did.
    const BattleRecord::InputLog before = played->Info().BattleRecord->Inputs;
    Run("AddGold 1000");
    EXPECT_EQ(played->Info().BattleRecord->Inputs.size(), before.size()) << "the command records no input";
    for (int i = 0; i < 20; ++i) played->Step();

    BattleRun::SideSetup side;
    side.Info = kit.Setup("campaign-1011");
    side.Map = kit.Scene().OwnMap;
    // The log is taken after all 40 steps of the played run, and the replay is stepped 40 times
    // too, so the two sides are compared at the same moment.
    side.Inputs = played->Info().BattleRecord->Inputs;
    auto replay = BattleRun::Make(*kit.config, side);
    ASSERT_TRUE(replay.Ok()) << replay.Error();
    for (int i = 0; i < 40; ++i) (*replay)->Step();
    // The replay ends exactly 1000 units short, because the console's gold changed the battle
    // without leaving an input to play back.
    EXPECT_EQ((*replay)->Side(0).Gold().RawValue() + 1000 * Fix64::ONE, played->Side(0).Gold().RawValue());
}

TEST_F(BattleCommands, AddLifeReachesBothSidesOfARobotPair) {
    auto own = kit.Setup("pvp-robot-pair", 0);
    auto other = kit.Setup("pvp-robot-pair", 1);
    BattleRun::SideSetup a{own, kit.Scene().OwnMap, {}};
    BattleRun::SideSetup b{other, kit.Scene().OwnMap, {}};
    auto pair = BattleRun::MakePair(*kit.config, a, b);
    ASSERT_TRUE(pair.Ok()) << pair.Error();
    gm->InitBattle(&(*pair)->Side(0), &(*pair)->Side(1));
    // Both sides are read before the command, since a robot's hero need not start at full life.
    std::vector<int32_t> life, max;
    for (size_t s = 0; s < 2; ++s) {
        life.push_back((*pair)->Side(s).Hero->Prop->Life);
        max.push_back((*pair)->Side(s).Hero->Prop->MaxLife);
    }
    Run("AddLife 100");
    for (size_t s = 0; s < 2; ++s) {
        EXPECT_EQ((*pair)->Side(s).Hero->Prop->Life, life[s] + 100) << s;
        // The maximum rises only as far as the new life needs. A life of 80 out of 200 would
        // become 180 out of 200, while 200 out of 200 would become 300 out of 300.
        EXPECT_EQ((*pair)->Side(s).Hero->Prop->MaxLife, std::max(max[s], life[s] + 100)) << s;
    }
}

TEST_F(BattleCommands, SwitchesAndTheFrameRateMeter) {
    Run("SkipPve true");
    Run("StartAI true");
    Run("AIRandomBuild true");
    Run("AppointTowerId 306");
    EXPECT_TRUE(Setting::SkipPve);
    EXPECT_TRUE(Setting::IsAIStart);
    EXPECT_TRUE(Setting::ISAIRandomCreat);
    EXPECT_EQ(Setting::AppointTowerID, 306);
    // The settings are static and outlive this test, so they are switched back for the tests that
    // run after it.
    Run("SkipPve false");
    Run("StartAI false");
    Run("AIRandomBuild false");
    Run("AppointTowerId 0");

    ASSERT_EQ(kit.panels.root()->GetComponent<Fps>(), nullptr);
    Run("DebugOn false");
    EXPECT_FALSE(Debuger::DebugOn);
    // The meter does not exist until it is first switched on, and it is added to the panel root
    // even while debugging is off.
    Run("ShowFps true");
    Fps* fps = kit.panels.root()->GetComponent<Fps>();
    ASSERT_NE(fps, nullptr);
    EXPECT_TRUE(fps->enabled());
    Run("DebugOn true");
    EXPECT_TRUE(fps->ShowFps);
    EXPECT_TRUE(Debuger::DebugOn);
    // Sixty frames of 0.02 s amount to 50 frames a second. The later runs use 0.05 s, or 20 a
    // second, so a meter that is still measuring would show another value.
    kit.panels.Step(60, 0.02);
    const float measured = fps->value;
    Run("ShowFps false");
    EXPECT_FALSE(fps->enabled());
    kit.panels.Step(60, 0.05);
    EXPECT_EQ(fps->value, measured) << "a switched-off meter keeps its last value";
    Run("ShowFps true");
    EXPECT_TRUE(fps->enabled());
    kit.panels.Step(60, 0.05);
    EXPECT_NE(fps->value, measured) << "measuring resumes";
}

// The loaded screen's pause-and-speed widget takes the typed speed into its current step; a
// screen whose hub holds no widget leaves the time scale to the command; a widget no battle has
// set up is left as it is.
TEST_F(BattleCommands, SetSpdReplacesTheWidgetsCurrentStepOrSetsTheTimeScaleWithoutOne) {
    BattlePauseSpeed& speeds = *kit.Screen().BattleCommonUI->BattlePauseSpeed.get();
    // A missing object counts as not shown.
    const auto shown = [](const engine::GameObject* go) { return go && go->activeSelf(); };
    struct Case {
        const char* line;
        bool paused;
        float scale;  // the time scale afterwards
        bool text;    // "x<spd>" shown, else the 1x image
    };
    // Paused, the time scale stays 0 while the widget's current step and its label still take the
    // typed speed.
    for (const Case& c : {Case{"SetSpd 5", false, 5, true}, Case{"SetSpd 1", false, 1, false},
                          Case{"SetSpd 5", true, 0, true}, Case{"SetSpd 1", true, 0, false}}) {
        SCOPED_TRACE(std::string(c.line) + (c.paused ? " paused" : ""));
        // The button toggles, so it is pressed only when the widget's state differs from the one
        // the case wants.
        if (speeds.IsPause() != c.paused) speeds.PauseButton->Press();
        Run(c.line);
        const float spd = c.text ? 5.0f : 1.0f;
        // The step counter is taken modulo the length of the list to find the entry in use.
        EXPECT_EQ(speeds.Spds[static_cast<size_t>(speeds.spd) % speeds.Spds.size()], spd);
        EXPECT_EQ(engine::Time::timeScale(), c.scale);
        EXPECT_EQ(shown(speeds.SpeedText->gameObject()), c.text);
        EXPECT_EQ(shown(speeds.SpeedImage.get()), !c.text);
        if (c.text) {
            EXPECT_EQ(speeds.SpeedText->text(), "x5");
        }
    }
    speeds.PauseButton->Press();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "resuming applies the entry the console left";

    speeds.setUp = false;
    // A copy, to show that the command leaves the whole list alone.
    const std::vector<float> list = speeds.Spds;
    Run("SetSpd 3");
    EXPECT_EQ(speeds.Spds, list);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "a widget never set up changes nothing";

    // The hub no longer holds the widget, so the speeds reference is not used from here on.
    kit.Screen().BattleCommonUI->BattlePauseSpeed = nullptr;
    Run("SetSpd 2.5");
    EXPECT_EQ(engine::Time::timeScale(), 2.5f);
    // The time scale belongs to the engine and not to this test, so it is left at 1.
    Run("SetSpd 1");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
