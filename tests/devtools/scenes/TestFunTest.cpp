// The access-code gate, placed by name on a scene of the test's own and pressed as a finger would.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/Log.h"
#include "core/Setting.h"
#include "devtools/scenes/DeveloperSettings.h"
#include "devtools/scenes/LauncherScenes.h"
#include "devtools/scenes/TestFun.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIBuilder.h"
#include "support/TempFolder.h"
#include "support/ui/PanelKit.h"

namespace {

class TestFunGate : public ::testing::Test {
protected:
    TestFunGate() {
        engine::Paths::SetPersistentDataPath(saves.Path());
        engine::Paths::SetStreamingAssetsPath(package.Path());
        devscenes::RegisterDeveloperScenes();
        // The builder runs at each load, so every OpenGate gets new buttons, an empty field and a
        // new component.
        engine::SceneManager::RegisterScene("gate", [] {
            engine::UINode canvas = engine::MakeCanvas("Gate");
            // The canvas stays inactive until the component has its two buttons and its field.
            // Switched on sooner, the component could start with those references still null.
            canvas.gameObject()->SetActive(false);
            engine::UINode trigger = canvas.Button("Button_Change").Size(200, 80).Pos(0, 200);
            // The field starts hidden. FieldShown can therefore become true only when the gate
            // itself shows it.
            engine::UINode field = canvas.Input("Field_Sec").Size(400, 60).Pos(0, 60).Active(false);
            engine::UINode confirm = canvas.Button("Confirm").Size(200, 80).Pos(0, -100);
            auto* gate = dynamic_cast<TestFun*>(engine::ComponentRegistry::Add(*canvas.gameObject(), "TestFun"));
            gate->Button_Change = trigger.Get<engine::Button>();
            gate->Field_Sec = field.Get<engine::InputField>();
            gate->Confirm = confirm.Get<engine::Button>();
            canvas.gameObject()->SetActive(true);
        });
    }
    // The settings are static, and the launcher opened from the gate may have changed them for
    // later tests.
    ~TestFunGate() override { Setting::ResetDefaults(); }

    void WriteSettings() {
        std::ofstream(package.File(std::string(devscenes::kDeveloperSettingsFile)))
            << R"({"ReviewCheckString": "abcdefghijklmnop", "AccessCodes": ["codeone", "codetwo"]})";
    }
    void OpenGate() {
        engine::SceneManager::LoadScene("gate", engine::LoadSceneMode::Additive);
        kit.Step();
        ASSERT_NE(Gate(), nullptr);
        // A window begins now.
        Gate()->closeTime = TestFun::kWindowSeconds;
        // Set together with closeTime, since the step above has already used a part of the first
        // window. Each test then starts with a whole window and no clicks counted.
        Gate()->Index = 0;
    }
    // Returns null when the scene or the component is missing, so OpenGate can report it. The
    // lookup is repeated at each call because the tests unload and reload the scene.
    static TestFun* Gate() {
        engine::GameObject* canvas = engine::GameObject::Find("Gate");
        return canvas ? canvas->GetComponent<TestFun>() : nullptr;
    }
    engine::GameObject& At(const char* child) {
        return *engine::GameObject::Find("Gate")->transform()->Find(child)->gameObject();
    }
    void ClickTrigger(int32_t times) {
        // The clicks must all fit in the running window. A failed one ends this helper early but
        // not the calling test.
        for (int32_t i = 0; i < times; ++i) ASSERT_TRUE(kit.Click(At("Button_Change")));
    }
    // Until the running window has ended and the next has begun.
    void PassWindow() { kit.StepSeconds(TestFun::kWindowSeconds + 0.2); }
    // Asks for the field's own active flag, the one the gate switches, whatever its parents'
    // state.
    bool FieldShown() { return At("Field_Sec").activeSelf(); }
    void OpenField() {
        ClickTrigger(TestFun::kClicksToOpen);
        ASSERT_TRUE(FieldShown());
    }

