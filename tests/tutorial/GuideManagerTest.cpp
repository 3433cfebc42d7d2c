// The guide manager's loading and progress: the content's roads, the progress in the device's
// settings and in the player's server record, the start-up check that resumes an interrupted
// guide, the event panel's tab, and the releases of waiting steps.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "core/XFile.h"
#include "engine/Paths.h"
#include "pvp/NoticeSystem.h"
#include "support/ConnectionPump.h"
#include "tests/tutorial/GuideFixture.h"
#include "tutorial/model/GuideFile.h"

namespace {

using namespace guidetest;

// Puts guide managers through loading, saving and the release of waits, and checks what they leave
// in the device's settings, the player's record, the requests sent and the opened panels. Progress
// is read during a load, so tests that start from stored progress put it in place after FreshGuide
// and before LoadGuideData or LoadGuideConfig. Loads from a file finish over several frames and
// need stepping, while loads by code are complete when LoadGuide returns. The release tests skip
// loading and set the awaited values on the fixture's manager by hand.
class GuideLoading : public GuideFixture {};

TEST_F(GuideLoading, TheDevicesProgressIsReadAndWrittenAsText) {
    Setting::GuideLocal = true;
    // The first number is the running guide and the rest are the executed ones, so "0,1,2" gives
    // running 0 with 1 and 2 done, and "5" gives running 5 with none done. Empty text reads as no
    // progress.
    struct Case {
        const char* stored;
        int32_t running;
        std::vector<int64_t> done;
    } cases[] = {{"", 0, {}}, {"0,1,2", 0, {1, 2}}, {"5", 5, {}}};
    for (const Case& c : cases) {
        GuideManager* fresh = FreshGuide();
        save->m_setting.Guide = c.stored;
        fresh->LoadGuideData(GuideConfig());
        EXPECT_EQ(fresh->excute_id, c.running) << c.stored;
        EXPECT_EQ(fresh->excuted, c.done) << c.stored;
    }
    guide->excute_id = 0;
    // The repeated 2 shows that Save writes the list as it stands, without removing duplicates.
    guide->excuted = {1, 2, 2};
    guide->Save();
    EXPECT_EQ(save->m_setting.Guide, "0,1,2,2");
    // Save has to reach the per-server file as well as the setting in memory, or the progress
    // would be lost when the client closes.
    EXPECT_NE(
        XFile::LoadPersisitentFile(SaveManager::PerServerFileName("Saved", save->m_device.ServerId)).find("0,1,2,2"),
        std::string::npos)
        << "the settings file is written";
    // With nothing executed the running id still stands alone, with no trailing comma.
    guide->excuted.clear();
    guide->Save();
    EXPECT_EQ(save->m_setting.Guide, "0");
    EXPECT_TRUE(ProgressSent().empty()) << "the device's progress never reaches the server";
}

TEST_F(GuideLoading, TheServerProgressIsSentWholeOncePerSaveAndMadeWhenAbsent) {
    ASSERT_EQ(players->m_player->m_guide_progress, nullptr);
    guide->excute_id = 4;
    guide->excuted = {1, 2};
    guide->Save();
    ASSERT_NE(players->m_player->m_guide_progress, nullptr);
    // The second list shares no id with the first: had Save appended to the record, the second
    // request would carry 1, 2, 3 instead of just 3.
    guide->excute_id = 0;
    guide->excuted = {3};
    guide->Save();
    const auto sent = ProgressSent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].current_id(), 4);
    EXPECT_EQ(sent[0].excuted_ids(), (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(sent[1].current_id(), 0);
    EXPECT_EQ(sent[1].excuted_ids(), (std::vector<int64_t>{3})) << "the whole list is replaced";

    // Read back. Ids past 32 bits name no guide, whatever their low bits name: the running one is
    // none, and an executed one is kept as it stands and written back so.
    auto stored = players->m_player->m_guide_progress;
    // This is 4294967303, which would become 7 if it were cut to 32 bits, and guide 7 would then
    // be taken as running.
    stored->current_id((int64_t{1} << 32) + 7);
    // The second id would likewise be cut to 2, which is why Executed(2) must be false below while
    // the list still counts two entries.
    stored->excuted_ids({3, (int64_t{1} << 32) + 2});
    GuideManager* fresh = FreshGuide();
    players->m_player->m_guide_progress = stored;
    fresh->LoadGuideData(GuideConfig());
    EXPECT_EQ(fresh->excute_id, 0);
    EXPECT_TRUE(fresh->Executed(3));
    EXPECT_FALSE(fresh->Executed(2));
    EXPECT_EQ(fresh->excuted.size(), 2u);
    fresh->Save();
    // Three in all are the two saves above and this one, so LoadGuideData sent nothing itself,
    // although it turned the running id into 0.
    ASSERT_EQ(ProgressSent().size(), 3u);
    EXPECT_EQ(ProgressSent()[2].excuted_ids(), (std::vector<int64_t>{3, (int64_t{1} << 32) + 2}));
}

TEST_F(GuideLoading, TheStartUpCheckResumesAnInterruptedGuideBeforeTheTriggersAndDropsADoneOrUnknownOne) {
    // Guide 3 has no trigger, so only the resume can start it, whereas guide 4 can start only from
    // the trigger pass. The event points therefore tell which of the two ran. Each load gets a
    // newly built config.
    auto content = [] {
        GuideConfig config;
        GuideModel* three = config.NewGuide(3);
        Point(three, "g3");
        three->AddEvent(GuideEventType::SavePoint);
        three->AddEvent(GuideEventType::StartWhile, {GuideWhileStarType::HeroSkill});
        three->AddEvent(GuideEventType::EndWhile);
        Point(Guide(config, 4, {{GuideTrigger::FirstGame, 0}}), "g4");
        return config;
    };
    // Not executed: guide 3 runs again from its first step, and the trigger pass waits for its end.
    players->m_player->m_guide_progress = std::make_shared<SprotoType::player::GuideProgress>();
    players->m_player->m_guide_progress->current_id(3);
    guide->LoadGuideConfig(content());
    EXPECT_EQ(guide->excute_id, 3);
    EXPECT_EQ(EventPoints(), std::vector<std::string>{"g3"});
    // None yet, and exactly one after the guide's end: this report waits for the resumed guide
    // instead of going out with the load.
    EXPECT_EQ(AnalyticsCount("Loading:12_7.00"), 0u);
    // Releases the wait that StartWhile began. The frames that follow let guide 3 finish and the
    // trigger pass start guide 4.
    guide->OnEndWhileInvoke();
    kit.Step(3);
    EXPECT_EQ(EventPoints(), (std::vector<std::string>{"g3", "g4"}));
    // Guide 3 is listed once, although it passed its save point and then also reached its end.
    EXPECT_EQ(guide->excuted, (std::vector<int64_t>{3, 4}));
    EXPECT_EQ(AnalyticsCount("Loading:12_7.00"), 1u);
    EXPECT_EQ(AnalyticsCount("newAccountEnterGame:7"), 1u);
    EXPECT_EQ(AnalyticsCount("Loading:12_8.00"), 1u);
    EXPECT_EQ(AnalyticsCount("newAccountEnterGame:8"), 1u);

    // Executed already, or no such guide: reset to 0 and saved; nothing of it runs.
    for (const auto& [stored, done] : {std::pair{3, std::vector<int64_t>{3}}, std::pair{9, std::vector<int64_t>{}}}) {
        // Without the clearing, front() below would be a request left by the previous run instead
        // of this load's first one.
        kit.sink().sent.clear();
        GuideManager* next = FreshGuide();
        players->m_player->m_guide_progress = std::make_shared<SprotoType::player::GuideProgress>();
        players->m_player->m_guide_progress->current_id(stored);
        players->m_player->m_guide_progress->excuted_ids(done);
        next->LoadGuideConfig(content());
        EXPECT_EQ(next->excute_id, 0) << stored;
        ASSERT_FALSE(ProgressSent().empty());
        // The reset is saved before guide 4 starts: a save made at that start would carry 4 as the
        // running id.
        EXPECT_EQ(ProgressSent().front().current_id(), 0) << stored;
        EXPECT_EQ(EventPoints(), std::vector<std::string>{"g4"})
            << "guide " << stored << " does not run; the trigger pass does";
    }
}

TEST_F(GuideLoading, TheContentComesFromItsFileOrIsBuiltIn) {
    testsupport::TempFolder package;
    // The path is shared by the whole process, so it is set back to empty at the end, before the
    // temporary folder goes out of scope.
    engine::Paths::SetStreamingAssetsPath(package.Path());
    kit.root()->AddComponent<ResManager>();
    GuideConfig one;
    // A single guide in the file against 68 built-in ones lets the count alone show which content
    // was loaded.
    Point(Guide(one, 8, {{GuideTrigger::OpenedUI, UIPanel::HeroList}}), "g8");
    const auto written = tutorial::WriteGuideFile(one);
    ASSERT_TRUE(written) << written.Error();
    const size_t builtIn = GuideManager::BuiltInGuides().guides.size();
    EXPECT_EQ(builtIn, 68u);
    // A file with only white space falls back quietly, while a refused or absent one falls back
    // with a warning. The quiet cases stand first, so a warning logged by a later case cannot
    // disturb them.
    struct Case {
        const char* name;
        std::optional<std::string> file;  // nothing: no file
        size_t guides;
        bool warned;
    } cases[] = {
        {"the file", *written, 1, false},
        {"an empty file", std::string(" \n"), builtIn, false},
        {"a refused file", std::string("{\"guides\": 3}"), builtIn, true},
        {"no file", std::nullopt, builtIn, true},
    };
    for (const Case& c : cases) {
        // Takes away the previous case's file, otherwise "no file" would still find the refused
        // one. Removing a file that is not there is no error.
        std::filesystem::remove(package.File("guide.dat"));
        if (c.file) std::ofstream(package.File("guide.dat"), std::ios::binary) << *c.file;
        GuideManager* fresh = FreshGuide();
        fresh->LoadGuide();
        // The file arrives over several frames, so the guides are not expected right after
        // LoadGuide. A load that never finishes fails here after five seconds.
        ASSERT_TRUE(
            testsupport::StepUntil([&] { kit.Step(); }, [&] { return fresh->GuidesLoaded(); }, std::chrono::seconds(5)))
            << c.name;
        EXPECT_EQ(fresh->m_guides.size(), c.guides) << c.name;
        EXPECT_EQ(LogHas("the built-in guides are used"), c.warned) << c.name;
    }
    engine::Paths::SetStreamingAssetsPath("");
}

TEST_F(GuideLoading, ThePackagedFileHoldsTheBuiltInGuides) {
    testsupport::TempFolder package;
    std::filesystem::copy_file(std::string(SAMPLE_DATA_DIR) + "/guide.dat", package.File("guide.dat"));
    engine::Paths::SetStreamingAssetsPath(package.Path());
    kit.root()->AddComponent<ResManager>();
    GuideManager* byFile = FreshGuide();
    byFile->LoadGuide();
    ASSERT_TRUE(
        testsupport::StepUntil([&] { kit.Step(); }, [&] { return byFile->GuidesLoaded(); }, std::chrono::seconds(5)));
    // Needed for the comparison below to mean anything: after a fallback, the built-in guides
    // would be compared with themselves and always agree.
    EXPECT_FALSE(LogHas("the built-in guides are used"));
    // Copies, so the comparison does not depend on the first manager still existing once
    // FreshGuide is called again.
    const auto fileGuides = byFile->m_guides;
    const auto fileNames = byFile->m_names;
    engine::Paths::SetStreamingAssetsPath("");

    Setting::LoadByCode = true;
    GuideManager* byCode = FreshGuide();
    byCode->LoadGuide();
    ASSERT_TRUE(byCode->GuidesLoaded());
    EXPECT_EQ(fileNames, byCode->m_names);
    EXPECT_EQ(fileNames.size(), 196u);
    // This must stop the test on a difference, because the loop below advances both iterators but
    // checks only the file's end.
    ASSERT_EQ(fileGuides.size(), byCode->m_guides.size());
    ASSERT_EQ(fileGuides.size(), 68u);
    auto code = byCode->m_guides.begin();
    for (auto file = fileGuides.begin(); file != fileGuides.end(); ++file, ++code) {
        const GuideModel& a = file->second;
        const GuideModel& b = code->second;
        EXPECT_EQ(a.id, b.id);
        EXPECT_EQ(a.triggers, b.triggers) << a.id;
        EXPECT_EQ(a.triggers_p, b.triggers_p) << a.id;
        EXPECT_EQ(a.skip, b.skip) << a.id;
        EXPECT_EQ(a.skip_p, b.skip_p) << a.id;
        EXPECT_EQ(a.steps, b.steps) << a.id;
    }
}

TEST_F(GuideLoading, ASecondLoadAndClosedGuidesChangeNothing) {
    Setting::LoadByCode = true;
    guide->LoadGuide();
    ASSERT_TRUE(guide->GuidesLoaded());
    // An id put in by hand as a marker: a second load that read the progress again would replace
    // it.
    guide->excuted = {5};
    guide->LoadGuide();
    EXPECT_TRUE(LogHas("the guides are loaded already"));
    EXPECT_EQ(guide->excuted, std::vector<int64_t>{5});
    // Drops what the first load sent, so that the zero at the end speaks for the closed manager
    // alone.
    kit.sink().sent.clear();

    // Guides switched off: the event panel stays open, no tab is opened, nothing loads.
    Setting::CloseGuide = true;
    EventTabs tabs;
    tabs.sign = kit.Find("Event/ToggleSign")->GetComponent<engine::Toggle>();
    GuideManager* closed = kit.root()->AddComponent<GuideManager>();
    closed->m_eventPanel.Set(&tabs);
    // Opened beforehand, so the test can see that LoadGuide leaves the panel alone when guides are
    // switched off.
    kit.Open(UIPanel::Event, {std::any(tabs.sign)});
    closed->LoadGuide();
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::Event));
    EXPECT_FALSE(closed->GuidesLoaded());
    EXPECT_EQ(ProgressSent().size(), 0u);
}

