// The launcher scenes "launch" and "launch_id", driven as a finger would on the panel kit's
// engine, with "main" standing in as a scene that only counts its loads.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/Log.h"
#include "core/ProtectedText.h"
#include "core/Setting.h"
#include "devtools/scenes/DeveloperSettings.h"
#include "devtools/scenes/LaunchController.h"
#include "devtools/scenes/LaunchIdController.h"
#include "devtools/scenes/LauncherScenes.h"
#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "support/TempFolder.h"
#include "support/ui/PanelKit.h"

namespace {

// A made-up check string for the tests: the real one lives only in the developer package.
constexpr const char* kTestCheckString = "testreviewcheckq";

// Tells a file that can't be opened (nullopt) from an empty one (an empty string), so a caller can
// report the missing file itself.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class LauncherScenes : public ::testing::Test {
protected:
    // The kit is a member and already exists when this body runs. The paths are set before the key
    // store and settings are reset and before a scene is loaded, so the launchers read and write
    // in this test's own folders.
    LauncherScenes() {
        engine::Paths::SetPersistentDataPath(saves.Path());
        engine::Paths::SetProtectedStoragePath(keys.Path());
        engine::Paths::SetStreamingAssetsPath(package.Path());
        KeyStore::Reset();
        Setting::ResetDefaults();
        devscenes::RegisterLauncherScenes();
        // The builder captures the fixture, so it may run only while the fixture lives. It runs
        // once per load, which makes mainLoads the number of times a launcher, or the test itself,
        // went on to "main".
        engine::SceneManager::RegisterScene("main", [this] {
            ++mainLoads;
            engine::GameObject::Create("MainMarker");
        });
    }
    // Setting and KeyStore are static and outlive the fixture. Without the resets, a channel or
    // version chosen in one test would leak into the next.
    ~LauncherScenes() override {
        Setting::ResetDefaults();
        KeyStore::Reset();
    }

    void WriteSettings(const std::string& text) {
        std::ofstream(package.File(std::string(devscenes::kDeveloperSettingsFile))) << text;
    }
    void WriteGoodSettings() {
        WriteSettings(std::string(R"({"ReviewCheckString": ")") + kTestCheckString +
                      R"(", "AccessCodes": ["a1", "b2"]})");
    }
    // Loads the scene beside the kit's (a fresh one when it is there already).
    void Open(std::string_view scene) {
        // The old copy is unloaded and stepped away first. Objects are found by name, so with two
        // copies loaded At could return a widget of the old one.
        if (Loaded(scene)) {
            engine::SceneManager::UnloadSceneAsync(scene);
            kit.Step();
        }
        // Additive loading keeps the kit's own scene, with the event system that clicks go
        // through, loaded beside the launcher.
        engine::SceneManager::LoadScene(scene, engine::LoadSceneMode::Additive);
        kit.Step();
    }
    // An object of a launcher's canvas by its path from the top (inactive ones too).
    engine::GameObject& At(const std::string& path) {
        // "Launch/IPInput" splits at index 6 into the top object "Launch" and the child path
        // "IPInput". A path with no slash has no child part and ends in the exception below, even
        // if the top object exists.
        const size_t slash = path.find('/');
        engine::GameObject* top = engine::GameObject::Find(path.substr(0, slash));
        engine::Transform* found =
            top && slash != std::string::npos ? top->transform()->Find(path.substr(slash + 1)) : nullptr;
        if (!found) throw std::out_of_range("no object " + path);
        return *found->gameObject();
    }
    // Opens the channel list with a press and picks the option, as a finger would.
    void ChooseChannel(int32_t index) {
        // A failed ASSERT leaves this helper only, not the calling test, which goes on with the
        // old channel and then fails at its own checks.
        ASSERT_TRUE(kit.Click(At("Launch/IPInput")));
        Widget<engine::Dropdown>("Launch/IPInput")->Choose(index);
        kit.Step();
    }
    // The pointer belongs to the copy of the scene that is loaded now. Fetch it again after each
    // Open, which replaces that copy.
    template <class T>
    T* Widget(const std::string& path) {
        return At(path).GetComponent<T>();
    }
    // Steps until the launcher's scene change has run its course.
    void Settle() { kit.Step(4); }
    bool Loaded(std::string_view scene) const { return engine::SceneManager::GetSceneByName(scene) != nullptr; }

    // The folders are declared before the kit and so destroyed after it. Whatever the kit does
    // while it shuts down still finds them in place.
    testsupport::TempFolder saves;
    testsupport::TempFolder keys;
    testsupport::TempFolder package;
    testsupport::PanelKit kit;
    // Tests that go through several rows set this back to 0 at the start of each row they count.
    int32_t mainLoads = 0;
};

