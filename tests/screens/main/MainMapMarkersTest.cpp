// The main screen's markers over a campaign built in code, on the PvE mode manager and the panel
// kit: the branch-top markers by the level reached and the rank replies (one request at a time,
// a reply that never comes), the chapter markers' titles and needs, and a second open.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/ui/PanelTemplates.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "modes/PveSystem.h"
#include "protocol/battle/pve_rank.h"
#include "protocol/player/player.h"
#include "protocol/player/social.h"
#include "screens/main/MainController.h"
#include "screens/main/MainMapMarkers.h"
#include "tests/config/ConfigFixture.h"
#include "tests/modes/PveSystemFixture.h"

namespace {

namespace S = SprotoType;

// Chapters 1 to 5 (levels x01 to x06, chapter 5 above the open chapters) and the endless levels
// 10001 to 10004 whose markers stand over levels 106, 206, 305 and 406. Chapter 2 needs 45 stars
// and museum level 2, chapter 3 12 stars, chapter 4 nothing; the lists end at chapter 4.
std::unique_ptr<table::Config> Chapters() {
    return tabletest::Prepared([](table::ConfigTables& t) {
        for (int32_t chapter = 1; chapter <= 5; ++chapter)
            for (int32_t index = 1; index <= 6; ++index) {
                table::CheckPointDefine& row = t.CheckPoint.emplace_back();
                row.Level = chapter * 100 + index;
                row.id = row.Level * 10 + 1;
                row.Difficult = 1;
            }
        for (auto [id, level] : {std::tuple{10106, 10001}, {10206, 10002}, {10305, 10003}, {10406, 10004}}) {
            table::CheckPointDefine& row = t.CheckPoint.emplace_back();
            row.id = id;
            row.Level = level;
            row.Difficult = 0;
        }
        table::CommonDefine& common = t.Common.emplace_back();
        common.UnlockCapterStar = {0, 45, 12, 0};
        common.UnlockCapterMuseum = {0, 2, 0, 0};
        common.PveOpenChapter = 4;
        common.PowerMax = 30;
    });
}

// Every chapter above the first is still under its cloud.
struct Clouds : PveMapCloudView {
    bool IsUnlockedByChapterId(int32_t) const override { return false; }
    void Load(engine::GameObject&) override {}
    std::optional<int32_t> GetCanUnlockCloud() const override { return std::nullopt; }
    void UnlockBigLevel(int32_t) override {}
    void MoveCloud(int32_t, float) override {}
    bool IsUnlocked(int32_t chapter) const override { return chapter < 2; }
};

std::shared_ptr<S::pvp::PveBranchRank> Entry(int64_t rank, const std::string& name) {
    auto e = std::make_shared<S::pvp::PveBranchRank>();
    e->rank(rank);
    auto player = std::make_shared<S::player::BasicPlayer>();
    player->name(name);
    player->head_portrait(14002);
    player->head_frame(15002);
    e->player(player);
    return e;
}

S::GetPveBranchRank::response Reply(int32_t level, std::vector<std::shared_ptr<S::pvp::PveBranchRank>> rows) {
    S::GetPveBranchRank::response r;
    r.pve_level(level);
    r.page(1);
    r.rank(0);
    r.rank_num(static_cast<int64_t>(rows.size()));
    r.rank_player(std::move(rows));
    return r;
}

class MainMapMarkers : public pvetest::PveFixture {
protected:
    MainMapMarkers() : pvetest::PveFixture([](testsupport::PanelKit&) { PanelTemplates::Register<MainController>(); }) {
        ResManager::Config = Chapters();
        pve->m_cloud_view.Set(&clouds);
        pve->m_loaded_map = true;
    }

    // The player passed every level up to `passed` with `stars` stars in all.
    void Passed(int32_t passed, int32_t stars) {
        pve->PveStars.clear();
        for (int32_t i = 0; i + 1 < stars; ++i) pve->PveStars[100 + i] = 1;
        pve->PveStars[passed * 10 + 1] = 1;
    }
    MainController* OpenMain() {
        auto* main = static_cast<MainController*>(kit.Open(UIPanel::Main));
        kit.Step();
        return main;
    }
    // The branch levels asked for so far, in order.
    std::vector<int64_t> Asked() const {
        std::vector<int64_t> levels;
        for (const auto& sent : SentOf(156)) {
            const S::GetPveBranchRank::request r{std::span<const uint8_t>(sent.bytes)};
            levels.push_back(r.pve_level());
        }
        return levels;
    }
    static std::vector<int32_t> Keys(const MainController& main) {
        std::vector<int32_t> keys;
        for (const auto& [level, marker] : main.m_branch_icons) keys.push_back(level);
        return keys;
    }
    static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
    static bool Shown(const engine::GameObject* go) { return go && go->activeSelf(); }

