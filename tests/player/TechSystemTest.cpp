// The tech manager on a loaded player: unlocking by pieces, upgrades and their refusals, the end
// of an upgrade job on the engine's frames, the tower grade, the upgrade marker and the towers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TechFixture.h"
#include "protocol/meta/tasks.h"
#include "protocol/meta/techs.h"

namespace techtest {
namespace {

// The tower info panel and the main screen as the tech manager sees them.
class RecordingView : public TechView {
public:
    // The co_return makes this a coroutine with no wait of its own, so one run of the effect adds
    // one to the count and ends.
    engine::Routine ShowTowerEffect() override {
        ++effects;
        co_return;
    }
    // Each call is kept in order, so a test can tell a marker never shown from one shown as false.
    void ShowTechMarker(bool shown) override { markers.push_back(shown); }
    int effects = 0;
    std::vector<bool> markers;
};

// The tests load the player they need and then drive the manager directly or by stepping frames.
// Gem stones and crystals that a load does not list start at 1000 each, which the expected
// balances below rely on.
class TechSystemTest : public TechFixture {};

TEST_F(TechSystemTest, TheFirstPieceUnlocksATowerWithItsWeaponAndAWeaponSilently) {
    Load({});
    std::vector<int32_t> newTowers;
    auto sub = techs->OnGetNewTower.Subscribe([&](int32_t tower) { newTowers.push_back(tower); });

    // The item manager unlocks the tech as the piece arrives; asked again, nothing is left to unlock.
    items->AddItem(kCannonPiece, 1, false);
    // AddItem alone leads to the unlock, so the explicit check that follows finds the tower
    // already owned and returns false.
    EXPECT_EQ(Level(kCannon), 1);
    EXPECT_FALSE(techs->CheckUnlockTech(kCannon));
    EXPECT_EQ(Level(kCannonGun), 1) << "the weapon that comes with the tower";
    EXPECT_EQ(PopUps(), (Strings{"ShowNewTower:101,"}));
    // The event carries the tower alone, although the gun was gained by the same piece.
    EXPECT_EQ(newTowers, (std::vector<int32_t>{101}));
    ASSERT_EQ(towers->m_towers().size(), 1u) << "weapons never make towers";
    EXPECT_EQ(towers->m_towers().at(101).m_tower_level, 1);

    items->AddItem(kCannonPiece, 1, false);
    EXPECT_FALSE(techs->CheckUnlockTech(kCannon)) << "a second piece";
    EXPECT_EQ(PopUps().size(), 1u);
    EXPECT_EQ(newTowers.size(), 1u);

    items->AddItem(kLonePiece, 1, false);
    EXPECT_EQ(Level(kLoneWeapon), 1);
    EXPECT_EQ(PopUps().size(), 1u) << "no pop-up for a weapon";
    // The lone weapon is gained like the tower, by its first piece, but neither the pop-up count
    // nor the new-tower event moves.
    EXPECT_EQ(newTowers.size(), 1u);
    EXPECT_FALSE(techs->CheckUnlockTech(4040)) << "a type without its row";
}

TEST_F(TechSystemTest, TheLoadUnlocksByPiecesAndTheTowersFollowEveryTechChangeFromThen) {
    Load({{kArcher, 2}}, {{kCannonPiece, 3}});
    EXPECT_EQ(Level(kCannon), 1) << "held pieces unlock at the load";
    EXPECT_EQ(Level(kArcher), 2);
    ASSERT_EQ(towers->m_towers().size(), 2u);
    EXPECT_EQ(towers->m_towers().at(102).m_tower_level, 2);

    // A second load subscribes nothing more.
    const size_t listeners = techs->on_tech_change.Count();
    // This load replaces the player while the managers live on. If it subscribed again, the
    // listener count would grow with each load and every later change would be handled more than
    // once.
    Load({{kArcher, 3}});
    EXPECT_EQ(techs->on_tech_change.Count(), listeners);
    // The level is written straight into the record, which tells nobody; the towers pick it up
    // when the event is raised on the next line.
    Player().m_techs.at(kArcher).m_tech_level = 1;
    techs->on_tech_change.Raise();
    EXPECT_EQ(towers->m_towers().at(102).m_tower_level, 1);
}

// needGemStone is the number of gem stones to be bought with crystals, at 10 crystals each. The
// level costs 300, so buying 120 leaves 300 - 120 = 180 to spend and costs 1200 crystals. Buying
// 400 leaves nothing to spend, not a negative amount, and still costs 4000.
struct UpgradeCase {
    const char* name;
    int32_t needGemStone;
    int32_t gemStonesSpent;
    int32_t crystalsSpent;
};

TEST_F(TechSystemTest, AnUpgradeSpendsTheLevelsCostsRaisesAtOnceAndStartsItsJob) {
    // The time is read once for all the cases, and each job's start and each request must equal
    // it; the test steps no frame in between.
    const int32_t now = GameTime::GameSystemTime();
    for (const UpgradeCase& c :
         {UpgradeCase{"all gem stones held", 0, 300, 0}, UpgradeCase{"some bought", 120, 180, 1200},
          UpgradeCase{"more bought than the level takes", 400, 0, 4000}}) {
        SCOPED_TRACE(c.name);
        Load({{kCannon, 2}}, {{kCannonPiece, 25}, {kCrystal, 5000}});
        workers->AddWorker(3);
        // The sink keeps its messages across loads, so each case compares with the count it found
        // and not with zero.
        const size_t sent = Sent(103).size();
        ASSERT_TRUE(techs->UpgradeTech(kCannon, c.needGemStone));
        EXPECT_EQ(Level(kCannon), 3) << "at once";
        // The cost tables start at index 0 for level 1, so an upgrade from level 2 pays entry 1.
        // The same index gives the job's time below.
        EXPECT_EQ(Held(kCannonPiece), 25 - kCannonPieces[1]);
        EXPECT_EQ(Held(kGemStone), 1000 - c.gemStonesSpent);
        EXPECT_EQ(Held(kCrystal), 5000 - c.crystalsSpent);
        ASSERT_EQ(Player().m_wokers.size(), 1u);
        const WorkingModel& job = Player().m_wokers[0];
        EXPECT_EQ(job.m_tech_prop_type, kCannon);
        EXPECT_EQ(job.m_start_time, now);
        EXPECT_EQ(job.m_upgrade_time, kCannonTime[1]) << "the old level's time";
        // Three workers are free but the job takes one, the first hired.
        EXPECT_EQ(job.m_workers, (std::vector<int32_t>{1}));
        ASSERT_EQ(Sent(103).size(), sent + 1);
        const auto& request = kit.sink().sent.back();
        SprotoType::UpgradeTech::request decoded(request.bytes);
        EXPECT_EQ(decoded.tech_type(), kCannon);
        // The request repeats the job's own start time, so both ends count the upgrade from the
        // same second.
        EXPECT_EQ(decoded.start_ts(), now);
        EXPECT_EQ(PassPoints(), (std::vector<std::string>{"daily 12: 1"}));
    }
    // One message for each of the three cases, since loading a new player does not empty the sink.
    EXPECT_EQ(Sent(SprotoType::UpdateDailyTask::Tag).size(), 3u);
}

TEST_F(TechSystemTest, ARefusedUpgradeSpendsNothing) {
    struct Case {
        const char* name;
        int32_t type;
        int32_t level;  // owned level, 0 not owned
        int32_t pieces;
        int32_t gemStones;  // held
        int32_t need;
        const char* script;  // nullptr: the sample script
        const char* tip;     // nullptr: none
    };
    // The short cases miss by one: level 1 takes 10 pieces and 100 gem stones, and the cases hold
    // 9 and 99. The last case could pay in full but asks to buy 50 gem stones while the script
    // gives no price.
    const Case cases[] = {
        {"at the maximum", kCannon, 5, 500, 9000, 0, nullptr, "At the top"},
        {"too few pieces", kCannon, 1, 9, 9000, 0, nullptr, "Too few pieces"},
        {"too few gem stones", kCannon, 1, 10, 99, 0, nullptr, nullptr},
        {"not owned", kArcher, 0, 50, 9000, 0, nullptr, nullptr},
        {"no crystal price", kCannon, 1, 10, 9000, 50, "return {}", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.script) {
            ASSERT_TRUE(lua->RunConfigScript(c.script));
        }
        std::vector<std::pair<int32_t, int32_t>> owned;
        if (c.level > 0) owned.push_back({c.type, c.level});
        Load(owned, {{kGemStone, c.gemStones}, {kCannonPiece, c.pieces}, {kArcherPiece, c.pieces}});
        // The archer's held pieces would unlock it at the load.
        if (c.level == 0) Player().m_techs.erase(c.type);
        // Both counts are taken after the load, so that whatever the load itself sends or shows is
        // not charged to the refused upgrade.
        const size_t tips = RedTips().size();
        const size_t sent = kit.sink().sent.size();
        EXPECT_FALSE(techs->UpgradeTech(c.type, c.need));
        EXPECT_EQ(Level(c.type), c.level);
        EXPECT_EQ(Held(kCannonPiece), c.pieces);
        EXPECT_EQ(Held(kGemStone), c.gemStones);
        EXPECT_EQ(Held(kCrystal), 1000);
        EXPECT_TRUE(Player().m_wokers.empty());
        EXPECT_EQ(kit.sink().sent.size(), sent);
        if (c.tip) {
            ASSERT_EQ(RedTips().size(), tips + 1);
            EXPECT_EQ(RedTips().back(), c.tip);
        } else {
            // A refusal for want of gem stones shows no red tip here, unlike the readiness check
            // in the next test, which has a text for it.
            EXPECT_EQ(RedTips().size(), tips);
        }
        if (c.script) {
            // The script state outlives the case, so the sample prices are put back before another
            // case or check reads them.
            ASSERT_TRUE(lua->RunConfigScript(SampleScript()));
        }
    }
    EXPECT_TRUE(Sent(SprotoType::UpdateDailyTask::Tag).empty());
    EXPECT_TRUE(TraceOf("TaskSystem").empty());
}

TEST_F(TechSystemTest, TheReadinessTellsItsReasonOnlyWhenAsked) {
    struct Case {
        const char* name;
        int32_t level;
        int32_t pieces;
        int32_t gemStones;
        const char* tip;  // nullptr: ready
    };
    // Level 2 takes 20 pieces and 300 gem stones. The first case holds exactly that and is ready;
    // 19 pieces or 299 gem stones are one short.
    for (const Case& c : {Case{"ready", 2, 20, 300, nullptr}, Case{"at the maximum", 5, 999, 9999, "At the top"},
                          Case{"short of pieces", 2, 19, 9999, "Too few pieces"},
                          Case{"short of gem stones", 2, 20, 299, "Too few gem stones"}}) {
        SCOPED_TRACE(c.name);
        Load({{kCannon, c.level}}, {{kCannonPiece, c.pieces}, {kGemStone, c.gemStones}});
        const size_t tips = RedTips().size();
        // The quiet call comes first, so the unchanged tip count proves that the flag, and not the
        // result, decides whether the reason is shown.
        EXPECT_EQ(techs->ReadyUpgradeTech(kCannon, false), c.tip == nullptr);
        EXPECT_EQ(RedTips().size(), tips);
        EXPECT_EQ(techs->ReadyUpgradeTech(kCannon, true), c.tip == nullptr);
        if (c.tip) {
            EXPECT_EQ(RedTips().back(), c.tip);
        }
        // The piece check ignores gem stones, so it holds in the case that lacks them, but at
        // level 5 it is false even with 999 pieces, as there is no next level to pay for.
        EXPECT_EQ(techs->IsHaveEnoughPiece(kCannon), c.level < 5 && c.pieces >= 20);
    }
}

TEST_F(TechSystemTest, AJobsEndShowsTheGradeItReachedAndGrantsMuseumExperienceForTowersOnly) {
    RecordingView tower, main;
    techs->m_views.Set(UIPanel::InfoTower, &tower);
    techs->m_views.Set(UIPanel::Main, &main);
    // The stock covers all three upgrades below, so none of them is refused for its costs.
    Load({{kCannon, 2}, {kCannonGun, 1}}, {{kCannonPiece, 500}, {kGunPiece, 500}, {kGemStone, 9000}});
    workers->AddWorker(3);
    std::vector<int32_t> museumExp;
    auto granted = museum->onAddExp.Subscribe([&](int32_t exp) { museumExp.push_back(exp); });
    Strings events;
    auto changed = techs->on_tech_change.Subscribe([&] { events.push_back("change"); });
    auto finished =
        techs->on_tech_finish().Subscribe([&](int32_t t) { events.push_back("finish " + std::to_string(t)); });

    // 2 -> 3 reaches battle level 2: the pop-up.
    ASSERT_TRUE(techs->UpgradeTech(kCannon, 0));
    // The level rises when the upgrade starts, not when its job ends. Whatever that start raised
    // is dropped here, so the list below holds the events of the job's end alone.
    events.clear();
    // One second past the old level's time makes sure a frame runs after the job is over; the end
    // is noticed on a frame, not by the clock itself.
    kit.StepSeconds(kCannonTime[1] + 1);
    EXPECT_EQ(events, (Strings{"change", "finish 101"}));
    EXPECT_EQ(PopUps(), (Strings{"ShowTowerUp:101,3,"}));
    EXPECT_EQ(museumExp, std::vector<int32_t>{20});
    EXPECT_EQ(tower.effects, 0);

    // 3 -> 4 stays at battle level 2: the tip and the tower panel's effect instead.
    ASSERT_TRUE(techs->UpgradeTech(kCannon, 0));
    kit.StepSeconds(kCannonTime[2] + 1);
    EXPECT_EQ(PopUps().size(), 1u);
    EXPECT_EQ(RedTips().back(), "Soldiers up to 4");
    EXPECT_EQ(tower.effects, 1);
    // The experience follows the level reached: 20 for level 3, then 40 for level 4.
    EXPECT_EQ(museumExp, (std::vector<int32_t>{20, 40}));

    // A weapon: its pop-up and nothing else.
    ASSERT_TRUE(techs->UpgradeTech(kCannonGun, 0));
    kit.StepSeconds(600 + 1);
    EXPECT_EQ(PopUps().back(), "ShowWeaponUp:1011,2,");
    EXPECT_EQ(museumExp.size(), 2u);
    EXPECT_EQ(tower.effects, 1);
    // None of the upgrades above has told the main screen about the marker; the museum's level
    // change is what passes it on.
    EXPECT_TRUE(main.markers.empty());
    techs->OnMuseumLevelChanged();
    // The expected value is read from the manager, so the test checks that the current marker is
    // handed over, whichever it is.
    EXPECT_EQ(main.markers, (std::vector<bool>{techs->m_tech_upgrade}));
}

// A battle level counts once the tech level has reached its threshold. The cannon's second starts
// at 3 and its third at 5, so tech level 4 still gives grade 2, and level 0 gives 1 and not 0.
TEST_F(TechSystemTest, TheGradeIsTheHighestBattleLevelTheTechLevelReaches) {
    Load({});
    EXPECT_EQ(techs->GetGradeByTech(kArcher, 3), 1) << "a tower type without levels";
    for (auto [level, grade] : {std::pair{0, 1}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}})
        EXPECT_EQ(techs->GetGradeByTech(kCannon, level), grade) << "tech level " << level;
}

TEST_F(TechSystemTest, TheMarkerShowsOnlyATechThatCanBeUpgradedNow) {
    // Every case but the first breaks one condition and meets the others, so a wrong marker points
    // to a single rule. Pieces miss by one, 39 of 40, and the museum by one, 1 of 2.
    struct Case {
        const char* name;
        int32_t level;
        int32_t pieces;
        int64_t museum;
        bool job;
        bool marker;
    };
    // The cannon at level 3 needs 40 pieces and museum level 2; gem stones do not count.
    for (const Case& c :
         {Case{"ready", 3, 40, 2, false, true}, Case{"a job runs", 3, 40, 2, true, false},
          Case{"at the maximum", 5, 999, 9, false, false}, Case{"short of pieces", 3, 39, 9, false, false},
          Case{"museum too low", 3, 40, 1, false, false}}) {
        SCOPED_TRACE(c.name);
        Load({{kCannon, c.level}}, {{kCannonPiece, c.pieces}, {kGemStone, 0}}, c.museum);
        // The job is entered directly and not through an upgrade, which would have raised the
        // level and spent the pieces that the case depends on.
        if (c.job) workers->OnWorkerStartWork(WorkingModel{GameTime::GameSystemTime(), 60, kCannon, {}});
        techs->UpdateTechTips();
        EXPECT_EQ(techs->m_tech_upgrade, c.marker);
    }
}

}  // namespace
}  // namespace techtest
