// A panel's declared ties to the managers: bound when the panel wakes, moved to a manager made
// anew, dropped with the panel; a copy of a panel binds as itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Event.h"
#include "core/ManagerComponent.h"
#include "core/ui/PanelLinks.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace {

// A plain interface with no engine base: the manager reaches the panel through it without knowing
// the panel's class.
class ScoreView {
public:
    virtual ~ScoreView() = default;
    virtual void ShowScore(int32_t score) = 0;
};

// Offers both kinds of view place, one for a single view and one keyed by panel, and both kinds of
// event, with and without an argument. The panel's ties name these members by pointer, so they
// have to be public.
class ScoreSystem : public ManagerComponent<ScoreSystem> {
public:
    PanelView<ScoreView> Board;
    PanelViews<ScoreView> Corners;
    base::Event<int32_t> ScoreChanged;
    base::Event<> Reset;
};

// Keeps calls through the view in shown and event calls in heard, so a test can tell which way a
// score arrived.
class ScorePanel : public engine::MonoBehaviour, public ScoreView {
public:
    ScorePanel() = default;
    ScorePanel(const ScorePanel&) = default;
    void ShowScore(int32_t score) override { shown.push_back(score); }
    void OnScore(int32_t score) { heard.push_back(score); }
    void OnReset() { ++resets; }

    std::vector<int32_t> shown, heard;
    int32_t resets = 0;
    // Each tie is given this as its owner. Building the panel binds nothing yet; that happens when
    // the panel wakes.
    OffersView<&ScoreSystem::Board> m_offersBoard{this};
    // The second argument is the key under which the manager finds this view; any other key
    // answers null.
    OffersView<&ScoreSystem::Corners> m_offersCorner{this, UIPanel::Main};
    Follows<&ScoreSystem::ScoreChanged> m_followsScore{this, &ScorePanel::OnScore};
    Follows<&ScoreSystem::Reset> m_followsReset{this, &ScorePanel::OnReset};
};

class PanelLinksTest : public ::testing::Test {
protected:
    // A manual clock keeps real time out of these tests.
    PanelLinksTest() : eng(std::make_shared<engine::ManualClock>()) {}

    // The object is made inactive before the component is added, so the panel does not wake here
    // and the test chooses the moment.
    static ScorePanel* MakePanel(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(false);
        return go->AddComponent<ScorePanel>();
    }
    static ScoreSystem* MakeManager() { return engine::GameObject::Create("Root")->AddComponent<ScoreSystem>(); }

    engine::Engine eng;
};

TEST_F(PanelLinksTest, AWokenPanelIsTheManagersViewAndHearsItsEventsUntilItIsDestroyed) {
    ScoreSystem* scores = MakeManager();
    ScorePanel* panel = MakePanel("Score");
    EXPECT_EQ(scores->Board.get(), nullptr) << "nothing binds before the panel wakes";
    panel->gameObject()->SetActive(true);
    // From here the manager holds a pointer to the panel, which is why the destruction below has
    // to clear it.
    ASSERT_EQ(scores->Board.get(), panel);
    ASSERT_EQ(scores->Corners.Get(UIPanel::Main), panel);
    EXPECT_EQ(scores->Corners.Get(UIPanel::Battle), nullptr);
    scores->Board->ShowScore(3);
    scores->ScoreChanged.Raise(5);
    scores->Reset.Raise();
    EXPECT_EQ(panel->shown, std::vector<int32_t>{3});
    EXPECT_EQ(panel->heard, std::vector<int32_t>{5});
    EXPECT_EQ(panel->resets, 1);
    // Two offered views and two followed events make four ties.
    EXPECT_EQ(PanelLinks::Live().size(), 4u);
    for (PanelLink* link : PanelLinks::Live()) EXPECT_TRUE(link->Reaches()) << link->Describe();

    // Destroys at once instead of at the end of the frame, so the checks below see the result. The
    // manager lives on and must keep neither a view nor a subscription of the destroyed panel.
    engine::Object::DestroyImmediate(panel->gameObject());
    EXPECT_EQ(scores->Board.get(), nullptr);
    EXPECT_EQ(scores->Corners.Get(UIPanel::Main), nullptr);
    EXPECT_EQ(scores->ScoreChanged.Count(), 0u);
    EXPECT_TRUE(PanelLinks::Live().empty());
}

