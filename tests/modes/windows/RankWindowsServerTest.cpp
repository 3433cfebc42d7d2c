// The branch and crystal windows on a whole client booted with the sample player against the local
// test server: the branch window of the sample branch level shows the served top player and pages
// through its 27 rows as the list is pulled; the crystal window's last step is claimed and the
// branch window it opens asks for the first page.
#include <gtest/gtest.h>

#include <any>
#include <string>

#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/ui/ListView.h"
#include "modes/PveRules.h"
#include "modes/PveSystem.h"
#include "modes/windows/PveBranchController.h"
#include "protocol/battle/campaign.h"
#include "protocol/battle/pve_rank.h"
#include "pvp/panels/RankSources.h"
#include "support/screens/ScreenKit.h"

namespace {

namespace S = SprotoType;
using testsupport::ScreenKit;

PveBranchController* BranchWindow() { return UIManager::Instance->GetUI<PveBranchController>(UIPanel::PveBranch); }

int32_t ListRows() {
    PveBranchController* w = BranchWindow();
    return w && w->rankEndlessSourceMrg ? w->rankEndlessSourceMrg->GetTotalItemCount() : 0;
}

TEST(RankWindowsServer, TheBranchWindowShowsTheServedTopPlayerAndPagesThroughItsRows) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    ASSERT_NE(kit.Open(UIPanel::PveBranch, {std::any(int32_t{10108})}), nullptr);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.TextOf("PveBranch/Top/Name") == "Amber Fox"; }));
    ASSERT_TRUE(kit.StepUntil([&] { return ListRows() == 20; }));
    EXPECT_FALSE(kit.IsActive("PveBranch/NoRecords"));
    EXPECT_EQ(kit.TextOf("PveBranch/Wave"), "3") << "the sample player's best wave";

    // Scrolled to the end and pulled up: the next page.
    engine::RecycleListView* list = BranchWindow()->loopListView2.get();
    list->MovePanelToItemIndex(19);
    kit.Step();
    EXPECT_TRUE(kit.Drag("PveBranch/List", {0, 400}, 20));
    ASSERT_TRUE(kit.StepUntil([&] { return ListRows() == 27; }));
    bool askedSecond = false;
    for (const auto& r : kit.RequestsOf(S::GetPveBranchRank::Tag))
        askedSecond |= r.text.find("page:2;") != std::string::npos;
    EXPECT_TRUE(askedSecond);
}

TEST(RankWindowsServer, TheCrystalWindowsLastStepIsClaimedAndTheBranchWindowAsksForPageOne) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    PveSystem& pve = *PveSystem::Instance;
    // Enough stars for every step; steps 1 (the sample's) and 2 already received.
    for (int32_t i = 0; i < 12; ++i) pve.PveStars.insert({90000 + i, 1});
    pve.PveCrystal[1081].AddTag(modes::CrystalBit(2));
    ASSERT_TRUE(pve.HasReceivedCrystal(1081, 1));
    ASSERT_NE(kit.Open(UIPanel::PveCrystal, {std::any(int32_t{108})}), nullptr);
    kit.Step();
    EXPECT_FALSE(kit.IsActive("PveCrystal/Window/Bars/PveCrystal_1/ButtonGet"));
    const size_t pages = kit.RequestsOf(S::GetPveBranchRank::Tag).size();
    ASSERT_TRUE(kit.Click("PveCrystal/Window/Bars/PveCrystal_3/ButtonGet"));
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.RequestsOf(S::CrystalPointObtain::Tag).empty(); }));
    EXPECT_NE(kit.RequestsOf(S::CrystalPointObtain::Tag).back().text.find("progress:3;"), std::string::npos);
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::PveCrystal));
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::PveBranch));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.RequestsOf(S::GetPveBranchRank::Tag).size() > pages; }));
    const std::string asked = kit.RequestsOf(S::GetPveBranchRank::Tag)[pages].text;
    EXPECT_NE(asked.find("pve_level:10108;page:1;"), std::string::npos) << asked;
}

}  // namespace
