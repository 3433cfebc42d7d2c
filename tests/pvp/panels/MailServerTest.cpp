// The mail box against the local test server on a whole client booted to Finished with the sample
// player: the log-in list and the mail file, a claim through the screen crediting the plain items
// at once and the random chest's contents from the reply once, a repeated claim answered with
// nothing, a reload whose counts are the server's and whose list no longer has the mail, a
// pushed mail raising the new mark, and a claim the server refuses undone.
#include <gtest/gtest.h>

#include <string>

#include "core/SaveManager.h"
#include "core/ui/UIManager.h"
#include "engine/Files.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/mail.h"
#include "pvp/MailSystem.h"
#include "server/MailAnswers.h"
#include "server/RecordEdits.h"
#include "server/TestGameServer.h"
#include "support/screens/ScreenKit.h"
#include "tests/pvp/PvpTestNames.h"

namespace {

using testsupport::ScreenKit;

using pvptest::kCrystal;
constexpr int32_t kGemStone = 5;
constexpr int32_t kTechPiece = 3201;  // inside random chest 503 with 30 crystals

TEST(MailServerTest, TheChestMailIsCreditedOnceAndTheServerKeepsWhatItGave) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    MailSystem& mail = *MailSystem::Instance;
    ItemSystem& items = *ItemSystem::Instance;
    ASSERT_TRUE(kit.StepUntil([&] { return mail.m_mails.size() == 3; }));
    EXPECT_EQ(kit.RequestsOf(SprotoType::LoadMail::Tag).size(), 1u);
    EXPECT_TRUE(mail.m_unreceive);
    const std::string file = SaveManager::PerServerFileName("Mail", SaveManager::Instance->m_device.ServerId);
    ASSERT_TRUE(engine::Files::Exists(engine::Folder::Persistent, file));

    const int32_t crystals = items.GetItemCount(kCrystal);
    const int32_t gems = items.GetItemCount(kGemStone);
    const int32_t pieces = items.GetItemCount(kTechPiece);
    kit.Open(UIPanel::Mail);
    kit.Step();
    ASSERT_TRUE(kit.Click("Mail/List/MailIcon_m-1/GetBox/ButtonGet"));
    EXPECT_EQ(items.GetItemCount(kCrystal), crystals + 50) << "the plain items at once";
    EXPECT_EQ(items.GetItemCount(kGemStone), gems + 2000);
    auto text = engine::Files::ReadText(engine::Folder::Persistent, file);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("\"m-1\""), std::string::npos) << "the claim reaches the file at once";

    ASSERT_TRUE(kit.StepUntil([&] { return UIManager::IsOpened(UIPanel::Chest); }));
    ASSERT_TRUE(kit.Click("Chest/Model/Tap"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.IsActive("Chest/Window/ButtonOK"); }));
    kit.StepSeconds(1);
    ASSERT_TRUE(kit.Click("Chest/Window/ButtonOK"));
    EXPECT_EQ(items.GetItemCount(kCrystal), crystals + 80);
    EXPECT_EQ(items.GetItemCount(kTechPiece), pieces + 20);

    // A second claim of the mail: no chests, nothing credited on either side.
    mail.CSMailReceive("m-1");
    ASSERT_TRUE(kit.StepUntilAnswered(SprotoType::MailReceive::Tag, 2));
    EXPECT_NE(kit.AnswersOf(SprotoType::MailReceive::Tag)[0].text.find("id:503;"), std::string::npos);
    EXPECT_EQ(kit.AnswersOf(SprotoType::MailReceive::Tag)[1].text, "{}");
    kit.Step(5);
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Chest));

    // The reload: the counts are the server's, and the list no longer has the claimed mail.
    const PlayerModel* before = PlayerSystem::Instance->m_player.get();
    PlayerSystem::Instance->LoadPlayer();
    ASSERT_TRUE(kit.StepUntil([&] {
        return PlayerSystem::Instance->m_player.get() != before && kit.AnswersOf(SprotoType::LoadMail::Tag).size() == 2;
    }));
    const int64_t uid = PlayerSystem::Instance->m_player->m_player_id;
    auto stored = kit.game().PlayerOf(uid);
    ASSERT_TRUE(stored);
    for (int32_t id : {kCrystal, kGemStone, kTechPiece})
        EXPECT_EQ(items.GetItemCount(id), server::Held(*stored, id)) << id;
    EXPECT_EQ(items.GetItemCount(kCrystal), crystals + 80);
    const std::string list = kit.AnswersOf(SprotoType::LoadMail::Tag)[1].text;
    EXPECT_EQ(list.find("m-1"), std::string::npos) << list;
    EXPECT_NE(list.find("m-2"), std::string::npos) << list;

    // A pushed mail: the new mark and so the main screen's dot.
    mail.m_new = false;
    SprotoType::player::Mail pushed;
    pushed.mail_id("m-3");
    pushed.title("News");
    pushed.send_ts(kit.game().Now());
    pushed.expire_ts(2145916800);
    ASSERT_TRUE(server::PushMail(kit.game(), uid, pushed));
    ASSERT_TRUE(kit.StepUntil([&] { return mail.m_mails.contains("m-3"); }));
    EXPECT_TRUE(mail.m_new || mail.m_unreceive);
    EXPECT_TRUE(mail.m_new);
}

