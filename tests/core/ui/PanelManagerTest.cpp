// The panel manager through the panel test kit: opens, closes and the window stack, their
// reports and the tutorial calls, the back key, model panels, backdrops, the pop-up queue and the
// deferred open, the help page.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "core/ui/PanelArgs.h"
#include "core/ui/UIManager.h"
#include "core/ui/UIModelController.h"
#include "engine/Animator.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "support/ui/PanelKit.h"

namespace {

using testsupport::PanelKit;
using Report = PanelKit::Report;

// A number argument, optional.
struct ProbeArgs {
    // The value an open without arguments leaves in place, as kRequired is 0.
    int32_t value = 0;
    static constexpr size_t kRequired = 0;
    static constexpr auto Fields() { return std::make_tuple(&ProbeArgs::value); }
};

// Counts what the manager calls on it.
class Probe : public ArgsPanel<ProbeArgs> {
public:
    // Public counters that are not reset by a close, so a test that opens a panel again reads the
    // total over both opens.
    int opens = 0, closes = 0, popUps = 0, pushDowns = 0, escapes = 0;
    // Counts and then hands on to the base, which does the real opening; without that call the
    // panel would be counted but not opened.
    void Open() override {
        ++opens;
        UIController::Open();
    }
    void Close() override {
        ++closes;
        UIController::Close();
    }
    void OnPopUp() override { ++popUps; }
    void OnPushDown() override { ++pushDowns; }
    // The base call is what closes the panel on the back key, so a test sees both the count and
    // the changed stack.
    void OnClickEscape() override {
        ++escapes;
        UIController::OnClickEscape();
    }
};

// Adds nothing: the base class alone makes the manager treat it as a model panel.
class ModelProbe : public UIModelController {};

// A one-button dialog: its title shows the argument, its button closes it.
struct OkArgs {
    // Left empty, the title keeps the text its template gave it.
    std::string title;
    static constexpr size_t kRequired = 0;
    static constexpr auto Fields() { return std::make_tuple(&OkArgs::title); }
};
class OkDialog : public ArgsPanel<OkArgs> {
public:
    int clicks = 0;
    engine::Slot<engine::Text> Title{this, "Title"};
    engine::Slot<engine::Button> ButtonOK{this, "ButtonOK"};
    // The base opens first, then the title is replaced if the open brought one.
    void Open() override {
        UIController::Open();
        if (!args.title.empty()) Title->SetText(args.title);
    }

protected:
    // The slots are already bound here, as the button is used at once. Listening in Awake and not
    // in Open avoids adding another listener each time the dialog is opened.
    void Awake() override {
        ButtonOK->onClick.AddListener(
            [this] {
                ++clicks;
                CloseSelf();
            },
            Life());
    }
};

// The smallest template the tests need: a root with a Probe and no widgets.
void ProbePanel(engine::UINode& root) { root.Add<Probe>(); }

class Panels : public ::testing::Test {
protected:
    // Registers a Probe for each given panel and then loads them together. A test that needs
    // another template registers it itself and calls LoadPanels afterwards.
    void Load(std::initializer_list<UIPanel> autoSorted, std::initializer_list<UIPanel> sorted = {}) {
        for (UIPanel p : autoSorted) kit.Register(p, PanelRootKind::AutoSorted, ProbePanel);
        for (UIPanel p : sorted) kit.Register(p, PanelRootKind::Sorted, ProbePanel);
        kit.LoadPanels();
    }
    // Also finds the controller of a closed panel, so the counters can be read after a close.
    Probe* P(UIPanel panel) { return kit.ui().GetUI<Probe>(panel); }
    PanelKit kit;
};

TEST_F(Panels, ASamplePanelOpensTakesAClickAndClosesItself) {
    kit.Register(UIPanel::WinOneButton, PanelRootKind::Sorted, [](engine::UINode& root) {
        root.Add<OkDialog>();
        root.Image("Bg").Stretch();
        root.Text("Title", "UI_Tips").Size(400, 60).Pos(0, 120);
        root.Button("ButtonOK", "btn_yellow", "UI_OK").Size(200, 80).Pos(0, -100);
    });
    kit.LoadPanels();
    ASSERT_NE(kit.Open(UIPanel::WinOneButton, {std::string("Hello")}), nullptr);
    EXPECT_EQ(kit.TextOf("WinOneButton/Title"), "Hello");
    // No texts are set in this test, so the label shows its key.
    EXPECT_EQ(kit.TextOf("WinOneButton/ButtonOK"), "UI_OK");
    EXPECT_EQ(kit.Stack(), (std::vector<UIPanel>{UIPanel::WinOneButton}));

    EXPECT_TRUE(kit.Click("WinOneButton/ButtonOK"));
    kit.Step();
    EXPECT_EQ(kit.ui().GetUI<OkDialog>(UIPanel::WinOneButton)->clicks, 1);
    EXPECT_TRUE(kit.Stack().empty());
    EXPECT_FALSE(kit.IsActive("WinOneButton"));
    // One report for the open and one for the close: the first number tells them apart, the second
    // belongs to the panel.
    EXPECT_EQ(kit.Reports(), (std::vector<Report>{{1, 34}, {2, 34}}));
    // The tutorial is called for the open but not for the close.
    EXPECT_EQ(kit.GuideCalls(), (std::vector<UIPanel>{UIPanel::WinOneButton}));
    // A hidden button takes no press.
    EXPECT_FALSE(kit.Click("WinOneButton/ButtonOK"));
    EXPECT_EQ(kit.ui().GetUI<OkDialog>(UIPanel::WinOneButton)->clicks, 1);
}

TEST_F(Panels, OpeningStacksPanelsAndReportsOnlyAnInactiveObject) {
    Load({UIPanel::Main, UIPanel::Shop, UIPanel::Mail});
    kit.Open(UIPanel::Main);
    kit.Open(UIPanel::Shop, {int32_t{7}});
    EXPECT_EQ(kit.Stack(), (std::vector<UIPanel>{UIPanel::Main, UIPanel::Shop}));
    // Main stays on the stack below Shop and is told once that it was covered.
    EXPECT_EQ(P(UIPanel::Main)->pushDowns, 1);
    EXPECT_EQ(P(UIPanel::Shop)->args.value, 7);
    // Auto-sorted panels come to the front of their siblings.
    EXPECT_GT(kit.SiblingIndex("Shop"), kit.SiblingIndex("Main"));

    // Again on top: arguments replaced, the one below pushed down again, no report.
    kit.Open(UIPanel::Shop, {int32_t{8}});
    EXPECT_EQ(P(UIPanel::Shop)->opens, 2);
    EXPECT_EQ(P(UIPanel::Main)->pushDowns, 2);
    EXPECT_EQ(P(UIPanel::Shop)->args.value, 8);
    // Three opens gave two reports, because Shop's object was already active at the third. The
    // tutorial calls follow the opens instead, so there are three of them.
    EXPECT_EQ(kit.Reports(), (std::vector<Report>{{1, 12}, {1, 23}}));
    EXPECT_EQ(kit.GuideCalls().size(), 3u);

    // A lower panel comes to the top; the former top is pushed down.
    kit.Open(UIPanel::Main);
    // Main was moved and not added again: the stack holds each panel once.
    EXPECT_EQ(kit.Stack(), (std::vector<UIPanel>{UIPanel::Shop, UIPanel::Main}));
    EXPECT_EQ(P(UIPanel::Shop)->pushDowns, 1);
    // Being open means being on the stack, not being on top of it.
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::Shop));
    EXPECT_EQ(UIManager::TopPanel(), UIPanel::Main);
}

