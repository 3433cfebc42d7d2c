// The rune and rune weapon screens on the sample tables with the real rune and guide managers:
// the guide told at every open of the rune screen, the rune replies that redraw the weapon
// screen's entries (by weapon id − 1), an id past the list skipped, the selected rune's upgrade
// with its price, and the failure effect.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/UILocalize.h"
#include "tests/screens/heroes/HeroScreensFixture.h"
#include "tutorial/GuideManager.h"

namespace screenstest {
namespace {

constexpr int32_t kRedRune = 1601010;   // owned at level 2, in use
constexpr int32_t kBlueRune = 1603010;  // owned at level 1, free

// The weapon reply: weapon id -> (slot index, rune id).
SprotoType::GetRuneWeaponInfo::response WeaponReply(
    const std::vector<std::pair<int64_t, std::vector<std::pair<int64_t, int64_t>>>>& weapons) {
    SprotoType::GetRuneWeaponInfo::response reply;
    for (const auto& [id, slots] : weapons) {
        auto weapon = std::make_shared<SprotoType::runeWeapon::RuneInWeapon>();
        weapon->weapon_id(id);
        for (const auto& [index, rune] : slots) {
            auto slot = std::make_shared<SprotoType::runeWeapon::RuneWeaponInfo>();
            slot->index(index);
            slot->rune_id(rune);
            weapon->mutable_slots().insert_or_assign(index, slot);
        }
        reply.mutable_rune_weapons().insert_or_assign(id, weapon);
    }
    return reply;
}

class RuneScreensTest : public HeroScreensFixture {
protected:
    RuneWeaponController* Screen() { return Panel<RuneWeaponController>(); }
    std::string SlotSprite(const std::string& path) const {
        engine::GameObject* go = kit.Find(path);
        auto* image = go ? go->GetComponent<engine::Image>() : nullptr;
        return image ? image->spriteName() : "<none>";
    }
};

TEST_F(RuneScreensTest, EveryOpenOfTheRuneScreenTellsTheGuideAndItsButtonsLeadOnAndOut) {
    GuideManager* guide = kit.root()->AddComponent<GuideManager>();
    // A guide that the press starts and that runs to its end at once.
    GuideConfig config;
    config.NewGuide(1)->SetTrigger(GuideTrigger::ClickSymbol, {GuideValue(0)});
    guide->LoadGuideConfig(std::move(config));

    // The sample player's progress counts guides of its own as executed.
    guide->excuted.clear();
    ASSERT_NE(kit.Open(UIPanel::Rune), nullptr);
    kit.Step();
    EXPECT_EQ(guide->excuted, std::vector<int64_t>{1});
    EXPECT_TRUE(kit.IsActive("Rune/Window/Mask/Grid/" + std::to_string(kRedRune)));
    EXPECT_TRUE(kit.Click("Rune/Window/ButtonClose"));
    // Forgotten, the guide starts again at the next press: the second open tells the guide too.
    guide->excuted.clear();
    ASSERT_NE(kit.Open(UIPanel::Rune), nullptr);
    kit.Step();
    EXPECT_EQ(guide->excuted, std::vector<int64_t>{1});

    EXPECT_TRUE(kit.Click("Rune/Window/ButtonWeapon"));
    kit.Step();
    EXPECT_EQ(kit.Stack().back(), UIPanel::RuneWeapon);
    kit.BackKey();
    kit.Step();
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::RuneWeapon));
    kit.BackKey();
    kit.Step();
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Rune));
    base::LogCapture log;
    EXPECT_EQ(kit.Open(UIPanel::Rune, {int32_t{1}}), nullptr);
    EXPECT_EQ(kit.Open(UIPanel::RuneWeapon, {std::string("1")}), nullptr);
    EXPECT_TRUE(log.Contains("Rune does not open"));
    EXPECT_TRUE(log.Contains("RuneWeapon does not open"));
}

