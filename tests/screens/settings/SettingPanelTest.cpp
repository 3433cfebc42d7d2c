// The settings panel of a whole client booted against the local test server, pressed as a finger
// would: the language list and its entries, the rows each channel shows, the bindings and their
// result dialogs (the buttons refreshed after every reply, also with the panel closed), the
// password pages, the customer-service gate query, the record-id box, the graphics quality window
// with the resolutions it sets, the battle watcher's switch and the notch insets.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/HeadlessClient.h"
#include "base/Log.h"
#include "config/Config.h"
#include "core/AudioManager.h"
#include "core/ClientRoot.h"
#include "core/DeviceManager.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/GameQuality.h"
#include "core/ui/UIManager.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Messages.h"
#include "engine/Paths.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/WebForm.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/WebView.h"
#include "net/login/AccountSystem.h"
#include "player/PlayerSystem.h"
#include "screens/help/HelpController.h"
#include "screens/settings/SettingController.h"
#include "server/TestWebServer.h"
#include "services/ChannelSdks.h"
#include "services/SdkEventHandles.h"
#include "services/ShareManager.h"
#include "services/facebook/FacebookSdk.h"
#include "services/gameservices/GameServicesSdk.h"
#include "services/publisher/BrevikEventHandle.h"
#include "services/sdk/SdkService.h"
#include "services/sdk/SdkTrace.h"
#include "support/FacebookDouble.h"
#include "support/GameServicesDouble.h"
#include "support/PublisherDouble.h"
#include "support/SecrecyCheck.h"
#include "support/screens/ScreenKit.h"
#include "support/ui/TipsLine.h"
#include "tutorial/GuideManager.h"

namespace {

using testsupport::ScreenKit;

// The fixture's helpers put this in front of their paths. Calls that go to the kit directly, such
// as TextOf and Type, need the full path.
constexpr std::string_view kSettingPanel = "Setting/";
// SetUp gives this token to the client and to the local web server alike, so gate queries are
// accepted until a test changes the server's side.
constexpr const char* kSettingGateToken = "Tk9x2Qw7Lm3Pz8R";

// The cast allows writing to the loaded table. The panel reads these lists when it opens, so a
// test sets them before OpenPanel.
table::CommonDefine& SettingsCommonRow() { return const_cast<table::CommonDefine&>(*ResManager::Config->GetCommon()); }

// Boots a whole client for each test and points customer service at the local web server. The
// channel, the gate settings and the screen are process-wide, so they are put back afterwards.
class SettingPanelTest : public ::testing::Test {
protected:
    // The boot is here and not in a constructor because ASSERT returns from its function, which a
    // constructor does not allow. The gate's address is known only once the kit's web server runs.
    void SetUp() override {
        ASSERT_TRUE(kit.Boot()) << kit.BootError();
        SdkSettings::CustomerServiceGate = kit.web().BaseUrl() + "/gate.php";
        SdkSettings::CustomerServiceToken = kSettingGateToken;
        kit.web().SetGateToken(kSettingGateToken);
    }
    // The body runs before the members are destroyed, so the saved strings and the client still
    // exist while the statics are put back.
    ~SettingPanelTest() override {
        Setting::ChannelType = ChannelType::Lan;
        ChannelAggregatorSdk::ChannelNumber = 0;
        SdkSettings::CustomerServiceGate = gate;
        SdkSettings::CustomerServiceToken = token;
        engine::Screen::SetResolution(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight, true);
    }

    // Gives the controller also while the panel is closed, which the tests of late replies and of
    // the battle watcher rely on.
    SettingController* Panel() { return UIManager::Instance->GetUI<SettingController>(UIPanel::Setting); }
    void OpenPanel() {
        UIManager::Open(UIPanel::Setting);
        kit.Step(2);
    }
    bool Click(std::string_view path) { return kit.Click(std::string(kSettingPanel) + std::string(path)); }
    // The object's own switch (its row may be hidden around it).
    bool Shown(std::string_view path) {
        // A wrong path fails the test here and then reads as hidden, so the test can go on.
        engine::GameObject* go = kit.Find(std::string(kSettingPanel) + std::string(path));
        EXPECT_NE(go, nullptr) << path;
        return go && go->activeSelf();
    }
    // Sets the switch directly, past the controller, to prepare a state that the controller is
    // then expected to change.
    void Show(std::string_view path, bool shown) {
        kit.Find(std::string(kSettingPanel) + std::string(path))->SetActive(shown);
    }
    engine::Toggle* ToggleAt(std::string_view path) {
        return kit.Find(std::string(kSettingPanel) + std::string(path))->GetComponent<engine::Toggle>();
    }
    SettingSave& Saved() { return SaveManager::Instance->m_setting; }
    SettingDevice& Device() { return SaveManager::Instance->m_device; }
    // The one-button dialog's text while it is open; empty otherwise.
    std::string DialogText() {
        // The empty string lets a case that must show no dialog be compared like the others.
        if (!UIManager::IsOpened(UIPanel::WinOneButton)) return "";
        return kit.TextOf("WinOneButton/Content");
    }
    void CloseDialog() {
        if (UIManager::IsOpened(UIPanel::WinOneButton)) UIManager::Close(UIPanel::WinOneButton);
        kit.Step();
    }
    static std::string Text(std::string_view key) { return Corvane::UILocalize::Get(key); }
    // A field of the per-server settings as the file on disk holds it.
    static int SavedField(const char* field) {
        // The file's name depends on the server the device is on, so the name is asked for instead
        // of written out. Reading the file proves that a value was saved and not only changed in
        // memory.
        const std::string name = SaveManager::PerServerFileName("Saved", SaveManager::Instance->m_device.ServerId);
        auto bytes = engine::Files::ReadBytes(engine::Paths::PersistentDataPath() + "/" + name);
        // A missing file gives -1, which differs from both values of a binding mark, 0 and 1.
        if (!bytes) return -1;
        std::string text(bytes->begin(), bytes->end());
        if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
        return nlohmann::json::parse(text).at(field).get<int>();
    }

