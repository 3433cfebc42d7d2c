// The tourist's walker on a bare engine: its walks, stands and attractions over a real navigation
// agent, on a manual clock, with the walkers' source seeded.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/Animator.h"
#include "engine/EngineFixture.h"
#include "engine/NavMeshAgent.h"
#include "engine/Tween.h"
#include "museum/map/TouristManAI.h"

using engine::Vector3;

namespace {

struct WalkerFixture : EngineTest {
    engine::GameObject* group = engine::GameObject::Create("TouristRoot");
    engine::GameObject* body = engine::GameObject::Create("1");
    engine::NavMeshAgent* agent = body->AddComponent<engine::NavMeshAgent>();
    engine::Animation* animation = body->AddComponent<engine::Animation>();
    TouristManAI* walker = body->AddComponent<TouristManAI>();
    int overs = 0;

    WalkerFixture() {
        TouristManAI::SeedRandom(7);
        body->transform()->SetParent(group->transform(), false);
        for (const char* name : {"run", "stand1", "stand2", "stand3"}) {
            engine::AnimationClip clip;
            clip.name = name;
            animation->AddClip(clip);
        }
        agent->speed = 0.5f;
        Tick(0.02);  // the walker's start step
        walker->init(body, animation, [this] { ++overs; });
    }
    ~WalkerFixture() override { TouristManAI::ResetRandom(); }
    Vector3 where() const { return body->transform()->position(); }
    // Runs frames of `step` seconds until `done` or `limit` seconds; the seconds run.
    template <class F>
    double RunUntil(F done, double limit, double step = 0.05) {
        double t = 0;
        while (!done() && t < limit) {
            Tick(step);
            t += step;
        }
        return t;
    }
};

float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

TEST_F(WalkerFixture, AFirstMoveWalksToTheCircleAroundItsDestinationAndArrivesWithinReach) {
    walker->m_firstMove = true;
    const Vector3 statue{4, 0, 0};
    walker->autoAction(statue);
    EXPECT_TRUE(walker->m_running);
    EXPECT_NEAR(Flat(walker->m_destPosition, statue), 0.4f, 1e-4f);
    EXPECT_EQ(agent->destination(), walker->m_destPosition);
    EXPECT_TRUE(animation->IsPlaying("run"));
    EXPECT_TRUE(walker->isMoving());
    RunUntil([&] { return overs > 0; }, 30);
    EXPECT_EQ(overs, 1);
    EXPECT_FALSE(walker->m_running);
    EXPECT_LE(Flat(where(), walker->m_destPosition), TouristManAI::kArriveDistance + 0.05f);
}

TEST_F(WalkerFixture, LaterChoicesWalkFourTimesInTenAndStandThreeToFiveSeconds) {
    WalkerFixture& f = *this;
    f.walker->m_firstMove = false;
    int walks = 0;
    std::set<int> pauses;
    for (int i = 0; i < 300; ++i) {
        f.overs = 0;
        f.walker->m_running = false;
        f.walker->autoAction(f.where());
        if (f.walker->m_running) {
            ++walks;
            continue;
        }
        // A stand: the callback comes after whole seconds of 3, 4 or 5.
        const double waited = f.RunUntil([&] { return f.overs > 0; }, 10, 0.25);
        EXPECT_EQ(f.overs, 1);
        pauses.insert(static_cast<int>(std::lround(waited)));
    }
    EXPECT_GT(walks, 90);
    EXPECT_LT(walks, 150);
    EXPECT_EQ(pauses, (std::set<int>{3, 4, 5}));
}

TEST_F(WalkerFixture, AnAttractionRunsAtFourThenLooksFiveSecondsAndGivesBackTheFirstSpeed) {
    const Vector3 statue{6, 0, 0};
    walker->attractToPosition(statue);
    EXPECT_FLOAT_EQ(agent->speed, TouristManAI::kAttractSpeed);
    EXPECT_FLOAT_EQ(walker->m_prevSpeed, 0.5f);
    EXPECT_FLOAT_EQ(animation->GetState("stand2")->speed, 4);
    Tick(0.1);
    // A second attraction during the first keeps the speed from before the first.
    walker->attractToPosition(statue);
    EXPECT_FLOAT_EQ(walker->m_prevSpeed, 0.5f);
    EXPECT_NEAR(Flat(walker->m_destPosition, statue), 1.1f, 1e-4f);
    RunUntil([&] { return !walker->m_running; }, 10);
    ASSERT_FALSE(walker->m_running);
    EXPECT_TRUE(walker->m_attracting);
    EXPECT_TRUE(animation->IsPlaying("stand1"));
    EXPECT_FLOAT_EQ(animation->GetState("run")->speed, 1);
    // Exactly five seconds of looking, still at the run's speed.
    RunUntil([] { return false; }, 4.9, 0.1);
    EXPECT_EQ(overs, 0);
    EXPECT_FLOAT_EQ(agent->speed, 4);
    Tick(0.2);
    EXPECT_EQ(overs, 1);
    EXPECT_FALSE(walker->m_attracting);
    EXPECT_FLOAT_EQ(agent->speed, 0.5f);
}

TEST_F(WalkerFixture, ASwitchedOffAgentOrAnInactiveGroupIsNotMovingAndSkipsEveryChange) {
    walker->walk({5, 0, 0});
    Tick(0.05);
    EXPECT_TRUE(walker->isMoving());
    agent->SetEnabled(false);
    EXPECT_FALSE(walker->isMoving());
    // The walk ends at once and the next destination is asked for.
    Tick(0.05);
    EXPECT_EQ(overs, 1);
    agent->SetEnabled(true);
    group->SetActive(false);
    EXPECT_FALSE(walker->isMoving());
    walker->m_running = false;
    walker->setDestPosition({-3, 0, 0});
    EXPECT_FALSE(walker->m_running);
    EXPECT_EQ(agent->destination(), Vector3(5, 0, 0));
}
