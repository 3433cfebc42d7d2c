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

TEST(Event, DeliversInSubscriptionOrderAndRemovesByToken) {
    Event<int> e;
    std::vector<std::string> got;
    EventToken a = e.Add([&](int v) { got.push_back("a" + std::to_string(v)); });
    e.Add([&](int v) { got.push_back("b" + std::to_string(v)); });
    e.Raise(1);
    EXPECT_TRUE(e.Remove(a));
    EXPECT_FALSE(e.Remove(a));
    e(2);
    EXPECT_THAT(got, ElementsAre("a1", "b1", "b2"));
    Event<> none;
    none.Raise();  // no handlers: nothing happens
}

TEST(Event, ChangesDuringDeliveryTakeEffectFromTheNextRaise) {
    Event<> e;
    std::vector<std::string> got;
    EventToken second = 0;
    e.Add([&] {
        got.push_back("first");
        e.Remove(second);                                 // still called in this raise
        e.Add([&] { got.push_back("added"); });           // first called in the next raise
    });
    second = e.Add([&] { got.push_back("second"); });
    e.Raise();
    EXPECT_THAT(got, ElementsAre("first", "second"));
    got.clear();
    e.Raise();
    EXPECT_THAT(got, ElementsAre("first", "added"));
    EXPECT_EQ(e.Count(), 3u);
}

TEST(Event, AHandlerRemovingItselfAndRaisingAgainIsSafe) {
    Event<int> e;
    std::vector<int> got;
    EventToken self = 0;
    self = e.Add([&](int depth) {
        got.push_back(depth);
        if (depth == 0) {
            e.Remove(self);
            e.Raise(1);  // nested raise sees the list without this handler
        }
    });
    e.Add([&](int depth) { got.push_back(10 + depth); });
    e.Raise(0);
    EXPECT_THAT(got, ElementsAre(0, 11, 10));
}

TEST(Event, SubscriptionsEndWithTheirHolderAndOutliveTheEvent) {
    std::vector<std::string> got;
    auto e = std::make_unique<Event<>>();
    {
        engine::Subscription s = e->Subscribe([&] { got.push_back("scoped"); });
        e->Raise();
    }
    e->Raise();
    EXPECT_THAT(got, ElementsAre("scoped"));
    engine::Subscription late = e->Subscribe([] {});
    e.reset();
    late.Reset();  // the event is gone: nothing to do, nothing touched
    SUCCEED();
}

TEST_F(EngineTest, AHandlerOwnedByAnObjectDiesWithIt) {
    struct Listener : engine::MonoBehaviour {};
    Event<int> e;
    int calls = 0;
    engine::GameObject* go = engine::GameObject::Create("L");
    auto* l = go->AddComponent<Listener>();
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
    auto w = nodes.Create("WaitNode", 3);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Kind(), "Wait3");
    EXPECT_EQ(nodes.Create("Missing", 1), nullptr);
    EXPECT_THAT(nodes.Names(), ElementsAre("WaitNode", "LogNode"));

    engine::NameRegistry<std::function<int(int)>> commands;
    commands.Register("double", [](int v) { return v * 2; });
    commands.Register("double", [](int v) { return v * 3; });  // replaces
    ASSERT_NE(commands.Find("double"), nullptr);
    EXPECT_EQ((*commands.Find("double"))(2), 6);
    EXPECT_EQ(commands.Size(), 1u);
    EXPECT_EQ(commands.Find("nope"), nullptr);
}