TEST_F(GuideLoading, WithoutAGuideTheEventPanelOpensOnTheSignInTabOrTheLastNotice) {
    Setting::LoadByCode = true;
    EventTabs tabs;
    tabs.sign = kit.Find("Event/ToggleSign")->GetComponent<engine::Toggle>();
    engine::Toggle* notice = kit.Find("Event/ToggleNotice")->GetComponent<engine::Toggle>();
    auto* panel = dynamic_cast<TestEventPanel*>(UIManager::Instance->GetUI(UIPanel::Event));
    ASSERT_NE(panel, nullptr);
    // A started guide comes before everything and keeps the panel shut. Otherwise a player who has
    // not signed in gets the sign-in tab even when there is a notice, and one who has gets the
    // last notice, or no panel if there is none.
    struct Case {
        const char* name;
        bool signedIn;
        engine::Toggle* lastNotice;
        bool guideRuns;
        engine::Toggle* opened;  // nullptr: not opened
    } cases[] = {
        {"not signed in", false, notice, false, tabs.sign},
        {"signed in, notices", true, notice, false, notice},
        {"signed in, no notice", true, nullptr, false, nullptr},
        {"a guide started", false, notice, true, nullptr},
    };
    for (const Case& c : cases) {
        if (UIManager::IsOpened(UIPanel::Event)) UIManager::Close(UIPanel::Event);
        kit.Step();
        // The tab of the previous case would otherwise pass for one opened by this load.
        panel->tab = nullptr;
        sign->SignSymbol = c.signedIn;
        tabs.lastNotice = c.lastNotice;
        GuideManager* fresh = FreshGuide();
        fresh->m_eventPanel.Set(&tabs);
        GuideConfig config;
        if (c.guideRuns) {
            GuideModel* g = Guide(config, 1, {{GuideTrigger::FirstGame, 0}});
            // The wait keeps the guide running past the load, so it has not already ended when the
            // panel is decided on.
            g->AddEvent(GuideEventType::StartWhile, {GuideWhileStarType::HeroSkill});
            g->AddEvent(GuideEventType::EndWhile);
        }
        fresh->LoadGuideConfig(std::move(config));
        kit.Step();
        EXPECT_EQ(UIManager::IsOpened(UIPanel::Event), c.opened != nullptr) << c.name;
        EXPECT_EQ(panel->tab, c.opened) << c.name;
    }
}

