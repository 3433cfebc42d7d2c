// The paged rank list with its load-more row driven by real drags, the link widgets and the URL
// opener, the visibility widgets, the animation helpers and the frame-rate counter.
#include <any>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "core/Setting.h"
#include "core/ui/DataSourceMgr.h"
#include "core/ui/LinkImageText.h"
#include "core/ui/ListWidgets.h"
#include "core/ui/UIManager.h"
#include "core/ui/UIModelController.h"
#include "engine/Animator.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Messages.h"
#include "engine/Touch.h"
#include "engine/Transform.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIBuilder.h"
#include "support/ui/PanelKit.h"
#include "tests/core/ui/PlainPanel.h"

namespace {

using testsupport::PanelKit;
using Status = LoopListView::LoadingTipStatus;

using coreuitest::Plain;
class ModelPanel : public UIModelController {};

// A rank source: entries by rank, pages of `page`.
class Ranks : public DataSourceMgr {
public:
    // A page size of 0 stands for a source that cannot be read in pages.
    explicit Ranks(int32_t pageSize) : page(pageSize) {}
    int32_t page;
    int32_t held = 0;
    std::vector<int32_t> pulled;
    int32_t GetTotalItemCount() override { return held; }
    // Only records the request. The entries come later through Arrive, so a test can look at the
    // list while it is waiting.
    void PullData(int32_t p) override { pulled.push_back(p); }
    // Stores the rank, counted from 1, in the row, so row 0 must carry 1.
    void InitItem(int32_t index, engine::ListItem* row) override { row->UserIntData1 = index + 1; }
    int32_t GetOnePageCount() override { return page; }
    // Both counts are set before the event is raised, because a listener reads them to work out
    // the new number of rows.
    void Arrive(int32_t entries, int32_t max) {
        held = entries;
        maxCount = max;
        onDataChanged.Raise();
    }
};

void RankPanel(engine::UINode& root) {
    root.Add<Plain>();
    // Six rows of 100 fit into the height of 600, which the drag distances in the tests build on.
    engine::UINode list = root.List("List").Size(400, 600);
    list.ListTemplate("Clone", 100);
    // The load-more row is a second template beside the entry row and gets its own component and
    // children.
    engine::UINode load = list.ListTemplate("Load", 100);
    LoadMoreTips::Build(load);
}

class RankList : public ::testing::Test {
protected:
    RankList() {
        kit.Register(UIPanel::Pvp, PanelRootKind::Sorted, RankPanel);
        kit.LoadPanels();
        kit.SetTexts({{"UI_Loading_Tips", "Release to load more"}});
        kit.Open(UIPanel::Pvp);
        kit.Step();
        view = kit.Find("Pvp/List")->GetComponent<engine::RecycleListView>();
    }
    // Presses the list, moves the finger up to each height in turn (in ten frames each), then
    // releases.
    void Pull(const std::vector<float>& pulls, const std::function<void()>& beforeRelease = {}) {
        const engine::Vector2 at = kit.ScreenCenter("Pvp/List");
        engine::Touches::Down(at);
        kit.Step();
        float from = 0;
        statusAfterEach.clear();
        for (float up : pulls) {
            for (int i = 1; i <= 10; ++i) {
                engine::Touches::Move({at.x, at.y + from + (up - from) * static_cast<float>(i) / 10});
                kit.Step();
            }
            from = up;
            // Taken with the finger still down, so it shows how the drag itself changes the status
            // before any release.
            statusAfterEach.push_back(list.loadingTipStatus);
        }
        // Runs between the last move and the release, the only moment at which WaitRelease can be
        // seen.
        if (beforeRelease) beforeRelease();
        engine::Touches::Up({at.x, at.y + pulls.back()});
        kit.Step();
    }
    LoadMoreTips* LoadTips() {
        // Entries take the indices 0 to held - 1, so the load-more row has the index held. The
        // list returns null for it when it is scrolled out of view.
        engine::ListItem* row = view->GetShownItemByItemIndex(ranks.held);
        return row ? row->gameObject()->GetComponent<LoadMoreTips>() : nullptr;
    }
    PanelKit kit;
    engine::RecycleListView* view = nullptr;
    // Declared before the list that is given its address, and so destroyed after it.
    Ranks ranks{20};
    LoopListView list;
    std::vector<Status> statusAfterEach;  // the status after each move of the last Pull
};

TEST_F(RankList, PagesArriveAsTheListIsPulledUp) {
    list.Init(view, &ranks);
    // Nothing has arrived yet, but the list already makes room for a full page of 20 and the
    // load-more row.
    EXPECT_EQ(view->ItemTotalCount(), 21);
    list.InitRank();
    EXPECT_EQ(ranks.pulled, (std::vector<int32_t>{1}));
    // 20 of 50 entries are there, so there is more to load and the extra row stays: 20 + 1 = 21.
    ranks.Arrive(20, 50);
    kit.Step();
    EXPECT_EQ(view->ItemTotalCount(), 21);
    EXPECT_EQ(view->GetShownItemByItemIndex(0)->UserIntData1, 1);

    // 20 rows of 100 in a height of 600 leave 1400 to scroll, so a pull of 2500 goes far beyond
    // the end and arms the load-more row.
    Pull({2500}, [&] {
        EXPECT_EQ(list.loadingTipStatus, Status::WaitRelease);
        LoadMoreTips* tips = LoadTips();
        ASSERT_NE(tips, nullptr);
        EXPECT_TRUE(tips->root->activeSelf());
        EXPECT_TRUE(tips->arrow->activeSelf());
        EXPECT_FALSE(tips->waitingIcon->activeSelf());
        EXPECT_EQ(tips->text->text(), "Release to load more");
    });
    // The release turns the armed row into a request: 20 entries in pages of 20 are page 1, so
    // page 2 is asked for and the arrow gives way to the waiting icon.
    EXPECT_EQ(list.loadingTipStatus, Status::WaitLoad);
    EXPECT_EQ(ranks.pulled, (std::vector<int32_t>{1, 2}));
    // The row may have scrolled out after the release, in which case there is nothing to check.
    if (LoadMoreTips* tips = LoadTips()) {
        EXPECT_FALSE(tips->arrow->activeSelf());
        EXPECT_TRUE(tips->waitingIcon->activeSelf());
    }
    // Drags while the page loads are ignored.
    Pull({2500});
    EXPECT_EQ(ranks.pulled.size(), 2u);

    ranks.Arrive(40, 50);
    kit.Step();
    // The arrival ends the waiting state; without that, further pulls would go on being ignored.
    EXPECT_EQ(list.loadingTipStatus, Status::None);
    EXPECT_EQ(view->ItemTotalCount(), 41);
    // All 50 entries are held, so the row count is 50 and not 51.
    ranks.Arrive(50, 50);
    kit.Step();
    EXPECT_EQ(view->ItemTotalCount(), 50);  // no load-more row any more
}

TEST_F(RankList, SlidingBackBeforeReleaseAsksForNothing) {
    list.Init(view, &ranks);
    // InitRank is left out here, so the pulled list starts empty and a request of any kind would
    // show in it.
    ranks.Arrive(20, 50);
    kit.Step();
    // The first height arms the row. The second is only about 50 beyond the 1400 that can be
    // scrolled, less than the row's height of 100, and disarms it while the finger is still down.
    Pull({2500, 1450}, [&] {
        EXPECT_EQ(list.loadingTipStatus, Status::None);
        // The row, height 0 again, may already have scrolled out.
        if (LoadMoreTips* tips = LoadTips()) {
            EXPECT_FALSE(tips->root->activeSelf());
            EXPECT_EQ(tips->GetComponent<engine::RectTransform>()->rect().height, 0);
        }
    });
    EXPECT_EQ(statusAfterEach, (std::vector<Status>{Status::WaitRelease, Status::None}));
    EXPECT_TRUE(ranks.pulled.empty());
    EXPECT_EQ(list.loadingTipStatus, Status::None);
}

TEST_F(RankList, SourceWithoutPagesAsksForNoFurtherPage) {
    DataSourceMgr base;
    EXPECT_EQ(base.GetOnePageCount(), 0);
    EXPECT_EQ(base.loadingTipItemHeight, 100);
    Ranks unpaged(0);
    list.Init(view, &unpaged);
    // A page size of 0 leaves no room for entries, so only the load-more row counts.
    EXPECT_EQ(view->ItemTotalCount(), 1);
    // Five of 50 entries: more are said to exist, so the load-more row is still offered and can be
    // pulled.
    unpaged.Arrive(5, 50);
    kit.Step();
    base::LogCapture log;
    Pull({300}, [&] { EXPECT_EQ(list.loadingTipStatus, Status::WaitRelease); });
    EXPECT_TRUE(unpaged.pulled.empty());
    // The status returns to None instead of WaitLoad. No page was asked for, so no arrival would
    // ever end the waiting.
    EXPECT_EQ(list.loadingTipStatus, Status::None);
    EXPECT_TRUE(log.Contains("no further page"));
}

class SmallWidgets : public ::testing::Test {
protected:
    // Puts the widgets of one test into the Setting panel. The InfoHero panel is registered along
    // with it, before loading, but stays closed until a test opens it.
    void Load(PanelTemplates::Build build) {
        kit.Register(UIPanel::Setting, PanelRootKind::Sorted, [build](engine::UINode& root) {
            root.Add<Plain>();
            build(root);
        });
        kit.Register(UIPanel::InfoHero, PanelRootKind::AutoSorted,
                     [](engine::UINode& root) { root.Add<ModelPanel>(); });
        kit.LoadPanels();
        kit.Open(UIPanel::Setting);
        kit.Step();
    }
    PanelKit kit;
};

TEST_F(SmallWidgets, LinksOpenOnlyWebAddresses) {
    Load([](engine::UINode& root) {
        root.Button("Web").Size(100, 50).Pos(-300, 0).Add<OpenUrl>()->URL = "https://example.com/news";
        root.Button("Bad").Size(100, 50).Pos(0, 0).Add<OpenUrl>()->URL = "javascript:alert(1)";
        root.Button("Empty").Size(100, 50).Pos(300, 0).Add<OpenUrl>();
        engine::UINode text = root.Child("Mail").Size(600, 100).Pos(0, 200);
        text.Add<LinkImageText>()->fontSize = 20;
        text.Add<ImageTextClick>()->Text = text.Get<LinkImageText>();
    });
    base::LogCapture log;
    // The click itself succeeds for all three buttons. What differs is whether an address is
    // opened afterwards.
    EXPECT_TRUE(kit.Click("Setting/Web"));
    EXPECT_TRUE(kit.Click("Setting/Bad"));
    EXPECT_TRUE(kit.Click("Setting/Empty"));
    EXPECT_EQ(engine::Application::openedUrls(), (std::vector<std::string>{"https://example.com/news"}));
    EXPECT_TRUE(log.Contains("refused"));

    auto* text = kit.Find("Setting/Mail")->GetComponent<LinkImageText>();
    auto* click = kit.Find("Setting/Mail")->GetComponent<ImageTextClick>();
    // The handler is called directly here and through the text's click event below, so both ways
    // in must apply the same check.
    click->OnClickHref("file:///data/data/game/secret");
    click->OnClickHref("http://example.com/a");
    text->onHrefClick().Invoke("intent://x");
    text->onHrefClick().Invoke("https://example.com/b");
    // The list grows over the whole test: both http and https pass, while javascript, file, intent
    // and the empty address leave no entry.
    EXPECT_EQ(engine::Application::openedUrls(),
              (std::vector<std::string>{"https://example.com/news", "http://example.com/a", "https://example.com/b"}));
}

TEST_F(SmallWidgets, ChannelItemShowsOnlyInItsChannels) {
    Load([](engine::UINode& root) {
        // Built inactive, so the widget does not judge the channel before the test has chosen one.
        engine::UINode japan = root.Child("Japan").Active(false);
        japan.Add<ChannelItem>()->channelTypes = {ChannelType::Japan_Android, ChannelType::Japan_Ios};
        engine::UINode ours = root.Child("Ours").Active(false);
        ours.Add<ChannelItem>()->channelTypes = {ChannelType::Japan_Android, ChannelType::Tavro_Android};
    });
    Setting::ChannelType = ChannelType::Tavro_Android;
    kit.Find("Setting/Japan")->SetActive(true);
    kit.Find("Setting/Ours")->SetActive(true);
    kit.Step();
    // The object was activated by the test, so the widget must have switched it off again; its
    // list lacks the current channel.
    EXPECT_FALSE(kit.IsActive("Setting/Japan"));
    EXPECT_TRUE(kit.IsActive("Setting/Ours"));
    // The settings are static and would carry this channel into later tests.
    Setting::ResetDefaults();
}

TEST_F(SmallWidgets, AutoHideCountsDownEachTimeItIsShown) {
    Load([](engine::UINode& root) { root.Child("Fx").Active(false).Add<AutoHide>(); });
    engine::GameObject* fx = kit.Find("Setting/Fx");
    auto* hide = fx->GetComponent<AutoHide>();
    fx->SetActive(true);
    hide->LifeTime = 2;
    // Seven frames of 0.25 s. The step is exact in binary, so the sum reaches 2 on the eighth
    // frame without a rounding error.
    kit.StepSeconds(1.75, 0.25);
    EXPECT_TRUE(fx->activeSelf());
    kit.Step(1, 0.25);  // the frame that reaches 2 s
    EXPECT_FALSE(fx->activeSelf());
    // The time left is used up and not restored, which is why the next showing ends on its first
    // frame.
    EXPECT_EQ(hide->LifeTime, 0);
    fx->SetActive(true);  // shown again without a new life time
    kit.Step();
    EXPECT_FALSE(fx->activeSelf());
}

TEST_F(SmallWidgets, FireworksHideUnderAModelPanel) {
    Load([](engine::UINode&) {});
    // On the main screen's scenery, which a model panel does not hide.
    engine::Transform* fw = engine::GameObject::Create("Fireworks")->transform();
    fw->gameObject()->AddComponent<Fireworks>();
    // With no panel open the widget has nothing to react to, which is the first of three cases.
    kit.Close(UIPanel::Setting);
    kit.Step();
    // A position the widget never sets itself, so it shows whether the widget has moved the
    // object.
    fw->SetLocalPosition({5, 5, 0});
    kit.Step();
    EXPECT_EQ(fw->localPosition(), (engine::Vector3{5, 5, 0}));  // no open panel: stays
    kit.Open(UIPanel::Setting);
    fw->SetLocalPosition({5, 5, 0});
    kit.Step();
    EXPECT_EQ(fw->localPosition(), (engine::Vector3{0, 0, 0}));  // a plain panel on top
    kit.Open(UIPanel::InfoHero);
    kit.Step();
    // Hidden by moving it 10000 to the side and not by deactivating it, so it keeps updating and
    // can come back when the panel closes.
    EXPECT_EQ(fw->localPosition(), (engine::Vector3{10000, 0, 0}));
}

TEST_F(SmallWidgets, ToggleCheckMarkAndAnimationHelpers) {
    Load([](engine::UINode& root) {
        root.Toggle("Toggle", true).Add<UIToggleHidden>();
        root.Child("Spin").Add<Rotate>();
        engine::UINode anim = root.Child("Anim");
        anim.Add<engine::Animator>();
        anim.Add<AnimatorMode>();
        anim.Add<AnimEvent>();
        // Flash is a separate object, so hiding it can be told apart from hiding the animated
        // object itself.
        anim.Add<AnimationEventCtrl>()->Obj = root.Child("Flash").gameObject();
        anim.Add<AnimationEventReceiver>();
    });
    auto* toggle = kit.Find("Setting/Toggle")->GetComponent<engine::Toggle>();
    engine::GameObject* mark = toggle->graphic->gameObject();
    // The field was not set in the panel; the widget takes the toggle's own graphic as its check
    // mark.
    EXPECT_EQ(kit.Find("Setting/Toggle")->GetComponent<UIToggleHidden>()->m_check_mark, mark);
    toggle->SetIsOn(false);
    EXPECT_FALSE(mark->activeSelf());
    toggle->SetIsOn(true);
    EXPECT_TRUE(mark->activeSelf());

    engine::Transform* spin = kit.Find("Setting/Spin")->transform();
    const float before = spin->localEulerAngles().y;
    kit.StepSeconds(0.5);
    // 50 degrees in half a second is a speed of 100 degrees a second. The tolerance allows for the
    // sum of many frame steps.
    EXPECT_NEAR(spin->localEulerAngles().y - before, 50, 0.5);

    engine::GameObject* anim = kit.Find("Setting/Anim");
    auto* animator = anim->GetComponent<engine::Animator>();
    EXPECT_EQ(animator->updateMode, engine::AnimatorUpdateMode::UnscaledTime);
    // Showing the panel fired the trigger in once, without a call from the test.
    EXPECT_EQ(animator->triggerHistory(), (std::vector<std::string>{"in"}));
    int ended = 0;
    anim->GetComponent<AnimationEventReceiver>()->on_play_end = [&] { ++ended; };
    // A result of 1 means that one component took the message, although several sit on this
    // object.
    EXPECT_EQ(engine::Messages::SendMessage(anim, "OnPlayEnd"), 1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(engine::Messages::SendMessage(anim, "HideObj"), 1);
    EXPECT_FALSE(kit.IsActive("Setting/Flash"));
    // Hide switches off the object that received it, while HideObj above switched off the object
    // in Obj.
    EXPECT_EQ(engine::Messages::SendMessage(anim, "Hide"), 1);
    EXPECT_FALSE(anim->activeSelf());
    anim->SetActive(true);
    // Each activation fires the trigger again, so a panel shown a second time plays its opening
    // animation again.
    EXPECT_EQ(animator->triggerHistory(), (std::vector<std::string>{"in", "in"}));
}

TEST(FrameCounter, SixteenFramesIn052SecondsShowAs3077) {
    PanelKit kit;
    auto* fps = kit.root()->AddComponent<Fps>();
    // The 0.02 s of this frame are not part of the measured time, but the frame itself is counted.
    kit.Step(1, 0.02);                                // starts; this frame is the window's first
    for (int i = 0; i < 14; ++i) kit.Step(1, 0.035);  // 0.49 s
    EXPECT_EQ(fps->value, 0);
    // One starting frame and 14 further ones. The value is still 0 because it is written only when
    // a window closes.
    EXPECT_EQ(fps->frames, 15);
    kit.Step(1, 0.03);  // the 16th frame, 0.52 s after the start
    // 0.49 + 0.03 = 0.52 s and 16 frames give about 30.769, which the label rounds to two
    // decimals.
    EXPECT_FLOAT_EQ(fps->value, static_cast<float>(16.0 / 0.52));
    // The count starts again at 0 for the next window, while the value stays readable.
    EXPECT_EQ(fps->frames, 0);
    EXPECT_EQ(fps->Label(), "30.77");
    // The value is measured either way; the overlay shows it only after ShowFps is set.
    EXPECT_EQ(fps->OverlayText(), "");
    fps->ShowFps = true;
    EXPECT_EQ(fps->OverlayText(), "30.77");
}

}  // namespace