    Clouds clouds;
};

TEST_F(MainMapMarkers, TheChaptersReachedGetBranchTopMarkersOneRankRequestAtATime) {
    Passed(304, 30);
    ASSERT_EQ(pve->LastReachLevel(), 305);
    MainController* main = OpenMain();
    ASSERT_EQ(Asked(), std::vector<int64_t>{10001}) << "one request at a time";

    pve->SCGetPveBranchRank(Reply(10001, {Entry(2, "Second"), Entry(1, "First")}));
    kit.StepSeconds(0.5);
    ASSERT_EQ(Asked(), (std::vector<int64_t>{10001, 10002}));
    // No entry of rank 1: the default head and frame, an empty name, both pictures hidden.
    pve->SCGetPveBranchRank(Reply(10002, {Entry(3, "Third")}));
    kit.StepSeconds(0.5);
    pve->SCGetPveBranchRank(Reply(10003, {}));
    kit.StepSeconds(0.5);
    EXPECT_EQ(Keys(*main), (std::vector<int32_t>{10001, 10002, 10003})) << "10004 lies in a chapter ahead";
    EXPECT_EQ(Asked().size(), 3u);

    const MainBranchTopIcon& first = *main->m_branch_icons.at(10001);
    EXPECT_EQ(first.m_text_name->text(), "First");
    EXPECT_TRUE(Shown(first.Image_Head.get()));
    const MainBranchTopIcon& none = *main->m_branch_icons.at(10002);
    EXPECT_EQ(none.m_text_name->text(), "");
    EXPECT_FALSE(Shown(none.Image_Head.get()));
    EXPECT_FALSE(Shown(none.Image_Frame.get()));

    // A second open asks for nothing and builds no second marker.
    const std::vector<MainBranchTopIcon*> before = {main->m_branch_icons.at(10001), main->m_branch_icons.at(10002),
                                                    main->m_branch_icons.at(10003)};
    const auto chapters = main->m_unlock_biglevels;
    UIManager::Close(UIPanel::Main);
    kit.Step();
    OpenMain();
    kit.StepSeconds(1.0);
    EXPECT_EQ(Asked().size(), 3u);
    EXPECT_EQ(Keys(*main), (std::vector<int32_t>{10001, 10002, 10003}));
    EXPECT_EQ(main->m_branch_icons.at(10002), before[1]);
    EXPECT_EQ(main->m_unlock_biglevels.size(), chapters.size());
    for (const auto& [chapter, marker] : chapters) EXPECT_EQ(main->m_unlock_biglevels.at(chapter), marker);
}

TEST_F(MainMapMarkers, ARankReplyThatNeverComesLetsTheNextLevelLoadAfterTenSeconds) {
    Passed(304, 30);
    MainController* main = OpenMain();
    pve->SCGetPveBranchRank(Reply(10001, {Entry(1, "First")}));
    kit.StepSeconds(0.5);
    ASSERT_EQ(Asked(), (std::vector<int64_t>{10001, 10002}));
    kit.StepSeconds(9.0);
    EXPECT_EQ(Asked().size(), 2u) << "still waiting";
    kit.StepSeconds(1.5);
    EXPECT_EQ(Asked(), (std::vector<int64_t>{10001, 10002, 10003}));
    EXPECT_FALSE(main->m_branch_icons.contains(10002));
}

TEST_F(MainMapMarkers, ChapterMarkersShowTheirTitleAndOnlyTheNextChapterShowsWhatItNeeds) {
    kit.SetTexts({{"ChapterNumber", "Chapter {0}"},
                  {"Chapter_Name2", "Sands"},
                  {"Chapter_Name3", "Ice"},
                  {"Chapter_Name4", "Fire"},
                  {"UI_ChapterUnlock", "Stars {0}"},
                  {"UI_MuseumLevelUnlock", "Museum {0}"},
                  {"Common_Coming_Soon", "Soon"}});
    SetMuseumLevel(1);
    // The last level of chapter 1 passed with 40 of the 45 stars chapter 2 needs.
    Passed(106, 40);
    MainController* main = OpenMain();
    ASSERT_TRUE(main->LoadedIcon());
    ASSERT_EQ(main->m_unlock_biglevels.size(), 5u);
    const auto marker = [&](int32_t chapter) { return main->m_unlock_biglevels.at(chapter); };

    EXPECT_FALSE(marker(1)->gameObject()->activeSelf()) << "chapter 1 is always open";

    MainUnlockBigLevel& second = *marker(2);
    EXPECT_TRUE(second.gameObject()->activeSelf());
    EXPECT_EQ(second.m_text_name->text(), "Chapter 2 Sands");
    EXPECT_TRUE(Shown(second.m_text_star.get()));
    EXPECT_EQ(second.m_text_star->text(), "Stars [40/45]");
    EXPECT_TRUE(Shown(second.StarGo.get()));
    EXPECT_EQ(second.m_text_museum->text(), "Museum [1/2]");
    EXPECT_TRUE(Shown(second.MuseumGo.get()));

    // Chapter 3 is not the next one; chapter 4 needs nothing; chapter 5 is past the open chapters
    // and past the lists of needs.
    for (int32_t chapter : {3, 4}) {
        SCOPED_TRACE(chapter);
        EXPECT_TRUE(marker(chapter)->gameObject()->activeSelf());
        EXPECT_FALSE(Shown(marker(chapter)->m_text_star.get()));
        EXPECT_FALSE(Shown(marker(chapter)->StarGo.get()));
        EXPECT_FALSE(Shown(marker(chapter)->MuseumGo.get()));
    }
    EXPECT_EQ(marker(4)->needStar, 0);
    EXPECT_EQ(marker(5)->needStar, 0);
    EXPECT_EQ(marker(5)->needMuseumLv, 0);
    EXPECT_EQ(marker(5)->m_text_name->text(), "Soon");

    // The stars reach the need: the star mark goes at the next change of the campaign.
    Passed(106, 45);
    pve->on_pve_changed.Raise(106);
    EXPECT_EQ(second.m_text_star->text(), "Stars [45/45]");
    EXPECT_FALSE(Shown(second.StarGo.get()));
}

}  // namespace
