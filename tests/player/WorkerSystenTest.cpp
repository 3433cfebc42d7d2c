// The workers and the upgrade jobs on the engine's frame loop: free workers, hiring, the jobs'
// end one a frame once the start-up has finished and outside battles, the advert cut, the early
// finish, and the job's derived values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TechFixture.h"
#include "protocol/meta/energy.h"
#include "protocol/meta/techs.h"

namespace techtest {
namespace {

// The tests put jobs into the loaded player's list and step the engine's frames, on which the
// worker manager looks for jobs that are over. A job's state follows from its start, its length
// and the current time, so a job started in the past can be over from the outset without any
// waiting. The end of a tech's job comes back through the tech manager's finish event, which the
// fixture collects as text. That listener has to be attached before the frames whose ends a test
// wants to see.
class WorkerSystenTest : public TechFixture {
protected:
    // A job of `type` that started `ago` seconds ago and lasts `length`.
    void StartJob(int32_t type, int32_t ago, int32_t length, std::vector<int32_t> who = {}) {
        // This enters the job without paying, raising a level or sending a request. With 100
        // seconds ago and a length of 30, the job has been over for 70 seconds and waits for a
        // frame to end it.
        workers->OnWorkerStartWork(WorkingModel{GameTime::GameSystemTime() - ago, length, type, std::move(who)});
    }
    Strings Finished() const { return finished; }
    void Listen() {
        // The subscription is kept in a member because a local one would be gone as soon as this
        // method returns, before any frame is stepped.
        sub = techs->on_tech_finish().Subscribe([this](int32_t t) { finished.push_back(std::to_string(t)); });
    }
    Strings finished;
    base::Subscription sub;
};

TEST_F(WorkerSystenTest, FreeWorkersAreTheHiredOnesNotInAJobInHiringOrder) {
    Load({});
    int changes = 0;
    auto changed = workers->on_worker_change.Subscribe([&] { ++changes; });
    workers->AddWorker(1);
    workers->AddWorker(0);
    // Asking for no workers raises nothing. Below, asking for three when two can still be hired
    // brings the count from 1 to 3, one change for each worker hired.
    EXPECT_EQ(changes, 1);
    workers->AddWorker(3);
    EXPECT_EQ(Player().m_worker_list, (std::vector<int32_t>{1, 2, 3})) << "two rows were left";
    EXPECT_EQ(changes, 3);

    StartJob(kCannon, 0, 60, {2});
    // Worker 2 is in the cannon's job, so the free ones are 1 and 3. A count above zero is an
    // upper limit, while 0 asks for them all.
    EXPECT_EQ(workers->GetFreeWorkers(2), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(workers->GetFreeWorkers(1), (std::vector<int32_t>{1}));
    EXPECT_EQ(workers->GetFreeWorkers(0), (std::vector<int32_t>{1, 3})) << "every free one";
    EXPECT_EQ(workers->m_total_worker(), 3);
    EXPECT_EQ(workers->m_working_worker(), 1);
    EXPECT_TRUE(workers->HasFreeWorkers(2));
    EXPECT_FALSE(workers->HasFreeWorkers(3));
    EXPECT_EQ(workers->GetWorkForId(2), kCannon);
    EXPECT_EQ(workers->GetWorkForId(1), 0);

    // Too few free workers never block a job.
    workers->StartWorkByTech(kArcher, 30, 5);
    // The job asked for five workers and takes the two that are free; the next one finds none and
    // still starts, with an empty list.
    EXPECT_EQ(workers->GetWorkingTech(kArcher)->m_workers, (std::vector<int32_t>{1, 3}));
    workers->StartWorkByTech(kCannonGun, 30, 1);
    EXPECT_TRUE(workers->GetWorkingTech(kCannonGun)->m_workers.empty());
    // Both requests come from StartWorkByTech; the cannon's job, entered by the fixture's helper,
    // sent none.
    EXPECT_EQ(Sent(SprotoType::UpgradeTech::Tag).size(), 2u);
    EXPECT_EQ(workers->StartWorkByProp(kProp, 60, 1), WorkingModel{});
    EXPECT_EQ(workers->GetWorkingProp(kProp), nullptr) << "battle-item upgrades run no job";
}

TEST_F(WorkerSystenTest, OverJobsEndOneAFrameInListOrderOnlyAfterTheStartUpAndOutsideBattles) {
    Load({{kCannon, 3}, {kArcher, 2}});
    Listen();
    StartJob(kArcher, 100, 30);
    StartJob(kCannon, 100, 60);
    StartJob(kCannonGun, 0, 600);

    // Two jobs are already over at this point, so an empty result shows that the stage holds them
    // back and not the time.
    LoadingStageMachine::Find().m_current_stage = LoadingStage::EnterGame;
    kit.Step(3);
    // Battling is set before the stage becomes Finished, so each of the two conditions is seen to
    // block on its own, the start-up first and the battle second.
    battles->m_stage = BattleSystem::BattleStage::Battling;
    LoadingStageMachine::Find().m_current_stage = LoadingStage::Finished;
    kit.Step(3);
    EXPECT_TRUE(Finished().empty());
    EXPECT_EQ(Player().m_wokers.size(), 3u);

    battles->m_stage = BattleSystem::BattleStage::UnBattle;
    kit.Step();
    // The archer's job ends first because it was entered first, and the cannon's waits for the
    // next frame although it is over too.
    EXPECT_EQ(Finished(), (Strings{"102"}));
    kit.Step();
    EXPECT_EQ(Finished(), (Strings{"102", "101"}));
    kit.Step(3);
    EXPECT_EQ(Finished().size(), 2u) << "the running job stays";
    ASSERT_EQ(Player().m_wokers.size(), 1u);

    // A battle-item job ends as no tech's end.
    StartJob(kProp, 100, 1);
    kit.Step();
    EXPECT_EQ(Finished().size(), 2u) << "no tech's end";
    // The job has left the list even though the tech manager raised no finish event for it.
    EXPECT_EQ(workers->GetWorkingProp(kProp), nullptr);
}

TEST_F(WorkerSystenTest, AnAdvertCutsTheJobAndPastItsTimeItEndsAtTheNextFrame) {
    struct Case {
        const char* name;
        EnumAdsCdDownType kind;
        int32_t left;
        int32_t adsBefore;
        bool sent;
        bool reported;
        bool ends;
    };
    // The cut is 100 s; 3 adverts a day are reported.
    for (const Case& c : {Case{"a tech cut, still running", EnumAdsCdDownType::tech, 500, 0, true, true, false},
                          Case{"past its time", EnumAdsCdDownType::tech, 50, 0, true, false, true},
                          Case{"over the day's adverts", EnumAdsCdDownType::tech, 500, 3, true, false, false},
                          Case{"a battle item", EnumAdsCdDownType::prop, 500, 1, true, true, false},
                          Case{"no such kind of cut", EnumAdsCdDownType::aiTime, 50, 0, false, false, false}}) {
        SCOPED_TRACE(c.name);
        Load({{kCannon, 2}});
        Player().m_ads_limit = c.adsBefore;
        const int32_t type = c.kind == EnumAdsCdDownType::prop ? kProp : kCannon;
        // The job starts now, so its length is also its time left. A cut of 100 turns 500 into
        // 400, which keeps running, and takes 50 past its end.
        StartJob(type, 0, c.left);
        // The sink and the trace carry over from case to case, so both counts are compared with
        // what the case found.
        const size_t sent = Sent(SprotoType::AdsReduceTime::Tag).size();
        const size_t reports = TraceOf("GameAnalytics.NewDesignEvent(Ads:AdsShouldShow)").size();
        workers->CS_ReduceWorkerCD(type, c.kind);
        ASSERT_EQ(Sent(SprotoType::AdsReduceTime::Tag).size(), sent + (c.sent ? 1 : 0));
        if (c.sent) {
            SprotoType::AdsReduceTime::request decoded(kit.sink().sent.back().bytes);
            // The kind of cut travels as its enum number, next to the id of the tech or battle
            // item.
            EXPECT_EQ(decoded.typeid_(), static_cast<int64_t>(c.kind));
            EXPECT_EQ(decoded.id(), type);
        }
        // The day's count rises with each request sent, even beyond the limit: the case that
        // starts at 3 goes to 4 without a report.
        EXPECT_EQ(Player().m_ads_limit, c.adsBefore + (c.sent ? 1 : 0));
        EXPECT_EQ(TraceOf("GameAnalytics.NewDesignEvent(Ads:AdsShouldShow)").size(), reports + (c.reported ? 1 : 0));
        // The cut does not remove the job itself; a job that is over leaves the list on this
        // frame.
        kit.Step();
        EXPECT_EQ(Player().m_wokers.empty(), c.ends);
    }
    // No job of that id: nothing at all.
    Load({});
    const size_t sent = kit.sink().sent.size();
    workers->CS_ReduceWorkerCD(kCannon, EnumAdsCdDownType::tech);
    EXPECT_EQ(kit.sink().sent.size(), sent);
    EXPECT_EQ(Player().m_ads_limit, 0);
}

TEST_F(WorkerSystenTest, FinishingNowPaysTheTimesPriceAndTheJobEndsAtTheNextFrame) {
    // 90 s left cost 2 crystals by the sample script.
    Load({{kCannon, 2}}, {{kCrystal, 1}});
    Listen();
    StartJob(kCannon, 10, 100);
    EXPECT_EQ(workers->FinishTechNowByTime(kCannon), WorkerSysten::kFinishTooFewCrystals);
    // A refused payment takes nothing: the price is 2, the player holds 1, and that 1 is still
    // there.
    EXPECT_EQ(Held(kCrystal), 1);
    EXPECT_TRUE(Sent(SprotoType::UpgradeTechNow::Tag).empty());
    EXPECT_EQ(workers->FinishTechNowByTime(kArcher), WorkerSysten::kFinishRefused) << "no job";

    items->AddItem(kCrystal, 4, false);
    EXPECT_EQ(workers->FinishTechNowByTime(kCannon), WorkerSysten::kFinishSpent);
    // The player held 1 + 4 = 5 crystals and paid 2 for the 90 seconds.
    EXPECT_EQ(Held(kCrystal), 3);
    EXPECT_EQ(Sent(SprotoType::UpgradeTechNow::Tag).size(), 1u);
    // Paying brings the time left to 0 but leaves the job in the list, so its end takes the same
    // road as any other, through the next frame and the finish event.
    EXPECT_EQ(workers->GetWorkingTech(kCannon)->LeftUpgradeTime(), 0);
    kit.Step();
    EXPECT_EQ(Finished(), (Strings{"101"}));

    // A price the script cannot give is no free finish.
    StartJob(kCannon, 0, 100);
    // An empty table gives no price. Both ways of finishing then refuse and leave the 3 crystals
    // untouched, where a missing price read as 0 would end the job for nothing.
    ASSERT_TRUE(lua->RunConfigScript("return {}"));
    EXPECT_EQ(workers->FinishTechNowByTime(kCannon), WorkerSysten::kFinishRefused);
    EXPECT_EQ(workers->FinishNowTech(10), WorkerSysten::kFinishRefused);
    EXPECT_EQ(Held(kCrystal), 3);
    ASSERT_TRUE(lua->RunConfigScript(SampleScript()));
    EXPECT_EQ(workers->FinishNowTech(1), WorkerSysten::kFinishTooFewCrystals) << "10 crystals a gem stone";
    // A price of 0 worked out from a script that has its prices is a valid payment, unlike the
    // missing price above.
    EXPECT_EQ(workers->FinishNowTech(0), WorkerSysten::kFinishSpent);
}

TEST(WorkingModelTest, TheTimeLeftNeverFallsBelowZeroAndTheFractionPassesOne) {
    struct Case {
        int32_t length;
        int32_t now;  // the job started at 1000
        int32_t left;
        float percent;
    };
    // The fraction is the time run over the length: 150 of 100 seconds gives 1.5, while the time
    // left stops at 0. A length of 0 or below counts as done, with the fraction 1, so nothing is
    // divided by zero.
    for (const Case& c : {Case{100, 1000, 100, 0}, Case{100, 1050, 50, 0.5f}, Case{100, 1100, 0, 1},
                          Case{100, 1150, 0, 1.5f}, Case{0, 1000, 0, 1}, Case{-40, 1000, 0, 1}}) {
        SCOPED_TRACE(std::to_string(c.length) + " at " + std::to_string(c.now));
        WorkingModel job{1000, c.length, kCannon, {1, 2}};
        EXPECT_EQ(job.LeftUpgradeTime(c.now), c.left);
        EXPECT_FLOAT_EQ(job.LeftUpgradeTimePercent(c.now), c.percent);
    }
    // The end of this job, 1000 + INT32_MAX, already exceeds 32 bits, and subtracting the lowest
    // time makes it larger still; the result is held at INT32_MAX instead of wrapping to a
    // negative number.
    EXPECT_EQ((WorkingModel{1000, INT32_MAX, kCannon, {}}.LeftUpgradeTime(INT32_MIN)), INT32_MAX) << "held in 32 bits";
    // Each worker is followed by a plus sign, the last one too, so an empty list leaves just the
    // brackets.
    EXPECT_EQ((WorkingModel{1000, 60, 101, {1, 2}}.ToString()), "(1000,60,101,[1+2+])");
    EXPECT_EQ((WorkingModel{1000, 60, 101, {}}.ToString()), "(1000,60,101,[])");
}

}  // namespace
}  // namespace techtest
