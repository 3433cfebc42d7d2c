// The audit of the guide content's object paths against a whole client: the built-in content
// against the panels and guide layer of a client booted against the test server, then again with
// the first campaign battle's screen open, the audit's verdicts on paths made to miss, and the
// client program's --guide-paths report.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/GuidePathAudit.h"
#include "battle/session/BattleSystem.h"
#include "core/ResManager.h"
#include "core/XUtility.h"
#include "core/ui/UIManager.h"
#include "support/ChildProcess.h"
#include "support/screens/ScreenKit.h"

namespace {

using clientapp::AuditBuiltInGuidePaths;
using clientapp::AuditGuidePaths;
using clientapp::DescribeGuidePathAudit;

std::string Lines(const clientapp::GuidePathAudit& audit) {
    std::string out;
    for (const std::string& line : DescribeGuidePathAudit(audit)) out += line + "\n";
    return out;
}

bool Listed(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

TEST(GuidePathAudit, TheBuiltInContentResolvesUnderTheGuideLayerAndEveryBuiltPanel) {
    testsupport::ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    const clientapp::GuidePathAudit audit = AuditBuiltInGuidePaths();
    EXPECT_TRUE(audit.Passed()) << Lines(audit);
    EXPECT_EQ(audit.missing.count("Guide"), 0u) << Lines(audit);
    // 196 names less the empty parent, the two ButtonClick buttons (already names), the lock
    // button of unlocking 2 and the three hint objects.
    EXPECT_EQ(audit.checked + audit.scenePaths.size(), 195u + 4u);
    EXPECT_EQ(audit.scenePaths.size(), 4u);
    EXPECT_GT(audit.found, 69u) << "the guide layer's paths and the login notice at least";
    // The main screen's, the battle screen's and the tower screen's paths all resolve (the tower's
    // upgrade button and its lock included).
    EXPECT_EQ(audit.missing.count("Main"), 0u) << Lines(audit);
    EXPECT_EQ(audit.missing.count("Battle"), 0u) << Lines(audit);
    EXPECT_EQ(audit.missing.count("InfoTower"), 0u) << Lines(audit);

    // Paths made to miss: under the guide layer and a built panel they fail the audit; under a
    // panel not built yet they are only listed; a name outside the panel list fails; a list cell
    // counts when its list is there; scene paths are left alone.
    const std::string_view cells[] = {"UIRoot/SortedPanel/LoginNotice/Cell1",
                                      "UIRoot/SortedPanel/LoginNotice/NoList/Cell1"};
    const clientapp::GuidePathAudit made = AuditGuidePaths(
        {
            "UIRoot/Guide/TipsEffect/FollowTips",
            "UIRoot/Guide/TipsEffect/NoSuchCard",
            "UIRoot/SortedPanel/LoginNotice",
            "UIRoot/SortedPanel/LoginNotice/NoSuchButton",
            "UIRoot/UIpanel/InfoRune/Window/NoSuchTip",
            "UIRoot/UIpanel/Mian/BottomLeft/ButtonMuseum",
            "UIRoot/SortedPanel/LoginNotice/Cell1",
            "UIRoot/SortedPanel/LoginNotice/NoList/Cell1",
            "MuseumRoot/statueRoot",
        },
        cells);
    EXPECT_EQ(made.checked, 8u);
    EXPECT_EQ(made.listCells, std::vector<std::string>{"UIRoot/SortedPanel/LoginNotice/Cell1"});
    EXPECT_EQ(made.found, 2u);
    EXPECT_EQ(made.scenePaths, std::vector<std::string>{"MuseumRoot/statueRoot"});
    EXPECT_EQ(made.missing.at("Guide"), std::vector<std::string>{"UIRoot/Guide/TipsEffect/NoSuchCard"});
    EXPECT_EQ(made.missing.at("LoginNotice"),
              (std::vector<std::string>{"UIRoot/SortedPanel/LoginNotice/NoSuchButton",
                                        "UIRoot/SortedPanel/LoginNotice/NoList/Cell1"}));
    EXPECT_EQ(made.missing.at("InfoRune"), std::vector<std::string>{"UIRoot/UIpanel/InfoRune/Window/NoSuchTip"});
    EXPECT_TRUE(Listed(made.failing, "Guide"));
    EXPECT_TRUE(Listed(made.failing, "LoginNotice"));
    EXPECT_TRUE(Listed(made.failing, "Mian"));
    EXPECT_FALSE(Listed(made.failing, "InfoRune"));
    EXPECT_FALSE(made.Passed());
}

// The guides of the battles find the screen's controls by these paths while the battle runs: the
// campaign page's corners, the function panels, the new-enemy tips and the PvP page, and the
// first tower card the line-up makes.
TEST(GuidePathAudit, TheBattlePathsResolveOnTheOpenScreenOfTheFirstCampaignBattle) {
    testsupport::ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    const table::CheckPointDefine* checkPoint = ResManager::Config->GetCheckPointByid(11);
    ASSERT_NE(checkPoint, nullptr);
    ASSERT_TRUE(BattleSystem::Instance->StartBattlePve(*checkPoint));
    ASSERT_TRUE(
        kit.StepUntil([] { return UIManager::IsOpened(UIPanel::Battle) && !UIManager::IsOpened(UIPanel::BattleLoad); },
                      std::chrono::seconds(60)));
    const clientapp::GuidePathAudit audit = AuditBuiltInGuidePaths();
    EXPECT_TRUE(audit.Passed()) << Lines(audit);
    EXPECT_EQ(audit.missing.count("Battle"), 0u) << Lines(audit);
    for (const char* path :
         {"UIRoot/UIpanel/Battle/PvE/BottomLeft/ButtonStart", "UIRoot/UIpanel/Battle/PvE/BottomLeft/FightNowRoot",
          "UIRoot/UIpanel/Battle/PvE/BottomRight/GridUnit/BattleTowerIcon101", "UIRoot/UIpanel/Battle/PvE/LootBar/MP",
          "UIRoot/UIpanel/Battle/PvE/TopLeft/EnemyBarRoot", "UIRoot/UIpanel/Battle/PvE/TopRight/ButtonRobotOFF",
          "UIRoot/UIpanel/Battle/FunctionFighter/GuidePoint2/ButtonUp", "UIRoot/UIpanel/Battle/FunctionHero/ButtonO",
          "UIRoot/UIpanel/Battle/NewEnemy", "UIRoot/UIpanel/Battle/PvP/BottomLeft/Layout/ButtonAdd"})
        EXPECT_NE(XUtility::FindObjectByPath(path).object, nullptr) << path;
}

TEST(GuidePathAudit, TheClientProgramListsTheMissingPathsByPanel) {
    testsupport::ProgramRun run = testsupport::RunProgram(
        CLIENT_BIN, {"--guide-paths", "--channel", "1", "--frames", "45", "--data", SAMPLE_DATA_DIR});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("client: guide paths: "), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("client: guide paths: Main "), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("client: guide paths: Battle "), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("client: guide paths: InfoTower "), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("(must exist)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("client: guide paths: 4 scene paths left to the scene runs\n"), std::string::npos)
        << run.out;
}

}  // namespace
