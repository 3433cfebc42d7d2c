// A unit's health bar: the red fill trailing the last change by 0.5 s, hiding 3 s after it
// unless always shown, and a life of 0 hiding it at once.
#include <gtest/gtest.h>

#include "battle/view/hud/BloodBarView.h"
#include "engine/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"

namespace {

class BloodBarViewTest : public EngineTest {
protected:
    BloodBarViewTest() {
        engine::GameObject* go = engine::GameObject::Create("Bar");
        for (const char* name : {"green", "red"}) {
            engine::GameObject* fill = engine::GameObject::Create(name);
            fill->transform()->SetParent(go->transform(), false);
            fill->AddComponent<engine::Image>();
        }
        bar = go->AddComponent<BloodBarView>();
    }
    BloodBarView* bar = nullptr;
};

TEST_F(BloodBarViewTest, TheRedFillCatchesUpHalfASecondAfterTheLastOfTwoHits) {
    bar->Init(false);
    bar->UpdateBar(80, 100);
    bar->Advance(0.3f);
    bar->UpdateBar(60, 100);
    EXPECT_FLOAT_EQ(bar->Green()->fillAmount(), 0.6f);
    bar->Advance(0.4f);
    EXPECT_FLOAT_EQ(bar->Red()->fillAmount(), 1.0f) << "0.7 s after the first hit: still the old life";
    bar->Advance(0.11f);
    EXPECT_FLOAT_EQ(bar->Red()->fillAmount(), 0.6f);
}

TEST_F(BloodBarViewTest, ABarHidesThreeSecondsAfterTheLastChangeUnlessAlwaysShown) {
    for (const bool always : {false, true}) {
        SCOPED_TRACE(always);
        // Made hidden, or shown when always shown.
        bar->gameObject()->SetActive(always);
        bar->Init(always);
        bar->UpdateBar(50, 100);
        EXPECT_TRUE(bar->gameObject()->activeSelf());
        bar->Advance(2.9f);
        EXPECT_TRUE(bar->gameObject()->activeSelf());
        bar->Advance(0.2f);
        EXPECT_EQ(bar->gameObject()->activeSelf(), always);
        bar->UpdateBar(0, 100);
        EXPECT_FALSE(bar->gameObject()->activeSelf()) << "a life of 0 hides it at once";
    }
    // Healed to full, the bar still shows for 3 s after that change.
    bar->Init(false);
    bar->UpdateBar(100, 100);
    bar->Advance(2.9f);
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    bar->Advance(0.2f);
    EXPECT_FALSE(bar->gameObject()->activeSelf());
    bar->UpdateBar(5, 0);
    EXPECT_FLOAT_EQ(bar->Green()->fillAmount(), 0.0f) << "no maximum reads empty";
}

}  // namespace