TEST_F(Panels, ClosingByValueReportsTwiceAndByControllerOnce) {
    Load({UIPanel::Main, UIPanel::Shop, UIPanel::Mail});
    kit.Open(UIPanel::Main);
    kit.Open(UIPanel::Shop);
    // Drops the reports of the opens, so that the lists below hold those of the close alone.
    kit.sink().sent.clear();
    UIManager::Close(UIPanel::Shop);
    // The close by value sends the same report twice, while Shop's Close runs once. The close by
    // controller further down sends one.
    EXPECT_EQ(kit.Reports(), (std::vector<Report>{{2, 23}, {2, 23}}));
    EXPECT_EQ(P(UIPanel::Shop)->closes, 1);
    EXPECT_EQ(P(UIPanel::Main)->popUps, 1);
    EXPECT_FALSE(kit.IsActive("Shop"));

    kit.sink().sent.clear();
    UIManager::Close(P(UIPanel::Main));
    EXPECT_EQ(kit.Reports(), (std::vector<Report>{{2, 12}}));

    // Not on the stack: hidden, its Close not called, the top popped up, one report.
    kit.Open(UIPanel::Main);
    // Shows the object without putting the panel on the stack, which sets up the case of closing a
    // panel that is active but not stacked.
    kit.ui().OpenGameobject(UIPanel::Mail);
    kit.sink().sent.clear();
    UIManager::Close(P(UIPanel::Mail));
    EXPECT_FALSE(kit.IsActive("Mail"));
    EXPECT_EQ(P(UIPanel::Mail)->closes, 0);
    // The first pop-up came from closing Shop. This second one comes although nothing above Main
    // left the stack.
    EXPECT_EQ(P(UIPanel::Main)->popUps, 2);
    EXPECT_EQ(kit.Reports(), (std::vector<Report>{{2, 11}}));

    // An unregistered value: an error line and nothing else.
    base::LogCapture log;
    kit.sink().sent.clear();
    // Rank was not among the loaded panels.
    UIManager::Close(UIPanel::Rank);
    EXPECT_TRUE(log.Contains("没有注册Controller: Rank"));
    EXPECT_TRUE(kit.Reports().empty());
}