// ---- "launch" ---------------------------------------------------------------------------------

TEST_F(LauncherScenes, AFirstRunSelectsTheFirstOptionAndShowsTheBuildsVersion) {
    // Copied before the scene opens, so the comparison is with the build's own version even if the
    // launcher were to change the setting.
    const std::string built = Setting::ClientVersion;
    Open("launch");
    EXPECT_EQ(Widget<engine::Dropdown>("Launch/IPInput")->value(), 0);
    EXPECT_EQ(Widget<engine::InputField>("Launch/VersionInput")->text(), built);
    EXPECT_FALSE(At("Launch/BundleToggle").activeSelf());
    EXPECT_TRUE(At("Launch/StartButton").activeSelf());
}

TEST_F(LauncherScenes, AStoredVersionIsShownUnlessItIsOlderThanTheBuilds) {
    const std::string built = Setting::ClientVersion;  // "1.0.1.26"
    struct Case {
        std::string stored;
        std::string shown;
    };
    for (const Case& c : std::vector<Case>{{"1.0.1", "1.0.1"},
                                           {"1.0.1.26.1", "1.0.1.26.1"},
                                           {"1.0.1.25", built},
                                           {"0.9.9.99", built},
                                           {"1.0.1.26", built},
                                           {"1.0.2.0", "1.0.2.0"}}) {
        SCOPED_TRACE(c.stored);
        // Stored before the scene opens, because the launcher fills the version field from it on
        // loading. Open replaces the last row's copy, so each row sees its own value.
        engine::Preferences::Shared().SetString(LaunchController::kVersionKey, c.stored);
        Open("launch");
        EXPECT_EQ(Widget<engine::InputField>("Launch/VersionInput")->text(), c.shown);
        // The store changes only at a start.
        EXPECT_EQ(engine::Preferences::Shared().GetString(LaunchController::kVersionKey), c.stored);
    }
}

TEST_F(LauncherScenes, AStoredOptionIndexOutsideTheListSelectsTheFirst) {
    const int32_t count = static_cast<int32_t>(devscenes::LauncherChannelOptions().size());
    // The value count is the first index past the end and -1 the one before the start, so both
    // edges are tried. Index 3 is the control: a valid stored choice must be kept, not replaced by
    // 0.
    for (int32_t stored : {count, count + 40, -1, 3}) {
        SCOPED_TRACE(stored);
        engine::Preferences::Shared().SetInt(LaunchController::kIpKey, stored);
        Open("launch");
        EXPECT_EQ(Widget<engine::Dropdown>("Launch/IPInput")->value(), stored == 3 ? 3 : 0);
    }
}

