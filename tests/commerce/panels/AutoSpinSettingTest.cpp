// The forge's pause thresholds on the panel kit among the real museum manager and save manager
// (a real, empty persistent folder): which toggles are open at the player's museum level, which
// one the saved choice switches on, and a change saved at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commerce/panels/AutoSpinSetting.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "engine/Slot.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "support/TempFolder.h"
#include "tests/museum/MuseumFixture.h"

namespace {

// The pause setting is built under a plain object on the panel kit and read back through its
// toggles' labels, locks and on states, and through PauseCondition. Tests call Load with a museum
// level and then Init, which rebuilds the toggles from that level and the saved choice; a new
// level or choice shows after another Init. The save manager writes to a temporary folder, so a
// saved choice can be checked by loading it again.
class AutoSpinSettingTest : public museumtest::MuseumFixture {
protected:
    AutoSpinSettingTest() {
        // Has to come before the save manager loads its settings, or it would look in another
        // folder.
        engine::Paths::SetPersistentDataPath(folder.Path());
        // Four thresholds; the levels that open them stop at the third.
        ResManager::Config = museumtest::Tables([](table::ConfigTables& t) {
            // The two lists pair by index: 150 opens at level 1, 200 at 3, 250 at 8, and 300 has
            // no entry.
            auto& forge = t.SlotMachine.emplace_back();
            forge.AutoSpin = {150, 200, 250, 300};
            forge.OpenSlotMax = {1, 3, 8};
        });
        // The third pause text is left out on purpose of the label check: an open third toggle
        // then shows its bare key.
        kit.SetTexts({{"UI_Strengthen_Tips6", "Museum level {0} opens {1}"},
                      {"UI_AutomaticPause1", "Stop at 150"},
                      {"UI_AutomaticPause2", "Stop at 200"},
                      {"UI_AutomaticPause4", "Stop at 300"}});
        saves = kit.root()->AddComponent<SaveManager>();
        saves->LoadSetting();
        engine::GameObject* forge = engine::GameObject::Create("WeaponInfo");
        forge->transform()->SetParent(kit.Find("UIRoot/UIpanel")->transform(), false);
        engine::UINode node(forge);
        node.Stretch();
        // The child objects are laid out before the component that works on them is added.
        AutoSpinSetting::Build(node);
        setting = node.Add<AutoSpinSetting>();
    }
    // The path is static and would outlive this test. The destructor body runs before the members
    // are destroyed, so the path is reset while the folder still exists.
    ~AutoSpinSettingTest() override { engine::Paths::SetPersistentDataPath(""); }

    // Folds text and lock state into one string per toggle, so one comparison covers both.
    std::vector<std::string> Labels() const {
        std::vector<std::string> out;
        for (engine::Toggle* t : setting->Toggles())
            out.push_back(engine::FindByPath(*t->gameObject(), "Label")->GetComponent<engine::Text>()->text() +
                          (t->interactable() ? "" : " (locked)"));
        return out;
    }
    std::vector<bool> On() const {
        std::vector<bool> out;
        for (engine::Toggle* t : setting->Toggles()) out.push_back(t->isOn());
        return out;
    }

    testsupport::TempFolder folder;
    SaveManager* saves = nullptr;
    AutoSpinSetting* setting = nullptr;
};

TEST_F(AutoSpinSettingTest, TogglesAboveTheMuseumLevelAreLockedAndSaySoTheOthersAreNumbered) {
    // Level 5 passes 1 and 3 but not 8, so just the third toggle is locked.
    Load(5);
    setting->Init();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Stop at 150", "Stop at 200", "Museum level 8 opens 250 (locked)",
                                                  "Stop at 300"}))
        << "the fourth has no level: open";
    // Exactly the third toggle's level: the bound is inclusive.
    Load(8);
    setting->Init();
    EXPECT_EQ(Labels()[2], "UI_AutomaticPause3") << "a rebuild reads the level again";
    // Still four after a second Init, so a rebuild replaces the toggles and does not add to them.
    EXPECT_EQ(setting->Toggles().size(), 4u);
}

TEST_F(AutoSpinSettingTest, TheSavedChoiceIsOnAnOutOfRangeOneTakesTheFirst) {
    Load(5);
    struct Case {
        int32_t saved;
        std::vector<bool> on;
        int32_t condition;
    };
    // The saved value is a zero-based index: 1 gives 200 and 3 gives 300. With four toggles, 4 is
    // one past the end and -1 is below the start, so both fall back to 150.
    for (const Case& c : {Case{1, {false, true, false, false}, 200}, Case{3, {false, false, false, true}, 300},
                          Case{4, {true, false, false, false}, 150}, Case{-1, {true, false, false, false}, 150}}) {
        saves->m_setting.AutoSpinPauseCondition = c.saved;
        setting->Init();
        EXPECT_EQ(On(), c.on) << c.saved;
        EXPECT_EQ(setting->PauseCondition(), c.condition) << c.saved;
    }
    // Switches everything off without raising change events, a state the cases above do not reach.
    for (engine::Toggle* t : setting->Toggles()) t->SetIsOnWithoutNotify(false);
    EXPECT_EQ(setting->PauseCondition(), 150) << "none on: the first";
}

TEST_F(AutoSpinSettingTest, AChangeIsSavedAtOnce) {
    Load(5);
    setting->Init();
    engine::Toggle* fourth = setting->Toggles()[3];
    // The press goes to the toggle's Background child, as a player's would, so the change comes
    // through the input path.
    EXPECT_TRUE(kit.Click(*engine::FindByPath(*fourth->gameObject(), "Background")));
    EXPECT_TRUE(fourth->isOn());
    EXPECT_FALSE(setting->Toggles()[0]->isOn()) << "one of the group";
    EXPECT_EQ(setting->PauseCondition(), 300);
    // Overwrites the value in memory, so the 3 read back can come just from the file.
    saves->m_setting.AutoSpinPauseCondition = 0;
    saves->LoadSetting();
    EXPECT_EQ(saves->m_setting.AutoSpinPauseCondition, 3) << "read back from the file";

    // A locked toggle takes no press.
    kit.Click(*engine::FindByPath(*setting->Toggles()[2]->gameObject(), "Background"));
    // At level 5 the third toggle is locked, so its 250 does not replace the 300.
    EXPECT_EQ(setting->PauseCondition(), 300);
}

}  // namespace