TEST_F(RuneScreensTest, TheRuneRepliesRedrawTheWeaponsEntryByIdAndAnIdPastTheListIsSkipped) {
    ASSERT_NE(kit.Open(UIPanel::RuneWeapon), nullptr);
    kit.Step();
    ASSERT_EQ(Screen()->RuneWeaponList.size(), 2u);
    EXPECT_EQ(Screen()->RuneWeaponList[1]->WeaponId(), 2);
    const std::string slot = "RuneWeapon/Window/Mask/Grid/Artifact2/Base/Rune1";
    EXPECT_EQ(SlotSprite(slot), "");
    EXPECT_FALSE(kit.IsActive("RuneWeapon/Window/Mask/Grid/Artifact2/Base/Rune5")) << "weapon 2 has four holes";

    base::LogCapture log;
    runes->SC_GetRuneWeaponInfo(WeaponReply({{2, {{1, kBlueRune}}}, {7, {{1, kRedRune}}}}));
    kit.Step();
    EXPECT_EQ(SlotSprite(slot), "Icon_Rune_1603010");
    EXPECT_EQ(SlotSprite("RuneWeapon/Window/Mask/Grid/Artifact1/Base/Rune1"), "");
    EXPECT_TRUE(log.Contains("rune weapon 7 has no entry"));

    // The finger's road into the detail, where an embedding reply redraws the weapon.
    EXPECT_TRUE(kit.Click("RuneWeapon/Window/Mask/Grid/Artifact1"));
    kit.Step();
    ASSERT_TRUE(kit.IsActive("RuneWeapon/InfoArtifact"));
    EXPECT_TRUE(kit.IsActive("RuneWeapon/InfoArtifact/Window/Weapons/Weapon1"));
    EXPECT_FALSE(kit.IsActive("RuneWeapon/InfoArtifact/Window/Weapons/Weapon2"));
    SprotoType::EmbedRune::response embedded;
    embedded.code(0);
    embedded.rune_weapon_id(1);
    embedded.slot_idx(2);
    embedded.rune_id(kRedRune);
    runes->SCEmbedRune(embedded);
    kit.Step();
    EXPECT_EQ(SlotSprite("RuneWeapon/InfoArtifact/Window/Weapons/Weapon1/Base/Rune2"), "Icon_Rune_1601010");
    EXPECT_EQ(SlotSprite("RuneWeapon/Window/Mask/Grid/Artifact1/Base/Rune2"), "Icon_Rune_1601010");
    EXPECT_TRUE(kit.IsActive("RuneWeapon/InfoArtifact/Window/Weapons/Weapon1/Base/EmbedEffect"));
}

TEST_F(RuneScreensTest, AFailedUpgradeShowsTheFailureEffectUntilItsRoutineEnds) {
    ASSERT_NE(kit.Open(UIPanel::RuneWeapon), nullptr);
    kit.Step();
    EXPECT_TRUE(kit.Click("RuneWeapon/Window/Mask/Grid/Artifact1"));
    kit.Step();
    SprotoType::RuneUpgrade::response failed;
    failed.code(1);
    failed.rune_id(kRedRune);
    runes->SCRuneUpgrade(failed);
    EXPECT_TRUE(kit.IsActive("RuneWeapon/InfoArtifact/RuneInfo/FailEffect"));
    kit.StepSeconds(RuneWeaponInfoCtrl::kFailSeconds + 0.2);
    EXPECT_FALSE(kit.IsActive("RuneWeapon/InfoArtifact/RuneInfo/FailEffect"));
    EXPECT_EQ(RedTips().back(), Corvane::UILocalize::Get("UI_RuneUpFail"));
}

// The selected rune's upgrade button pays the level's price and asks the server, or says which
// price is short and asks nothing.
TEST_F(RuneScreensTest, TheSelectedRunesUpgradeButtonPaysItsPriceAndAsksTheServer) {
    ASSERT_NE(kit.Open(UIPanel::RuneWeapon), nullptr);
    kit.Step();
    EXPECT_TRUE(kit.Click("RuneWeapon/Window/Mask/Grid/Artifact1"));
    kit.Step();
    const std::string upgrade = "RuneWeapon/InfoArtifact/RuneInfo/Window/ButtonUpgrade";
    ASSERT_TRUE(
        kit.Click("RuneWeapon/InfoArtifact/Window/RuneList/Mask/Layout/List1/" + std::to_string(kRedRune) + "/Icon"));
    kit.Step();
    const int32_t pieces = 16101;  // the red rune's pieces: 10 and 400 gem stones at level 2
    ASSERT_EQ(Held(pieces), 0);
    ASSERT_TRUE(kit.Click(upgrade));
    ASSERT_FALSE(RedTips().empty());
    EXPECT_EQ(RedTips().back(), Corvane::UILocalize::Get("UI_RuneFragment_Insufficient"));
    EXPECT_TRUE(Sent(SprotoType::RuneUpgrade::Tag).empty());

    items->AddItem(pieces, 12, false);
    const int32_t gems = Held(5);
    ASSERT_TRUE(kit.Click(upgrade));
    kit.Step();
    ASSERT_EQ(Sent(SprotoType::RuneUpgrade::Tag).size(), 1u);
    EXPECT_NE(Sent(SprotoType::RuneUpgrade::Tag)[0].find("1601010"), std::string::npos);
    EXPECT_EQ(Held(pieces), 2);
    EXPECT_EQ(Held(5), gems - 400);
}

}  // namespace
}  // namespace screenstest
