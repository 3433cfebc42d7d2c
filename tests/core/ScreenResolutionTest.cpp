// The one render-resolution change: every enabled camera off for exactly the frame in which the
// size changes, and two changes that overlap each bringing back only the cameras it turned off.
#include <gtest/gtest.h>

#include <vector>

#include "CoreFixture.h"
#include "core/ScreenResolution.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"

namespace {

// Starts routines on its object (any component can).
class Starter : public engine::MonoBehaviour {};

class ScreenResolutionTest : public CoreTest {
protected:
    ScreenResolutionTest() {
        engine::Screen::SetDeviceSize(1920, 1080);
        engine::Screen::SetResolution(1920, 1080, true);
        starter = Add<Starter>();
        for (const char* name : {"A", "B", "C"})
            cameras.push_back(engine::GameObject::Create(name)->AddComponent<engine::Camera>());
        cameras[2]->SetEnabled(false);
        Tick();
    }
    ~ScreenResolutionTest() override {
        engine::Screen::SetResolution(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight, true);
    }
    std::vector<bool> Enabled() const {
        std::vector<bool> on;
        for (const engine::Camera* camera : cameras) on.push_back(camera->enabled());
        return on;
    }
    void Start(int32_t width, int32_t height) {
        starter->StartCoroutine(ScreenResolution::Shared().Change(width, height, true));
    }

    Starter* starter = nullptr;
    std::vector<engine::Camera*> cameras;
};

TEST_F(ScreenResolutionTest, TheCamerasAreOffForExactlyTheFrameOfTheChange) {
    Start(1080, 607);
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, true, false})) << "nothing before the end of the frame";
    EXPECT_EQ(engine::Screen::width(), 1920);
    Tick();
    EXPECT_EQ(Enabled(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(engine::Screen::width(), 1080);
    EXPECT_EQ(engine::Screen::height(), 607);
    Tick();
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, true, false})) << "the disabled camera stays off";
}

TEST_F(ScreenResolutionTest, OverlappingChangesEachBringBackOnlyTheirOwnCameras) {
    // A second change starts while the first holds A and B off: it finds no camera of its own to
    // turn off, or (run after the first's return) A and B again; either way only those come back,
    // and the camera that was off before either change stays off.
    Start(1080, 607);
    Tick();
    Start(720, 405);
    for (int frame = 0; frame < 3; ++frame) {
        Tick();
        EXPECT_FALSE(cameras[2]->enabled()) << "frame " << frame;
    }
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(engine::Screen::width(), 720);
    EXPECT_EQ(engine::Screen::height(), 405);
}

TEST_F(ScreenResolutionTest, ACameraDestroyedDuringTheChangeIsSkipped) {
    Start(1080, 607);
    Tick();
    engine::Object::Destroy(cameras[0]->gameObject());
    cameras.erase(cameras.begin());
    Tick();
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, false}));
}

}  // namespace