// The server has the chest mail claimed already (from another device, say): its reply brings no
// chest, which a claim of a random chest always gets, so the claim is undone: nothing credited,
// the mail claimable again, out of the file, and the dot back.
TEST(MailServerTest, AClaimTheServerRefusesIsUndoneAndLeavesTheMailClaimable) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    MailSystem& mail = *MailSystem::Instance;
    ItemSystem& items = *ItemSystem::Instance;
    ASSERT_TRUE(kit.StepUntil([&] { return mail.m_mails.size() == 3; }));
    const int64_t uid = PlayerSystem::Instance->m_player->m_player_id;
    ASSERT_TRUE(kit.game().EditMailbox(
        uid, [](SprotoType::player::Player&, server::ServerMailbox& box) { box.claimed.insert("m-1"); }));
    const std::string file = SaveManager::PerServerFileName("Mail", SaveManager::Instance->m_device.ServerId);
    const int32_t crystals = items.GetItemCount(kCrystal);
    const int32_t gems = items.GetItemCount(kGemStone);
    kit.Open(UIPanel::Mail);
    kit.Step();
    ASSERT_TRUE(kit.Click("Mail/List/MailIcon_m-1/GetBox/ButtonGet"));
    EXPECT_EQ(items.GetItemCount(kCrystal), crystals + 50) << "credited at once, as ever";
    EXPECT_FALSE(kit.IsActive("Mail/List/MailIcon_m-1/GetBox/ButtonGet"));

    ASSERT_TRUE(kit.StepUntilAnswered(SprotoType::MailReceive::Tag, 1));
    EXPECT_EQ(kit.AnswersOf(SprotoType::MailReceive::Tag)[0].text, "{}");
    kit.Step(5);
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Chest));
    EXPECT_EQ(items.GetItemCount(kCrystal), crystals) << "taken back";
    EXPECT_EQ(items.GetItemCount(kGemStone), gems);
    EXPECT_FALSE(mail.m_mails.at("m-1").m_alreadyget);
    EXPECT_TRUE(mail.m_unreceive);
    EXPECT_TRUE(kit.IsActive("Mail/List/MailIcon_m-1/GetBox/ButtonGet")) << "claimable again";
    EXPECT_FALSE(kit.IsActive("Mail/List/MailIcon_m-1/GetBox/Got"));
    auto text = engine::Files::ReadText(engine::Folder::Persistent, file);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->find("\"m-1\""), std::string::npos) << "the file would read it back as claimed";
}

}  // namespace