// The notices asked for at the player's load may come after the entry: the first reply that
// enters them opens the last notice, unless a guide has started or the panel is shown by then.
TEST_F(GuideLoading, SignedInBeforeTheNoticesCameTheFirstReplyOpensTheLastNotice) {
    Setting::LoadByCode = true;
    auto* notices = kit.root()->AddComponent<NoticeSystem>();
    EventTabs tabs;
    tabs.sign = kit.Find("Event/ToggleSign")->GetComponent<engine::Toggle>();
    engine::Toggle* notice = kit.Find("Event/ToggleNotice")->GetComponent<engine::Toggle>();
    auto* panel = dynamic_cast<TestEventPanel*>(UIManager::Instance->GetUI(UIPanel::Event));
    ASSERT_NE(panel, nullptr);
    sign->SignSymbol = true;
    const struct {
        const char* name;
        bool guideStartsMeanwhile;
        bool shownMeanwhile;
        engine::Toggle* opened;  // nullptr: not opened by the reply
    } cases[] = {
        {"nothing meanwhile", false, false, notice},
        {"a guide started meanwhile", true, false, nullptr},
        {"the player opened the panel meanwhile", false, true, tabs.sign},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (UIManager::IsOpened(UIPanel::Event)) UIManager::Close(UIPanel::Event);
        kit.Step();
        panel->tab = nullptr;
        // No notice exists during the load, so a signed-in player's panel cannot open at once and
        // the manager is left to wait for the reply.
        tabs.lastNotice = nullptr;
        GuideManager* fresh = FreshGuide();
        fresh->m_eventPanel.Set(&tabs);
        fresh->LoadGuideConfig(GuideConfig());
        kit.Step();
        EXPECT_FALSE(UIManager::IsOpened(UIPanel::Event)) << "no notice yet";
        // Setting the id stands in for a start. IsRuning is false for 7, so what holds the panel
        // back is a running guide of any kind, not only an opening one.
        if (c.guideStartsMeanwhile) fresh->excute_id = 7;
        if (c.shownMeanwhile) kit.Open(UIPanel::Event, {std::any(tabs.sign)});
        tabs.lastNotice = notice;
        notices->on_notices_entered.Raise();
        kit.Step();
        EXPECT_EQ(panel->tab, c.opened);
        // Only the first reply counts: a later one opens nothing again.
        if (UIManager::IsOpened(UIPanel::Event)) UIManager::Close(UIPanel::Event);
        kit.Step();
        // With no guide running and the panel closed, nothing but the rule of the first reply can
        // keep the panel shut now.
        fresh->excute_id = 0;
        notices->on_notices_entered.Raise();
        EXPECT_FALSE(UIManager::IsOpened(UIPanel::Event));
    }
}

