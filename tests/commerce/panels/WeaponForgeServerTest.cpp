// The forge page inside the tower info screen of a whole client booted against the local test
// server, pressed as a finger would: an unlock and a forge send ForgeWeapon (139) for the slot,
// the reels stop on the symbols the server rolled and the slot keeps the value; a refusal gives
// the costs back and frees the page.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commerce/panels/WeaponInfo.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/TechSystem.h"
#include "protocol/meta/techs.h"
#include "screens/heroes/InfoTowerController.h"
#include "support/screens/ScreenKit.h"
#include "tests/commerce/panels/WeaponForgeParts.h"

namespace {

using testsupport::ScreenKit;

using forgetest::kPage;
using forgetest::kTower;
using forgetest::kWeapon;

class WeaponForgeServerTest : public ::testing::Test {
protected:
    // The next forge replies carry these symbols (none: the server refuses).
    void Serve(std::vector<int64_t> symbols) {
        kit.game().Answer<SprotoType::ForgeWeapon>(
            [symbols](const server::Request&, const SprotoType::ForgeWeapon::request&) {
                SprotoType::ForgeWeapon::response reply;
                reply.code(symbols.empty() ? 1 : 0);
                if (!symbols.empty()) {
                    reply.slot_info(symbols);
                    reply.extra_roll_times(0);
                }
                return reply;
            });
    }
    int32_t Held(int32_t id) const { return ItemSystem::Instance->GetItemCount(id); }
    const TechModel& Weapon() const { return *TechSystem::Instance->GetTechByType(kWeapon); }

    ScreenKit kit;
};

TEST_F(WeaponForgeServerTest, UnlockForgeAndRefusalAgainstTheServer) {
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    UIManager::CloseAll();
    kit.Step();
    ASSERT_TRUE(forgetest::GiveWeapon(kit));
    ASSERT_NE(TechSystem::Instance->GetTechByType(kWeapon), nullptr);
    ASSERT_NE(kit.Open(UIPanel::InfoTower, {kTower}), nullptr);
    kit.Step();
    auto* tower = UIManager::Instance->GetUI<InfoTowerController>(UIPanel::InfoTower);
    ASSERT_NE(tower, nullptr);
    auto* page = dynamic_cast<WeaponInfo*>(tower->WeaponPage());
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->IsShown());
    ASSERT_TRUE(kit.Click("InfoTower/Window/Info/ButtonFunctionContainer/ButtonFunction"));
    kit.Step();
    ASSERT_TRUE(page->IsShown());
    // The manual clock runs far ahead of the network's replies: no spin ends for want of one.
    page->ReplyLimit = 1e6f;

    // Slot 1 unlocked, slot 2 the next to unlock and selected (the tower's level allows two).
    EXPECT_EQ(page->maxWeaponLevel(), 3);
    EXPECT_EQ(page->SelectedLevel(), 2);
    EXPECT_EQ(kit.TextOf(kPage + "/Buttons/ButtonFunction/Text"), Corvane::UILocalize::Get("UI_Turn"));
    const int32_t crystals = Held(1);
    const int32_t gems = Held(5);
    ASSERT_TRUE(kit.Click(kPage + "/Buttons/ButtonFunction"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.RequestsOf(SprotoType::ForgeWeapon::Tag).size() == 1; }));
    EXPECT_EQ(Held(1), crystals - 10);  // StartCostItems2[1]
    EXPECT_EQ(Held(5), gems - 75);      // StartCostItems[1]
    ASSERT_TRUE(kit.StepUntil([&] { return !page->spinning; }));
    EXPECT_EQ(Weapon().m_tech_level, 3);
    EXPECT_EQ(page->SelectedLevel(), 2);
    EXPECT_EQ(kit.TextOf(kPage + "/Buttons/ButtonFunction/Text"), Corvane::UILocalize::Get("UI_Reset"));
    const std::string unlock = kit.RequestsOf(SprotoType::ForgeWeapon::Tag)[0].text;
    EXPECT_NE(unlock.find("weapon_id:3011;"), std::string::npos) << unlock;
    EXPECT_NE(unlock.find("slot_pos:2;"), std::string::npos) << unlock;

    // The server refuses the forge: the costs come back, the page is free, the slot unchanged.
    Serve({});
    const int32_t before = Held(1);
    ASSERT_TRUE(kit.Click(kPage + "/Buttons/ButtonFunction"));
    EXPECT_TRUE(page->spinning);
    EXPECT_EQ(Held(1), before - 15);  // CostItems2[1]
    EXPECT_TRUE(kit.IsActive(kPage + "/ListBlock"));
    ASSERT_TRUE(kit.StepUntil([&] { return !page->spinning; }));
    EXPECT_EQ(Held(1), before);
    EXPECT_FALSE(kit.IsActive(kPage + "/ListBlock"));
    EXPECT_EQ(Weapon().m_tech_value[1], 0);

    // A forge: the reels stop on the served symbols, the slot keeps their value.
    Serve({1, 2, 3});
    ASSERT_TRUE(kit.Click(kPage + "/Buttons/ButtonFunction"));
    ASSERT_TRUE(kit.StepUntil([&] { return !page->spinning; }, std::chrono::seconds(20)));
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(page->SlotMachine->SlotMachineNodes[i]->ResultSymbol(), static_cast<int32_t>(i) + 1);
    EXPECT_EQ(Weapon().m_tech_value[1], 80);  // 50 + 20 + 10
    EXPECT_EQ(page->weaponValue, 80);
    EXPECT_EQ(kit.TextOf(kPage + "/Info/SumValue"), "80%");
    const auto forges = kit.RequestsOf(SprotoType::ForgeWeapon::Tag);
    ASSERT_EQ(forges.size(), 3u);
    EXPECT_NE(forges[2].text.find("slot_pos:2;"), std::string::npos) << forges[2].text;

    // No close while a spin runs; then the page closes and writes the tower's attack.
    ASSERT_TRUE(kit.Click(kPage + "/Buttons/ButtonFunction"));
    EXPECT_TRUE(page->spinning);
    page->OnClickClose();
    EXPECT_TRUE(page->IsShown());
    ASSERT_TRUE(kit.StepUntil([&] { return !page->spinning; }, std::chrono::seconds(20)));
    ASSERT_TRUE(kit.Click(kPage + "/ButtonClose"));
    EXPECT_FALSE(page->IsShown());
}

}  // namespace