TEST_F(Panels, ClosingEverythingSendsNoReportAndLeavesMainShownButOffTheStack) {
    Load({UIPanel::Main, UIPanel::Shop, UIPanel::Mail});
    kit.Open(UIPanel::Main);
    kit.Open(UIPanel::Shop);
    kit.Open(UIPanel::Mail);
    kit.sink().sent.clear();
    UIManager::CloseAllButMain();
    EXPECT_TRUE(kit.Reports().empty());
    // Main is now visible but not open: it left the stack without its Close being called.
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Main));
    EXPECT_TRUE(kit.IsActive("Main"));
    EXPECT_FALSE(kit.IsActive("Shop"));
    EXPECT_EQ(P(UIPanel::Main)->closes, 0);
    // Both counters are zero or more, so a sum of 0 means that neither panel was told it came to
    // the top while the stack was being emptied.
    EXPECT_EQ(P(UIPanel::Shop)->popUps + P(UIPanel::Main)->popUps, 0);
    // The back key goes by the stack, which is empty, so the visible Main does not get it.
    kit.BackKey();
    EXPECT_EQ(P(UIPanel::Main)->escapes, 0);

    kit.Open(UIPanel::Shop);
    kit.Open(UIPanel::Mail);
    UIManager::CloseAll();
    EXPECT_TRUE(kit.Stack().empty());
    EXPECT_FALSE(kit.IsActive("Mail"));
    // One close came from CloseAllButMain and one from CloseAll, so both call Close on the panels
    // they hide.
    EXPECT_EQ(P(UIPanel::Mail)->closes, 2);
}

TEST_F(Panels, TheBackKeyReachesOnlyTheTopPanelWhileEnabled) {
    Load({UIPanel::Main, UIPanel::Shop});
    kit.Open(UIPanel::Main);
    kit.Open(UIPanel::Shop);
    kit.ui().EnableBackKey(false);
    kit.BackKey();
    EXPECT_EQ(P(UIPanel::Shop)->escapes, 0);
    kit.ui().EnableBackKey(true);
    // The purchase wait does not hold the key back: Shop still gets it, and after the press
    // Waiting2 is not active.
    kit.ui().SetActivePurchaseWaiting(true);
    kit.BackKey();
    EXPECT_EQ(P(UIPanel::Shop)->escapes, 1);
    EXPECT_EQ(P(UIPanel::Main)->escapes, 0);
    // One press closes one panel; Main comes to the top but does not get the same press.
    EXPECT_EQ(kit.Stack(), (std::vector<UIPanel>{UIPanel::Main}));
    EXPECT_FALSE(kit.IsActive("UIRoot/SortedPanel/Waiting2"));
}

