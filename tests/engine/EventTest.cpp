/*
 * Checks events whose handlers are tied to an owner's lifetime, and registries that find values or
 * make objects by name. The event test runs on the engine fixture, since its owner is destroyed
 * with the help of a frame; the registry test needs no engine.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EngineFixture.h"
#include "engine/Event.h"
#include "engine/NameRegistry.h"

using engine::Event;
using engine::EventToken;
using ::testing::ElementsAre;

TEST_F(EngineTest, AHandlerOwnedByAnObjectDiesWithIt) {
    struct Listener : engine::MonoBehaviour {};
    Event<int> e;
    int calls = 0;
    engine::GameObject* go = engine::GameObject::Create("L");
    auto* l = go->AddComponent<Listener>();
    // Life() ties the handler to the component: after the object is destroyed, raising 2 must not
    // call it, so calls stays at 1.
    e.Add([&](int) { ++calls; }, l->Life());
    e.Raise(1);
    engine::Object::Destroy(go);
    Tick();
    e.Raise(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e.Count(), 0u) << "dropped on the first raise after its owner went";
}

TEST(NameRegistry, MakesByNameInRegistrationOrder) {
    struct Node {
        virtual ~Node() = default;
        virtual std::string Kind() const = 0;
    };
    struct Wait : Node {
        explicit Wait(int s) : seconds(s) {}
        int seconds;
        std::string Kind() const override { return "Wait" + std::to_string(seconds); }
    };
    struct Log : Node {
        explicit Log(int) {}
        std::string Kind() const override { return "Log"; }
    };
    engine::MakerRegistry<Node, int> nodes;
    nodes.Register<Wait>("WaitNode");
    nodes.Register<Log>("LogNode");
    // The 3 goes to Wait's constructor, giving "Wait3"; an unknown name gives null.
    auto w = nodes.Create("WaitNode", 3);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Kind(), "Wait3");
    EXPECT_EQ(nodes.Create("Missing", 1), nullptr);
    EXPECT_THAT(nodes.Names(), ElementsAre("WaitNode", "LogNode"));

    engine::NameRegistry<std::function<int(int)>> commands;
    commands.Register("double", [](int v) { return v * 2; });
    commands.Register("double", [](int v) { return v * 3; });  // replaces
    ASSERT_NE(commands.Find("double"), nullptr);
    // The later entry wins: 2 * 3 = 6, not 2 * 2 = 4, and the size stays 1.
    EXPECT_EQ((*commands.Find("double"))(2), 6);
    EXPECT_EQ(commands.Size(), 1u);
    EXPECT_EQ(commands.Find("nope"), nullptr);
}