    ScreenKit kit;
    // Both members copy the statics while the fixture is constructed, before SetUp overwrites
    // them. The destructor writes these copies back.
    const std::string gate = SdkSettings::CustomerServiceGate;
    const std::string token = SdkSettings::CustomerServiceToken;
};

// ---- the language list -----------------------------------------------------------------------

TEST_F(SettingPanelTest, TheLanguageListIsBuiltOnceFromTheConfiguredLanguagesLeavingOutUnknownValues) {
    // The cases build on each other, so their order matters: the first two must leave the list
    // unbuilt for the third to build it, and the fourth must find it built.
    struct Case {
        std::vector<int32_t> languages;
        bool button;
        std::vector<int32_t> entries;  // the list after this opening
    };
    const Case cases[] = {
        {{}, true, {}},              // builds nothing, keeps the button
        {{0}, false, {}},            // hides the button; 0 names no language
        {{1, 99, 3}, true, {1, 3}},  // 99 left out
        {{2}, true, {1, 3}},         // built once for the panel's life
    };
    for (const Case& c : cases) {
        SettingsCommonRow().Languages = c.languages;
        OpenPanel();
        EXPECT_EQ(Shown("Window/ButtonLanguage"), c.button) << c.languages.size();
        // Only the type numbers are compared, in list order, so both a wrong entry and a wrong
        // position would show.
        std::vector<int32_t> built;
        for (const auto& entry : Panel()->LanList) built.push_back(entry->m_type);
        EXPECT_EQ(built, c.entries);
        UIManager::Close(UIPanel::Setting);
        kit.Step();
    }
    EXPECT_EQ(Panel()->LanList[0]->transform()->Find("Text")->gameObject()->GetComponent<engine::Text>()->text(),
              Text("Language_en"));
    EXPECT_FALSE(Panel()->m_language_template->gameObject()->activeSelf());
}

TEST_F(SettingPanelTest, TheLanguageInUseChangesNothingAnotherIsSavedAndRestartsWithTheChannelsSteps) {
    SettingsCommonRow().Languages = {1, 3};
    OpenPanel();
    ASSERT_TRUE(Click("Window/ButtonLanguage"));
    EXPECT_TRUE(Shown("Language"));
    // The trace starts after the opening, so it holds only what the clicks cause. The language in
    // use must leave it empty.
    SdkTrace trace;
    ASSERT_TRUE(kit.Click(*Panel()->LanList[0]->gameObject()));  // en, in use
    kit.Step(5);
    EXPECT_EQ(Device().Language, LanguageType::en);
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::Setting)) << "no restart";
    EXPECT_EQ(trace.Lines(), std::vector<std::string>{});

    // The log-out step belongs to this channel, so the channel is switched before the second
    // choice.
    Setting::ChannelType = ChannelType::Kelpra_Android;
    // Read before the click, because the restart that follows takes the panel away.
    const auto other = static_cast<LanguageType>(Panel()->LanList[1]->m_type);
    ASSERT_TRUE(kit.Click(*Panel()->LanList[1]->gameObject()));
    // Read straight after the click with no step between, so the language must be on disk before
    // the restart begins.
    const auto bytes =
        engine::Files::ReadBytes(engine::Paths::PersistentDataPath() + "/" + SaveManager::DeviceFileName);
    ASSERT_TRUE(bytes);
    std::string text(bytes->begin(), bytes->end());
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    EXPECT_EQ(nlohmann::json::parse(text).at("Language").get<int>(), static_cast<int>(other));
    const std::vector<std::string> lines = trace.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ChannelAggregatorSdk.Logout()"), lines.end());
    // During the restart the manager itself may be gone, so its pointer is tested before it is
    // asked about the panel.
    EXPECT_TRUE(kit.StepUntil([] { return !UIManager::Instance || !UIManager::IsOpened(UIPanel::Setting); }))
        << "the client restarted";
}

// ---- the switches and the small buttons ---------------------------------------------------------

bool HasLine(const std::vector<std::string>& lines, std::string_view start) {
    // Matches the start of a line only, since the arguments follow the call's name.
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(start); });
}

TEST_F(SettingPanelTest, TheSwitchesAndSmallButtonsDoWhatTheyName) {
    SdkTrace trace;
    OpenPanel();
    // The state before the click is read and not assumed, and the checks only ask that it flips.
    // The On and Off pictures must follow the new state.
    const bool music = AudioManager::Instance->m_battle_music_on();
    ASSERT_TRUE(Click("Window/ButtonMusic"));
    EXPECT_NE(AudioManager::Instance->m_battle_music_on(), music);
    EXPECT_EQ(Shown("Window/ButtonMusic/On"), !music);
    EXPECT_EQ(Shown("Window/ButtonMusic/Off"), music);
    const bool sound = AudioManager::Instance->m_battle_sound_on();
    ASSERT_TRUE(Click("Window/ButtonSound"));
    EXPECT_NE(AudioManager::Instance->m_battle_sound_on(), sound);
    EXPECT_EQ(Shown("Window/ButtonSound/On"), !sound);

    ASSERT_TRUE(Click("Window/Button_CopyID"));
    const std::string id = std::to_string(PlayerSystem::Instance->m_player->m_player_id);
    EXPECT_TRUE(HasLine(trace.Lines(), "Activity.copyTextToClipboard")) << id;
    const std::vector<std::string> tips = testsupport::RootRedTips();
    EXPECT_NE(std::find(tips.begin(), tips.end(), Text("UI_Copy_OK")), tips.end());
    ASSERT_TRUE(Click("Window/ButtonAchi"));
    ASSERT_TRUE(Click("Window/ButtonRank"));
    EXPECT_TRUE(HasLine(trace.Lines(), "PlayGames.ShowAchievementsUI"));
    EXPECT_TRUE(HasLine(trace.Lines(), "PlayGames.ShowLeaderboardUI"));

    // The layout's help button shows the help page of "HelpLink", whose sample text is a page.
    ASSERT_TRUE(Click("Window/ButtonHelp"));
    // The help page lives under its own canvas, not under the settings panel, so it is looked up
    // from the scene. A missing canvas ends in the null check below.
    engine::GameObject* canvas = engine::GameObject::Find("HelpObj/HelpCanvas");
    engine::Transform* page = canvas ? canvas->transform()->Find("Help") : nullptr;
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->gameObject()->activeSelf());
    // Confirms that the sample text is an address before it is compared with the one the web view
    // loads.
    EXPECT_TRUE(engine::Application::IsWebAddress(Text("HelpLink"))) << Text("HelpLink");
    EXPECT_EQ(page->GetComponent<HelpController>()->TempView->url(), Text("HelpLink"));
    ASSERT_TRUE(kit.Click(*page->Find("ButtonClose")->gameObject()));
    EXPECT_FALSE(page->gameObject()->activeSelf());

    ASSERT_TRUE(Click("Window/ButtonRename"));
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::Rename));
    UIManager::Close(UIPanel::Rename);
    kit.Step();
    // Comes last because this button closes the settings panel, and the other buttons need it
    // open.
    ASSERT_TRUE(Click("Window/Button_Rate"));
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Setting));
    EXPECT_TRUE(kit.IsActive("Main/RateView/Rate"));
}

