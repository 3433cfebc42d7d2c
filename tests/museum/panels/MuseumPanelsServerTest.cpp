// The museum pop-ups in a whole client booted against the local test server over real TCP on
// 127.0.0.1 (the sample player of data/sample/player/sample.json, museum level 3): the facility
// upgrade pop-up's request after the local upgrade, and the client's own registered level-up and
// movie panels on the package's data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AudioManager.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIBuilder.h"
#include "museum/MuseumRules.h"
#include "museum/MuseumSystem.h"
#include "museum/panels/MuseumPopups.h"
#include "museum/panels/UpgradeMuseumTech.h"
#include "net/login/AccountSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "support/screens/ScreenKit.h"

namespace {

using testsupport::ScreenKit;

TEST(MuseumPanelsServerTest, AnUpgradeInThePopUpReachesTheServerAfterTheLocalUpgrade) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    // The server's record gains the tower slots' facility at level 0; a reload brings it.
    ASSERT_TRUE(kit.game().EditPlayer(AccountSystem::Instance->m_user_id, [](SprotoType::player::Player& p) {
        auto facility = std::make_shared<SprotoType::player::Museum::Facility>();
        facility->type(7);
        facility->level(0);
        p.mutable_personal().mutable_museum().mutable_facilities()[7] = facility;
    }));
    MuseumSystem* museum = MuseumSystem::Instance;
    const auto* before = museum->museum.get();
    PlayerSystem::Instance->LoadPlayer();
    ASSERT_TRUE(kit.StepUntil([&] { return museum->museum && museum->museum.get() != before; }));
    UIManager::CloseAll();
    kit.Step();

    engine::GameObject* editor = engine::GameObject::Create("EditTeam");
    editor->transform()->SetParent(kit.Find("UIRoot/UIpanel")->transform(), false);
    engine::UINode node(editor);
    node.Stretch();
    UpgradeMuseumTech::Build(node);
    auto* tech = node.Add<UpgradeMuseumTech>();
    kit.Step();
    const int32_t silver = ItemSystem::Instance->GetItemCount(5);
    tech->OpenFacilityUpgradePanel(7);
    ASSERT_TRUE(kit.IsActive("EditTeam/Window"));
    EXPECT_TRUE(kit.Click("EditTeam/Window/ButtonUp"));
    EXPECT_EQ(museum::FacilityLevel(*museum->museum, 7), 1) << "upgraded locally at the press";
    EXPECT_EQ(ItemSystem::Instance->GetItemCount(5), silver - 1500);
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.RequestsOf(1404).empty(); }));
    kit.Step(5);
    ASSERT_EQ(kit.RequestsOf(1404).size(), 1u);
    EXPECT_EQ(kit.RequestsOf(1404)[0].text, "{type:7;}");
    EXPECT_TRUE(kit.AnswersOf(1404).empty()) << "recorded, not answered";
    EXPECT_FALSE(kit.IsActive("EditTeam/Window/ButtonUp")) << "level 1 is the top of the sample's row";
}

TEST(MuseumPanelsServerTest, TheClientsLevelUpAndMoviePanelsShowThePackagesData) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    UIManager::CloseAll();
    kit.Step();

    // The sample's facilities 6 and 8 open at museum level 3.
    ASSERT_NE(UIManager::OpenWith(UIPanel::MuseumUp, int32_t{2}, int32_t{3}), nullptr);
    kit.Step();
    auto* up = UIManager::Instance->GetUI<MuseumUpgradeController>(UIPanel::MuseumUp);
    ASSERT_NE(up, nullptr);
    std::vector<std::string> pictures;
    for (const engine::Image* icon : up->Icons()) pictures.push_back(icon->spriteName());
    EXPECT_EQ(pictures, (std::vector<std::string>{"Icon_Facility_6", "Icon_Facility_8"}));
    EXPECT_EQ(kit.TextOf("MuseumUp/Level"), "3");
    EXPECT_TRUE(kit.Click("MuseumUp/Confirm"));
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::MuseumUp));

    // The movie of the package with the English music, ended by its stop button. No music played
    // before it (the package has no other), so the movie's music stops with it.
    ASSERT_EQ(AudioManager::Instance->m_current_music_name, "");
    ASSERT_NE(kit.Open(UIPanel::MuseumMov), nullptr);
    kit.Step();
    auto* movie = UIManager::Instance->GetUI<MuseumMovieController>(UIPanel::MuseumMov);
    ASSERT_NE(movie, nullptr);
    EXPECT_NE(movie->movie.Get(), nullptr);
    EXPECT_GT(movie->movieTime, 0);
    EXPECT_EQ(AudioManager::Instance->m_current_music_name, "StartMovie_EN");
    EXPECT_TRUE(kit.Click("MuseumMov/StopMovie"));
    kit.Step();
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::MuseumMov));
    EXPECT_EQ(movie->movie.Get(), nullptr);
    EXPECT_EQ(movie->lastMusicName, "");
    EXPECT_EQ(AudioManager::Instance->m_current_music_name, "") << "the movie's music outlived it";
}

}  // namespace
