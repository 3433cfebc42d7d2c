#include "tutorial/content/GuideSteps.h"
#include "tutorial/model/GuideConfig.h"

void GuideConfig::Load() {
    tutorial::BuildGuideSteps(*this);

    // Feature buttons that stay locked until a campaign level is passed on difficulty 1.
    NewUnlocking(GuideUnlockingType::PassPve, 306, "UIRoot/UIpanel/Main/BottomRight/ButtonArtifact",
                 "UIRoot/UIpanel/Main/BottomRight/ButtonArtifactGuide", "UI_Title3_lock");
    NewUnlocking(GuideUnlockingType::PassPve, 202, "UIRoot/UIpanel/InfoTower/Window/Info/ButtonUpgrade",
                 "UIRoot/UIpanel/InfoTower/Window/Info/upgradeGuide/ButtonUpgradeGuide", "UI_Title1_lock");

    // Hint objects shown once the first guide has run and until the second has: the tech button's
    // until the first tech screen, the museum back button's until the first campaign level, the
    // hero-list button's until the first hero levelling.
    NewTips(GuideTipsType::FinishGuide, {6, 11, "UIRoot/UIpanel/Main/BottomRight/ButtonTech/TipsGuide"});
    NewTips(GuideTipsType::FinishGuide, {3, 5, "UIRoot/UIpanel/Museum/BottomLeft/ButtonBack/TipsGuide"});
    NewTips(GuideTipsType::FinishGuide, {71, 54, "UIRoot/UIpanel/Main/BottomRight/ButtonHeroList/TipsGuide"});
}
