// Reward flights along their accelerating curve (durations, the end, the pool, the swelling on
// real time) and the gloss material of SpriteBlink.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "core/ui/EffectWidgets.h"
#include "engine/Material.h"
#include "engine/Random.h"
#include "engine/SpawnPool.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "tests/core/CoreFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// The fixed seed makes the random flight times and curves repeat from run to run. The icon serves
// as the model for the pool and stays inactive so that it takes no part itself.
class Effects : public CoreTest {
protected:
    Effects() {
        engine::Random::InitState(27);
        icon = GameObject::Create("Gold");
        icon->SetActive(false);
        pool = engine::PoolManager::Create("Rewards");
    }
    // The pool can hand out an object that was used before, so the component is fetched if present
    // and added otherwise. The flight needs the pool to return its object at the end.
    GoldFlyFx* Spawn() {
        engine::Transform* t = pool->Spawn(icon);
        GoldFlyFx* fx = t->gameObject()->GetOrAddComponent<GoldFlyFx>();
        fx->SetPool(pool);
        return fx;
    }
    GameObject* icon = nullptr;
    engine::SpawnPool* pool = nullptr;
};

// 2.25 is half of 4.5. Besides the bounds, the shortest and longest of the 40 flights must lie
// near the two ends, so a constant duration would not pass.
TEST_F(Effects, FlightsLastBetweenHalfAndAllOfTheTotalTime) {
    GoldFlyFx* fx = Spawn();
    std::vector<float> durations;
    for (int i = 0; i < 40; ++i) {
        fx->Fly({0, 0, 0}, {10, 5, 1}, false, i % 2 == 0);
        durations.push_back(fx->flyDuration());
    }
    EXPECT_EQ(fx->BezierFlyTotalTime, 4.5f);  // a flight never changes the configured time
    for (float d : durations) {
        EXPECT_GE(d, 2.25f);
        EXPECT_LE(d, 4.5f);
    }
    EXPECT_LT(*std::min_element(durations.begin(), durations.end()), 2.8f);
    EXPECT_GT(*std::max_element(durations.begin(), durations.end()), 4.0f);
    // The start takes over the z of the end point, 1 here, which keeps the flight in one plane.
    EXPECT_EQ(fx->EmitterPos, (Vector3{0, 0, 1}));
    EXPECT_EQ(fx->EndPos, (Vector3{10, 5, 1}));
}

TEST_F(Effects, FlightEndsEarlyCallsOnFinishOnceAndGoesBackToItsPool) {
    GoldFlyFx* fx = Spawn();
    int finished = 0;
    fx->onFinish = [&] { ++finished; };
    fx->Fly({0, 0, 0}, {0, 0, 0}, false, true);  // start and end share x and y
    const float duration = fx->flyDuration();
    Tick(0.05);
    Tick(0.05);
    const Vector3 mid = fx->transform()->position();
    EXPECT_GT(mid.x, 0.01f);  // the control points bend the way
    // Counts the two ticks already made. The limit of 10 in the loop stops the test from hanging
    // if the flight does not end.
    double elapsed = 0.1;
    while (pool->IsSpawned(fx->transform()) && elapsed < 10) {
        Tick(0.05);
        elapsed += 0.05;
    }
    EXPECT_FALSE(pool->IsSpawned(fx->transform()));
    EXPECT_EQ(finished, 1);
    EXPECT_LT(elapsed, duration);  // the acceleration ends it well before its nominal length
    EXPECT_EQ(fx->transform()->position(), (Vector3{0, 0, 0}));
    // One more tick after the return to the pool shows that the callback does not repeat.
    Tick(0.05);
    EXPECT_EQ(finished, 1);
    // A reused icon starts from the configured total time again.
    GoldFlyFx* again = Spawn();
    // The pool gives back the same object, so whatever the last flight left in it must be set anew
    // by Fly.
    EXPECT_EQ(again, fx);
    again->Fly({1, 1, 0}, {2, 2, 0}, false, false);
    EXPECT_EQ(again->mFlyElapsedTime, 0);
    EXPECT_GE(again->flyDuration(), 2.25f);
    EXPECT_LT(again->mEmiter2EmiterControl.x, -6.4f);
}

