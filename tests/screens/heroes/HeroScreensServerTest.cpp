// The pop-ups in a whole client booted against the local test server: a tower piece received
// through the item road queues the new-tower pop-up, shown and closed as a finger would; a hero
// share that went through reaches the server as its share report; the guide's press reaches the
// hero info panel while it is open.
#include <gtest/gtest.h>

#include <string>

#include "core/ui/UIManager.h"
#include "engine/Debug.h"
#include "modes/PveMapViews.h"
#include "modes/PveSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/social.h"
#include "services/FBManager.h"
#include "support/FacebookDouble.h"
#include "support/screens/ScreenKit.h"
#include "tutorial/GuideManager.h"

namespace {

using testsupport::ScreenKit;

// A stand-in for the campaign map's touch handler, which the booted client builds no map for.
struct NoMapTouch : PveMapTouchView {
    engine::Camera* MapCamera() const override { return nullptr; }
    void LookAt(engine::Transform&, float) override {}
    bool LooAtLandCenter(int32_t, float) override { return false; }
    void SetMovable(bool) override {}
    void LockMap(bool) override {}
    void SetLockOverview(bool) override {}
    void SetCameraPos(float, float, float) override {}
};

bool Mentions(const server::TestGameServer::Request& r, const std::string& text) {
    return r.text.find(text) != std::string::npos;
}

TEST(HeroScreensServerTest, ATowerPieceQueuesTheNewTowerAndAHeroShareReachesTheServer) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    ASSERT_NE(PlayerSystem::Instance->m_player, nullptr);
    UIManager::CloseAll();
    kit.Step();
    // The pop-up queue shows nothing before the campaign map's touch handler exists, and the booted
    // client builds no map yet: a component stands for the handler.
    ASSERT_NE(PveSystem::Instance, nullptr);
    static NoMapTouch noTouch;
    if (!PveSystem::Instance->HasMapTouch()) PveSystem::Instance->m_touch_view.Set(&noTouch);

    // The sample player owns every tower: the tower 105 is taken away so that its piece unlocks it.
    PlayerSystem::Instance->m_player->m_techs.erase(105);
    ItemSystem::Instance->AddItem(3105, 1, true);
    ASSERT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::ShowNewTower); }));
    kit.Step();
    EXPECT_EQ(kit.Stack().back(), UIPanel::ShowNewTower);
    EXPECT_EQ(kit.TextOf("ShowNewTower/Name"), "Pikemen");
    EXPECT_TRUE(kit.Click("ShowNewTower/ButtonOk"));
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::ShowNewTower));

    // The star hero's pop-up, shared: the dialog says it went through.
    ASSERT_NE(FBManager::Instance, nullptr);
    testsupport::FacebookDouble facebook;
    SdkService<facebook::FacebookSdk>::Install useFacebook{facebook};
    facebook.AnswerShare(testsupport::FacebookDouble::Raw(""));
    ASSERT_NE(kit.Open(UIPanel::ShowNewHero, {int32_t{1301}, int32_t{1}, true}), nullptr);
    kit.Step();
    EXPECT_TRUE(kit.Click("ShowNewHero/ButtonShare"));
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.RequestsOf(SprotoType::ShareGame::Tag).empty(); }));
    const auto shares = kit.RequestsOf(SprotoType::ShareGame::Tag);
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_TRUE(Mentions(shares[0], "type:1;") && Mentions(shares[0], "id:1001;")) << shares[0].text;
    EXPECT_TRUE(kit.Click("ShowNewHero/ButtonOk"));
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::ShowNewHero));

    // The guided press feeds through the open hero info panel, and finds none once it is closed.
    size_t missing = 0;
    engine::LogHandlerScope logs([&](std::string_view message, std::string_view, engine::LogType) {
        if (message.find("guided press: the hero info panel is not there") != std::string_view::npos) ++missing;
    });
    ASSERT_NE(GuideManager::Instance, nullptr);
    ASSERT_NE(kit.Open(UIPanel::InfoHero, {int32_t{1001}}), nullptr);
    kit.Step();
    GuideManager::Instance->Onpress();
    EXPECT_EQ(missing, 0u);
    UIManager::Close(UIPanel::InfoHero);
    kit.Step();
    GuideManager::Instance->Onpress();
    EXPECT_EQ(missing, 1u);
}

}  // namespace