TEST_F(PanelLinksTest, AManagerMadeAnewAfterThePanelWokeGetsItAndTheFreedOneKeepsNothing) {
    ScorePanel* panel = MakePanel("Score");
    // Woken before any manager: binds at the manager's making.
    panel->gameObject()->SetActive(true);
    // The ties are listed as live although no manager exists yet; they just reach nothing.
    for (PanelLink* link : PanelLinks::Live()) EXPECT_FALSE(link->Reaches()) << link->Describe();
    ScoreSystem* first = MakeManager();
    PanelLinks::Renew();
    EXPECT_EQ(first->Board.get(), panel);

    engine::Object::DestroyImmediate(first->gameObject());
    ScoreSystem* second = MakeManager();
    // Making the second manager does not move the ties by itself: until Renew they still belong to
    // the destroyed one.
    for (PanelLink* link : PanelLinks::Live()) EXPECT_TRUE(link->HeldByFreedManager()) << link->Describe();
    PanelLinks::Renew();
    for (PanelLink* link : PanelLinks::Live()) {
        EXPECT_TRUE(link->Reaches()) << link->Describe();
        EXPECT_FALSE(link->HeldByFreedManager()) << link->Describe();
    }
    EXPECT_EQ(second->Board.get(), panel);
    for (PanelLink* link : PanelLinks::Live()) {
        // Raises the tied event on the current manager where the tie follows one. The result must
        // match whether something was delivered, so a tie that claims a raise but reaches no
        // handler fails here.
        const bool raised = link->RaiseOnLive();
        EXPECT_EQ(raised, link->Delivered() > 0) << link->Describe();
    }
    // The score event was raised with 0, and just once.
    EXPECT_EQ(panel->heard, std::vector<int32_t>{0});
    EXPECT_EQ(panel->resets, 1);
    // A renewal with nothing new leaves every tie as it is: no second subscription.
    PanelLinks::Renew();
    // With a doubled subscription the list would read 0, 9, 9.
    second->ScoreChanged.Raise(9);
    EXPECT_EQ(panel->heard, (std::vector<int32_t>{0, 9}));
}

TEST_F(PanelLinksTest, ACopyOfAPanelBindsAsItselfWhenItWakes) {
    ScoreSystem* scores = MakeManager();
    ScorePanel* original = MakePanel("Score");
    // The original wakes first and takes the single board, so the copy has to replace it there.
    original->gameObject()->SetActive(true);
    engine::GameObject* copyObject = engine::GameObject::Instantiate(original->gameObject());
    auto* copy = copyObject->GetComponent<ScorePanel>();
    ASSERT_NE(copy, nullptr);
    copyObject->SetActive(true);
    EXPECT_EQ(scores->Board.get(), copy) << "the copy offers itself, not the original";
    scores->ScoreChanged.Raise(4);
    // One 4 in each list shows that each panel subscribed for itself. Had the copy subscribed its
    // original, the original would hold two.
    EXPECT_EQ(copy->heard, std::vector<int32_t>{4});
    EXPECT_EQ(original->heard, std::vector<int32_t>{4});
    for (PanelLink* link : PanelLinks::Live()) EXPECT_TRUE(link->Owner() == original || link->Owner() == copy);
    engine::Object::DestroyImmediate(copyObject);
    // The copy took the board; the original never offered it again, and its corner stays its own.
    EXPECT_EQ(scores->Board.get(), nullptr);
    EXPECT_EQ(scores->Corners.Get(UIPanel::Main), nullptr);
    // Destroying the copy drops the copy's subscription alone; the original still hears the event.
    scores->ScoreChanged.Raise(6);
    EXPECT_EQ(original->heard, (std::vector<int32_t>{4, 6}));
}

}  // namespace
