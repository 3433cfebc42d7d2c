// The tech and rune weapon screens in a whole client booted against the local test server: the
// tech screen's tower page shows the techs the player load brought, and a rune embedded through
// EmbedRune (138) comes back in the server's reply and redraws the open weapon screen's slot.
#include <gtest/gtest.h>

#include <string>

#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "player/PlayerSystem.h"
#include "player/RuneSystem.h"
#include "protocol/meta/techs.h"
#include "screens/heroes/MapUILoader.h"
#include "screens/heroes/RuneWeaponController.h"
#include "screens/heroes/TechController.h"
#include "support/screens/ScreenKit.h"

namespace {

using testsupport::ScreenKit;

TEST(TowerRuneScreensServerTest, TheTechPageShowsTheLoadedTechsAndAnEmbeddingRedrawsTheWeaponScreen) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    ASSERT_NE(PlayerSystem::Instance->m_player, nullptr);
    UIManager::CloseAll();
    kit.Step();
    // The game scene placed the backdrop stage, and the panel manager found it.
    ASSERT_NE(UIManager::Instance->MapLoader, nullptr);
    EXPECT_NE(UIManager::Instance->MapLoader->GetComponent<MapUILoader>(), nullptr);

    ASSERT_NE(kit.Open(UIPanel::Tech), nullptr);
    kit.Step();
    auto* tech = UIManager::Instance->GetUI<TechController>(UIPanel::Tech);
    ASSERT_NE(tech, nullptr);
    EXPECT_EQ(tech->TowerPage->m_unlock_techs.size(), PlayerSystem::Instance->m_player->m_techs.size());
    EXPECT_TRUE(kit.IsActive("Tech/Window/Mask/Layout/List1/TowerIcon105"));
    EXPECT_EQ(kit.TextOf("Tech/Window/Mask/Layout/List1/TowerIcon105/Level"),
              Corvane::UILocalize::Get("Tech_U_level", 3));
    EXPECT_TRUE(kit.Click("Tech/Window/ButtonClose"));

    // The weapon reply of the load has arrived: weapon 2 has an empty first slot.
    ASSERT_TRUE(kit.StepUntil([] { return RuneSystem::Instance->AllRuneWeaponDic.contains(2); }));
    ASSERT_NE(kit.Open(UIPanel::RuneWeapon), nullptr);
    kit.Step();
    const std::string slot = "RuneWeapon/Window/Mask/Grid/Artifact2/Base/Rune1";
    auto sprite = [&] {
        engine::GameObject* go = kit.Find(slot);
        auto* image = go ? go->GetComponent<engine::Image>() : nullptr;
        return image ? image->spriteName() : std::string("<none>");
    };
    EXPECT_EQ(sprite(), "");
    RuneSystem::Instance->CSEmbedRune(2, 1, 1603010);
    ASSERT_TRUE(kit.StepUntilAnswered(SprotoType::EmbedRune::Tag, 1));
    ASSERT_TRUE(kit.StepUntil([&] { return sprite() == "Icon_Rune_1603010"; }));
    const auto embeds = kit.RequestsOf(SprotoType::EmbedRune::Tag);
    ASSERT_EQ(embeds.size(), 1u);
    EXPECT_NE(embeds[0].text.find("rune_weapon_id:2;"), std::string::npos) << embeds[0].text;
}

}  // namespace