TEST_F(SettingPanelTest, TheAggregatorsLogOutAndBackToTheLogInClearTheBindings) {
    SdkTrace trace;
    Setting::ChannelType = ChannelType::Kelpra_Android;
    ChannelAggregatorSdk::ChannelNumber = 7;
    // The log-out row shows because sub-channel 7, set on the line above, is in this list.
    SettingsCommonRow().NeedLogoutButtonChannelIds = {7};
    OpenPanel();
    ASSERT_TRUE(Shown("Window/LogoutRow"));
    ASSERT_TRUE(Click("Window/LogoutRow/LogoutButton"));
    // The button hides itself once used, while the log-in button below still logs out a second
    // time.
    EXPECT_FALSE(Shown("Window/LogoutRow/LogoutButton"));
    EXPECT_EQ(trace.Lines(), std::vector<std::string>{"ChannelAggregatorSdk.Logout()"});

    // Both marks are set in memory first, so the zeros read from the file afterwards can only come
    // from the reset.
    Saved().LoginGP = 1;
    Saved().LoginTavro = 1;
    ASSERT_TRUE(Click("Window/ButtonBackLogin"));
    EXPECT_EQ(Saved().AccountType, -1);
    EXPECT_EQ(SavedField("LoginGP"), 0);
    EXPECT_EQ(SavedField("LoginTavro"), 0);
    EXPECT_EQ(trace.Lines().back(), "ChannelAggregatorSdk.Logout()");
    EXPECT_TRUE(kit.StepUntil([] { return !UIManager::Instance || !UIManager::IsOpened(UIPanel::Setting); }))
        << "the client restarted";
}

// ---- the rows of each channel ----------------------------------------------------------------

TEST_F(SettingPanelTest, EachChannelShowsItsRows) {
    // The fields up to the marks are what the panel decides from: the channel, the sub-channel,
    // the two lists of sub-channel ids and the saved bindings. The flags are the own switches of
    // the ten objects in the order of the paths below.
    struct Case {
        ChannelType channel;
        int32_t subChannel;
        std::vector<int32_t> openCs;
        std::vector<int32_t> logoutIds;
        int32_t loginGP, loginGC;
        // Tavro row, feedback button, feedback row, Google Play row, Japan row, log-out row,
        // Google Play button and mark, Game Center button and mark.
        std::vector<bool> shown;
    };
    // On Kelpra_Android sub-channel 3 with list {7} loses the feedback button, while an empty list
    // keeps it; KelpraHTM_Android does not look at that list. The log-out row needs the
    // sub-channel in its own list, as 7 in {7}, but not on the Japan channels or Lan. Google
    // Play's button and mark follow loginGP on Tavro_Android, and Game Center's follow loginGC on
    // Tavro_Ios. Elsewhere both keep the layout's state, whatever the marks say.
    const Case cases[] = {
        {ChannelType::Kelpra_Android,
         7,
         {},
         {},
         0,
         0,
         {false, true, true, true, false, false, true, false, true, false}},
        {ChannelType::Kelpra_Android,
         7,
         {7},
         {7},
         0,
         0,
         {false, true, true, true, false, true, true, false, true, false}},
        {ChannelType::Kelpra_Android,
         3,
         {7},
         {7},
         0,
         0,
         {false, false, true, true, false, false, true, false, true, false}},
        {ChannelType::Kelpra_Ios, 3, {7}, {}, 0, 0, {false, false, true, true, false, false, true, false, true, false}},
        {ChannelType::KelpraHTM_Android,
         3,
         {7},
         {3},
         0,
         0,
         {false, true, true, true, false, true, true, false, true, false}},
        {ChannelType::Japan_Android,
         7,
         {7},
         {7},
         0,
         0,
         {false, true, false, false, true, false, true, false, true, false}},
        {ChannelType::Japan_Ios, 7, {}, {}, 1, 1, {false, true, false, false, true, false, true, false, true, false}},
        {ChannelType::Tavro_Android,
         0,
         {},
         {},
         0,
         1,
         {true, true, true, true, false, false, true, false, false, false}},
        {ChannelType::Tavro_Android,
         0,
         {},
         {},
         1,
         0,
         {true, true, true, true, false, false, false, true, false, false}},
        {ChannelType::Tavro_Ios, 0, {}, {}, 1, 0, {true, true, true, true, false, false, false, false, true, false}},
        {ChannelType::Tavro_Ios, 0, {}, {}, 0, 1, {true, true, true, true, false, false, false, false, false, true}},
        {ChannelType::Lan, 7, {7}, {7}, 1, 1, {true, true, true, true, false, false, true, false, true, false}},
    };
    // One opening and closing before the loop, so that every case starts from a closed panel that
    // has been open before.
    OpenPanel();
    UIManager::Close(UIPanel::Setting);
    const char* const paths[] = {"Window/TavroRow",
                                 "Window/FeedbackRow/ButtonFeedback",
                                 "Window/FeedbackRow",
                                 "Window/GooglePlayRow",
                                 "Window/JapanRow",
                                 "Window/LogoutRow",
                                 "Window/GooglePlayRow/ButtonGooglePlay",
                                 "Window/GooglePlayRow/Loged",
                                 "Window/GameCenterRow/ButtonGameCenter",
                                 "Window/GameCenterRow/Loged"};
    // Switches are put back before each case because the panel changes only some of them. Without
    // that, a row hidden by one channel would stay hidden in the next case.
    for (const Case& c : cases) {
        // Back to the layout's visibility.
        for (const char* path : paths)
            Show(path, std::string_view(path) != "Window/JapanRow" && !std::string_view(path).ends_with("Loged"));
        Setting::ChannelType = c.channel;
        ChannelAggregatorSdk::ChannelNumber = c.subChannel;
        SettingsCommonRow().OpenCSChannelIds = c.openCs;
        SettingsCommonRow().NeedLogoutButtonChannelIds = c.logoutIds;
        Saved().LoginGP = c.loginGP;
        Saved().LoginGC = c.loginGC;
        OpenPanel();
        std::vector<bool> shown;
        // Each switch is read by itself, so on the Japan channels the feedback button reads as on
        // inside a row that is off.
        for (const char* path : paths) shown.push_back(Shown(path));
        EXPECT_EQ(shown, c.shown) << "channel " << static_cast<int>(c.channel) << ", sub-channel " << c.subChannel;
        UIManager::Close(UIPanel::Setting);
        kit.Step();
    }
}

