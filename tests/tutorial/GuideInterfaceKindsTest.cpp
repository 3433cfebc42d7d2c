// The interface step kinds driven by touches through the UI ray cast: the click waits behind the
// input masks and their releases, the guided press, raised clicks, animations, moves, made
// objects, texts, the scene-switch cover, a UI object over a world object, and a whole guide on
// the guide layer's objects.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/ui/LocalizeWidgets.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/ui/Text.h"
#include "tests/tutorial/GuideLayerFixture.h"

namespace {

using namespace guidetest;

// Runs short guides on a built interface and checks when each step lets the guide go on and what
// it leaves behind. Run makes a fresh guide manager, adds the steps and starts them, so steps that
// need no wait are done when it returns; the others need kit.Step or a click. A point placed after
// a step is the probe: its name in EventPoints means the guide got past that step. Tests that
// compare points from several guides clear the sink before each run, or the earlier points would
// still be listed.
class GuideInterfaceKinds : public GuideLayerFixture {
protected:
    // Clicks of a button's own listeners.
    int32_t& Count(std::string_view path) {
        // A deque keeps references to its elements valid when more are added at the end, and the
        // listener below holds one. In a vector, the second call could move the first counter and
        // leave its listener writing to freed memory.
        int32_t& count = m_counts.emplace_back(0);
        ButtonAt(path)->onClick.AddListener([&count] { ++count; });
        return count;
    }
    // A UI object of the guide layer to move about.
    engine::GameObject* Pointer(std::string name) {
        engine::UINode tips(kit.Find("UIRoot/Guide/TipsEffect"));
        return tips.Image(std::move(name)).Size(40, 40).Raycast(false).gameObject();
    }
    TestHeroInfoPanel* HeroInfo() const { return kit.Find("InfoHero")->GetComponent<TestHeroInfoPanel>(); }

private:
    std::deque<int32_t> m_counts;
};

TEST_F(GuideInterfaceKinds, AClickWaitOnAToggleIgnoresSwitchingOffAndEndsOnSwitchingOn) {
    kit.Open(UIPanel::Setting);
    Run([](GuideModel* g) {
        g->AddEvent(GuideEventType::Click, {"UIRoot/UIpanel/Setting/Solo"});
        Point(g, "after");
    });
    EXPECT_TRUE(guide->waiting);
    EXPECT_FALSE(MasksOn()) << "a click wait leaves the interface usable";
    // Solo is built switched on, so the first click switches it off and the guide stays where it
    // is; the second switches it on and ends the wait.
    EXPECT_TRUE(kit.Click("Setting/Solo"));
    kit.Step(4);
    EXPECT_FALSE(ToggleAt("Setting/Solo")->isOn());
    EXPECT_TRUE(guide->waiting);
    EXPECT_TRUE(kit.Click("Setting/Solo"));
    kit.Step(4);
    EXPECT_EQ(EventPoints(), std::vector<std::string>{"after"});
    EXPECT_EQ(guide->wait_toggle.Get(), nullptr);
    EXPECT_EQ(ToggleAt("Setting/Solo")->onValueChanged.listenerCount(), 0u) << "its release is taken off";
}

TEST_F(GuideInterfaceKinds, DuringClickOnlyOnlyATouchOverTheAwaitedButtonClicksIt) {
    kit.Open(UIPanel::Main);
    int32_t& a = Count("Main/ButtonA");
    int32_t& b = Count("Main/ButtonB");
    Run([](GuideModel* g) {
        g->AddEvent(GuideEventType::ClickOnly, {"UIRoot/UIpanel/Main/ButtonA"});
        Point(g, "after");
    });
    EXPECT_TRUE(guide->waiting);
    EXPECT_TRUE(guide->check_touch_up);
    EXPECT_TRUE(MasksOn());
    EXPECT_FALSE(kit.Click("Main/ButtonB")) << "the masks take the press";
    kit.Step(4);
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(guide->waiting);
    // The result is not checked, because the masks take the press and the button gets its click
    // from the release over it. That one release runs the button's own listener, ends the wait and
    // takes the masks off.
    kit.Click("Main/ButtonA");
    EXPECT_EQ(a, 1);
    EXPECT_FALSE(guide->waiting);
    EXPECT_FALSE(guide->check_touch_up);
    EXPECT_FALSE(MasksOn());
    kit.Step(4);
    EXPECT_EQ(EventPoints(), std::vector<std::string>{"after"});
    // With the masks gone this click goes the ordinary way. The count rises by one, from 1 to 2,
    // so the release check no longer acts beside the button's normal click.
    kit.Click("Main/ButtonA");
    EXPECT_EQ(a, 2) << "an ordinary button again";
    EXPECT_EQ(EventPoints().size(), 1u);
}

TEST_F(GuideInterfaceKinds, AGuidedPressFeedsOneBookAndLaterClicksRunOnlyTheButtonsOwnAction) {
    kit.Open(UIPanel::InfoHero);
    Run([](GuideModel* g) {
        g->AddEvent(GuideEventType::Press, {"UIRoot/UIpanel/InfoHero/ButtonAdd"});
        Point(g, "after");
    });
    EXPECT_EQ(guide->m_heroInfo.get(), HeroInfo()) << "the shown panel's offer moved to the fresh manager";
    EXPECT_TRUE(MasksOn());
    kit.Click("InfoHero/ButtonAdd");
    kit.Step(4);
    TestHeroInfoPanel* panel = HeroInfo();
    // One touch calls OnClickAdd twice. The button's own listener runs while selected is null and
    // counts a refusal; the guided press then selects an item, which makes selections 1, and adds
    // again, which feeds book 1000. In the other order there would be two books and no refusal.
    EXPECT_EQ(panel->booksFed, std::vector<int32_t>{1000});
    EXPECT_EQ(panel->refusals, 1) << "its own action ran first, with nothing selected";
    EXPECT_FALSE(MasksOn());
    EXPECT_EQ(EventPoints(), std::vector<std::string>{"after"});
    kit.Click("InfoHero/ButtonAdd");
    // The item picked by the guided press stays selected, so the button's own listener now feeds a
    // second book. Had the guide's part run again too, there would be three books and selections
    // would be 2.
    EXPECT_EQ(panel->booksFed, (std::vector<int32_t>{1000, 1000})) << "its own action only";
    EXPECT_EQ(panel->selections, 1) << "the guided press did not run again";
}

TEST_F(GuideInterfaceKinds, AClickWaitOnWhatNothingCouldReleaseIsPassedOver) {
    kit.Open(UIPanel::Main);
    for (GuideEventType kind : {GuideEventType::Click, GuideEventType::ClickOnly, GuideEventType::Press}) {
        for (const char* path : {"UIRoot/UIpanel/Main/Hint", "UIRoot/UIpanel/Main/Nothing"}) {
            kit.sink().sent.clear();
            Run([&](GuideModel* g) {
                g->AddEvent(kind, {path});
                Point(g, "after");
            });
            // A control that is not there yet is waited for a while before the step is passed over.
            kit.Step(180);
            EXPECT_EQ(EventPoints(), std::vector<std::string>{"after"}) << path;
            // A step passed over must leave nothing set: masks or a wait still on here would hold
            // the interface with no control whose click could end it.
            EXPECT_FALSE(guide->waiting);
            EXPECT_FALSE(guide->check_touch_up);
            EXPECT_FALSE(MasksOn());
        }
    }
}

TEST_F(GuideInterfaceKinds, AClickWaitWaitsForTheControlItsWindowMakesOrShowsLater) {
    kit.Open(UIPanel::Main);
    // The two paths are the two ways a control can be late: Later does not exist until the test
    // makes it, and ButtonB exists but is inactive.
    engine::GameObject* shownLater = kit.Find("Main/ButtonB");
    shownLater->SetActive(false);
    for (const char* path : {"Main/Later", "Main/ButtonB"}) {
        kit.sink().sent.clear();
        Run([&](GuideModel* g) {
            g->AddEvent(GuideEventType::ClickOnly, {std::string("UIRoot/UIpanel/") + path});
            Point(g, "after");
        });
        // 20 steps of 0.05 s are 1 s, too short for the guide to give up; the test above allows
        // 180 steps, 9 s, for that. The guide is neither waiting nor past the step here: the
        // waiting flag means bound to a control, not merely held at a step.
        kit.Step(20);
        EXPECT_FALSE(guide->waiting) << path << ": nothing to bind to yet";
        EXPECT_TRUE(EventPoints().empty()) << path << ": not passed over while it may still come";
        // Compares the characters; == on two const char* would compare addresses.
        if (std::string_view(path) == "Main/Later")
            engine::UINode(kit.Find("Main")).Button("Later").Size(100, 60).Pos(0, 200);
        else
            shownLater->SetActive(true);
        kit.Step(10);
        EXPECT_TRUE(guide->waiting) << path;
        EXPECT_EQ(guide->wait_button.Get(), ButtonAt(path)) << path;
        EXPECT_TRUE(MasksOn());
        kit.Click(path);  // the masks take the press; the touch's release over the control clicks it
        kit.Step(4);
        EXPECT_EQ(EventPoints(), std::vector<std::string>{"after"}) << path;
    }
}

TEST_F(GuideInterfaceKinds, ClickInvokeRaisesAButtonsClickAndSwitchesAToggleGroup) {
    kit.Open(UIPanel::Main);
    kit.Open(UIPanel::Setting);
    int32_t& a = Count("Main/ButtonA");
    // No touch or frame step is used. Raising GroupB's click switches it on, and the toggle group
    // then switches GroupA off. CanotClick takes a list of paths and handles a button and a toggle
    // alike.
    Run([](GuideModel* g) {
        g->AddEvent(GuideEventType::ClickInvoke, {"UIRoot/UIpanel/Main/ButtonA"});
        g->AddEvent(GuideEventType::ClickInvoke, {"UIRoot/UIpanel/Setting/GroupB"});
        g->AddEvent(GuideEventType::CanotClick, {"UIRoot/UIpanel/Main/ButtonB", "UIRoot/UIpanel/Setting/Solo"});
    });
    EXPECT_EQ(a, 1);
    EXPECT_FALSE(ToggleAt("Setting/GroupA")->isOn());
    EXPECT_TRUE(ToggleAt("Setting/GroupB")->isOn());
    EXPECT_FALSE(ButtonAt("Main/ButtonB")->interactable());
    EXPECT_FALSE(ToggleAt("Setting/Solo")->interactable());
}

TEST_F(GuideInterfaceKinds, PlayAnimPlaysItsClipAndQueuesTheNextOnlyWhenThereIsOne) {
    engine::GameObject* box = kit.Find("Dialogue_Left");
    auto* clips = box->GetComponent<engine::Animation>();
    Run([](GuideModel* g) { g->AddEvent(GuideEventType::PlayAnim, {"UIRoot/Guide/Dialogue_Left", "In", ""}); });
    EXPECT_TRUE(box->activeSelf()) << "shown to play";
    EXPECT_TRUE(clips->IsPlaying("In"));
    kit.StepSeconds(0.5);
    EXPECT_FALSE(clips->isPlaying());
    EXPECT_TRUE(box->activeSelf());
    Run([](GuideModel* g) { g->AddEvent(GuideEventType::PlayAnim, {"UIRoot/Guide/Dialogue_Left", "In", "Out"}); });
    // At 0.4 s In is over and Out is running; at 0.8 s Out is over too. Changing the length of
    // either clip can move these bounds.
    kit.StepSeconds(0.4);
    EXPECT_TRUE(clips->IsPlaying("Out"));
    kit.StepSeconds(0.4);
    EXPECT_FALSE(box->activeSelf()) << "the end of Out hides the box";
}

TEST_F(GuideInterfaceKinds, MovesPlaceTheirObjectsLocallyOrOnTheirTarget) {
    kit.Open(UIPanel::Main);
    engine::GameObject* follower = Pointer("Follow");
    follower->SetActive(false);
    engine::GameObject* mover = Pointer("Mover");
    Run([](GuideModel* g) {
        // The last component differs in meaning. Move takes its 45 as the angle about z and leaves
        // the position's z at 0; PositionAddition takes its 5 as a distance. Together they give
        // 240 + 10 = 250, -90 + 10 = -80 and 0 + 5 = 5, with the angle still 45.
        g->AddEvent(GuideEventType::Move, {"UIRoot/UIpanel/Main/Hint", GuideVector3{240, -90, 45}});
        g->AddEvent(GuideEventType::PositionAddition, {"UIRoot/UIpanel/Main/Hint", GuideVector3{10, 10, 5}});
        g->AddEvent(GuideEventType::FollowTarget,
                    {"UIRoot/Guide/TipsEffect/Follow", "UIRoot/UIpanel/Main/ButtonA", GuideVector3{16, -10, 45}});
        g->AddEvent(GuideEventType::MoveTarget,
                    {"UIRoot/Guide/TipsEffect/Mover", "UIRoot/UIpanel/Main/ButtonA", GuideVector3{16, -10, 45}});
        g->AddEvent(GuideEventType::MoveTween, {"UIRoot/UIpanel/Main/ButtonC", GuideVector3{50, 60, 0}, 0.5});
    });
    const engine::Transform* hint = kit.Find("Main/Hint")->transform();
    EXPECT_EQ(hint->localPosition(), (engine::Vector3{250, -80, 5}));
    EXPECT_NEAR(hint->localEulerAngles().z, 45, 1e-3);

    const engine::Transform* target = kit.Find("Main/ButtonA")->transform();
    EXPECT_TRUE(follower->activeSelf());
    EXPECT_EQ(follower->transform()->parent(), target) << "re-parented";
    EXPECT_NEAR(follower->transform()->localPosition().x, 16, 1e-3);
    EXPECT_NEAR(follower->transform()->localPosition().y, -10, 1e-3);
    EXPECT_NEAR(follower->transform()->eulerAngles().z, 45, 1e-3);
    const engine::Transform* tips = kit.Find("UIRoot/Guide/TipsEffect")->transform();
    EXPECT_EQ(mover->transform()->parent(), tips) << "not re-parented";
    // The mover keeps its parent, so the button's position is brought into that parent's space
    // before the offset is added. The button's own localPosition would not do, as it is relative
    // to another parent.
    const engine::Vector3 onTarget = tips->InverseTransformPoint(target->position());
    EXPECT_NEAR(mover->transform()->localPosition().x, onTarget.x + 16, 1e-2);
    EXPECT_NEAR(mover->transform()->localPosition().y, onTarget.y - 10, 1e-2);

    kit.StepSeconds(0.7);
    EXPECT_EQ(kit.Find("Main/ButtonC")->transform()->localPosition(), (engine::Vector3{50, 60, 0}));
}

TEST_F(GuideInterfaceKinds, MadeObjectsGoUnderTheirParentOrTheSceneRoot) {
    kit.Open(UIPanel::Main);
    Run([](GuideModel* g) {
        // An empty parent path means the scene root. The unknown template in the third step is
        // logged and makes nothing, and the guide still goes on to the fourth. CreatObj takes its
        // numbers as text and uses them as x and z, so 3 and -4 give (3, 0, -4).
        g->AddEvent(GuideEventType::CreateGameObject, {"leader1", "", GuideVector3{1, 2, 3}});
        g->AddEvent(GuideEventType::CreateGameObject, {"leader1", "UIRoot/UIpanel/Main", GuideVector3{4, 5, 6}});
        g->AddEvent(GuideEventType::CreateGameObject, {"nosuchmodel", "", GuideVector3{}});
        g->AddEvent(GuideEventType::CreatObj, {"leader1", "UIRoot/UIpanel/Main/ButtonA", "3", "-4"});
    });
    engine::Transform* main = kit.Find("Main")->transform();
    std::vector<engine::Transform*> made;
    // Gathers the copies in sibling order, which is the order the steps made them:
    // CreateGameObject's first, then CreatObj's. The checks by index rest on that.
    for (int32_t i = 0; i < main->childCount(); ++i)
        if (main->GetChild(i)->gameObject()->name() == "leader1(Clone)") made.push_back(main->GetChild(i));
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->localPosition(), (engine::Vector3{4, 5, 6}));
    EXPECT_EQ(made[1]->localPosition(), (engine::Vector3{3, 0, -4})) << "beside its reference";
    EXPECT_EQ(made[1]->localScale(), engine::Vector3::one());
    engine::GameObject* top = engine::GameObject::Find("leader1(Clone)");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->transform()->parent(), nullptr) << "no parent: a scene root";
    EXPECT_EQ(top->transform()->localPosition(), (engine::Vector3{1, 2, 3}));
    EXPECT_TRUE(LogHas("no template \"nosuchmodel\""));
}