TEST_F(Panels, ClosingBattleWithARunningAnimatorHidesItAtOnceAndStillFiresOut) {
    kit.Register(UIPanel::Battle, PanelRootKind::AutoSorted, [](engine::UINode& root) {
        root.Add<Probe>();
        root.Add<engine::Animator>();
    });
    // Shop gets a working state machine. Its "out" state lasts 0.3 s and fires UI_Close at 0.3 s,
    // at its very end, so the panel stays visible while the animation plays.
    kit.Register(UIPanel::Shop, PanelRootKind::AutoSorted, [](engine::UINode& root) {
        root.Add<Probe>();
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->defaultState = "idle";
        controller->states = {{"idle", "", 1, true, "", {}},
                              {"in", "in", 0.2f, false, "idle", {}},
                              {"out", "out", 0.3f, false, "", {{0.3f, "UI_Close"}}}};
        root.Add<engine::Animator>()->runtimeAnimatorController = controller;
    });
    kit.Register(UIPanel::Main, PanelRootKind::AutoSorted, [](engine::UINode& root) {
        root.Add<Probe>();
        root.Add<engine::Animator>();  // no state machine: nothing would ever hide it
    });
    kit.LoadPanels();
    auto* battleAnim = kit.Find("Battle")->GetComponent<engine::Animator>();
    // The template does not set this mode, so it comes from loading the panel: panel animations
    // keep running when game time is slowed or stopped.
    EXPECT_EQ(battleAnim->updateMode, engine::AnimatorUpdateMode::UnscaledTime);
    kit.Open(UIPanel::Battle);
    kit.Open(UIPanel::Shop);
    UIManager::Close(UIPanel::Battle);
    EXPECT_FALSE(kit.IsActive("Battle"));
    // The "out" trigger is fired although the object is hidden at once, so the history holds both
    // triggers.
    EXPECT_EQ(battleAnim->triggerHistory(), (std::vector<std::string>{"in", "out"}));
    // Another panel's enabled animator plays its closing animation, which hides it at its end.
    UIManager::Close(UIPanel::Shop);
    EXPECT_TRUE(kit.IsActive("Shop"));
    EXPECT_EQ(kit.Find("Shop")->GetComponent<engine::Animator>()->triggerHistory().back(), "out");
    // Half a second is longer than the 0.3 s of the closing animation.
    kit.StepSeconds(0.5);
    EXPECT_FALSE(kit.IsActive("Shop"));
    // Any other panel whose animator has no state machine is hidden at once.
    kit.Open(UIPanel::Main);
    EXPECT_TRUE(kit.IsActive("Main"));
    UIManager::Close(UIPanel::Main);
    EXPECT_FALSE(kit.IsActive("Main"));
}

TEST_F(Panels, AModelPanelHidesThePanelsBelowDownToTheNextModelPanel) {
    kit.Register(UIPanel::Main, PanelRootKind::AutoSorted, ProbePanel);
    // Shop gets an opacity group and Main does not, so that both ways of hiding a panel are seen.
    kit.Register(UIPanel::Shop, PanelRootKind::AutoSorted, [](engine::UINode& root) {
        root.Add<Probe>();
        root.Group();  // hidden through its opacity group, the object stays active
    });
    kit.Register(UIPanel::HeroList, PanelRootKind::AutoSorted, [](engine::UINode& root) { root.Add<ModelProbe>(); });
    kit.Register(UIPanel::InfoHero, PanelRootKind::AutoSorted, [](engine::UINode& root) { root.Add<ModelProbe>(); });
    kit.LoadPanels();
    kit.Open(UIPanel::Main);
    kit.Open(UIPanel::Shop);
    kit.Open(UIPanel::HeroList);
    // Main has no opacity group, so its object is switched off. Shop keeps its object active and
    // goes to opacity 0.
    EXPECT_FALSE(kit.IsActive("Main"));
    EXPECT_TRUE(kit.IsActive("Shop"));
    EXPECT_EQ(kit.Find("Shop")->GetComponent<engine::CanvasGroup>()->alpha, 0);
    // The second model panel hides HeroList, the model panel below it. Main and Shop were already
    // hidden by HeroList.
    kit.Open(UIPanel::InfoHero);
    EXPECT_FALSE(kit.IsActive("HeroList"));

    // Its close shows the panels down to the next model panel, that one included.
    UIManager::Close(UIPanel::InfoHero);
    EXPECT_TRUE(kit.IsActive("HeroList"));
    // HeroList is a model panel itself, so the showing stops there and what it covers stays
    // hidden.
    EXPECT_FALSE(kit.IsActive("Main"));
    EXPECT_EQ(kit.Find("Shop")->GetComponent<engine::CanvasGroup>()->alpha, 0);

    // Opening a panel its group hid sends no report and restores the opacity.
    kit.sink().sent.clear();
    // A report depends on the object having been inactive. Shop's object was active all along at
    // opacity 0, so this open sends none.
    kit.Open(UIPanel::Shop);
    EXPECT_EQ(kit.Find("Shop")->GetComponent<engine::CanvasGroup>()->alpha, 1);
    EXPECT_TRUE(kit.Reports().empty());
}