TEST_F(SettingPanelTest, TheSecondPublishersBindingActsOnlyOnItsChannels) {
    SdkTrace trace;
    OpenPanel();
    // On the default channel the button does nothing: no call to the publisher's SDK and no
    // request.
    ASSERT_TRUE(Click("Window/TavroRow/ButtonTavro"));
    kit.Step(3);
    EXPECT_EQ(trace.Lines(), std::vector<std::string>{}) << "channel 1";
    EXPECT_TRUE(kit.RequestsOf(4).empty());

    Setting::ChannelType = ChannelType::Tavro_Android;
    // Without a publisher account the click only asks the SDK to bind. The request to the server
    // needs the account that is filled in below.
    ASSERT_TRUE(Click("Window/TavroRow/ButtonTavro"));
    EXPECT_EQ(trace.Lines(), std::vector<std::string>{"TavroSdk.Bind()"}) << "no publisher account yet";

    TavroEventHandle::Ins()->Tavro_UserInfo = {"tavro-77", "tavro-token", ""};
    ASSERT_TRUE(Click("Window/TavroRow/ButtonTavro"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.RequestsOf(4).size() == 1; }));
    EXPECT_NE(kit.RequestsOf(4)[0].text.find("account_type:5;"), std::string::npos) << kit.RequestsOf(4)[0].text;
    EXPECT_NE(kit.RequestsOf(4)[0].text.find("tavro-77"), std::string::npos);
    // The handler is a singleton that outlives this test, so its account is emptied again.
    TavroEventHandle::Ins()->Tavro_UserInfo = {};
}

// ---- the social network's binding --------------------------------------------------------------

TEST_F(SettingPanelTest, TheSocialNetworksResultTableAndTheButtonsRefreshedAfterEachReply) {
    testsupport::FacebookDouble facebook;
    // Declared after the double and so destroyed before it.
    SdkService<facebook::FacebookSdk>::Install use(facebook);
    OpenPanel();
    // The whole table runs with the panel closed, so each refresh must reach a panel that is not
    // on screen.
    UIManager::Close(UIPanel::Setting);
    kit.Step();
    struct Case {
        int64_t errcode;
        const char* tip;  // nullptr: no dialog
    };
    // The code -7 has no dialog of its own. The success case comes first, so the refusals after it
    // must also take the saved mark from 1 back to 0.
    const Case cases[] = {{0, "Bind_Tip_1"},  {-1, "Bind_Tip_2"}, {-2, "Bind_Tip_3"},
                          {-3, "Bind_Tip_4"}, {-4, "Bind_Tip_5"}, {-7, nullptr}};
    for (const Case& c : cases) {
        kit.game().SetBindErrcode(c.errcode);
        // A bound mark the reply's refresh must take back off (nothing else sets LoginTavro here).
        Saved().LoginTavro = 0;
        Show("Window/TavroRow/Loged", true);
        // A refusal signs the social network out: each case signs in again.
        facebook.SignIn("fb-77", "fb-token");
        // Taken before the click, so the wait below is for this case's answer and not for an
        // earlier one.
        const size_t sent = kit.RequestsOf(4).size();
        // Called directly, since a closed panel has no button to click.
        Panel()->OnclickFackbook();
        ASSERT_TRUE(kit.StepUntilAnswered(4, sent + 1)) << c.errcode;
        kit.Step(3);
        EXPECT_EQ(DialogText(), c.tip ? Text(c.tip) : "") << c.errcode;
        EXPECT_FALSE(Shown("Window/TavroRow/Loged")) << "refreshed with the panel closed, " << c.errcode;
        EXPECT_EQ(Saved().LoginFB, c.errcode == 0 ? 1 : 0) << c.errcode;
        CloseDialog();
    }
    // The sign-in itself failing answers 1: nothing shows and nothing is sent.
    facebook.token.reset();
    // The count is compared after a few steps, which give a request sent by mistake the time to
    // show up.
    const size_t sent = kit.RequestsOf(4).size();
    Panel()->OnclickFackbook();
    kit.Step(5);
    EXPECT_EQ(DialogText(), "");
    EXPECT_EQ(kit.RequestsOf(4).size(), sent);
}

// ---- the password pages (channels 8 and 9) ---------------------------------------------------