TEST_F(GuideInterfaceKinds, TextUsesTheLocalisationComponentWhenThereIsOne) {
    kit.SetTexts({{"Branch_1", "Stay"}, {"Guide_Say_1", "Welcome"}});
    // The component has to be added before Run, as the text steps are done when Run returns. The
    // step gives it the key, and the label shows the text found for that key; the bubble's label,
    // with none added here, shows its found text as well.
    auto* localized = kit.Find("Dialogue_Choose/List/Grid/Clone1/Text")->AddComponent<Corvane::UILocalization>();
    Run([](GuideModel* g) {
        g->AddEvent(GuideEventType::Text, {"UIRoot/Guide/Dialogue_Choose/List/Grid/Clone1/Text", "Branch_1"});
        g->AddEvent(GuideEventType::Text, {"UIRoot/Guide/Dialogue_Choose/TalkingBubble/Text", "Guide_Say_1"});
    });
    EXPECT_EQ(localized->key, "Branch_1");
    EXPECT_EQ(kit.TextOf("Dialogue_Choose/List/Grid/Clone1/Text"), "Stay");
    EXPECT_EQ(kit.TextOf("Dialogue_Choose/TalkingBubble/Text"), "Welcome");
}

TEST_F(GuideInterfaceKinds, SwitchSceneWaitsForTheCoversEnd) {
    Run([](GuideModel* g) {
        g->AddEvent(GuideEventType::SwitchScene, {true});
        Point(g, "closed");
        g->AddEvent(GuideEventType::SwitchScene, {false});
        Point(g, "open");
    });
    EXPECT_TRUE(guide->waiting);
    EXPECT_TRUE(kit.IsActive("UIRoot/SortedPanel/SwitchScene"));
    // The cover's closing ends between 0.3 s and 0.7 s after it starts, so the first point is
    // missing at one check and there at the next. The second SwitchScene starts after that point,
    // and 0.8 s more is enough for it to end and hide the cover.
    kit.StepSeconds(0.3);
    EXPECT_TRUE(EventPoints().empty());
    kit.StepSeconds(0.4);
    EXPECT_EQ(EventPoints(), std::vector<std::string>{"closed"});
    kit.StepSeconds(0.8);
    EXPECT_EQ(EventPoints(), (std::vector<std::string>{"closed", "open"}));
    EXPECT_FALSE(kit.IsActive("UIRoot/SortedPanel/SwitchScene"));
}

