/*
 * Steps a navigation agent through frames of chosen length and checks where it stands, its
 * velocity and its remaining distance. The agent tests share a fixture that builds one walker at
 * speed 2; each sets a destination and then calls Tick to make it move. Stopping and disabling are
 * checked by noting a position, running another frame and comparing. The last test needs no agent
 * and checks that instantiated copies keep component values.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/ImageEffects.h"
#include "engine/Light.h"
#include "engine/NavMeshAgent.h"
#include "engine/Time.h"

using namespace engine;

namespace {

struct AgentFixture : EngineTest {
    NavMeshAgent* agent = nullptr;
    AgentFixture() {
        GameObject* walker = GameObject::Create("Walker");
        agent = walker->AddComponent<NavMeshAgent>();
        agent->speed = 2;
        Tick();
    }
    Vector3 where() const { return agent->transform()->position(); }
};

}  // namespace

TEST_F(AgentFixture, WalksAStraightLineBySpeedAndScaledTimeAndStopsAtItsStoppingDistance) {
    struct Case {
        float stopping;
        float timeScale;
        float afterOneSecond;  // x after one second of frames
        float finalX;
    };
    // Ten frames of 0.1 make one second: 2 * 1 = 2 units at full time scale, 2 * 0.5 = 1 at half.
    // A stopping distance of 1.5 ends the walk at 5 - 1.5 = 3.5.
    const Case cases[] = {
        {0, 1, 2, 5},        // arrives exactly
        {1.5f, 1, 2, 3.5f},  // halts short of the target by its stopping distance
        {0, 0.5f, 1, 5},     // half the frame time, half the way
    };
    for (const Case& c : cases) {
        // One agent serves all cases, so it must go back to the origin for the remaining distance
        // to be 5 again.
        agent->transform()->SetPosition({0, 0, 0});
        agent->stoppingDistance = c.stopping;
        Time::SetTimeScale(c.timeScale);
        ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
        EXPECT_TRUE(agent->pathPending());
        EXPECT_FLOAT_EQ(agent->remainingDistance(), 5);
        for (int i = 0; i < 10; ++i) Tick(0.1);
        EXPECT_FALSE(agent->pathPending());
        EXPECT_NEAR(where().x, c.afterOneSecond, 1e-3f) << c.stopping << " " << c.timeScale;
        // Velocity stays 2 even at half time scale, because it is measured in scaled time.
        EXPECT_NEAR(agent->velocity().x, 2, 1e-3f);
        // Eight more seconds are enough even at half scale, where 1 unit a second has only 4 left
        // to cover.
        for (int i = 0; i < 80; ++i) Tick(0.1);
        EXPECT_NEAR(where().x, c.finalX, 1e-3f);
        EXPECT_LE(agent->remainingDistance(), c.stopping + 1e-3f);
        EXPECT_EQ(agent->velocity(), Vector3::zero());
    }
    // The last case leaves the scale at 0.5, and it is set through a static call, not on the
    // agent.
    Time::SetTimeScale(1);
}

TEST_F(AgentFixture, StopHoldsTheAgentAndResumeWalksOnOnTheKeptPath) {
    agent->SetDestination({0, 0, 10});
    Tick(0.5);
    Tick(0.5);
    agent->Stop();
    // Later checks are relative to this point, so they don't depend on how far the first two
    // frames went.
    const Vector3 held = where();
    Tick(1);
    EXPECT_EQ(where(), held);
    EXPECT_EQ(agent->velocity(), Vector3::zero());
    EXPECT_TRUE(agent->isStopped());
    agent->Resume();
    // Four quarter-second frames at speed 2 add 2 units, with no new SetDestination call.
    for (int i = 0; i < 4; ++i) Tick(0.25);
    EXPECT_NEAR(where().z, held.z + 2, 1e-3f);
}

TEST_F(AgentFixture, ASwitchedOffAgentRefusesADestinationAndDoesNotMove) {
    agent->SetDestination({4, 0, 0});
    Tick(0.5);
    Tick(0.5);
    agent->SetEnabled(false);
    // The refused target lies the opposite way, and the earlier destination must survive the
    // refusal.
    EXPECT_FALSE(agent->SetDestination({-4, 0, 0}));
    EXPECT_EQ(agent->destination(), Vector3(4, 0, 0));
    const Vector3 held = where();
    Tick(1);
    EXPECT_EQ(where(), held);
    EXPECT_EQ(agent->velocity(), Vector3::zero());
}

TEST_F(EngineTest, LightsAndVignettesAreDataThatCopiesKeep) {
    GameObject* rig = GameObject::Create("Rig");
    auto* light = rig->AddComponent<Light>();
    light->color = Color(1, 0.9f, 0.8f);
    light->intensity = 1.3f;
    auto* vignette = rig->AddComponent<VignetteEffect>();
    vignette->intensity = 4;
    vignette->blur = 0.5f;
    vignette->blurSpread = 1.2f;
    GameObject* copy = Object::Instantiate(rig);
    EXPECT_EQ(copy->GetComponent<Light>()->color, Color(1, 0.9f, 0.8f));
    EXPECT_FLOAT_EQ(copy->GetComponent<Light>()->intensity, 1.3f);
    EXPECT_FLOAT_EQ(copy->GetComponent<VignetteEffect>()->blur, 0.5f);
    EXPECT_FLOAT_EQ(copy->GetComponent<VignetteEffect>()->blurSpread, 1.2f);
}