TEST_F(GuideLoading, ReleasesWithoutTheirWaitDoNothing) {
    guide->waiting = true;
    // No pickup is awaited, so the call only logs and the wait stays.
    guide->OnMuseumPickup();
    EXPECT_EQ(LogCount("null"), 1u);
    // Statue 4 is awaited, and a click on 5 neither ends the wait nor clears the awaited id.
    guide->m_click_statue = 4;
    guide->OnStatueClick(5);
    guide->InvokeAction(GuideAction::OnBattleEnd);
    EXPECT_TRUE(guide->waiting);
    EXPECT_EQ(guide->m_click_statue, 4);

    // A stored action runs once.
    int runs = 0;
    guide->SetAction(GuideAction::OnBattleEnd, [&] { ++runs; });
    guide->InvokeAction(GuideAction::OnBattleEnd);
    guide->InvokeAction(GuideAction::OnBattleEnd);
    EXPECT_EQ(runs, 1);
    // One from the call above that had no action stored and two from here: the call is logged
    // whether or not something runs.
    EXPECT_EQ(LogCount("InvokeAction : OnBattleEnd"), 3u);

    // The campaign map's taps: only the awaited level while one is the only one; any otherwise.
    guide->click_pve_only = 3;
    EXPECT_FALSE(guide->CanClickPve(4));
    EXPECT_TRUE(guide->waiting);
    EXPECT_TRUE(guide->CanClickPve(3));
    EXPECT_FALSE(guide->waiting);
    guide->waiting = true;
    // Unlike click_pve_only, this lets other levels be tapped and merely keeps waiting. That level
    // 4 is allowed now also shows that the earlier match lifted the restriction.
    guide->click_pve = 3;
    EXPECT_TRUE(guide->CanClickPve(4));
    EXPECT_TRUE(guide->waiting);
    EXPECT_TRUE(guide->CanClickPve(3));
    EXPECT_FALSE(guide->waiting);
    EXPECT_EQ(guide->click_pve, 0);

    // The start of the awaited campaign battle, through the battle manager's event.
    guide->waiting = true;
    // A start of 101 is ignored. The start of 102 ends the wait and sets the awaited id back to 0,
    // so a later start cannot match it again.
    guide->m_start_pve = 102;
    battles->on_pve_start.Raise(101);
    EXPECT_TRUE(guide->waiting);
    battles->on_pve_start.Raise(102);
    EXPECT_FALSE(guide->waiting);
    EXPECT_EQ(guide->m_start_pve, 0);
}

TEST_F(GuideLoading, IsRuningOnlyDuringTheOpeningGuides) {
    // The ids lie on both sides of each limit: 1 to 6 count as running, while 0 (no guide) and 7
    // do not.
    for (auto [id, running] : {std::pair{0, false}, {1, true}, {6, true}, {7, false}}) {
        guide->excute_id = id;
        EXPECT_EQ(guide->IsRuning(), running) << id;
    }
    // These are the values of a manager on which nothing has been loaded.
    EXPECT_TRUE(guide->VictorMove);
    EXPECT_TRUE(guide->MovePointEffect);
    EXPECT_EQ(guide->moveSpd, 1.0f);
    EXPECT_EQ(guide->m_data_path, "guide.dat");
}

}  // namespace