TEST_F(SettingPanelTest, ThePasswordPagesRefuseWithoutSendingThenTheSdksAnswerShowsTheResult) {
    testsupport::PublisherDouble sdk;
    // Watches for the password in what the client writes. The result page may show it, but the
    // saved files and the SDK trace may not hold it.
    testsupport::SecrecyCheck secrecy({"Pw-secret-77"});
    SdkTrace trace;
    // Set before the opening, because the Japan row is shown only on its channels.
    Setting::ChannelType = ChannelType::Japan_Android;
    BrevikEventHandle::Ins()->BV_UserInfo.uid = "brevik-5";
    OpenPanel();
    ASSERT_TRUE(Click("Window/JapanRow/Button_JapanChangePwd"));
    EXPECT_TRUE(Shown("Pages/Obj_Inhert")) << "no password set yet";
    ASSERT_TRUE(Click("Pages/Obj_Inhert/Button_InhertNext"));
    EXPECT_FALSE(Shown("Pages/Obj_Inhert"));
    ASSERT_TRUE(Shown("Pages/Obj_ChangePwd"));
    // The two entries differ by design, so that both refusals can be tried without typing again.
    kit.Type("Setting/Pages/Obj_ChangePwd/Input_PwdFirst", "Pw-secret-77");
    kit.Type("Setting/Pages/Obj_ChangePwd/Input_PwdAgain", "Pw-secret-78");
    struct Refusal {
        bool check;
        const char* tip;
    };
    // The passwords differ in both rounds, yet the first one complains about the unticked box: the
    // box is tested before the entries are compared.
    for (const Refusal& r : {Refusal{false, "UI_ModifyPassword"}, Refusal{true, "UI_Password_Different"}}) {
        // A click flips the toggle, so it is clicked only when it does not already have the wanted
        // state.
        if (ToggleAt("Pages/Obj_ChangePwd/Toggle_Check")->isOn() != r.check) {
            ASSERT_TRUE(Click("Pages/Obj_ChangePwd/Toggle_Check"));
        }
        ASSERT_TRUE(Click("Pages/Obj_ChangePwd/Button_Comfirm"));
        kit.Step();
        const std::vector<std::string> tips = testsupport::RootRedTips();
        EXPECT_NE(std::find(tips.begin(), tips.end(), Text(r.tip)), tips.end()) << r.tip;
    }
    // Leaves a few frames for a request that should not have been sent.
    kit.Step(5);
    EXPECT_TRUE(kit.RequestsOf(5).empty());
    for (const auto& call : sdk.Calls()) EXPECT_NE(call.method, "VisitorsModelChangePassWords");

    engine::InputField* again =
        kit.Find("Setting/Pages/Obj_ChangePwd/Input_PwdAgain")->GetComponent<engine::InputField>();
    // The field still holds the entry that did not match, so it is emptied before the right one is
    // typed.
    again->SetText("");
    kit.Type("Setting/Pages/Obj_ChangePwd/Input_PwdAgain", "Pw-secret-77");
    ASSERT_TRUE(Click("Pages/Obj_ChangePwd/Button_Comfirm"));
    bool asked = false;
    for (const auto& call : sdk.Calls()) asked = asked || call.method == "VisitorsModelChangePassWords";
    EXPECT_TRUE(asked);
    // The SDK's answer, as it arrives at the listener's object.
    engine::Messages::Post("BrevikEventHandle", "onChangePwdS", "Pw-secret-77");
    // The click above only asks the SDK. The server hears of the change after the SDK's answer has
    // been posted.
    ASSERT_TRUE(kit.StepUntil([&] { return kit.RequestsOf(5).size() == 1; }));
    EXPECT_FALSE(Shown("Pages/Obj_ChangePwd"));
    EXPECT_TRUE(Shown("Pages/Obj_ChangeResult1"));
    EXPECT_EQ(kit.TextOf("Setting/Pages/Obj_ChangeResult1/Text_Account1"), "brevik-5");
    EXPECT_EQ(kit.TextOf("Setting/Pages/Obj_ChangeResult1/Text_Pwd1"), "Pw-secret-77");
    // The same count must come back from the server in the log-in reply checked at the end.
    EXPECT_EQ(AccountSystem::Instance->m_changeTokenCount, 1);
    ASSERT_TRUE(Click("Pages/Obj_ChangeResult1/Button_ResultCancel1"));
    EXPECT_FALSE(Shown("Pages/Obj_ChangeResult1"));
    // With a password set the row's button shows it again.
    ASSERT_TRUE(Click("Window/JapanRow/Button_JapanChangePwd"));
    EXPECT_TRUE(Shown("Pages/Obj_ChangeResult1"));
    EXPECT_EQ(kit.TextOf("Setting/Pages/Obj_ChangeResult1/Text_Pwd1"), "Pw-secret-77");

    // The next log-in's reply carries the change count.
    Setting::ChannelType = ChannelType::Lan;
    // Counted before the reload, so the wait ends on the new log-in's answer and not on the one
    // from the boot.
    const size_t logins = kit.AnswersOf(2).size();
    ClientRoot::ReloadLevel();
    ASSERT_TRUE(kit.StepUntil(
        [&] {
            // The log-in may wait for its enter button, so it is pressed on each try for as long
            // as it is shown.
            kit.client().PressEnterIfShown();
            return kit.AnswersOf(2).size() > logins;
        },
        std::chrono::seconds(20)));
    EXPECT_NE(kit.AnswersOf(2).back().text.find("change_token_count:1;"), std::string::npos)
        << kit.AnswersOf(2).back().text;
    // The trace is held in memory, so its lines are handed over before the search of the data
    // folder.
    secrecy.AddLines(trace.Lines(), "SdkTrace");
    EXPECT_EQ(secrecy.Leaks(engine::Paths::PersistentDataPath()), std::vector<std::string>{});
}

// ---- customer service ------------------------------------------------------------------------