TEST_F(Panels, OnlyTheTopmostBackdropShows) {
    for (UIPanel p : {UIPanel::Shop, UIPanel::Mail})
        kit.Register(p, PanelRootKind::AutoSorted, [](engine::UINode& root) {
            auto* c = root.Add<Probe>();
            // The backdrop is a child of the panel, and the manager knows it through this member.
            c->BlurGo = root.Child("Blur").gameObject();
        });
    kit.LoadPanels();
    kit.Open(UIPanel::Shop);
    EXPECT_TRUE(kit.IsActive("Shop/Blur"));
    kit.Open(UIPanel::Mail);
    EXPECT_TRUE(kit.IsActive("Mail/Blur"));
    // Reads the backdrop's own flag, so it proves that the backdrop itself was switched off and
    // not just hidden with a parent.
    EXPECT_FALSE(kit.Find("Shop/Blur")->activeSelf());
    // Once the closing panel has left the stack the backdrop below shows again.
    UIManager::Close(UIPanel::Mail);
    EXPECT_TRUE(kit.IsActive("Shop/Blur"));
}

TEST_F(Panels, OneShotCallbacksRunOnceAtTheNextOpenOrClose) {
    Load({UIPanel::Shop});
    int closed = 0, opened = 0;
    // Added before the first open: the closing callbacks have to survive that open and wait for
    // the close.
    P(UIPanel::Shop)->OnClosed += [&] { ++closed; };
    P(UIPanel::Shop)->OnClosed += [&] { ++closed; };
    P(UIPanel::Shop)->OnOpened += [&] { ++opened; };
    kit.Open(UIPanel::Shop);
    UIManager::Close(UIPanel::Shop);
    kit.Open(UIPanel::Shop);
    UIManager::Close(UIPanel::Shop);
    // Two callbacks ran once each at the first close. The second round adds nothing, so each list
    // was emptied when it ran.
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(opened, 1);
}

TEST_F(Panels, AnOpenOfAnUnregisteredPanelWaitsForItsRegistration) {
    Load({UIPanel::Main});
    base::LogCapture log;
    // The open returns nothing but is not lost: the panel and its argument are kept until the
    // panel is registered.
    EXPECT_EQ(kit.Open(UIPanel::Shop, {int32_t{3}}), nullptr);
    EXPECT_TRUE(log.Contains("not loaded ui"));
    kit.StepSeconds(1);
    kit.Register(UIPanel::Shop, PanelRootKind::AutoSorted, ProbePanel);
    kit.LoadPanels();
    // Leaves the waiting open time to notice the registration. The argument 3 given at the first
    // call has to arrive with it.
    kit.StepSeconds(0.6);
    EXPECT_EQ(kit.Stack(), (std::vector<UIPanel>{UIPanel::Shop}));
    EXPECT_EQ(P(UIPanel::Shop)->args.value, 3);
}