TEST_F(LauncherScenes, StartSetsTheSwitchesStoresTheChoicesAndGoesOnToMain) {
    struct Case {
        bool offline, local, guide;
        // NoCheckVersion follows the local-config toggle and CloseGuide is the reverse of the
        // guide toggle. The first two rows differ only in offline, as do the last two, and expect
        // the same switches: offline changes neither.
        bool noCheckVersion, closeGuide;
    };
    const std::vector<std::string>& options = devscenes::LauncherChannelOptions();
    // Starts at 1, not 0, so that the first row already proves a choice was made and not just the
    // default kept.
    int32_t option = 1;
    for (const Case& c : std::vector<Case>{{false, true, false, true, true},
                                           {true, true, false, true, true},
                                           {false, false, true, false, false},
                                           {true, false, true, false, false}}) {
        SCOPED_TRACE(std::to_string(c.offline) + std::to_string(c.local) + std::to_string(c.guide));
        // The row before left its channel, version and switches in the static settings. They are
        // cleared before Open, since the launcher reads the build's version from there.
        Setting::ResetDefaults();
        mainLoads = 0;
        Open("launch");
        // Remembered to show further down that the same event system is still current after the
        // launcher's scene has gone. Without one, "main" would get no input.
        engine::EventSystem* events = engine::EventSystem::current();
        // The switches start the other way, so that each row's click is seen to change them.
        Setting::NoCheckVersion = !c.noCheckVersion;
        // This and the line above come after Open and before the start press. The values checked
        // later can then come from the press alone, not from loading the scene.
        Setting::CloseGuide = !c.closeGuide;
        ChooseChannel(option);
        engine::InputField* version = Widget<engine::InputField>("Launch/VersionInput");
        // The field already holds a version when the scene opens. It is emptied first so that the
        // typed text is the whole content.
        version->SetText("");
        kit.Type(At("Launch/VersionInput"), "9.8.7");
        // A click flips a toggle, so one is clicked only where its state differs from the row's.
        // This works whatever state the launcher opened it in, remembered choices included.
        for (auto [path, on] :
             {std::pair{"Launch/OfflineToggle", c.offline}, std::pair{"Launch/LocalConfigToggle", c.local},
              std::pair{"Launch/GuideToggle", c.guide}})
            if (Widget<engine::Toggle>(path)->isOn() != on) {
                ASSERT_TRUE(kit.Click(At(path)));
            }
        ASSERT_TRUE(kit.Click(At("Launch/StartButton")));
        // Checked before Settle: the settings must be in force as soon as the button is pressed,
        // because "main" reads them when it loads.
        EXPECT_EQ(ChannelTypeName(Setting::ChannelType), options[option]);
        EXPECT_EQ(Setting::ClientVersion, "9.8.7");
        EXPECT_EQ(Setting::NoCheckVersion, c.noCheckVersion);
        EXPECT_EQ(Setting::CloseGuide, c.closeGuide);
        Settle();
        EXPECT_EQ(mainLoads, 1);
        EXPECT_TRUE(Loaded("main"));
        // The launcher has to unload itself. Left loaded beside "main", its canvas would still be
        // there and take touches.
        EXPECT_FALSE(Loaded("launch"));
        EXPECT_EQ(engine::GameObject::Find("Launch"), nullptr);
        EXPECT_EQ(engine::EventSystem::current(), events);
        EXPECT_EQ(engine::Preferences::Shared().GetInt(LaunchController::kIpKey), option);
        EXPECT_EQ(engine::Preferences::Shared().GetString(LaunchController::kVersionKey), "9.8.7");
        // A client restart reloads "main" itself; the chosen values stay in force.
        engine::SceneManager::LoadScene("main", engine::LoadSceneMode::Additive);
        kit.Step();
        // The second load is the test's own, so 2 is right here. The checks after it show that
        // loading "main" again does not bring the defaults back.
        EXPECT_EQ(mainLoads, 2);
        EXPECT_EQ(ChannelTypeName(Setting::ChannelType), options[option]);
        EXPECT_EQ(Setting::ClientVersion, "9.8.7");
        EXPECT_EQ(Setting::NoCheckVersion, c.noCheckVersion);
        EXPECT_EQ(Setting::CloseGuide, c.closeGuide);
        // The next row starts from the remembered choices, in a fresh launcher.
        EXPECT_TRUE(engine::Preferences::Shared().Save());
        // Moves on three places and wraps round at the end of the list: 1, then 4 if there are
        // more than four options. Each row so starts with another channel remembered than the one
        // it picks.
        option = (option + 3) % static_cast<int32_t>(options.size());
    }
}

TEST_F(LauncherScenes, AnOptionNamingNoChannelSetsNothingAndKeepsTheButton) {
    Open("launch");
    auto* ip = Widget<engine::Dropdown>("Launch/IPInput");
    // These go to the end of the opened dropdown, behind the real channels. A bare number is among
    // them because it must not be taken for the numeric value of a channel type.
    ip->AddOptions(std::vector<std::string>{"tavro_android", "10", "Nowhere"});
    const ChannelType before = Setting::ChannelType;
    const std::string version = Setting::ClientVersion;
    // With n options after the addition, the loop covers n - 3 to n - 1, exactly the three added
    // above. It runs in one opened launcher, so each refusal must leave the launcher usable for
    // the next.
    for (int32_t bad = static_cast<int32_t>(ip->options.size()) - 3; bad < static_cast<int32_t>(ip->options.size());
         ++bad) {
        SCOPED_TRACE(ip->options[bad].text);
        ChooseChannel(bad);
        // A valid version is entered on purpose. It must be dropped together with the bad channel:
        // a start applies both choices or neither.
        Widget<engine::InputField>("Launch/VersionInput")->SetText("5.5.5.5");
        base::LogCapture log;
        ASSERT_TRUE(kit.Click(At("Launch/StartButton")));
        Settle();
        EXPECT_TRUE(log.Contains("names no channel type"));
        EXPECT_EQ(Setting::ChannelType, before);
        EXPECT_EQ(Setting::ClientVersion, version);
        // The keys must be absent, not just unchanged. A stored bad index would otherwise be
        // picked up by the next launcher.
        EXPECT_FALSE(engine::Preferences::Shared().HasKey(LaunchController::kIpKey));
        EXPECT_FALSE(engine::Preferences::Shared().HasKey(LaunchController::kVersionKey));
        EXPECT_EQ(mainLoads, 0);
        EXPECT_TRUE(At("Launch/StartButton").activeSelf());
    }
    // Another option can then be chosen and started.
    ChooseChannel(0);
    // The refusals above must not have used up the one start a launcher allows.
    ASSERT_TRUE(kit.Click(At("Launch/StartButton")));
    Settle();
    EXPECT_EQ(mainLoads, 1);
}