TEST_F(SettingPanelTest, TheGateQueryArrivesWholeInKeyOrderAndTheBrowserOpensTheSameAddress) {
    testsupport::SecrecyCheck secrecy({kSettingGateToken});
    base::LogCapture log;
    // An ampersand and a space in the name would split or break the address if they were not
    // encoded.
    PlayerSystem::Instance->m_player->m_name = "a&b c";
    const std::string playerId = std::to_string(PlayerSystem::Instance->m_player->m_player_id);
    // The list of opened addresses is shared by the whole process, so the test compares with the
    // count at its start.
    const size_t opened = engine::Application::openedUrls().size();
    OpenPanel();
    ASSERT_TRUE(Click("Window/FeedbackRow/ButtonFeedback"));
    ASSERT_TRUE(kit.StepUntil([&] { return engine::Application::openedUrls().size() == opened + 1; }));
    const auto queries = kit.web().GateQueries();
    ASSERT_EQ(queries.size(), 1u);
    std::vector<std::string> keys;
    for (const auto& [key, value] : queries[0]) keys.push_back(key);
    // The server keeps the pairs in the order of arrival, so this compares both the set of keys
    // and their order.
    EXPECT_EQ(keys, (std::vector<std::string>{"token", "pid", "uos", "platform", "deviceId", "lang", "sid", "sname",
                                              "uid", "uname", "uversion", "upayfee", "uphoto", "account", "ulv"}));
    // Gives the first value under the key, or an empty string when the key is absent.
    const auto value = [&](const char* key) {
        for (const auto& [k, v] : queries[0])
            if (k == key) return v;
        return std::string();
    };
    EXPECT_EQ(value("uid"), playerId) << "no second-publisher account";
    EXPECT_EQ(value("account"), playerId);
    EXPECT_EQ(value("uname"), "a&b c");
    EXPECT_EQ(value("pid"), "g_qwpn");
    EXPECT_EQ(value("platform"), "googleplay");
    EXPECT_EQ(value("uos"), "Android");
    EXPECT_EQ(value("lang"), "en");
    // Encodes again what the server received. An equal address proves that the browser got the
    // same fields in the same order and that nothing was lost on the way.
    engine::WebForm sent;
    for (const auto& [k, v] : queries[0]) sent.AddField(k, v);
    EXPECT_EQ(engine::Application::openedUrls().back(), SdkSettings::CustomerServiceGate + "?" + sent.Encode());
    // The name's ampersand becomes %26 and its space %20, so it stays one value.
    EXPECT_NE(engine::Application::openedUrls().back().find("uname=a%26b%20c&"), std::string::npos);
    EXPECT_TRUE(log.Contains(std::string("customer service reply: ") + server::TestWebServer::kGateAnswer));
    // The log shows the address with the token's value left empty, while the request and the
    // browser's address carry the real one.
    EXPECT_TRUE(log.Contains("customer service: " + SdkSettings::CustomerServiceGate + "?token=&pid=g_qwpn&"));
    EXPECT_EQ(secrecy.Leaks(engine::Paths::PersistentDataPath()), std::vector<std::string>{});
}

TEST_F(SettingPanelTest, AFailedGateQueryOrAPanelClosedBeforeTheReplyOpensNothing) {
    base::LogCapture log;
    const size_t opened = engine::Application::openedUrls().size();
    OpenPanel();
    // Changes only the server's side, so the client's unchanged token is now refused.
    kit.web().SetGateToken("another-token-1");
    ASSERT_TRUE(Click("Window/FeedbackRow/ButtonFeedback"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.web().GateQueries().size() == 1; }));
    // The refusal still travels back through a web worker after the server has noted the query.
    EXPECT_TRUE(kit.StepUntil([&] { return log.Contains("customer service error: "); })) << "the error is logged";
    EXPECT_EQ(engine::Application::openedUrls().size(), opened) << "refused with 403";

    kit.web().SetGateToken(kSettingGateToken);
    // The delay leaves time to close the panel while the query is still under way.
    kit.web().SetGateDelay(std::chrono::milliseconds(300));
    ASSERT_TRUE(Click("Window/FeedbackRow/ButtonFeedback"));
    ASSERT_TRUE(Click("Window/ButtonClose"));
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Setting));
    // The query reaches the server although the panel is closed, so what must not happen is only
    // the opening at the reply.
    ASSERT_TRUE(kit.StepUntil([&] { return kit.web().GateQueries().size() == 2; }));
    // The condition is never true, so this runs for the full 800 ms, longer than the 300 ms delay,
    // and the late reply has time to arrive.
    kit.StepUntil([] { return false; }, std::chrono::milliseconds(800));
    EXPECT_EQ(engine::Application::openedUrls().size(), opened) << "the reply came after the close";
}

TEST_F(SettingPanelTest, TheAggregatorsCentreOpensWithTheRoleOnItsChannelsBeforeTheGateQuery) {
    SdkTrace trace;
    Setting::ChannelType = ChannelType::KelpraHTM_Ios;
    OpenPanel();
    ASSERT_TRUE(Click("Window/FeedbackRow/ButtonFeedback"));
    // Read straight after the click with no step between: the aggregator's centre opens at once,
    // and the gate query is waited for afterwards.
    const std::vector<std::string> lines = trace.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("ChannelAggregatorSdk.enterYunKeFuCenter(")) << lines[0];
    EXPECT_NE(lines[0].find("无"), std::string::npos);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.web().GateQueries().size() == 1; }));
}

// ---- the record-id box -----------------------------------------------------------------------

TEST_F(SettingPanelTest, TheRecordBoxOpensEmptyFromItsButtonAndWithTheSharedId) {
    OpenPanel();
    ASSERT_TRUE(Click("Window/ButtonRec"));
    EXPECT_TRUE(Shown("WinRec"));
    EXPECT_EQ(kit.Find("Setting/WinRec/Input")->GetComponent<engine::InputField>()->text(), "");
    ASSERT_TRUE(Click("WinRec/ButtonCancel"));
    UIManager::Close(UIPanel::Setting);
    kit.Step();

    GuideManager::Instance->excuted.push_back(ShareManager::kRecordGuide);
    // The panel was closed above, so it is the shared id itself that must open the panel and its
    // box.
    ShareManager::Instance->OnReceiveRid("41234");
    ASSERT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::Setting); }));
    EXPECT_TRUE(Shown("WinRec"));
    EXPECT_EQ(kit.Find("Setting/WinRec/Input")->GetComponent<engine::InputField>()->text(), "41234");
}