TEST_F(Panels, PopUpsAppearOneAtATimeInOrderOnceTheMapExists) {
    Load({UIPanel::Main, UIPanel::ShowNewHero, UIPanel::ShowNewTower, UIPanel::ShowNewRune});
    // Pop-ups are held back while there is no map, so both entries below stay queued for the whole
    // second.
    kit.SetMapBuilt(false);
    bool over = false;
    kit.ui().on_tips_over = [&] { over = true; };
    kit.ui().AddTipsPanel(UIPanel::ShowNewHero, {int32_t{5}});
    kit.ui().AddTipsPanel(UIPanel::ShowNewTower);
    kit.StepSeconds(1);
    EXPECT_TRUE(kit.Stack().empty());
    kit.SetMapBuilt(true);
    kit.StepSeconds(0.3);
    EXPECT_EQ(kit.Stack(), (std::vector<UIPanel>{UIPanel::ShowNewHero}));
    // Added while the first pop-up is showing, so it goes behind ShowNewTower, which is already
    // waiting.
    kit.ui().AddTipsPanel(UIPanel::ShowNewRune);
    // However long the first pop-up stays open, the next one waits for its close and not for a
    // time.
    kit.StepSeconds(0.5);
    EXPECT_EQ(kit.Stack(), (std::vector<UIPanel>{UIPanel::ShowNewHero}));
    UIManager::Close(UIPanel::ShowNewHero);
    kit.StepSeconds(0.2);
    EXPECT_EQ(kit.Stack(), (std::vector<UIPanel>{UIPanel::ShowNewTower}));
    UIManager::Close(UIPanel::ShowNewTower);
    kit.StepSeconds(0.2);
    EXPECT_EQ(kit.Stack(), (std::vector<UIPanel>{UIPanel::ShowNewRune}));
    // The queue has no further entry, but the last pop-up is still open, so the end is not
    // announced yet.
    EXPECT_FALSE(over);
    UIManager::Close(UIPanel::ShowNewRune);
    kit.StepSeconds(0.2);
    EXPECT_TRUE(over);
    EXPECT_TRUE(kit.ui().m_tips_panels.empty());
}

TEST_F(Panels, APopUpQueuedWhileTheRoutineLingersOpensOnceAndTheNextFollows) {
    Load({UIPanel::ShowNewHero, UIPanel::ShowNewTower, UIPanel::ShowTowerUp});
    kit.ui().AddTipsPanel(UIPanel::ShowNewHero);
    // One frame is enough for the first pop-up to open, so it can be closed right away.
    kit.Step();
    UIManager::Close(UIPanel::ShowNewHero);
    // The queue is empty now, but the routine is still in its last 0.1 s wait.
    kit.ui().AddTipsPanel(UIPanel::ShowNewTower);
    // Two entries are added, to show that the lingering routine takes the first and leaves the
    // second waiting.
    kit.ui().AddTipsPanel(UIPanel::ShowTowerUp);
    kit.StepSeconds(0.3);
    EXPECT_EQ(kit.Stack(), (std::vector<UIPanel>{UIPanel::ShowNewTower}));
    // A second routine started beside the lingering one could open the same entry again, which
    // this count would show.
    EXPECT_EQ(P(UIPanel::ShowNewTower)->opens, 1);
    UIManager::Close(UIPanel::ShowNewTower);
    kit.StepSeconds(0.3);
    EXPECT_EQ(kit.Stack(), (std::vector<UIPanel>{UIPanel::ShowTowerUp}));
    EXPECT_EQ(P(UIPanel::ShowNewTower)->opens, 1);
}

TEST_F(Panels, APopUpForAPanelRegisteredLaterWaitsForIt) {
    Load({UIPanel::Main});
    kit.ui().AddTipsPanel(UIPanel::ShowNewWeapon);
    // Without a registration the pop-up does not open, but it stays queued, as the open further
    // down shows.
    kit.StepSeconds(1);
    EXPECT_TRUE(kit.Stack().empty());
    kit.Register(UIPanel::ShowNewWeapon, PanelRootKind::AutoSorted, ProbePanel);
    kit.LoadPanels();
    kit.StepSeconds(0.6);
    EXPECT_EQ(kit.Stack(), (std::vector<UIPanel>{UIPanel::ShowNewWeapon}));
    // The panel could be opened by the pop-up queue and by the deferred open of an unregistered
    // panel; just one open may come through.
    EXPECT_EQ(P(UIPanel::ShowNewWeapon)->opens, 1);
    UIManager::Close(UIPanel::ShowNewWeapon);
    kit.StepSeconds(0.3);
    EXPECT_TRUE(kit.ui().m_tips_panels.empty());
}

