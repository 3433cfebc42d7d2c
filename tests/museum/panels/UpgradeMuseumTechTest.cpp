// The line-up editor's facility upgrade pop-up on the panel kit among the real museum and item
// managers: what it shows for the top level, a too low museum level, a short cost and a facility
// not owned, and a pressed upgrade that goes through.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Transform.h"
#include "engine/ui/UIBuilder.h"
#include "museum/panels/UpgradeMuseumTech.h"
#include "tests/museum/panels/MuseumPanelsFixture.h"

namespace {

using museumpanelstest::MuseumPanelsFixture;

class UpgradeMuseumTechTest : public MuseumPanelsFixture {
protected:
    // The editor's object under the auto-sorted root, holding the pop-up.
    UpgradeMuseumTech* Place() {
        engine::GameObject* editor = engine::GameObject::Create("EditTeam");
        editor->transform()->SetParent(kit.Find("UIRoot/UIpanel")->transform(), false);
        engine::UINode node(editor);
        node.Stretch();
        UpgradeMuseumTech::Build(node);
        return node.Add<UpgradeMuseumTech>();
    }
    void LoadOwning(int64_t level, std::vector<std::pair<int64_t, int64_t>> owned) {
        Load(level, [owned](SprotoType::player::Museum& m) {
            for (auto [type, facilityLevel] : owned) Own(m, type, facilityLevel);
        });
    }
    bool Shown(const std::string& part) const {
        return kit.IsActive("EditTeam/Window" + (part.empty() ? "" : "/" + part));
    }
    std::string Text(const std::string& part) const { return kit.TextOf("EditTeam/Window/" + part); }
    bool Grey(const UpgradeMuseumTech& tech) const {
        const auto* picture = tech.facilityUpgrade->GetComponent<engine::Image>();
        return picture->material && picture->material->shader == "UI/Default Grey";
    }
    engine::Text* Cost(int32_t slot) const {
        return kit.Find("EditTeam/Window/Cost/Cost" + std::to_string(slot + 1))->GetComponent<engine::Text>();
    }
};

TEST_F(UpgradeMuseumTechTest, ThePopUpShowsTheTopLevelATooLowMuseumAndAShortCost) {
    LoadOwning(5, {{7, 2}, {6, 0}, {8, 0}});
    UpgradeMuseumTech* tech = Place();
    kit.Step();
    tech->OpenFacilityUpgradePanel(8);  // first a facility with a next row: costs shown
    tech->OpenFacilityUpgradePanel(7);
    ASSERT_TRUE(Shown(""));
    EXPECT_EQ(tech->facilityUpgradeType_, 7);
    EXPECT_EQ(Text("Name"), "Library");
    EXPECT_EQ(Text("Level"), "Lv.2");
    EXPECT_EQ(tech->facilityUpgradeImage->spriteName(), "Icon_Facility_7");
    EXPECT_EQ(Text("NextDesc"), "Max");
    EXPECT_FALSE(Shown("Exp"));
    EXPECT_FALSE(Shown("Limit"));
    EXPECT_FALSE(Shown("ButtonUp"));
    EXPECT_FALSE(Shown("Cost/Cost1")) << "no costs of the facility shown before";

    // Level 1 of the Library needs museum level 4: with 5 it may; level 2 needs 9.
    LoadOwning(5, {{7, 1}, {6, 0}});
    tech->OpenFacilityUpgradePanel(7);
    EXPECT_EQ(Text("Desc"), "Library one");
    EXPECT_EQ(Text("NextDesc"), "facility_7_tips_2");
    EXPECT_FALSE(Shown("Exp")) << "the next level gives no experience";
    ASSERT_TRUE(Shown("Limit"));
    EXPECT_EQ(Text("Limit/Tips"), "Needs museum level 9");
    ASSERT_TRUE(Shown("ButtonUp"));
    EXPECT_TRUE(Grey(*tech)) << "enough items, too low a level";
    ASSERT_TRUE(Shown("Cost/Cost1"));
    EXPECT_EQ(Text("Cost/Cost1"), "50");
    EXPECT_EQ(Cost(0)->color, tech->facilityUpgradeColor_);
    EXPECT_FALSE(Shown("Cost/Cost2"));

    // The hero slots' facility: the second cost is short.
    tech->OpenFacilityUpgradePanel(6);
    EXPECT_FALSE(Shown("Limit"));
    EXPECT_TRUE(Shown("Exp"));
    EXPECT_EQ(Text("Exp/Value"), "20");
    ASSERT_TRUE(Shown("Cost/Cost2"));
    EXPECT_EQ(Text("Cost/Cost2"), "3");
    EXPECT_EQ(Cost(1)->color, UpgradeMuseumTech::kShortColor);
    EXPECT_EQ(Cost(0)->color, tech->facilityUpgradeColor_);
    EXPECT_EQ(kit.Find("EditTeam/Window/Cost/Cost2/Icon")->GetComponent<engine::Image>()->spriteName(), "item_7");
    EXPECT_TRUE(Grey(*tech));

    // A greyed button still asks: the museum refuses with its own tip.
    EXPECT_TRUE(kit.Click("EditTeam/Window/ButtonUp"));
    EXPECT_EQ(museum::FacilityLevel(*museum->museum, 6), 0);
    EXPECT_EQ(RedTips().size(), 1u);

    // Closed, then asked for a facility not owned: nothing shows.
    EXPECT_TRUE(kit.Click("EditTeam/Window/ButtonClose"));
    EXPECT_FALSE(Shown(""));
    tech->OpenFacilityUpgradePanel(9);
    EXPECT_FALSE(Shown(""));
    EXPECT_EQ(tech->facilityUpgradeType_, 6);
}

TEST_F(UpgradeMuseumTechTest, AnUpgradePlaysTheEffectCallsTheEditorAndShowsTheNextLevel) {
    LoadOwning(5, {{7, 0}});
    UpgradeMuseumTech* tech = Place();
    kit.Step();
    int32_t refreshed = 0;
    tech->OpenFacilityUpgradePanel(7, [&] { ++refreshed; });
    EXPECT_FALSE(Grey(*tech));
    EXPECT_EQ(Text("Exp/Value"), "100");
    EXPECT_TRUE(kit.Click("EditTeam/Window/ButtonUp"));
    EXPECT_EQ(museum::FacilityLevel(*museum->museum, 7), 1);
    EXPECT_EQ(Held(5), 950);
    EXPECT_EQ(tech->facilityUpgradeParticle->playCount(), 1);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(Sent(1404), std::vector<std::string>{"{type:7;}"});
    EXPECT_TRUE(Shown(""));
    EXPECT_EQ(Text("Level"), "Lv.1");
    EXPECT_EQ(Text("NextDesc"), "facility_7_tips_2");
    EXPECT_TRUE(Grey(*tech)) << "level 2 needs museum level 9";

    // The refilled button upgrades the new level, or is refused by the museum.
    EXPECT_TRUE(kit.Click("EditTeam/Window/ButtonUp"));
    EXPECT_EQ(museum::FacilityLevel(*museum->museum, 7), 1);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(Sent(1404).size(), 1u);
}

}  // namespace