TEST_F(GuideInterfaceKinds, MoveTargetUIToWorldPutsTheInterfaceObjectOverTheWorldObject) {
    engine::GameObject* cameraGo = engine::GameObject::Create("WorldCamera");
    cameraGo->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraGo->AddComponent<engine::Camera>();
    engine::GameObject* statue = engine::GameObject::Create("Statue");
    statue->transform()->SetPosition({2, 1, 0});
    engine::GameObject* pointer = Pointer("OverStatue");
    Run([](GuideModel* g) {
        g->AddEvent(GuideEventType::MoveTargetUIToWorld,
                    {"UIRoot/Guide/TipsEffect/OverStatue", "Statue", GuideVector3{0, 0, 30}, "WorldCamera"});
    });
    // The two objects are seen by different cameras, so their world positions cannot be compared;
    // their screen points can. The step's x and y offsets are 0, so both must meet within half a
    // pixel, and its third component, 30, is the angle.
    const engine::Vector3 wanted = camera->WorldToScreenPoint(statue->transform()->position());
    const engine::Vector3 shown = kit.ui().UICamera()->WorldToScreenPoint(pointer->transform()->position());
    EXPECT_NEAR(shown.x, wanted.x, 0.5);
    EXPECT_NEAR(shown.y, wanted.y, 0.5);
    EXPECT_NEAR(pointer->transform()->eulerAngles().z, 30, 1e-3);
}