TEST_F(Panels, APopUpThatRefusesItsArgumentsIsDroppedAndTheNextShows) {
    Load({UIPanel::ShowNewTower, UIPanel::ShowNewRune});
    base::LogCapture log;
    // ProbeArgs takes a whole number at position 0, so this text is refused.
    kit.ui().AddTipsPanel(UIPanel::ShowNewTower, {std::string("not a number")});
    kit.ui().AddTipsPanel(UIPanel::ShowNewRune, {int32_t{4}});
    kit.StepSeconds(0.3);
    EXPECT_TRUE(log.Contains("ShowNewTower does not open"));
    // The arguments are refused before the panel's Open is called, so the counter stays at 0.
    EXPECT_EQ(P(UIPanel::ShowNewTower)->opens, 0);
    // A refused pop-up has no close to wait for, so the queue has to go on to the next entry by
    // itself.
    EXPECT_EQ(kit.Stack(), (std::vector<UIPanel>{UIPanel::ShowNewRune}));
    UIManager::Close(UIPanel::ShowNewRune);
    kit.StepSeconds(0.3);
    EXPECT_TRUE(kit.ui().m_tips_panels.empty());
}

// Stands in for the help window and records the address and the open separately, so a test can see
// that neither call was made.
class FakeHelp : public engine::MonoBehaviour, public HelpWindow {
public:
    std::string url;
    bool shown = false;
    void openUrl(const std::string& u) override { url = u; }
    void Open() override { shown = true; }
};

TEST_F(Panels, TheHelpPageOpensInTheWindowFromLevel21AndInTheBrowserBelow) {
    kit.SetTexts({{"Help_Link", "https://help.example/page"}, {"Bad_Link", "javascript:alert(1)"}});
    // The tree HelpObj, HelpCanvas, Help is built by hand and not handed to the manager, which has
    // to find the window in the scene.
    engine::GameObject* holder = engine::GameObject::Create("HelpObj");
    engine::GameObject* canvas = engine::GameObject::Create("HelpCanvas");
    canvas->transform()->SetParent(holder->transform(), false);
    engine::GameObject* help = engine::GameObject::Create("Help");
    help->transform()->SetParent(canvas->transform(), false);
    auto* window = help->AddComponent<FakeHelp>();

    // Level 21 is the lowest that uses the window; 20, set further down, is the highest that uses
    // the browser.
    engine::SystemInfo::Current().androidSdkLevel = 21;
    kit.ui().OpenHelp("Help_Link");
    EXPECT_EQ(window->url, "https://help.example/page");
    EXPECT_TRUE(window->shown);
    // The help window is not a panel: it takes no place on the stack and sends no report.
    EXPECT_TRUE(kit.Stack().empty());
    EXPECT_TRUE(kit.Reports().empty());

    // The list of opened addresses belongs to the application and may already hold entries, so the
    // test compares with the count taken before.
    const size_t before = engine::Application::openedUrls().size();
    engine::SystemInfo::Current().androidSdkLevel = 20;
    window->shown = false;
    kit.ui().OpenHelp("Help_Link");
    ASSERT_EQ(engine::Application::openedUrls().size(), before + 1);
    EXPECT_EQ(engine::Application::openedUrls().back(), "https://help.example/page");
    EXPECT_FALSE(window->shown);

    // A text that is not a web address reaches neither the window nor the browser.
    for (int32_t level : {21, 20}) {
        engine::SystemInfo::Current().androidSdkLevel = level;
        window->url.clear();
        kit.ui().OpenHelp("Bad_Link");
        EXPECT_EQ(window->url, "");
        EXPECT_FALSE(window->shown);
    }
    // Still one more than before, which is the valid link opened at level 20.
    EXPECT_EQ(engine::Application::openedUrls().size(), before + 1);
}

}  // namespace