// ---- the graphics quality --------------------------------------------------------------------

class SettingQualityTest : public SettingPanelTest {
protected:
    // The device size, the current resolution and the controller's stored native size are set
    // together. The levels are worked out from the native size, so a stale value there would give
    // the sizes of the case before.
    void Screen(int32_t width, int32_t height) {
        engine::Screen::SetDeviceSize(width, height);
        engine::Screen::SetResolution(width, height, true);
        DeviceController::s_ScreenWidth = width;
        DeviceController::s_ScreenHeight = height;
    }
    // Chooses the level's toggle in the window and confirms.
    void Choose(const char* toggle) {
        // A failed ASSERT in this helper leaves only the helper, and the test then goes on to its
        // own checks.
        ASSERT_TRUE(Click("Window/ButtonQuality"));
        ASSERT_TRUE(Shown("Quality"));
        // The group allows no toggle at all, so clicking one that is already on would turn the
        // choice off.
        if (!ToggleAt(std::string("Quality/") + toggle)->isOn()) {
            ASSERT_TRUE(Click(std::string("Quality/") + toggle));
        }
        ASSERT_TRUE(Click("Quality/ButtonOK"));
        kit.Step(3);
    }
    std::pair<int32_t, int32_t> Size() const { return {engine::Screen::width(), engine::Screen::height()}; }
};

TEST_F(SettingQualityTest, TheWindowsLevelsSetTheResolutionFromTheNativeSize) {
    struct Case {
        int32_t width, height;
        const char* toggle;
        int32_t level;
        std::pair<int32_t, int32_t> size;
    };
    // The levels aim at widths of 1364, 1080, 720 and 640, and the height keeps the native ratio
    // with its fraction cut off. Medium on 1920 by 1080 gives 1080 * 1080 / 1920 = 607.5, so 607.
    // High on 1365 by 768 gives 767.4, so 767, while a screen of 1364 or less keeps its size.
    const Case cases[] = {
        {1364, 768, "High", 3, {1364, 768}},    {1365, 768, "High", 3, {1364, 767}},
        {1920, 1080, "Medium", 2, {1080, 607}}, {1920, 1080, "Low", 1, {720, 405}},
        {1920, 1080, "VeryLow", 4, {640, 360}}, {1920, 1080, "High", 3, {1364, 767}},
        {2340, 1080, "High", 3, {1364, 629}},   {2340, 1080, "Medium", 2, {1080, 498}},
        {2340, 1080, "Low", 1, {720, 332}},     {2340, 1080, "VeryLow", 4, {640, 295}},
        {1280, 720, "High", 3, {1280, 720}},    {1280, 720, "Medium", 2, {1080, 607}},
    };
    // Indexed by the saved level. The numbers do not run in order of quality: 4 is the lowest
    // setting, below 1, and index 0 is never used by the cases.
    const char* const labels[] = {"", "UI_Setting_Graphics_Low", "UI_Setting_Graphics_Medium",
                                  "UI_Setting_Graphics_High", "UI_Setting_Graphics_TooLow"};
    OpenPanel();
    for (const Case& c : cases) {
        Screen(c.width, c.height);
        Choose(c.toggle);
        EXPECT_EQ(Size(), c.size) << c.width << " " << c.toggle;
        EXPECT_EQ(Device().QualityLevel, c.level);
        EXPECT_FALSE(Shown("Quality"));
        EXPECT_EQ(kit.TextOf("Setting/Window/ButtonQuality/Text"), Text("UI_Setting_Graphics") + Text(labels[c.level]));
    }
}

TEST_F(SettingQualityTest, ClosingThePanelInTheFrameOfTheChoiceLeavesNoCameraOff) {
    Screen(1920, 1080);
    OpenPanel();
    // The list holds only cameras that are on, so one left off after the change would lower the
    // count.
    const size_t cameras = engine::Camera::allCameras().size();
    ASSERT_GT(cameras, 0u);
    ASSERT_TRUE(Click("Window/ButtonQuality"));
    if (!ToggleAt("Quality/Medium")->isOn()) {
        ASSERT_TRUE(Click("Quality/Medium"));
    }
    // Handler and close run without a step between them, so the panel goes while the change of
    // resolution is still under way. The new size must arrive all the same.
    Panel()->OnclickQualityOK();
    UIManager::Close(UIPanel::Setting);
    kit.Step(3);
    EXPECT_EQ(Size(), (std::pair<int32_t, int32_t>{1080, 607}));
    EXPECT_EQ(engine::Camera::allCameras().size(), cameras);
}

TEST_F(SettingQualityTest, NoToggleOnChangesNeitherLevelNorResolutionButClosesTheWindow) {
    Screen(1920, 1080);
    // Saved before the opening, so that the quality window comes up with Medium on.
    Device().QualityLevel = 2;
    OpenPanel();
    ASSERT_TRUE(Click("Window/ButtonQuality"));
    EXPECT_TRUE(ToggleAt("Quality/Medium")->isOn());
    ASSERT_TRUE(Click("Quality/Medium"));  // off again: the group lets it
    ASSERT_TRUE(Click("Quality/ButtonOK"));
    kit.Step(3);
    // The saved level is kept although the window showed nothing chosen when it was confirmed.
    EXPECT_EQ(Device().QualityLevel, 2);
    EXPECT_EQ(Size(), (std::pair<int32_t, int32_t>{1920, 1080}));
    EXPECT_FALSE(Shown("Quality"));
}