// A guide as the content writes one, on the builder's objects and a real dialog, by touches alone.
TEST_F(GuideInterfaceKinds, AGuideRunsItsDialoguesItsChoiceAndAClickOnARealPanelByTouches) {
    kit.SetTexts({{"Story_Lunch", "Leader"}, {"Guide_Say_1", "Welcome"}, {"Branch_1", "Stay"}, {"Branch_2", "Go"}});
    const std::string choose = "UIRoot/Guide/Dialogue_Choose";
    const std::string option1 = choose + "/List/Grid/Clone1";
    const std::string option2 = choose + "/List/Grid/Clone2";
    const std::string option3 = choose + "/List/Grid/Clone3";
    auto content = [&](GuideModel* g) {
        g->AddEvent(GuideEventType::PlayAnim, {"UIRoot/Guide/Dialogue_BG", "GuideTalkingBGIn", ""});
        g->AddEvent(GuideEventType::PlayAnim, {"UIRoot/Guide/Dialogue_Left", "In", ""});
        g->AddEvent(GuideEventType::Say, SayValues("leader1", "normal", "Story_Lunch", "Guide_Say_1"));
        g->AddEvent(GuideEventType::PlayAnim, {"UIRoot/Guide/Dialogue_Left", "Out", ""});
        g->AddEvent(GuideEventType::PlayAnim, {"UIRoot/Guide/Dialogue_right", "In", ""});
        g->AddEvent(GuideEventType::Say2, SayValues("", "", "Story_Player", "Blank_5"));
        g->AddEvent(GuideEventType::PlayAnim, {"UIRoot/Guide/Dialogue_right", "Out", ""});
        g->AddEvent(GuideEventType::PlayAnim, {"UIRoot/Guide/Dialogue_BG", "GuideTalkingBGOut", ""});
        // Hides everything first and then shows the wanted part, so the options seen do not depend
        // on what an earlier guide left on these shared objects. option3 is not shown again and
        // stays hidden.
        g->AddEvent(GuideEventType::Hidden, {choose, option1, option2, option3});
        g->AddEvent(GuideEventType::Show, {choose, option1, option2});
        g->AddEvent(GuideEventType::Text, {option1 + "/Text", "Branch_1"});
        g->AddEvent(GuideEventType::Text, {option2 + "/Text", "Branch_2"});
        g->AddEvent(GuideEventType::Text, {choose + "/TalkingBubble/ImageName/Text", "Story_Lunch"});
        g->AddEvent(GuideEventType::Text, {choose + "/TalkingBubble/Text", "Guide_Say_1"});
        // The guide stops here until option1 or option2 is clicked, runs that branch's steps and
        // goes on after EndButtonIf. One run therefore reports stay or go, not both, and either
        // way reaches the dialog.
        g->AddEvent(GuideEventType::StartButtonIf, {option1});
        Point(g, "stay");
        g->AddEvent(GuideEventType::StartButtonElseIf, {option2});
        Point(g, "go");
        g->AddEvent(GuideEventType::EndButtonIf);
        g->AddEvent(GuideEventType::Hidden, {choose});
        g->AddEvent(GuideEventType::OpenUI, {UIPanel::WinOneButton});
        g->AddEvent(GuideEventType::ClickOnly, {"UIRoot/UIpanel/WinOneButton/ButtonOK"});
        Point(g, "end");
    };
    struct Case {
        const char* option;
        const char* point;
    } cases[] = {{"Dialogue_Choose/List/Grid/Clone1", "stay"}, {"Dialogue_Choose/List/Grid/Clone2", "go"}};
    for (const Case& c : cases) {
        kit.sink().sent.clear();
        Run(content);
        kit.Step(8);
        EXPECT_TRUE(kit.IsActive("Dialogue_BG"));
        EXPECT_TRUE(kit.IsActive("Dialogue_Left"));
        EXPECT_EQ(kit.TextOf("Dialogue_Left/Title"), "Leader");
        EXPECT_TRUE(kit.Click("Dialogue_Left/ButtonNext"));
        // 10 steps, 0.5 s, give the Out clip time to finish; its end is what hides the box.
        kit.Step(10);
        EXPECT_FALSE(kit.IsActive("Dialogue_Left")) << "its Out has hidden it";
        EXPECT_TRUE(kit.IsActive("Dialogue_right"));
        EXPECT_TRUE(kit.Click("Dialogue_right/ButtonNext"));
        kit.Step(10);
        EXPECT_FALSE(kit.IsActive("Dialogue_right"));
        EXPECT_FALSE(kit.IsActive("Dialogue_BG"));
        EXPECT_TRUE(kit.IsActive("Dialogue_Choose/List/Grid/Clone2"));
        EXPECT_FALSE(kit.IsActive("Dialogue_Choose/List/Grid/Clone3"));
        EXPECT_EQ(kit.TextOf("Dialogue_Choose/List/Grid/Clone2/Text"), "Go");
        EXPECT_EQ(kit.TextOf("Dialogue_Choose/TalkingBubble/ImageName/Text"), "Leader");
        // No masks lie over the choice, so the press itself reaches the option and the result can
        // be checked, unlike the click on ButtonOK below.
        EXPECT_TRUE(kit.Click(c.option));
        kit.Step(10);
        EXPECT_EQ(EventPoints(), std::vector<std::string>{c.point});
        EXPECT_FALSE(kit.IsActive("Dialogue_Choose"));
        EXPECT_EQ(kit.Stack().back(), UIPanel::WinOneButton);
        EXPECT_TRUE(MasksOn());
        kit.Click("WinOneButton/ButtonOK");
        kit.Step(10);
        EXPECT_EQ(EventPoints(), (std::vector<std::string>{c.point, "end"}));
        // No step of the guide closes the dialog. The button's own action does, so the release
        // that ended the wait ran that action too.
        EXPECT_FALSE(UIManager::IsOpened(UIPanel::WinOneButton));
        EXPECT_FALSE(MasksOn());
        EXPECT_EQ(guide->excute_id, 0) << "to its end";
    }
}

}  // namespace