// ---- "launch_id" ------------------------------------------------------------------------------

TEST(LaunchIdReading, TheTypedIdIsATrimmedSigned32BitDecimal) {
    // White space is dropped at the ends only, so "4 2" is refused. One sign may lead, and digits
    // must follow it. 2147483647 is the largest value that fits; 2147483648 is one more and gives
    // no id instead of wrapping round to a negative one.
    struct Case {
        std::string typed;
        std::optional<int32_t> id;
    };
    for (const Case& c : std::vector<Case>{{" 42 ", 42},
                                           {"\t42\n", 42},
                                           {"-7", -7},
                                           {"+7", 7},
                                           {"0", 0},
                                           {"2147483647", 2147483647},
                                           {"-2147483648", INT32_MIN},
                                           {"4 2", std::nullopt},
                                           {"42a", std::nullopt},
                                           {"", std::nullopt},
                                           {"   ", std::nullopt},
                                           {"4.2", std::nullopt},
                                           {"2147483648", std::nullopt},
                                           {"+-1", std::nullopt},
                                           {"++1", std::nullopt},
                                           {"--1", std::nullopt},
                                           {"-", std::nullopt},
                                           {"0x10", std::nullopt}}) {
        SCOPED_TRACE(c.typed);
        // The reader is static and depends on its text alone, so this test needs neither the
        // fixture nor a loaded scene.
        EXPECT_EQ(LaunchIdController::ReadAccountId(c.typed), c.id);
    }
}

class LaunchIdScene : public LauncherScenes {
protected:
    // The name and folder the launcher writes to: the persistent data path, which the base fixture
    // points at the saves folder.
    std::string AccountFile() const { return saves.File("AccountInfo.data"); }
    // The account file's id and its opened check string; the file never holds the string itself.
    std::pair<int64_t, std::string> ReadAccount() {
        // Throws when there is no file, so a click that wrote nothing fails here with a clear
        // reason and not later as a parse error.
        const std::optional<std::string> text = ReadFile(AccountFile());
        if (!text) throw std::runtime_error("no account file");
        EXPECT_EQ(text->find(kTestCheckString), std::string::npos);
        const nlohmann::json json = nlohmann::json::parse(*text);
        base::Result<std::string> open =
            ProtectedText::Unprotect(json.at("CheckString").get<std::string>(), "CheckString");
        EXPECT_TRUE(open) << open.Error();
        // If the string can't be opened the pair carries an empty one. The caller's comparison
        // then fails as well, and the failed result is never dereferenced.
        return {json.at("UserId").get<int64_t>(), open ? *open : std::string()};
    }
};

TEST_F(LaunchIdScene, ATypedIdEntersAsThatAccount) {
    WriteGoodSettings();
    Open("launch_id");
    // The spaces show that the trimming also applies to what is typed in the scene, not just to a
    // direct call of the reader.
    kit.Type(At("LaunchId/m_input"), " 42 ");
    ASSERT_TRUE(kit.Click(At("LaunchId/m_button_enter")));
    // Read before Settle: the file must be complete when the button returns, since "main" will
    // read the account from it.
    EXPECT_EQ(ReadAccount(), (std::pair<int64_t, std::string>{42, kTestCheckString}));
    Settle();
    EXPECT_EQ(mainLoads, 1);
    EXPECT_TRUE(Loaded("main"));
    EXPECT_FALSE(Loaded("launch_id"));
}