TEST_F(SettingQualityTest, TheWatchersSwitchActsOnlyOnAScreenAtLeastThatWideAlsoWithThePanelClosed) {
    // The panel never opened: the battle watcher reaches it all the same.
    struct Case {
        int32_t width, height, quality;
        std::pair<int32_t, int32_t> size;
    };
    // The switch compares the native width with the level's: 1280 is below 1364 and 700 is below
    // 720, so those two screens stay as they are.
    const Case cases[] = {
        {1280, 720, 3, {1280, 720}},  // narrower than 1364: nothing
        {1280, 720, 2, {1080, 607}},  // the algorithm applies 1080 on a 1280-wide screen
        {1920, 1080, 3, {1364, 767}}, {1920, 1080, 4, {640, 360}}, {700, 400, 1, {700, 400}},
    };
    for (const Case& c : cases) {
        Screen(c.width, c.height);
        Panel()->SwitchResolution(c.quality);
        kit.Step(3);
        EXPECT_EQ(Size(), c.size) << c.width << " " << c.quality;
    }
    // The watcher's end: the saved level differs from the one it lowered to.
    Screen(1920, 1080);
    // The saved level is Medium and the watcher has gone down to Low. At its end it must return to
    // the saved one, which is 1080 by 607 on this screen.
    Device().QualityLevel = 2;
    auto* watcher = engine::GameObject::Create("Watcher")->AddComponent<GameQuality>();
    watcher->Begin();
    // Setting the field stands for a drop during the battle without changing the screen, which is
    // still 1920 wide. The size checked below therefore comes from End.
    watcher->quality = Quality::Low;
    watcher->End();
    kit.Step(3);
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Setting));
    EXPECT_EQ(Size(), (std::pair<int32_t, int32_t>{1080, 607}));
}

TEST_F(SettingQualityTest, TheAutomaticQualityAndNotchSwitchesSaveAndTheNotchMovesTheInsets) {
    OpenPanel();
    ASSERT_TRUE(Click("Window/ToggleAutoQuality"));
    // The switch starts on, so one click turns it off.
    EXPECT_FALSE(Device().AutoQuality);
    ASSERT_TRUE(Click("Window/Toggle_Fringe"));
    EXPECT_TRUE(Device().IsFringe);
    auto* panels = kit.Find("UIRoot/UIpanel")->GetComponent<engine::RectTransform>();
    auto* backdrop = kit.Find("UIRoot/Guide/BlackGround")->GetComponent<engine::RectTransform>();
    // With the notch on, both sides move inward by 90: the left edge by a positive offset, the
    // right edge by a negative one.
    EXPECT_EQ(panels->offsetMin(), engine::Vector2(90, 0));
    EXPECT_EQ(panels->offsetMax(), engine::Vector2(-90, 0));
    ASSERT_TRUE(Click("Window/Toggle_Fringe"));
    EXPECT_FALSE(Device().IsFringe);
    EXPECT_EQ(panels->offsetMin(), engine::Vector2(0, 0));
    EXPECT_EQ(panels->offsetMax(), engine::Vector2(0, 0));
    // The guide's backdrop is not flush with the screen. With the notch off it reaches 300 beyond
    // it on each side.
    EXPECT_EQ(backdrop->offsetMin(), engine::Vector2(-300, 0));
    EXPECT_EQ(backdrop->offsetMax(), engine::Vector2(300, 0));
    const auto bytes =
        engine::Files::ReadBytes(engine::Paths::PersistentDataPath() + "/" + SaveManager::DeviceFileName);
    ASSERT_TRUE(bytes);
    std::string text(bytes->begin(), bytes->end());
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    const auto saved = nlohmann::json::parse(text);
    EXPECT_FALSE(saved.at("AutoQuality").get<bool>());
    // The notch was switched on and off again, so the file must hold the last state and not the
    // first change.
    EXPECT_FALSE(saved.at("IsFringe").get<bool>());
}

// ---- bindings against the server (channel 10) ------------------------------------------------

TEST_F(SettingPanelTest, AGooglePlayBindingOnTheStoreChannelIsSavedAndRefreshesTheClosedPanel) {
    testsupport::GameServicesDouble games;
    SdkService<gameservices::GameServicesSdk>::Install use(games);
    games.authenticateAnswer = true;
    // Built from the double's identity token, which must not turn up in the saved files or in the
    // trace.
    testsupport::SecrecyCheck secrecy({games.idToken});
    SdkTrace trace;
    // Channel and mark are set before the opening, since the choice between the button and the
    // mark is made from them.
    Setting::ChannelType = ChannelType::Tavro_Android;
    Saved().LoginGP = 0;
    OpenPanel();
    EXPECT_TRUE(Shown("Window/GooglePlayRow/ButtonGooglePlay"));
    ASSERT_TRUE(Click("Window/GooglePlayRow/ButtonGooglePlay"));
    // Closed right after the click, with no step between, so the reply finds the panel gone from
    // the screen.
    UIManager::Close(UIPanel::Setting);
    ASSERT_TRUE(kit.StepUntilAnswered(4, 1));
    kit.Step(3);
    EXPECT_NE(kit.RequestsOf(4)[0].text.find("account_type:2;"), std::string::npos) << kit.RequestsOf(4)[0].text;
    EXPECT_EQ(DialogText(), Text("Bind_Tip_1"));
    // Read from the file, so the binding is known to be saved and not only shown.
    EXPECT_EQ(SavedField("LoginGP"), 1);
    EXPECT_FALSE(Shown("Window/GooglePlayRow/ButtonGooglePlay")) << "refreshed while closed";
    EXPECT_TRUE(Shown("Window/GooglePlayRow/Loged"));
    CloseDialog();

    kit.game().SetBindErrcode(-3);
    OpenPanel();
    // Called directly, because after the successful binding the button is hidden behind its mark.
    Panel()->OnclickGooglePlay();
    ASSERT_TRUE(kit.StepUntilAnswered(4, 2));
    kit.Step(3);
    // The same code -3 gives another text here than in the social network's table, which shows
    // Bind_Tip_4 for it.
    EXPECT_EQ(DialogText(), Text("Bind_Tip_7"));
    // A refusal takes the saved mark back off, and the button returns in its place.
    EXPECT_EQ(SavedField("LoginGP"), 0);
    EXPECT_TRUE(Shown("Window/GooglePlayRow/ButtonGooglePlay"));
    secrecy.AddLines(trace.Lines(), "SdkTrace");
    EXPECT_EQ(secrecy.Leaks(engine::Paths::PersistentDataPath()), std::vector<std::string>{});
}

}  // namespace
