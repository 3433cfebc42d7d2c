// The screens' kit: a client booted to Finished against the local test server, on which two landed
// panels are opened, pressed and closed as a finger would, with the server's side read back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ui/DialogArgs.h"
#include "core/ui/UIManager.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/energy.h"
#include "support/screens/ScreenKit.h"

namespace {

using testsupport::ScreenKit;

bool Mentions(const server::TestGameServer::Request& r, const std::string& text) {
    return r.text.find(text) != std::string::npos;
}

TEST(ScreenKitTest, ABootedClientOpensPressesAndClosesPanelsAndTheServerSideIsReadBack) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    ASSERT_NE(PlayerSystem::Instance->m_player, nullptr);
    EXPECT_EQ(PlayerSystem::Instance->m_player->m_name, "Returning Ranger") << "the sample player";

    // The log-in notice (window 42): opened, closed with its button; both reports reach the server.
    const size_t reportsBefore = kit.RequestsOf(UIManager::kOperateWindowsTag).size();
    ASSERT_NE(kit.Open(UIPanel::LoginNotice), nullptr);
    kit.Step();
    EXPECT_TRUE(kit.IsActive("LoginNotice"));
    EXPECT_TRUE(kit.Click("LoginNotice/ButtonClose"));
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::LoginNotice));
    // The notice's open and close reports, in that order (the pop-ups that the built campaign map
    // lets show report their own windows in between).
    auto noticeReports = [&] {
        std::vector<server::TestGameServer::Request> found;
        const auto all = kit.RequestsOf(UIManager::kOperateWindowsTag);
        for (size_t i = reportsBefore; i < all.size(); ++i)
            if (Mentions(all[i], "w_id:42;")) found.push_back(all[i]);
        return found;
    };
    ASSERT_TRUE(kit.StepUntil([&] { return noticeReports().size() >= 2; }));
    const auto reports = noticeReports();
    EXPECT_TRUE(Mentions(reports[0], "operate:1;")) << reports[0].text;
    EXPECT_TRUE(Mentions(reports[1], "operate:2;")) << reports[1].text;

    // A confirmation with its typed arguments, as a manager opens it: its OK asks the server for
    // the energy count, which answers.
    const size_t asked = kit.RequestsOf(SprotoType::RegenEnergy::Tag).size();
    ASSERT_NE(UIManager::Open(
                  WinTwoButtonArgs{.type = 1, .info = "UI_Sure", .ok = [] { PlayerSystem::Instance->ResumeEnergy(); }}),
              nullptr);
    kit.Step();
    EXPECT_TRUE(kit.IsActive("WinTwoButton/Type1"));
    EXPECT_EQ(kit.Stack().back(), UIPanel::WinTwoButton);
    EXPECT_TRUE(kit.Click("WinTwoButton/Buttons/ButtonOK"));
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::WinTwoButton));
    // (The root's own energy countdown may ask too; the press adds one request.)
    ASSERT_TRUE(kit.StepUntil([&] { return kit.RequestsOf(SprotoType::RegenEnergy::Tag).size() > asked; }));
    const int64_t session = kit.RequestsOf(SprotoType::RegenEnergy::Tag)[asked].session;
    ASSERT_TRUE(kit.StepUntil([&] {
        for (const auto& a : kit.AnswersOf(SprotoType::RegenEnergy::Tag))
            if (a.session == session) return true;
        return false;
    })) << "the server answers the request of the press";
}

}  // namespace
