/*
 * Drives the two animation components by ticking the engine and watching what their events do to a
 * scene object. Both routes end in a method registered by name with Messages, which has to happen
 * before the event fires. The first test takes the trigger-driven Animator with its clock
 * unscaled; the second takes the clip-queueing Animation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Animator.h"
#include "engine/Messages.h"
#include "engine/Time.h"

using namespace engine;

namespace {

struct Hider : MonoBehaviour {
    Hider() = default;
    // A copy starts with its own count of 0 instead of taking over the source's.
    Hider(const Hider&) = default;
    int ends = 0;
    void HideObj() { gameObject()->SetActive(false); }
    void OnPlayEnd() { ++ends; }
};

}  // namespace

TEST_F(EngineTest, AnimatorTriggerEntersAStateWhoseEventHidesTheObject) {
    Messages::Register<Hider>("HideObj", &Hider::HideObj);
    GameObject* panel = GameObject::Create("Panel");
    auto* a = panel->AddComponent<Animator>();
    panel->AddComponent<Hider>();
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->defaultState = "Idle";
    // "Out" is entered by the trigger "out", lasts 0.5 seconds and calls HideObj at its end.
    ctrl->states = {{"Idle", "", 1, true, "", {}}, {"Out", "out", 0.5f, false, "", {{0.5f, "HideObj"}}}};
    a->runtimeAnimatorController = ctrl;
    a->updateMode = AnimatorUpdateMode::UnscaledTime;
    Tick(0.1);
    EXPECT_EQ(a->currentState(), "Idle");
    a->SetTrigger("out");
    Time::SetTimeScale(0);  // unscaled: still plays
    Tick(0.3);
    EXPECT_EQ(a->currentState(), "Out");
    EXPECT_TRUE(panel->activeSelf());
    // 0.6 seconds into the state, the event at 0.5 has passed; at 0.3 it had not.
    Tick(0.3);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(a->triggerHistory(), (std::vector<std::string>{"out"}));
    // Without a controller a trigger is only remembered.
    auto* bare = GameObject::Create("Bare")->AddComponent<Animator>();
    bare->SetTrigger("in");
    Tick(0.1);
    EXPECT_EQ(bare->currentState(), "");
    EXPECT_EQ(bare->triggerHistory(), (std::vector<std::string>{"in"}));
}

TEST_F(EngineTest, LegacyClipsPlayQueueAndCallEvents) {
    Messages::Register<Hider>("OnPlayEnd", &Hider::OnPlayEnd);
    GameObject* go = GameObject::Create("Door");
    auto* h = go->AddComponent<Hider>();
    auto* anim = go->AddComponent<Animation>();
    anim->AddClip({"dooropen", 1.0f, WrapMode::Once, {{1.0f, "OnPlayEnd"}}, nullptr});
    std::vector<float> sampled;
    // Records the time of each sample, which shows how far the clip has got.
    anim->AddClip({"door", 2.0f, WrapMode::Loop, {}, [&](GameObject&, float t) { sampled.push_back(t); }});
    ASSERT_TRUE(anim->Play("dooropen"));
    anim->PlayQueued("door");
    EXPECT_FALSE(anim->IsPlaying("door"));
    Tick(0.3);
    Tick(0.3);
    Tick(0.3);
    Tick(0.3);
    // After 1.2 seconds the one-second clip has ended and fired once.
    EXPECT_EQ(h->ends, 1);
    EXPECT_TRUE(anim->IsPlaying("door"));
    EXPECT_FALSE(anim->IsPlaying("dooropen"));
    (*anim)["door"]->speed = 2;
    Tick(0.3);
    // 0.3 seconds at double speed give 0.6, so the queued clip began at 0, without the 0.2 seconds
    // the first clip overran.
    EXPECT_NEAR(sampled.back(), 0.6f, 1e-5);
    EXPECT_FLOAT_EQ((*anim)["dooropen"]->length, 1);
    EXPECT_FALSE(anim->Play("missing"));
    // Returns the number of receivers.
    EXPECT_EQ(Messages::SendMessage(go, "OnPlayEnd"), 1);
    EXPECT_EQ(Messages::SendMessage(go, "NoSuchMethod"), 0);
}