TEST_F(LaunchIdScene, AnUnreadableIdShowsTheTipAndChangesNothing) {
    // With good settings in place, the unreadable id is the one reason left for a refusal.
    WriteGoodSettings();
    for (const char* typed : {"4 2", "42a", "", "9999999999"}) {
        SCOPED_TRACE(typed);
        // A fresh scene for each row. In the old one the tip from the last row would still show
        // and the check would pass without a new error.
        Open("launch_id");
        kit.Type(At("LaunchId/m_input"), typed);
        ASSERT_TRUE(kit.Click(At("LaunchId/m_button_enter")));
        Settle();
        EXPECT_EQ(Widget<engine::Text>("LaunchId/m_text_tips")->text(), LaunchIdController::kInputError);
        EXPECT_FALSE(std::filesystem::exists(AccountFile()));
        EXPECT_EQ(mainLoads, 0);
    }
}

TEST_F(LaunchIdScene, ThePresetsWriteTheirIdsWithoutReadingTheField) {
    WriteGoodSettings();
    for (auto [button, id] :
         {std::pair{"m_button_basic", 1}, std::pair{"m_button_intermediate", 2}, std::pair{"m_button_high", 3}}) {
        SCOPED_TRACE(button);
        mainLoads = 0;
        // Removes the last row's file, so ReadAccount can only see what this button wrote.
        std::filesystem::remove(AccountFile());
        Open("launch_id");
        // Text the enter button would refuse. A preset that read the field would show the input
        // error and write no account.
        kit.Type(At("LaunchId/m_input"), "not a number");
        ASSERT_TRUE(kit.Click(At(std::string("LaunchId/") + button)));
        EXPECT_EQ(ReadAccount().first, id);
        // Looked up before Settle, because the launcher and its tip are unloaded after that and At
        // would throw.
        EXPECT_EQ(Widget<engine::Text>("LaunchId/m_text_tips")->text(), "");
        Settle();
        EXPECT_EQ(mainLoads, 1);
    }
}

TEST_F(LaunchIdScene, OnlyTheFirstEntryCounts) {
    WriteGoodSettings();
    Open("launch_id");
    kit.Type(At("LaunchId/m_input"), "77");
    ASSERT_TRUE(kit.Click(At("LaunchId/m_button_high")));
    // With the first entry's file out of the way, a second write by either press below would be
    // seen as a new file.
    std::filesystem::remove(AccountFile());
    // Pressed again before the scene is gone.
    ASSERT_TRUE(kit.Click(At("LaunchId/m_button_enter")));
    ASSERT_TRUE(kit.Click(At("LaunchId/m_button_basic")));
    EXPECT_FALSE(std::filesystem::exists(AccountFile()));
    Settle();
    // One load in all for three presses: the first one counts, although it was neither the typed
    // id nor the last button.
    EXPECT_EQ(mainLoads, 1);
}

TEST_F(LaunchIdScene, WithoutAGoodSettingsFileNothingIsWrittenOrLoaded) {
    struct Case {
        const char* name;
        // No value means that no file is put in the package folder at all, which is not the same
        // as an empty file.
        std::optional<std::string> file;
        const char* reason;
    };
    // Each row breaks one rule further along: no file, no JSON, a check string of 3 letters, then
    // a valid one of 16 letters but no list of codes. The last shows that even a preset, which
    // uses no code, needs the whole file to be valid.
    for (const Case& c : std::vector<Case>{
             {"missing", std::nullopt, ""},
             {"not JSON", std::string("{"), "not a JSON object"},
             {"short string", std::string(R"({"ReviewCheckString": "abc", "AccessCodes": []})"), "16 lower-case"},
             {"no codes", std::string(R"({"ReviewCheckString": "abcdefghijklmnop"})"), "\"AccessCodes\" is no list"}}) {
        SCOPED_TRACE(c.name);
        // remove does nothing and does not throw when the file is absent, as in the first row.
        // After it, no row can read the settings of the row before.
        std::filesystem::remove(package.File(std::string(devscenes::kDeveloperSettingsFile)));
        if (c.file) WriteSettings(*c.file);
        Open("launch_id");
        // Starts after Open, so the reason must be logged by the press itself, where a developer
        // sees it.
        base::LogCapture log;
        ASSERT_TRUE(kit.Click(At("LaunchId/m_button_basic")));
        Settle();
        EXPECT_TRUE(log.Contains(std::string(devscenes::kDeveloperSettingsFile))) << c.name;
        EXPECT_TRUE(log.Contains(c.reason));
        EXPECT_FALSE(std::filesystem::exists(AccountFile()));
        EXPECT_EQ(mainLoads, 0);
    }
}

}  // namespace