    testsupport::TempFolder saves;
    testsupport::TempFolder package;
    testsupport::PanelKit kit;
};

TEST_F(TestFunGate, TenClicksInOneWindowShowTheField) {
    WriteSettings();
    struct Case {
        const char* name;
        int32_t before;  // clicks, then the window passes
        int32_t after;   // clicks in the next window
        bool shown;
    };
    // The first two rows also make ten clicks in all, 9 + 1 and 5 + 5, but spread over two
    // windows, so the count must start again from 0. The last row shows that a click beyond the
    // tenth does not hide the field again.
    for (const Case& c : std::vector<Case>{{"nine, then a reset and one", 9, 1, false},
                                           {"ten across a reset", 5, 5, false},
                                           {"ten in one window", 0, 10, true},
                                           {"eleven in one window", 0, 11, true}}) {
        SCOPED_TRACE(c.name);
        OpenGate();
        base::LogCapture log;
        ClickTrigger(c.before);
        // Skipped when there were no clicks before, so that the ten in one window fall in the
        // window OpenGate has just begun.
        if (c.before > 0) PassWindow();
        ClickTrigger(c.after);
        EXPECT_EQ(FieldShown(), c.shown);
        // Expected in each row, also where the field stays hidden: the line does not mean that the
        // gate has opened.
        EXPECT_TRUE(log.Contains("yeah!!"));
        engine::SceneManager::UnloadSceneAsync("gate");
        kit.Step();
    }
}

TEST_F(TestFunGate, OnlyAnExactCodeOpensTheLauncher) {
    WriteSettings();
    // Codes are compared exactly: a capital letter, a space at either end, nothing typed or an
    // unlisted word is refused. Nothing is trimmed here, unlike the account id in "launch_id".
    for (const char* wrong : {"Codeone", "codeone ", " codetwo", "", "codethree"}) {
        SCOPED_TRACE(wrong);
        OpenGate();
        OpenField();
        kit.Type(At("Field_Sec"), wrong);
        // Begins after the ten clicks and the typing, so the lines found below come from the
        // confirm press.
        base::LogCapture log;
        ASSERT_TRUE(kit.Click(At("Confirm")));
        EXPECT_TRUE(log.Contains("SecError"));
        EXPECT_FALSE(log.Contains("IN"));
        // The refused text is overwritten in the field itself, so a further try has to replace the
        // word "Error" first.
        EXPECT_EQ(At("Field_Sec").GetComponent<engine::InputField>()->text(), "Error");
        // It stays open for another try: no limit on attempts.
        EXPECT_TRUE(FieldShown());
        // The gate was loaded additively and would stay. Without this, the next OpenGate would
        // leave two canvases named "Gate", and a lookup by name could return the old one.
        engine::SceneManager::UnloadSceneAsync("gate");
        kit.Step();
    }
    // Both listed codes are tried, so the gate must search the whole list and not just its first
    // entry.
    for (const char* right : {"codeone", "codetwo"}) {
        SCOPED_TRACE(right);
        OpenGate();
        OpenField();
        kit.Type(At("Field_Sec"), right);
        base::LogCapture log;
        ASSERT_TRUE(kit.Click(At("Confirm")));
        // The launcher is loaded over several frames. The completion line and the new scene are
        // looked for only after these steps.
        kit.Step(3);
        EXPECT_TRUE(log.Contains("IN"));
        EXPECT_TRUE(log.Contains("Loading complete"));
        EXPECT_NE(engine::SceneManager::GetSceneByName("launch"), nullptr);
        EXPECT_EQ(engine::SceneManager::GetSceneByName("gate"), nullptr) << "the launcher replaces the gate";
        // A right code has already replaced the gate, so here it is the launcher that has to go
        // before the next code is tried.
        engine::SceneManager::UnloadSceneAsync("launch");
        kit.Step();
    }
}

TEST_F(TestFunGate, WithoutTheSettingsFileNoCodeIsAccepted) {
    // The settings file is left out on purpose. The ten clicks still show the field: opening it
    // does not depend on the file, only accepting a code does.
    OpenGate();
    OpenField();
    // A code the other tests' file lists, so the refusal comes from the missing list and not from
    // a wrong word.
    kit.Type(At("Field_Sec"), "codeone");
    base::LogCapture log;
    ASSERT_TRUE(kit.Click(At("Confirm")));
    kit.Step(3);
    EXPECT_TRUE(log.Contains("SecError"));
    EXPECT_EQ(engine::SceneManager::GetSceneByName("launch"), nullptr);
}

}  // namespace
