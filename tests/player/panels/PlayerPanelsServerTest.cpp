// The player's panels in a whole client booted against the local test server: a rename to a name
// a second account holds shows "CN_Used", a fresh name succeeds and comes back after a reload, a
// portrait applied through 140 comes back after a reload, and a visit of the second account (127)
// opens the info panel with its line-up.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ui/UIManager.h"
#include "player/PlayerSystem.h"
#include "player/panels/InfoPlayerController.h"
#include "player/panels/RenameController.h"
#include "protocol/meta/profile.h"
#include "protocol/player/social.h"
#include "support/OtherAccount.h"
#include "support/screens/ScreenKit.h"

namespace {

using testsupport::ScreenKit;

PlayerModel& LoadedPlayer() { return *PlayerSystem::Instance->m_player; }

// Sends the player load again and waits until its reply has replaced the model.
bool Reload(ScreenKit& kit) {
    const PlayerModel* before = PlayerSystem::Instance->m_player.get();
    PlayerSystem::Instance->LoadPlayer();
    return kit.StepUntil([&] { return PlayerSystem::Instance->m_player.get() != before; });
}

TEST(PlayerPanelsServerTest, NamesAndPortraitsAreKeptByTheServerAndAVisitShowsTheOtherLineup) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    UIManager::CloseAll();
    kit.Step();
    testsupport::OtherAccount other(kit.game(), {SprotoType::UseItemRename::Tag});
    SprotoType::UseItemRename::request named;
    named.name("Rival");
    named.item_id(1);
    ASSERT_EQ(other.Call<SprotoType::UseItemRename::response>(SprotoType::UseItemRename::Tag, named).code(), 0);

    // The second account's name is taken; a fresh one is kept.
    ASSERT_NE(kit.Open(UIPanel::Rename), nullptr);
    kit.Step();
    EXPECT_GT(kit.Type("Rename/Window/Input", "Rival"), 0);
    EXPECT_TRUE(kit.Click("Rename/Window/ButtonOk"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.TextOf("Rename/Window/Tips") == "That name is taken."; }));
    auto* input = UIManager::Instance->GetUI<RenameController>(UIPanel::Rename)->m_input.get();
    input->SetText("");
    EXPECT_GT(kit.Type("Rename/Window/Input", "Newcomer"), 0);
    EXPECT_TRUE(kit.Click("Rename/Window/ButtonOk"));
    ASSERT_TRUE(kit.StepUntil([] { return !UIManager::IsOpened(UIPanel::Rename); }));
    EXPECT_EQ(LoadedPlayer().m_name, "Newcomer");

    // A portrait applied in the info panel.
    ASSERT_NE(kit.Open(UIPanel::InfoPlayer), nullptr);
    kit.Step();
    EXPECT_EQ(kit.TextOf("InfoPlayer/Window/Name"), "Newcomer");
    EXPECT_TRUE(kit.Click("InfoPlayer/Window/ButtonPlayer"));
    EXPECT_TRUE(kit.Click("InfoPlayer/Chooser/Heads/Item14002"));
    EXPECT_TRUE(kit.Click("InfoPlayer/Chooser/ButtonReplaceHead"));
    ASSERT_TRUE(kit.StepUntilAnswered(SprotoType::UpdateHeadPortrait::Tag, 1));
    EXPECT_NE(kit.AnswersOf(SprotoType::UpdateHeadPortrait::Tag)[0].text.find("code:0;"), std::string::npos);

    ASSERT_TRUE(Reload(kit));
    EXPECT_EQ(LoadedPlayer().m_name, "Newcomer");
    EXPECT_EQ(LoadedPlayer().m_headId, 14002);

    // The visit opens the info panel with the second account's record.
    UIManager::CloseAll();
    kit.Step();
    int visits = 0;
    PlayerSystem::Instance->VisitPlayer(other.uid,
                                        [&](const std::shared_ptr<SprotoType::player::VisiPlayer>&) { ++visits; });
    ASSERT_TRUE(kit.StepUntil([&] { return visits == 1 && UIManager::IsOpened(UIPanel::InfoPlayer); }));
    kit.Step();
    EXPECT_EQ(kit.TextOf("InfoPlayer/Window/Name"), "Rival");
    EXPECT_EQ(kit.TextOf("InfoPlayer/Window/PlayerId"), std::to_string(other.uid));
    EXPECT_FALSE(kit.IsActive("InfoPlayer/Window/ButtonRename"));
    auto* info = UIManager::Instance->GetUI<InfoPlayerController>(UIPanel::InfoPlayer);
    EXPECT_EQ(info->heroUnit->heroLvText->text(), "10");
    EXPECT_EQ(info->towerUnit->towerIconImage->spriteName(), "Icon_Tower_101");
}

}  // namespace
