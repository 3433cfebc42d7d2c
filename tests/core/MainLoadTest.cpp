// The first scene: the splash fade, the render size by the saved quality, the game scene loaded
// beside it and the first scene unloaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/DeviceManager.h"
#include "core/MainLoad.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "engine/Camera.h"
#include "engine/Handheld.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/ui/Image.h"

namespace {

class MainLoadTest : public CoreTest {
protected:
    MainLoadTest() {
        engine::Handheld::Reset();
        engine::SceneManager::RegisterScene("main", [this] {
            camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
            auto* bg = engine::GameObject::Create("Splash")->AddComponent<engine::RawImage>();
            engine::GameObject* go = engine::GameObject::Create("MainLoad");
            go->SetActive(false);
            saves = go->AddComponent<SaveManager>(true);
            loader = go->AddComponent<MainLoad>();
            loader->m_bg = bg;
            go->SetActive(true);
        });
        engine::SceneManager::RegisterScene(
            "game", [this] { gameSaves = engine::GameObject::Create("GameApp")->AddComponent<SaveManager>(); });
    }
    ~MainLoadTest() override {
        engine::Screen::SetResolution(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight, true);
    }

    // Loads the first scene on a screen of that size with that saved quality and runs until the
    // fade has started the resolution change.
    void Boot(int32_t width, int32_t height, int32_t quality) {
        engine::Screen::SetDeviceSize(width, height);
        engine::Screen::SetResolution(width, height, true);
        engine::SceneManager::LoadScene("main");
        Tick(0.25);
        ASSERT_NE(loader, nullptr);
        saves->m_device.QualityLevel = quality;
        while (!loader->m_bAlreadyLoadMainScene) Tick(0.25);
    }

    engine::Camera* camera = nullptr;
    SaveManager* saves = nullptr;
    SaveManager* gameSaves = nullptr;
    MainLoad* loader = nullptr;
};

TEST_F(MainLoadTest, HighQualityOnAWideScreenRendersAt1920AndTheGameSceneTakesOver) {
    Boot(2400, 1080, 3);
    EXPECT_EQ(DeviceController::s_ScreenWidth, 2400);
    EXPECT_EQ(DeviceController::s_ScreenHeight, 1080);
    EXPECT_GE(loader->m_bg->color.a, 1.0f);
    // The first scene's save manager serves the quality until the game scene has its own.
    EXPECT_TRUE(saves->bPreload);
    EXPECT_EQ(SaveManager::Instance, saves);
    // The cameras are off while the resolution changes, on again a frame later.
    EXPECT_FALSE(camera->enabled());
    EXPECT_EQ(engine::Screen::width(), 1920);
    EXPECT_EQ(engine::Screen::height(), 864);
    Tick(0.25);
    EXPECT_TRUE(camera->enabled());
    for (int i = 0; i < 4 && engine::SceneManager::GetSceneByName("main"); ++i) Tick(0.25);
    ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "game");
    EXPECT_EQ(engine::SceneManager::GetSceneByName("main"), nullptr);
    EXPECT_EQ(SaveManager::Instance, gameSaves);
}

TEST_F(MainLoadTest, RenderSizeByQuality) {
    struct Case {
        int32_t width, height, quality, renderWidth, renderHeight;
    };
    const Case cases[] = {
        {1920, 1080, 3, 1920, 1080},                              // High keeps a screen up to 1920 wide
        {1280, 720, 3, 1280, 720},   {2400, 1080, 2, 1080, 486},  // Medium
        {2340, 1080, 1, 720, 332},                                // Low, 332.3 truncated
        {2340, 1080, 0, 720, 332},                                // anything else is Low
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " quality " + std::to_string(c.quality));
        loader = nullptr;
        Boot(c.width, c.height, c.quality);
        EXPECT_EQ(engine::Screen::width(), c.renderWidth);
        EXPECT_EQ(engine::Screen::height(), c.renderHeight);
    }
}

TEST_F(MainLoadTest, TheSplashVideoPlaysOnTheSecondPublishersChannelsOnly) {
    Setting::ChannelType = ChannelType::Lan;
    Boot(1280, 720, 1);
    EXPECT_TRUE(engine::Handheld::PlayedMovies().empty());
    Setting::ChannelType = ChannelType::Tavro_Android;
    loader = nullptr;
    Boot(1280, 720, 1);
    const auto movies = engine::Handheld::PlayedMovies();
    ASSERT_EQ(movies.size(), 1u);
    EXPECT_EQ(movies[0].path, "SplashAv.mp4");
    EXPECT_EQ(movies[0].controlMode, engine::FullScreenMovieControlMode::CancelOnInput);
    EXPECT_EQ(movies[0].scalingMode, engine::FullScreenMovieScalingMode::AspectFill);
}

}  // namespace