TEST_F(Effects, EnergyIconsSwellOnRealTime) {
    GoldFlyFx* fx = Spawn();
    fx->BezierFlyTotalTime = 100;  // long enough to watch the scale
    // With the scaled clock stopped, growth can come from real time alone.
    engine::Time::SetTimeScale(0);
    fx->Fly({0, 0, 0}, {5, 5, 0}, true, false);
    // 21 ticks are 1.05 s, when the icon is near its peak of 1.5. After 81 more, 5.1 s in all, it
    // has settled near 0.8.
    for (int i = 0; i < 21; ++i) Tick(0.05);
    EXPECT_NEAR(fx->transform()->localScale().x, 1.5f, 0.02f);
    for (int i = 0; i < 81; ++i) Tick(0.05);
    EXPECT_NEAR(fx->transform()->localScale().x, 0.8f, 0.02f);
    // The time scale is global, so it is put back once the flight has been checked.
    engine::Time::SetTimeScale(1);
}

TEST_F(Effects, BlinkGivesTheImageOneGlossCopy) {
    engine::Resources::Add(SpriteBlink::kMaterialPath, std::make_shared<engine::TextAsset>("SpriteBlink", ""));
    GameObject* bare = GameObject::Create("Bare");
    auto* noImage = bare->AddComponent<SpriteBlink>();
    // Without an Image there is nothing to put the gloss on, so no material is created although
    // the resource exists.
    noImage->SetBlink(true);
    EXPECT_EQ(noImage->material, nullptr);

    GameObject* go = GameObject::Create("Card");
    // Components added to an inactive object are not enabled yet. That leaves time to set
    // glossDelay before the material is made on activation, and the value 2 is then found in it.
    go->SetActive(false);
    auto* image = go->AddComponent<engine::Image>();
    auto* blink = go->AddComponent<SpriteBlink>();
    blink->glossDelay = 2;
    go->SetActive(true);  // turns itself on
    ASSERT_NE(image->material, nullptr);
    std::shared_ptr<engine::Material> copy = blink->material;
    EXPECT_EQ(image->material, copy);
    EXPECT_EQ(copy->GetColor("_GlossColor"), (engine::Color{199.0f / 255.0f, 199.0f / 255.0f, 199.0f / 255.0f, 1}));
    EXPECT_EQ(copy->GetFloat("_GlossRotation"), 150);
    EXPECT_EQ(copy->GetFloat("_GlossWidth"), 1);
    EXPECT_EQ(copy->GetFloat("_GlossProgressFrom"), 9);
    EXPECT_EQ(copy->GetFloat("_GlossProgressTo"), 1);
    EXPECT_EQ(copy->GetFloat("_GlossTime"), 19);
    EXPECT_EQ(copy->GetFloat("_GlossDelay"), 2);
    // Blinking again while already on keeps the same copy instead of making another.
    blink->SetBlink(true);
    EXPECT_EQ(image->material, copy);
    // Disabling takes the material off the image but the component holds on to it, so enabling
    // puts the very same copy back.
    go->SetActive(false);
    EXPECT_EQ(image->material, nullptr);
    go->SetActive(true);
    EXPECT_EQ(image->material, copy);
}

TEST_F(Effects, AMissingGlossMaterialIsSaidOnceAndFoundWhenItComes) {
    base::LogCapture log;
    GameObject* go = GameObject::Create("Card");
    auto* image = go->AddComponent<engine::Image>();
    auto* blink = go->AddComponent<SpriteBlink>();
    // Repeated attempts must not fill the log: three calls, one line.
    for (int i = 0; i < 3; ++i) blink->SetBlink(true);
    const auto lines = log.Lines();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const base::LogCapture::Line& l) { return l.text.find("no material") != std::string::npos; }),
        1);
    EXPECT_EQ(image->material, nullptr);
    // The failed lookup is not final. Once the resource is there, the next call loads it.
    engine::Resources::Add(SpriteBlink::kMaterialPath, std::make_shared<engine::TextAsset>("SpriteBlink", ""));
    blink->SetBlink(true);
    EXPECT_NE(image->material, nullptr);
}

}  // namespace
