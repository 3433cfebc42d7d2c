// What a finger can tap in the world: the colliders a camera shows, each at its screen point,
// named by the shortest end of its path; and a tap on one goes through the touches to the gesture
// recogniser, as a person's does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/Camera.h"
#include "engine/Gestures.h"
#include "engine/LayerMask.h"
#include "engine/Physics.h"
#include "engine/Transform.h"
#include "engine/WorldTaps.h"
#include "engine/ui/Finger.h"

using namespace engine;

namespace {

class TapFinger : public Finger {
public:
    TapFinger(std::shared_ptr<ManualClock> clock, Engine& engine) : m_clock(std::move(clock)), m_engine(engine) {}

protected:
    void StepFrame(double seconds) override {
        m_clock->Advance(seconds);
        m_engine.RunFrame();
    }

private:
    std::shared_ptr<ManualClock> m_clock;
    Engine& m_engine;
};

class WorldTapsTest : public UITest {
protected:
    WorldTapsTest() {
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
        camera->depth = -1;
    }
    // A box collider at a world point under a parent (made when missing).
    GameObject* Place(const std::string& parent, const std::string& name, Vector3 at, const char* layer = "Default") {
        GameObject* p = GameObject::Find(parent);
        if (!p) p = GameObject::Create(parent);
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(p->transform(), false);
        go->transform()->SetPosition(at);
        go->SetLayerByName(layer);
        go->AddComponent<BoxCollider>()->size = {1, 1, 1};
        return go;
    }
    static std::vector<std::string> Names(const std::vector<WorldTap>& taps) {
        std::vector<std::string> out;
        for (const WorldTap& t : taps) out.push_back(t.name);
        return out;
    }
    Camera* camera = nullptr;
};

TEST_F(WorldTapsTest, ListsWhatACameraShowsAndATapReaches) {
    GameObject* a = Place("Level1", "Collider", {0, 0, 10});
    Place("Level2", "Collider", {2, 0, 10});
    Place("Level1", "Statue", {-2, 0, 10});
    // Hidden behind the first one, behind the camera, off the screen, switched off, and on a layer
    // the camera does not draw.
    Place("Behind", "Box", {0, 0, 14});
    Place("Back", "Box", {0, 0, -10});
    Place("Far", "Box", {500, 0, 10});
    Place("Off", "Box", {1, 1, 10})->SetActive(false);
    camera->cullingMask = ~LayerMask::GetMask({"Water"});
    Place("Wet", "Box", {-1, -1, 10}, "Water");

    const std::vector<WorldTap> taps = TappableObjects();
    EXPECT_EQ(Names(taps), (std::vector<std::string>{"Level1/Collider", "Level2/Collider", "Statue"}));
    ASSERT_FALSE(taps.empty());
    EXPECT_EQ(taps[0].object, a);
    EXPECT_EQ(taps[0].camera, camera);
    EXPECT_EQ(taps[0].path, "Level1/Collider");
    EXPECT_NEAR(taps[0].screen.x, 640, 1e-3);
    EXPECT_NEAR(taps[0].screen.y, 360, 1e-3);
    // From the near plane (0.3) to the box's face (9.5).
    EXPECT_NEAR(taps[0].distance, 9.2f, 1e-3);

    // By the whole path, an end of it in whole names, or one name on it; a part of a name is none.
    struct Case {
        const char* name;
        const char* path;
    };
    for (const Case& c : {Case{"Level2/Collider", "Level2/Collider"}, Case{"Collider", "Level1/Collider"},
                          Case{"Level2", "Level2/Collider"}, Case{"Statue", "Level1/Statue"}, Case{"evel2", nullptr},
                          Case{"Box", nullptr}, Case{"", nullptr}}) {
        const WorldTap* found = FindTap(taps, c.name);
        EXPECT_EQ(found ? found->path : std::string("none"), c.path ? c.path : "none") << c.name;
    }
}

TEST_F(WorldTapsTest, ATapOnAWorldObjectIsATouchTheGestureRecogniserSeesThere) {
    Place("Map", "Level", {2, 0, 10});
    std::vector<Gesture> taps;
    Subscription tapped = Gestures::On_SimpleTap().Subscribe([&](const Gesture& g) { taps.push_back(g); });
    TapFinger finger(clock, *eng);
    EXPECT_FALSE(finger.TapObject("Nothing"));
    EXPECT_TRUE(taps.empty());
    ASSERT_TRUE(finger.TapObject("Level"));
    ASSERT_EQ(taps.size(), 1u);
    const Vector3 expected = camera->WorldToScreenPoint({2, 0, 10});
    EXPECT_NEAR(taps[0].position.x, expected.x, 1e-3);
    EXPECT_NEAR(taps[0].position.y, expected.y, 1e-3);
}

}  // namespace
