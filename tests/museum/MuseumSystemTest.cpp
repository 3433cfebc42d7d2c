// The museum manager on its own records: experience and its level-ups, statues and their targets,
// facilities, silver and the tourists' drops, with the requests it sends.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "base/Log.h"
#include "museum/MuseumViews.h"
#include "protocol/player/mode_state.h"
#include "support/DailyPoints.h"
#include "tests/museum/MuseumFixture.h"
#include "tests/museum/MuseumTestNames.h"

namespace {

using namespace museumtest;
using museumtest::Strings;
using testsupport::DailyPoint;
using testsupport::DailyPointsSent;

// Runs the museum manager without a server reply: a test loads a record of chosen level and
// contents, calls the manager with explicit times, and compares the changed record, the raised
// events and the text of the sent requests. The steps in a test build on one another, since placed
// statues, counters, held items and sent requests carry over until the next load or clear, so
// inserting or moving a step changes the numbers expected further down.
class MuseumSystemTest : public MuseumFixture {};

// Keeps the handed action instead of running it, so a test can tell whether one was handed over
// and then run it itself.
struct TowerView : MuseumTowerView {
    std::function<void()> action;
    void SetMuseumUpAction(std::function<void()> a) override { action = std::move(a); }
};

// Stands in for the museum screen. It records what it is offered and claims only the random chest;
// the bool it returns decides whether the museum still has to credit the drop.
struct ScreenView : MuseumScreenView {
    std::vector<int64_t> offered;
    std::vector<int64_t> chests;
    bool PickupItem(const sp::Museum::DropItem& drop) override {
        offered.push_back(drop.type());
        return drop.type() == kRandomChest;
    }
    void HandleMuseumOpenRandomChest(const SprotoType::MuseumOpenRandomChest::response& r) override {
        // A reply without a chest is recorded as -1, so it can be told apart from no reply at all.
        chests.push_back(r.chest() ? r.chest()->id() : -1);
    }
};

// The rows show what the level table asks for: level 2 costs nothing and levels 3 to 10 cost 100
// each. So 500 from level 2 passes the free level and five paid ones and ends at 8 with 0 left,
// while 950 from level 10 reaches the top at 12 and the remainder is dropped.
TEST_F(MuseumSystemTest, ExperienceClimbsLevelsAndReportsEachLevelUpOnce) {
    struct Case {
        const char* name;
        ChannelType channel;
        int64_t level, exp;
        int32_t add;
        int64_t newLevel, newExp;
        // A jump raises a single level event holding the old and new level, but one attribution
        // event for each milestone crossed: 4 to 11 passes 5, 7 and 10. The order in these lists
        // matters, as they are compared whole.
        Strings addEvents, levelEvents, flyerEvents;
    } cases[] = {
        {"nothing", ChannelType::Lan, 4, 0, 0, 4, 0, {}, {}, {}},
        {"negative", ChannelType::Lan, 4, 0, -5, 4, 0, {}, {}, {}},
        {"at the top only the added event", ChannelType::Lan, 12, 0, 50, 12, 0, {"50"}, {}, {}},
        {"within a level", ChannelType::Japan_Android, 4, 10, 50, 4, 60, {"50"}, {}, {}},
        {"two levels, one event",
         ChannelType::Japan_Android,
         4,
         0,
         200,
         6,
         0,
         {"200"},
         {"4>6"},
         {"af_level_achieved", "af_level_5"}},
        {"three thresholds",
         ChannelType::Tavro_Ios,
         2,
         0,
         500,
         8,
         0,
         {"500"},
         {"2>8"},
         {"af_level_achieved", "af_level_3", "af_level_5", "af_level_7"}},
        {"a jump from 4 to 11",
         ChannelType::Japan_Ios,
         4,
         0,
         700,
         11,
         0,
         {"700"},
         {"4>11"},
         {"af_level_achieved", "af_level_5", "af_level_7", "af_level_10"}},
        {"no attribution off its channels", ChannelType::Kelpra_Android, 2, 0, 500, 8, 0, {"500"}, {"2>8"}, {}},
        {"a free level is climbed", ChannelType::Lan, 2, 0, 1, 3, 1, {"1"}, {"2>3"}, {}},
        {"the top leaves no exp", ChannelType::Lan, 10, 0, 950, 12, 0, {"950"}, {"10>12"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Setting::ChannelType = c.channel;
        Load(c.level, [&](sp::Museum& m) { m.exp(c.exp); });
        flyer->events.clear();
        flyer->DeviceAFDic.clear();  // each case a device that reported nothing yet
        Strings added, levels;
        // The callbacks write into lists local to this iteration, so the subscriptions must not
        // outlive them; they are made after the load and before the experience is added.
        auto a = museum->onAddExp.Subscribe([&](int32_t e) { added.push_back(std::to_string(e)); });
        auto l = museum->onLevelChanged.Subscribe(
            [&](int32_t o, int32_t n) { levels.push_back(std::to_string(o) + ">" + std::to_string(n)); });
        museum->AddExp(c.add, "test", false, false);
        EXPECT_EQ(museum->museum->level(), c.newLevel);
        EXPECT_EQ(museum->museum->exp(), c.newExp);
        EXPECT_EQ(added, c.addEvents);
        EXPECT_EQ(levels, c.levelEvents);
        EXPECT_EQ(flyer->events, c.flyerEvents);
    }
}

TEST_F(MuseumSystemTest, ALevelUpTellsTheTasksTheChannelAndTheTowerPanel) {
    TowerView view;
    museum->m_towerView.Set(&view);
    Setting::ChannelType = ChannelType::Kelpra_Android;
    Load(4);
    base::LogCapture log;
    // Level 4 costs 100, so this lands exactly on level 5 with nothing left. The log line below
    // reads amount, new level, remaining experience and reason, and the next one has the new level
    // before the old.
    museum->AddExp(100, "AddPlayerExp", false, true);
    EXPECT_FALSE(view.action) << "not a tech's experience";
    EXPECT_TRUE(log.Contains("museum add_exp 100 5 0 AddPlayerExp"));
    EXPECT_TRUE(log.Contains("5********4"));
    EXPECT_TRUE(log.Contains("updateRole"));
    EXPECT_EQ(testsupport::TaskPoints(*players->m_player), Strings{"task 32: 5"}) << "the museum's level";
    ASSERT_EQ(TraceOf("ChannelAggregatorSdk.UpdateRole").size(), 1u);
    EXPECT_NE(TraceOf("ChannelAggregatorSdk.UpdateRole")[0].find(", 5, Ann, 0, , 1, 0, "), std::string::npos)
        << "level, name, server, its name, vip and balance";

    Setting::ChannelType = ChannelType::Tavro_Android;
    // The third argument marks experience that comes from a tech; it is the one difference that
    // matters to the tower panel, which got no action from the call above. The museum goes from 5
    // to 6 here.
    museum->AddExp(100, "AddPlayerExp", true, true);
    // This has to be an ASSERT: calling an empty std::function on the next line would throw.
    ASSERT_TRUE(view.action) << "a tech's level-up hands the tower panel the level-up panel";
    view.action();  // opens MuseumUp (not built here: it waits for its panel)
    // The vip and the role name stop at the forwarder.
    ASSERT_EQ(TraceOf("TavroSdk.Tavro_LevelUp").size(), 1u);
    // The new level is the last argument, so checking the end of the trace is enough.
    EXPECT_TRUE(TraceOf("TavroSdk.Tavro_LevelUp")[0].ends_with(", 6)"));
}

// An id is the quality times 10000 plus the type: 30001 is quality 3 of type 1, and it replaces
// the placed 10001 because a type has one placed statue, the highest.
TEST_F(MuseumSystemTest, PlacingAStatueGrantsTheSkippedQualitiesAndOpensTheNextTargets) {
    Load(4, [](sp::Museum& m) {
        Place(m, 10001);
        Wait(m, 30001);
    });
    Strings placed;
    auto s = museum->onActiveStatue.Subscribe([&](int32_t id, int32_t type, int32_t exp) {
        placed.push_back(std::to_string(id) + "," + std::to_string(type) + "," + std::to_string(exp));
    });
    EXPECT_TRUE(museum->ActiveStatue(1));
    EXPECT_EQ(placed, Strings{"30001,1,60"}) << "quality 3 over a placed 1: 40 and the skipped 20";
    // The request names the type and not the id, so the receiver has to find the waiting statue by
    // its type.
    EXPECT_EQ(Sent(1401), Strings{"{type:1;}"});
    EXPECT_TRUE(museum->museum->unlock_statues().empty());
    EXPECT_EQ(DailyPointsSent(kit.sink().sent), Strings{DailyPoint(21, 1)});
    EXPECT_EQ(testsupport::PassPoints(*BattlePassSystem::Instance), Strings{"daily 21: 1"});

    // Not higher than the placed one: refused, and the statue stays waiting.
    Wait(*museum->museum, 30001);
    // AddStatue places by id and tells its refusals apart: -2 for a quality not above the placed
    // one (2 under 3 here), -1 for 90001. Otherwise it returns the experience granted.
    EXPECT_EQ(museum->AddStatue(20001), -2);
    EXPECT_EQ(museum->AddStatue(90001), -1);
    // A refusal must leave the waiting entry in place and send nothing, or the player would lose
    // the statue here while the other side still holds it.
    EXPECT_FALSE(museum->ActiveStatue(1));
    ASSERT_TRUE(museum->museum->unlock_statues().contains(1));
    EXPECT_EQ(museum->museum->unlock_statues().at(1)->id(), 30001);
    EXPECT_EQ(Sent(1401).size(), 1u);
    EXPECT_FALSE(museum->ActiveStatue(7)) << "nothing waits";
    // A waiting id past 32 bits is no statue, and never the statue its low bits would name.
    auto wide = std::make_shared<sp::Museum::Statue>();
    // The 1 is widened before the shift because shifting a 32-bit int by 32 is undefined. The sum
    // is 4294977298, whose low 32 bits are 10002, an id the AddStatue call below accepts.
    wide->id((int64_t{1} << 32) + 10002);
    wide->type(2);
    museum->museum->mutable_unlock_statues()[2] = wide;
    EXPECT_FALSE(museum->ActiveStatue(2));
    EXPECT_FALSE(museum->museum->statues().contains(2));
    EXPECT_EQ(Sent(1401).size(), 1u);
    // Removes the oversized entry so that the placings below start without a waiting statue of
    // type 2.
    museum->museum->mutable_unlock_statues().erase(2);

    // A first placing opens the counters of the next quality's counted targets only.
    EXPECT_EQ(museum->AddStatue(10002), 15);
    EXPECT_TRUE(museum->museum->achievements().empty()) << "quality 2 of type 2 has no targets";
    // Takes the placed quality 3 away; with it in place, 10001 would be refused as lower and no
    // counters would be opened.
    museum->museum->mutable_statues().erase(1);
    EXPECT_EQ(museum->AddStatue(10001), 10);
    // Placing quality 1 opens counters for quality 2. A kind that is read from the hero's present
    // state needs no stored counter, so its key must stay absent.
    EXPECT_TRUE(museum->museum->achievements().contains(museum::AchievementKey(33, kHero)));
    EXPECT_FALSE(museum->museum->achievements().contains(museum::AchievementKey(31, kHero))) << "a live kind";
}

TEST_F(MuseumSystemTest, UnlocksRaiseTheirEventAndCountStatuesByQuality) {
    std::vector<int32_t> unlocked;
    // Subscribed before the load, so the single id expected below also shows that neither loading
    // a record nor a refused unlock raises the event.
    auto heard = museum->onUnlockStatue.Subscribe([&](int32_t id) { unlocked.push_back(id); });
    Load(4, [](sp::Museum& m) {
        Place(m, 20001);
        Wait(m, 30001);  // the next quality of a placed one: not counted again
        Wait(m, 10004);
    });
    EXPECT_FALSE(museum->UnlockStatue(20001)) << "placed";
    EXPECT_FALSE(museum->UnlockStatue(50001)) << "no row";
    // An id past 32 bits names no row, whatever its low bits name.
    EXPECT_FALSE(museum->UnlockStatue((int64_t{1} << 32) + 10002)) << "no row";
    EXPECT_FALSE(museum->museum->unlock_statues().contains(2));
    // The unit is matched to its quality 1 statue, 10002, which becomes the third type in the
    // counts below.
    museum->UnlockStatueByUnit(2, kTower);
    museum->UnlockStatueByUnit(3, 9999);  // no such unit: nothing
    EXPECT_EQ(unlocked, std::vector<int32_t>{10002});
    // A placed statue covers the lower qualities of its type: the placed 20001 answers for 10001
    // but not for 30001.
    EXPECT_TRUE(MuseumSystem::HasStatue(museum->museum->statues(), 10001, 1));
    EXPECT_FALSE(MuseumSystem::HasStatue(museum->museum->statues(), 30001, 1));
    // Types 1, 2 and 4 count once each. Type 1 counts at its placed quality 2, although its
    // quality 3 waits, and the waiting 10002 and 10004 make up the two of quality 1.
    EXPECT_EQ(museum->GetStatueTotalCount(), 3);
    EXPECT_EQ(museum->GetStatueCountByQuality(1), 2);
    EXPECT_EQ(museum->GetStatueCountByQuality(2), 1);
    EXPECT_EQ(museum->GetStatueCountByQuality(3), 0);
}

// With the last argument true the value is added to the counter; with false the counter is raised
// to the value if that is higher. Starting from 4: 3 without adding changes nothing, adding 3
// gives 7, then 9 replaces 7.
TEST_F(MuseumSystemTest, CountersChangeByTheCallersRuleAndSendTheirValue) {
    Load(4, [](sp::Museum& m) { Counter(m, 33, kHero, 4); });
    // A missing counter is not created here; counters open when a statue is placed, so progress on
    // other targets is dropped with -1.
    EXPECT_EQ(museum->UpdateAchievement(34, kHero, 5, true), -1) << "no counter";
    EXPECT_EQ(museum->UpdateAchievement(33, kHero, 3, false), 0);
    EXPECT_TRUE(Sent(1402).empty()) << "not raised: nothing sent";
    EXPECT_EQ(museum->UpdateAchievement(33, kHero, 3, true), 0);
    EXPECT_EQ(museum->UpdateAchievement(33, kHero, 9, false), 0);
    const int32_t top = std::numeric_limits<int32_t>::max();
    // Adding 2147483647 to 9 gives 2147483656, which a 32-bit counter could not hold.
    museum->UpdateAchievement(33, kHero, top, true);
    EXPECT_EQ(museum->museum->achievements().at(museum::AchievementKey(33, kHero))->value(), int64_t{top} + 9);
    // The request carries the new total, not the change. Its type joins kind and target: 33 *
    // 100000 + 1001 = 3301001.
    EXPECT_EQ(Sent(1402),
              (Strings{"{type:3301001;value:7;}", "{type:3301001;value:9;}", "{type:3301001;value:2147483656;}"}))
        << "the value goes whole, past 32 bits";
}

TEST_F(MuseumSystemTest, AStatueFinishesWhenEveryTargetOfItsNextQualityIsMet) {
    // Each placed statue meets a different outcome: type 1 has targets that can be met, type 2 at
    // quality 2 has no row for quality 3, and type 4 has a target of a kind nothing handles.
    Load(4, [](sp::Museum& m) {
        Place(m, 10001);
        Place(m, 20002);
        Place(m, 10004);
        Counter(m, 33, kHero, 4);
    });
    EXPECT_EQ(museum->FinishAchievement(3), -1) << "not placed";
    EXPECT_EQ(museum->FinishAchievement(2), -2) << "no quality 3 row";
    EXPECT_EQ(museum->FinishAchievement(1), -3) << "4 attacks of 5";
    EXPECT_EQ(museum->FinishAchievement(4), -3) << "a kind without a handler is never met";
    // The counter goes from 4 to 5 and is met, so the result moves on from the counted target to
    // the hero's level, which has its own code.
    museum->UpdateAchievement(33, kHero, 1, true);
    EXPECT_EQ(museum->FinishAchievement(1), -4) << "the hero is level 2 of 3";
    heroes->GetHero(kHero)->m_level = 3;

    // The check runs over the placed statues and finishes those whose targets are all met: it
    // sends the request, puts the next quality among the waiting ones and removes the counters.
    museum->CheckAchievement(kNow, false);
    EXPECT_EQ(Sent(1403), Strings{"{statue:1;}"});
    EXPECT_EQ(museum->museum->unlock_statues().at(1)->id(), 20001) << "the next quality waits";
    EXPECT_FALSE(museum->museum->achievements().contains(museum::AchievementKey(33, kHero))) << "its counters go";
    EXPECT_EQ(museum->FinishAchievement(1), -1) << "while it waits";
    // Forced, so the once-a-second limit cannot be what holds back a second request; the waiting
    // statue does.
    museum->CheckAchievement(kNow, true);
    EXPECT_EQ(Sent(1403).size(), 1u) << "each finish is sent once";

    // A statue whose next row has no target never finishes.
    museum->museum->mutable_statues()[2]->id(10002);
    EXPECT_EQ(museum->FinishAchievement(2), -6);
}

TEST_F(MuseumSystemTest, TheCheckRunsAtMostOnceAGameSecondUnlessForced) {
    Load(4, [](sp::Museum& m) {
        Place(m, 10001);
        Counter(m, 33, kHero, 5);
    });
    // This check finds nothing to finish but still uses up the second, which is why the next
    // unforced one at the same time does not see the hero's new level.
    museum->CheckAchievement(kNow, false);
    EXPECT_TRUE(Sent(1403).empty()) << "the hero's level is short";
    heroes->GetHero(kHero)->m_level = 3;
    museum->CheckAchievement(kNow, false);
    EXPECT_TRUE(Sent(1403).empty()) << "the same second";
    museum->CheckAchievement(kNow, true);
    EXPECT_EQ(Sent(1403), Strings{"{statue:1;}"});
}

TEST_F(MuseumSystemTest, FacilitiesGrantTheirNumbersAndUpgradeWithTheirRefusals) {
    kit.SetTexts(
        {{"MuseumFacilityLevelFull", "Full"}, {"UH_Need_Age", "Needs level {0}"}, {"Buy_Error_Code_1", "Short"}});
    Load(4, [](sp::Museum& m) { Own(m, 14, 0); });
    // Grants the facilities that the museum's level allows, at their level 0; the one loaded above
    // keeps its place.
    museum->TryUnlockFacility();
    EXPECT_TRUE(museum->museum->facilities().contains(1));
    EXPECT_TRUE(museum->museum->facilities().contains(6)) << "level 4 reaches its level-0 row";
    EXPECT_EQ(museum->GetSilverCapacity(), 100);
    EXPECT_EQ(museum->GetPvpChestCount(), 3);
    EXPECT_EQ(museum->GetBattleHeroCount(), 0);
    EXPECT_EQ(museum->GetDailyInstance(1), 0);

    // Facility 14's upgrade opens one locked groove at once.
    auto grooves = std::make_shared<PvpSystem::Grooves>();
    for (int64_t idx : {1, 2, 3}) {
        auto g = std::make_shared<sp::PvpChestGroove>();
        g->idx(idx);
        g->status(idx == 1 ? 0 : 2);
        (*grooves)[idx] = g;
    }
    // The test keeps its own pointer to the map it hands over, so the groove opened by the upgrade
    // can be read back through it.
    pvp->TreasureBoxDic = grooves;
    std::vector<int32_t> succeeded;
    // The last argument asks for a dry run: it returns the same result code but pays nothing,
    // calls nothing back and shows no tip.
    EXPECT_EQ(museum->UpgradeFacility(
                  14, [&](int32_t exp) { succeeded.push_back(exp); }, true),
              0);
    EXPECT_TRUE(succeeded.empty()) << "a dry run does nothing";
    EXPECT_EQ(museum->UpgradeFacility(
                  14, [&](int32_t exp) { succeeded.push_back(exp); }, false),
              0);
    // The callback gets the experience gained. The upgrade costs 50 silver, 1000 to 950, and
    // raises the chest count from 3 to 4.
    EXPECT_EQ(succeeded, std::vector<int32_t>{20});
    EXPECT_EQ(Held(5), 950);
    EXPECT_EQ(museum->GetPvpChestCount(), 4);
    EXPECT_EQ(museum->museum->exp(), 20);
    // Status 0 is open and 2 is locked. Only the first locked groove opens, to match the one place
    // gained.
    EXPECT_EQ(grooves->at(2)->status(), 0);
    EXPECT_EQ(grooves->at(3)->status(), 2);

    struct Refusal {
        int32_t type;
        int32_t result;
        const char* tip;
    } refusals[] = {{7, -1, nullptr}, {14, -3, "Needs level 9"}, {6, -2, "Full"}};
    for (const Refusal& r : refusals) {
        const size_t tips = RedTips().size();
        EXPECT_EQ(museum->UpgradeFacility(r.type, nullptr, true), r.result) << r.type;
        EXPECT_EQ(RedTips().size(), tips) << "no tip when dry";
        EXPECT_EQ(museum->UpgradeFacility(r.type, nullptr, false), r.result) << r.type;
        if (r.tip) {
            EXPECT_EQ(RedTips().back(), r.tip);
        }
    }
    EXPECT_TRUE(museum->IsFacilityMaxLv(6));
    EXPECT_EQ(museum->NextTmp(7), nullptr) << "not owned";
    EXPECT_NE(museum->NextTmp(1), nullptr);
    // Spends the silver left, so the next upgrade fails on its price. That gives the same -3 as a
    // museum level too low, and only the tip tells the two apart.
    items->UseItem(5, 950, false);
    EXPECT_EQ(museum->UpgradeFacility(1, nullptr, false), -3);
    EXPECT_EQ(RedTips().back(), "Short");
}

TEST_F(MuseumSystemTest, SilverIsCollectedInTiersAndRemindsFromFortyPercent) {
    // Output: the Window's 720 an hour is 2 a unit; the store holds 100.
    Load(4, [](sp::Museum& m) {
        Own(m, 1, 0);
        m.collect_time(kNow);
    });
    // A unit is 10 seconds: 720 * 10 / 3600 = 2 silver. The store of 100 is full after 50 units,
    // or 500 seconds.
    EXPECT_FLOAT_EQ(museum->SilverOutput(), 2.0f);
    EXPECT_EQ(museum->CollectSilver(kNow + 9, false), 0) << "under 10 s";
    // 190 seconds are 19 units or 38 silver, and 200 seconds are 20 units or 40 silver, so the two
    // calls stand on either side of the limit.
    EXPECT_FALSE(museum->ShowCollectSilverTips(kNow + 190)) << "38%";
    EXPECT_TRUE(museum->ShowCollectSilverTips(kNow + 200)) << "40%";
    EXPECT_FALSE(museum->CheckRedPoint(kNow + 200));
    EXPECT_TRUE(museum->CheckRedPoint(kNow + 500)) << "a full store";
    // 5000 seconds would make 1000 silver, but the store caps it at 100. The dry run leaves the
    // collect time alone, so the real take below starts from the same state.
    EXPECT_EQ(museum->CollectSilver(kNow + 5000, true), 100) << "dry: what is stored";
    EXPECT_EQ(museum->museum->collect_time(), kNow);

    EXPECT_EQ(museum->CollectSilver(kNow + 5000, false), 20) << "a full store gives its top two tenths";
    // What is not taken stays as elapsed time: 80 silver are 40 units, so the collect time is set
    // to 400 seconds before now. Setting it to now would throw the remaining 80 away.
    EXPECT_EQ(museum->museum->collect_time(), kNow + 5000 - 400);
    EXPECT_EQ(Held(5), 1020);
    EXPECT_EQ(museum->museum->exp(), 2) << "one experience per 10 silver";
    EXPECT_EQ(testsupport::TaskPoints(*players->m_player), Strings{"task 33: 20"});
    EXPECT_EQ(DailyPointsSent(kit.sink().sent), (Strings{DailyPoint(17, 1), DailyPoint(22, 20)}));
    EXPECT_EQ(testsupport::PassPoints(*BattlePassSystem::Instance),
              (Strings{"daily 17: 1", "daily 22: 20", "challenge 3: 20"}));

    // Capacity 0: no reminder, and no output: nothing to take (its units would be infinite).
    museum->museum->mutable_facilities().clear();
    ResManager::Config = Tables([](table::ConfigTables& t) {
        for (auto& row : t.MuseumFacility) row.NumberN = 0;
    });
    EXPECT_FALSE(museum->ShowCollectSilverTips(kNow + 9000));
    EXPECT_EQ(museum->SilverOutput(), 0.0f);
    const int64_t before = museum->museum->collect_time();
    // With no output the take stops before touching the collect time, unlike a take that merely
    // rounds to nothing, which moves it.
    EXPECT_EQ(museum->CollectSilver(kNow + 9000, false), 0);
    EXPECT_EQ(museum->museum->collect_time(), before);
}

TEST_F(MuseumSystemTest, TheReminderStartsAtFortyPercentAndATakeOfNoUnitStillCounts) {
    // One silver a unit into a store of 100; then two a unit into a store of 7 (4 units fill it).
    ResManager::Config = Tables([](table::ConfigTables& t) {
        for (auto& row : t.MuseumFacility)
            if (row.Type == 3) row.NumberN = 360;
    });
    Load(4, [](sp::Museum& m) { m.collect_time(kNow); });
    // At 360 an hour a unit gives 1 silver, so 390 seconds are 39 of 100 and 400 seconds are
    // exactly 40.
    EXPECT_FALSE(museum->ShowCollectSilverTips(kNow + 390)) << "39%";
    EXPECT_TRUE(museum->ShowCollectSilverTips(kNow + 400)) << "40%";

    ResManager::Config = Tables([](table::ConfigTables& t) {
        for (auto& row : t.MuseumFacility)
            if (row.Type == 1) row.NumberN = 7;
    });
    // Clears what was sent so far, so that the points below are those of this take alone.
    kit.sink().sent.clear();
    // A store of 7 at 2 a unit fills in 4 units. Two tenths of 4 is 0.8, which is cut to 0 units
    // and so 0 silver.
    EXPECT_EQ(museum->CollectSilver(kNow + 1000, false), 0) << "the top tier of 4 units rounds to none";
    // The time is still cut back to a full store, 4 units or 40 seconds before now, and the
    // collection still counts for the day, with an amount of 0.
    EXPECT_EQ(museum->museum->collect_time(), kNow + 1000 - 40);
    EXPECT_EQ(DailyPointsSent(kit.sink().sent), (Strings{DailyPoint(17, 1), DailyPoint(22, 0)}));
    EXPECT_EQ(Held(5), 1000);
}

TEST_F(MuseumSystemTest, TouristsDropOnTheirCadenceWithinTheDaysLimits) {
    // One item drop is already counted for the day, so the counts checked and sent later include
    // drops from before this visit.
    Load(4, [](sp::Museum& m) { m.drop_props_count(1); });
    EXPECT_EQ(museum->TouristDrop(kNow, 0), -1) << "no visit";
    museum->TouristStart(kNow);
    EXPECT_EQ(Sent(1406), Strings{"{time:1714571100;}"});
    EXPECT_EQ(museum->TouristDrop(kNow + 5, 0), -2) << "no Floor";
    museum->museum->mutable_facilities()[5] = std::make_shared<sp::Museum::Facility>();
    museum->museum->mutable_facilities()[5]->type(5);
    // The start itself is second 0, which is a multiple of every period, so it must be refused or
    // a visit would open with drops.
    EXPECT_EQ(museum->TouristDrop(kNow, 0), -3) << "the visit's first second";

    Strings drops;
    auto d = museum->onTouristDrop.Subscribe([&](int32_t tourist, int32_t id, int32_t item, int32_t expiry) {
        drops.push_back(std::to_string(tourist) + ":" + std::to_string(id) + ":" + std::to_string(item) + "@" +
                        std::to_string(expiry));
    });
    random.values->assign({60, 20, 1});  // an item draw that fails, then one that succeeds with pair 1
    // Seconds 5 and 10 give silver, and 15 gives none because the day's 2 are used. At second 10
    // the draw of 60 fails; at 20 the draw of 20 passes and the 1 picks the pair.
    for (int32_t s = 1; s <= 25; ++s) EXPECT_EQ(museum->TouristDrop(kNow + s, 3), 0);
    // Each entry reads tourist, drop id, item and expiry. A drop lasts 30 seconds: the first falls
    // at 1714571105 and expires at 1714571135.
    EXPECT_EQ(drops, (Strings{"3:1:5@1714571135", "3:2:5@1714571140", "3:3:2@1714571150"}))
        << "silver on multiples of 5 up to the day's 2, items on multiples of 10 while the draw allows";
    EXPECT_EQ(museum->museum->drop_silver_count(), 2);
    EXPECT_EQ(museum->museum->drop_props_count(), 2);
    EXPECT_EQ(museum->DropItems().at(3).count(), 40);

    // A timed drop goes one second after its expiry; a direct one stays.
    museum->TouristDropDirect(0, kRandomChest, 1);
    museum->TouristCheck(kNow + 5 + 30);
    EXPECT_TRUE(museum->DropItems().contains(1));
    museum->TouristCheck(kNow + 5 + 31);
    EXPECT_FALSE(museum->DropItems().contains(1));
    museum->TouristCheck(kNow + 99999);
    EXPECT_EQ(museum->DropItems().size(), 1u);
    EXPECT_TRUE(museum->DropItems().contains(4));

    // Pick-ups: the screen takes the random chest; without a screen the museum credits it.
    ScreenView screen;
    museum->m_screenView.Set(&screen);
    // The screen answers true and so takes over the chest; crediting it here as well would give it
    // twice, hence the 0 held below.
    ASSERT_TRUE(museum->TouristPickup(kNow + 99999, 4));
    EXPECT_EQ(screen.offered, std::vector<int64_t>{kRandomChest});
    EXPECT_EQ(Held(kRandomChest), 0);
    museum->m_screenView.Set(nullptr);
    museum->TouristDropDirect(0, kRandomChest, 2);
    ASSERT_TRUE(museum->TouristPickup(kNow, 5));
    EXPECT_EQ(Held(kRandomChest), 2);
    museum->TouristDropDirect(0, kStardust, 2);
    // The chest taken by the screen counted toward the limit just like the credited one. A pick-up
    // over the limit still removes the drop, so it cannot be tried again.
    EXPECT_FALSE(museum->TouristPickup(kNow, 6)) << "the day's two item pick-ups are made";
    EXPECT_FALSE(museum->DropItems().contains(6)) << "and the drop is gone";
    EXPECT_FALSE(museum->TouristPickup(kNow, 77));

    // Ending the visit reports the day's drop counts, discards what was not picked up and makes
    // further drops return -1 as before the start.
    museum->TouristStop();
    EXPECT_EQ(Sent(1407), Strings{"{drop_silver_count:2;drop_props_count:2;}"});
    EXPECT_TRUE(museum->DropItems().empty());
    EXPECT_EQ(museum->TouristDrop(kNow + 30, 0), -1);

    // A recognisable value, to show that the daily reset clears the four tourist counters and
    // leaves the silver's collect time and the level alone.
    museum->museum->collect_time(77);
    museum->DailyReset();
    const sp::Museum& m = *museum->museum;
    EXPECT_EQ(m.drop_silver_count() + m.drop_props_count() + m.pickup_silver_count() + m.pickup_props_count(), 0);
    EXPECT_EQ(m.collect_time(), 77);
    EXPECT_EQ(m.level(), 4);
}

TEST_F(MuseumSystemTest, CadencesOfZeroAndAPondWithoutAPairMakeNoDrop) {
    struct Case {
        int32_t silverTime, propsTime;
        std::vector<int32_t> pond;
        // Over ten seconds, silver every 5 gives 2 drops and items every 10 give 1. A period of 0
        // or less turns its kind off, and a pond shorter than one item and count pair turns items
        // off, while the other kind goes on.
        size_t drops;
    } cases[] = {{0, 10, {kStardust, 5}, 1}, {5, -1, {kStardust, 5}, 2}, {5, 10, {kStardust}, 2}, {5, 10, {}, 2}};
    for (const Case& c : cases) {
        ResManager::Config = Tables([&](table::ConfigTables& t) {
            t.Common[0].MuseumDropSilverTime = c.silverTime;
            t.Common[0].MuseumDropPropsTime = c.propsTime;
            // High odds let the item draw pass, so a missing item drop comes from the period or
            // the pond and not from chance.
            t.Common[0].MuseumDropPropsOdd = 99;
            for (auto& row : t.MuseumFacility)
                if (row.Type == 5) row.TouristPond = c.pond;
        });
        Load(4, [](sp::Museum& m) { Own(m, 5, 0); });
        // Opened before the visit starts and anew for each case, so every case has to log its own
        // notice.
        base::LogCapture log;
        museum->TouristStart(kNow);
        for (int32_t s = 1; s <= 10; ++s) EXPECT_EQ(museum->TouristDrop(kNow + s, 0), 0);
        EXPECT_EQ(museum->DropItems().size(), c.drops) << c.silverTime << " " << c.propsTime;
        EXPECT_TRUE(log.Contains("museum drops off"));
        museum->TouristStop();
    }
}

TEST_F(MuseumSystemTest, ARandomChestReplyGoesToTheScreenAndOneWithoutAChestToo) {
    Load(4);
    ScreenView screen;
    museum->m_screenView.Set(&screen);
    SprotoType::MuseumOpenRandomChest::response empty;
    base::LogCapture log;
    museum->HandleMuseumOpenRandomChest(empty);
    // Logged, and still the screen's: its waiting indicator is up until a reply comes.
    EXPECT_EQ(screen.chests, std::vector<int64_t>{-1});
    EXPECT_TRUE(log.Contains("without a chest"));
    SprotoType::MuseumOpenRandomChest::response reply;
    auto chest = std::make_shared<sp::Chest>();
    chest->id(kRandomChest);
    reply.chest(chest);
    museum->HandleMuseumOpenRandomChest(reply);
    EXPECT_EQ(screen.chests, (std::vector<int64_t>{-1, kRandomChest}));
    // The museum holds a plain pointer to a screen that is local to this test, so it is detached
    // before the screen goes out of scope.
    museum->m_screenView.Set(nullptr);
}

}  // namespace
