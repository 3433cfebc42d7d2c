// The one event type: delivery order, changes during delivery, removal by token, subscriptions
// that end with their holder, handlers bound to an owner's life.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Event.h"

using base::Event;
using base::EventToken;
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
        e.Remove(second);                        // still called in this raise
        e.Add([&] { got.push_back("added"); });  // first called in the next raise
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
        base::Subscription s = e->Subscribe([&] { got.push_back("scoped"); });
        e->Raise();
    }
    e->Raise();
    EXPECT_THAT(got, ElementsAre("scoped"));
    base::Subscription late = e->Subscribe([] {});
    e.reset();
    late.Reset();  // the event is gone: nothing to do, nothing touched
    SUCCEED();
}

TEST(Event, AHandlerOfAnOwnerIsSkippedAndDroppedOnceTheOwnerIsGone) {
    Event<int> e;
    std::vector<int> got;
    auto owner = std::make_unique<base::LifeFlag>();
    e.Add([&](int v) { got.push_back(v); }, owner->Token());
    e.Add([&](int v) { got.push_back(10 + v); });
    e.Raise(1);
    owner.reset();
    e.Raise(2);
    EXPECT_THAT(got, ElementsAre(1, 11, 12));
    EXPECT_EQ(e.Count(), 1u);
}

TEST(Event, AnOwnersTokensDieWithItWhenEverTheyWereAskedFor) {
    base::LifeFlag owner;
    EXPECT_TRUE(owner.Alive());
    base::LifeToken before = owner.Token();
    base::LifeToken second = owner.Token();
    EXPECT_TRUE(before.Alive() && second.Alive());
    owner.Kill();
    base::LifeToken after = owner.Token();
    EXPECT_FALSE(owner.Alive());
    EXPECT_FALSE(before.Alive() || second.Alive() || after.Alive());
    EXPECT_FALSE(after.Empty());

    base::LifeFlag neverAsked;
    neverAsked.Kill();
    EXPECT_FALSE(neverAsked.Token().Alive());
}

TEST(Event, ASubscriptionRemovedLastLeavesTheEventEmpty) {
    Event<> e;
    EXPECT_TRUE(e.Empty());
    base::Subscription s = e.Subscribe([] {});
    EXPECT_TRUE(s.Active());
    EXPECT_EQ(e.Count(), 1u);
    s.Reset();
    EXPECT_FALSE(s.Active());
    EXPECT_TRUE(e.Empty());
    e.Raise();
}

// The list is changed in place between raises; a raise walks the list it began with even when
// its handlers grow it many times over, remove themselves, or end the event.
TEST(Event, ARaiseWalksItsOwnListWhileHandlersGrowItOrEndTheEvent) {
    auto e = std::make_unique<Event<>>();
    std::vector<std::string> got;
    EventToken self = 0;
    auto tag = std::make_shared<std::string>("grower");
    self = e->Add([&, tag] {
        for (int i = 0; i < 100; ++i) e->Add([&] { got.push_back("added"); });
        e->Remove(self);
        got.push_back(*tag);  // the running handler is intact after its list moved
    });
    tag.reset();
    e->Add([&] { got.push_back("second"); });
    e->Raise();
    EXPECT_THAT(got, ElementsAre("grower", "second"));
    EXPECT_EQ(e->Count(), 101u);
    got.clear();
    Event<>* raw = e.get();
    raw->Add([&] { e.reset(); });  // the last but one handler ends the event
    raw->Add([&] { got.push_back("after the end"); });
    raw->Raise();
    EXPECT_EQ(got.size(), 102u);
    EXPECT_EQ(got.back(), "after the end");
}

// Changes between raises reuse the list: removing and adding keep order and tokens apart, also
// after the event was cleared.
TEST(Event, RemovalsAndAddsBetweenRaisesKeepOrder) {
    Event<> e;
    std::vector<int> got;
    std::vector<EventToken> tokens;
    for (int i = 0; i < 6; ++i) tokens.push_back(e.Add([&got, i] { got.push_back(i); }));
    EXPECT_TRUE(e.Remove(tokens[0]));
    EXPECT_TRUE(e.Remove(tokens[3]));
    EXPECT_TRUE(e.Remove(tokens[5]));
    e.Add([&] { got.push_back(9); });
    e.Raise();
    EXPECT_THAT(got, ElementsAre(1, 2, 4, 9));
    e.Clear();
    EXPECT_FALSE(e.Remove(tokens[1]));
    e.Add([&] { got.push_back(7); });
    got.clear();
    e.Raise();
    EXPECT_THAT(got, ElementsAre(7));
}
