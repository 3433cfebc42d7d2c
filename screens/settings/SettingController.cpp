/*
 * Runs the settings panel: sound, language, graphics quality, screen fringe, account binding,
 * password pages and customer service. Build creates the node tree, Start connects the buttons,
 * and each Open refreshes what depends on the player, the saves and the channel. Handlers change
 * the shared device record in the save manager, then save it and update the screen. The channel
 * number decides which account rows appear and what some buttons do. Changing language or going
 * back to the log-in reloads the whole level, while resolution changes and the customer service
 * request run as coroutines.
 */
#include "screens/settings/SettingController.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/Log.h"
#include "battle/session/panels/MainRecPanel.h"
#include "config/CommonRules.h"
#include "config/Config.h"
#include "core/AudioManager.h"
#include "core/ClientRoot.h"
#include "core/DeviceManager.h"
#include "core/LanguageType.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/ScreenResolution.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/XCopyStr.h"
#include "core/ui/DialogArgs.h"
#include "core/ui/ListWidgets.h"
#include "core/ui/UIManager.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/SystemInfo.h"
#include "engine/Transform.h"
#include "engine/Waits.h"
#include "engine/Web.h"
#include "engine/WebRequest.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "museum/MuseumSystem.h"
#include "net/login/AccountSystem.h"
#include "player/Accessors.h"
#include "player/PlayerSystem.h"
#include "screens/common/FringeInsets.h"
#include "screens/common/ServiceRole.h"
#include "screens/heroes/ScreenParts.h"
#include "screens/main/MainController.h"
#include "services/ChannelSdks.h"
#include "services/PlatformServiceManager.h"
#include "services/SdkEventHandles.h"
#include "services/publisher/BrevikSdk.h"

using screenparts::SetShown;
using screenparts::SetText;
using screenparts::TipsRedText;

namespace {

// The channel is compared as a plain number throughout. Channels 4 to 7 and 8 to 9 form the two
// groups below; 10 and 11 belong to neither and are tested one by one where they matter.
int32_t Channel() { return static_cast<int32_t>(Setting::ChannelType); }
bool AggregatorChannel() { return Channel() >= 4 && Channel() <= 7; }
bool PublisherChannel() { return Channel() == 8 || Channel() == 9; }

const table::CommonDefine* CommonRow() { return ResManager::Config ? ResManager::Config->GetCommon() : nullptr; }
using accessors::LoadedPlayer;
// Points into the save manager's own record, so writing through it changes memory only and needs
// SaveDevice to be kept. It is null while there is no save manager, and callers must check for
// that.
SettingDevice* Device() { return SaveManager::Instance ? &SaveManager::Instance->m_device : nullptr; }
SettingSave* Saved() { return SaveManager::Instance ? &SaveManager::Instance->m_setting : nullptr; }
void SaveDevice() {
    if (SaveManager::Instance) SaveManager::Instance->SaveDevice();
}

// Gives null for a null argument and for an object at the top of the tree. The channel rules use
// it to hide a whole row, button and bound mark together, where hiding the button alone would
// leave the mark.
engine::GameObject* ParentOf(engine::Transform* t) {
    engine::Transform* parent = t ? t->parent() : nullptr;
    return parent ? parent->gameObject() : nullptr;
}
engine::GameObject* ParentOf(engine::Component* c) { return ParentOf(c ? c->transform() : nullptr); }
engine::GameObject* ParentOf(engine::GameObject* go) { return ParentOf(go ? go->transform() : nullptr); }

template <class F>
void OnClick(engine::Button* button, engine::Component* owner, F action) {
    // A button absent from the layout is skipped. The listener is bound to the owner's Life
    // because the actions capture the panel and must not outlive it.
    if (button) button->onClick.AddListener(std::move(action), owner->Life());
}

// The result dialog of a binding, with the localised text of its key.
void ShowBindResult(const char* key) {
    if (UIManager::Instance) UIManager::Open<UIPanel::WinOneButton>({.message = Corvane::UILocalize::Get(key)});
}

// The social network's result table: 0 and −1 to −4; any other code (1: the sign-in failed) shows
// nothing.
void FacebookBindResult(int32_t code) {
    static const char* const kTips[] = {"Bind_Tip_1", "Bind_Tip_2", "Bind_Tip_3", "Bind_Tip_4", "Bind_Tip_5"};
    // The range test protects the table index: code 0 reads "Bind_Tip_1" and −4 reads
    // "Bind_Tip_5", the last of the five.
    if (code <= 0 && code >= -4) ShowBindResult(kTips[-code]);
}

// Level 1 to 4's label key; empty outside.
std::string_view QualityLabel(int32_t level) {
    switch (level) {
        case 1: return "UI_Setting_Graphics_Low";
        case 2: return "UI_Setting_Graphics_Medium";
        case 3: return "UI_Setting_Graphics_High";
        case 4: return "UI_Setting_Graphics_TooLow";
        default: return {};
    }
}

// The level numbers are not in order of quality: 4 is the lowest, below 1. Compare levels only for
// equality. An unknown level gives 0, which SwitchResolution takes as "do nothing".
int32_t QualityWidth(int32_t level) {
    switch (level) {
        case 1: return SettingController::kLowWidth;
        case 2: return SettingController::kMediumWidth;
        case 3: return SettingController::kHighWidth;
        case 4: return SettingController::kVeryLowWidth;
        default: return 0;
    }
}

// The height that keeps the screen's aspect at `width`, from the resolution in force now.
int32_t HeightAt(int32_t width) {
    const int32_t current = engine::Screen::width();
    // At 1920 by 1080, a width of 1280 gives 1080 * 1280 / 1920 = 720. Multiplying first matters,
    // since 1280 / 1920 is 0 in integers. A current width of 0 would divide by zero, so the height
    // is then returned unchanged.
    return current > 0 ? engine::Screen::height() * width / current : engine::Screen::height();
}

// The resolution routine runs on the panel manager's object, which is always active, so that
// neither a closed panel nor a close in the frame between stops it with its cameras still off.
void StartResolution(int32_t width, int32_t height) {
    if (!UIManager::Instance) return;
    UIManager::Instance->StartCoroutine(ScreenResolution::Shared().Change(width, height, true));
}

std::string GatePlatform() {
    switch (engine::SystemInfo::Current().platform) {
        case engine::RuntimePlatform::Android: return "googleplay";
        case engine::RuntimePlatform::IPhonePlayer: return "appstore";
        default: return "windows";
    }
}

// A text with the gate token's value (as it stands and as the query writes it) left out.
std::string WithoutToken(std::string text) {
    const std::string& token = SdkSettings::CustomerServiceToken;
    // An empty search text matches at every position, so without this return the loop below would
    // keep inserting asterisks.
    if (token.empty()) return text;
    for (const std::string& form : {engine::WebForm::Escape(token), token}) {
        // The search resumes after the three asterisks just written, so the replacement is never
        // scanned again. Otherwise a token made of asterisks could keep the loop running for ever.
        for (size_t at = text.find(form); at != std::string::npos; at = text.find(form, at + 3))
            text.replace(at, form.size(), "***");
    }
    return text;
}

}  // namespace

// ---- SetLanguage ---------------------------------------------------------------------------------

void SetLanguage::Awake() {
    if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener([this] { OnClick(); }, Life());
}

// Picking the language already in use does nothing, which avoids a needless restart. Otherwise the
// choice is saved before the level reloads, so that it is already on record when the game starts
// again.
void SetLanguage::OnClick() {
    SettingDevice* device = Device();
    if (!device || static_cast<int32_t>(device->Language) == m_type) return;
    device->Language = static_cast<LanguageType>(m_type);
    SaveDevice();
    ClientRoot::ReloadLevel();
    channelsdk::AfterRestart(Channel());
}

// ---- the layout ----------------------------------------------------------------------------------

void SettingController::Build(engine::UINode& root) {
    root.Stretch();
    engine::UINode window = root.Image("Window", "bg_window").Size(1200, 700);
    // A grid of buttons, each at its own place so a finger reaches every one.
    int32_t cell = 0;
    // Cells fill six to a row in the order of the calls: cell 7 lands in column 1 of row 1, at x =
    // -500 + 200 = -300 and y = 250 - 110 = 140. Inserting a call moves every later button by one
    // cell.
    const auto place = [&cell](engine::UINode node) -> engine::UINode {
        const float x = static_cast<float>(-500 + 200 * (cell % 6));
        const float y = static_cast<float>(250 - 110 * (cell / 6));
        ++cell;
        node.Size(180, 90).Pos(x, y);
        return node;
    };
    window.Text("PlayerId", "", 26).Size(400, 50).Pos(0, 320).Raycast(false);
    for (const char* name : {"ButtonMusic", "ButtonSound"}) {
        engine::UINode button = place(window.Button(name, "btn_blue"));
        button.Image("On", "switch_on").Size(60, 40).Raycast(false);
        button.Image("Off", "switch_off").Size(60, 40).Raycast(false);
    }
    place(window.Button("ButtonAchi", "btn_blue", "UI_Setting_Achievement"));
    place(window.Button("ButtonRank", "btn_blue", "UI_Setting_Rank"));
    place(window.Button("ButtonRename", "btn_blue", "UI_Setting_Rename"));
    place(window.Button("ButtonLanguage", "btn_blue", "UI_Setting_Language"));
    place(window.Button("ButtonRate", "btn_blue", "UI_Rate"));
    place(window.Button("Button_Rate", "btn_blue", "UI_Rate"));
    // The button and its bound mark are children of one row node, so code can hide the row through
    // the button's parent. The mark starts hidden and is shown by RefreshBindButton once the
    // account is bound.
    const auto row = [&window, &place](const char* name, const char* button, const char* label, bool marked) {
        engine::UINode node = place(window.Child(name));
        node.Button(button, "btn_yellow", label).Size(180, 90);
        if (marked) node.Image("Loged", "bound_mark").Size(180, 90).Raycast(false).Active(false);
    };
    row("TavroRow", "ButtonTavro", "UI_Setting_Tavro", true);
    row("GooglePlayRow", "ButtonGooglePlay", "UI_GooglePlay", true);
    row("GameCenterRow", "ButtonGameCenter", "UI_GameCenter", true);
    row("FeedbackRow", "ButtonFeedback", "UI_Setting_Service", false);
    row("JapanRow", "Button_JapanChangePwd", "UI_Setting_Inherit", false);
    // Stays hidden unless ApplyChannelRules finds a publisher channel.
    window.Find("JapanRow").Active(false);
    row("LogoutRow", "LogoutButton", "UI_Setting_Logout", false);
    place(window.Button("ButtonBackLogin", "btn_blue", "UI_Setting_BackLogin"));
    // The layout's help button: the panel's code connects nothing to it; the generic help button
    // opens the page of its key.
    place(window.Button("ButtonHelp", "btn_blue", "UI_Setting_Help")).Add<OpenHelp>()->HelpKey = "HelpLink";
    place(window.Button("ButtonRec", "btn_blue", "UI_Setting_Record"));
    place(window.Button("Button_CopyID", "btn_blue", "UI_Setting_Copy"));
    engine::UINode quality = place(window.Button("ButtonQuality", "btn_blue"));
    quality.Text("Text", "", 22).Size(180, 90).Raycast(false);
    place(window.Toggle("ToggleAutoQuality", true));
    // Hidden only until Start, which shows it after its listener is connected.
    place(window.Toggle("Toggle_Fringe", false)).Active(false);
    window.Button("ButtonClose", "btn_close").Size(80, 80).Pos(570, 320);

    engine::UINode language = root.Image("Language").Stretch().Tint({0, 0, 0, 0.6f}).Active(false);
    language.Button("ButtonCancel", "btn_close").Size(80, 80).Pos(570, 320);
    engine::UINode list = language.Child("List");
    list.Size(1000, 500);
    // The entries side by side, a row after another.
    auto* grid = list.Add<engine::GridLayoutGroup>();
    grid->cellSize = {200, 80};
    grid->spacing = {20, 20};
    // The template stays inactive; BuildLanguageList clones it for each language. The clone finds
    // its label by the name "Text" and carries the SetLanguage component added below, so both must
    // stay on the template.
    engine::UINode entry = list.Button("Template", "btn_blue").Size(200, 80).Active(false);
    entry.Text("Text", "", 24).Size(200, 80).Raycast(false);
    entry.Add<SetLanguage>();

    engine::UINode window2 = root.Image("Quality").Stretch().Tint({0, 0, 0, 0.6f}).Active(false);
    // With switching off allowed, all four toggles may be off at once. OnclickQuality needs this
    // when it clears the others before turning one on, and OnclickQualityOK treats "none on" as no
    // choice.
    window2.Add<engine::ToggleGroup>()->allowSwitchOff = true;
    // The four toggles stand 300 apart, at -450, -150, 150 and 450, which centres them on the
    // page.
    float x = -450;
    for (const char* name : {"High", "Medium", "Low", "VeryLow"}) {
        window2.Toggle(name, false).Size(160, 80).Pos(x, 60);
        x += 300;
    }
    window2.Button("ButtonOK", "btn_yellow", "UI_OK").Size(240, 90).Pos(0, -150);

    engine::UINode rec = root.Image("WinRec").Stretch().Tint({0, 0, 0, 0.6f}).Active(false);
    MainRecPanel::Build(rec);

    // The pages' parent is shown at the first start; the pages start hidden.
    engine::UINode pages = root.Child("Pages");
    pages.Stretch().Active(false);
    engine::UINode inherit = pages.Image("Obj_Inhert").Stretch().Tint({0, 0, 0, 0.8f}).Active(false);
    inherit.Button("Button_InhertNext", "btn_yellow", "UI_Next").Size(240, 90).Pos(150, -200);
    inherit.Button("Button_InhertCancel", "btn_blue", "UI_Cancel").Size(240, 90).Pos(-150, -200);
    engine::UINode change = pages.Image("Obj_ChangePwd").Stretch().Tint({0, 0, 0, 0.8f}).Active(false);
    change.Input("Input_PwdFirst", "UI_Password").Size(500, 80).Pos(0, 150);
    change.Input("Input_PwdAgain", "UI_Password").Size(500, 80).Pos(0, 50);
    change.Toggle("Toggle_Check", false).Size(80, 80).Pos(-200, -50);
    change.Button("Button_Comfirm", "btn_yellow", "UI_OK").Size(240, 90).Pos(150, -200);
    change.Button("Button_Previous", "btn_blue", "UI_Previous").Size(240, 90).Pos(-150, -200);
    engine::UINode result = pages.Image("Obj_ChangeResult1").Stretch().Tint({0, 0, 0, 0.8f}).Active(false);
    result.Text("Text_Account1", "", 26).Size(500, 60).Pos(0, 100).Raycast(false);
    result.Text("Text_Pwd1", "", 26).Size(500, 60).Pos(0, 20).Raycast(false);
    result.Button("Button_ResultCancel1", "btn_yellow", "UI_OK").Size(240, 90).Pos(0, -200);
}

// ---- life ----------------------------------------------------------------------------------------

SettingController::~SettingController() = default;

void SettingController::Awake() {
    // Putting the four toggles in one group makes them exclude each other. A toggle missing from
    // the layout is left out without affecting the rest.
    if (m_window_Quality) {
        auto* group = m_window_Quality->GetComponent<engine::ToggleGroup>();
        for (engine::Toggle* toggle : {m_toggle_qualityHigh.get(), m_toggle_qualityMedium.get(),
                                       m_toggle_qualityLow.get(), m_toggle_qualityVeryLow.get()})
            if (toggle && group) toggle->SetGroup(group);
    }
}

void SettingController::Start() {
    OnClick(m_button_music, this, [this] { OnclickMusic(); });
    OnClick(m_button_sound, this, [this] { OnclickSound(); });
    OnClick(m_button_achi, this, [] {
        if (PlatformServiceManager::Ins()) PlatformServiceManager::Ins()->ShowAchi();
    });
    OnClick(m_button_rank, this, [] {
        if (PlatformServiceManager::Ins()) PlatformServiceManager::Ins()->ShowRank();
    });
    OnClick(m_button_rename, this, [] { UIManager::Open(UIPanel::Rename); });
    OnClick(m_button_language, this, [this] { SetShown(m_obj_language.get(), true); });
    OnClick(m_button_lan_cancel, this, [this] { SetShown(m_obj_language.get(), false); });
    OnClick(m_button_googleplay, this, [this] { OnclickGooglePlay(); });
    OnClick(m_button_gamecenter, this, [this] { OnclickGameCenter(); });
    OnClick(m_button_Tavro, this, [this] { OnClickTavro(); });
    OnClick(m_button_back_login, this, [this] { OnclickBackLogin(); });
    OnClick(m_button_feedback, this, [this] { onClickFeedBack(); });
    OnClick(m_button_cancel_setting, this, [this] { UIManager::Close(this); });
    OnClick(m_button_quality, this, [this] { OnclickQuality(); });
    OnClick(m_button_qualityOk, this, [this] { OnclickQualityOK(); });
    OnClick(m_button_rec, this, [this] { OnClickRec(); });
    OnClick(Button_Rate, this, [this] { ShowRateView(); });
    OnClick(Button_CopyID, this, [this] { OnClickCopyID(); });
    OnClick(LogoutButton, this, [this] { OnclickLogout(); });
    OnClick(Button_JapanChangePwd, this, [this] { OnClickChangePwd(); });
    OnClick(Button_InhertNext, this, [this] { OnClickInhertNext(); });
    OnClick(Button_InhertCancel, this, [this] { OnClickInhertCancel(); });
    OnClick(Button_Previous, this, [this] { OnClickPrevious(); });
    OnClick(Button_Comfirm, this, [this] { OnClickComfirm(); });
    OnClick(Button_ResultCancel1, this, [this] { OnClickResultCancel(); });
    if (m_toggle_auto_quality)
        m_toggle_auto_quality->onValueChanged.AddListener([this](bool on) { OnAutoQualityChanged(on); }, Life());
    if (Toggle_Fringe) Toggle_Fringe->onValueChanged.AddListener([this](bool on) { OnFringeChanged(on); }, Life());
    updateQualityButtonText();
    SetShown(Toggle_Fringe.get(), true);
    // The parent of the inherit page holds all the password pages and is built inactive. While it
    // is inactive, showing a single page would have no visible effect.
    SetShown(ParentOf(Obj_Inhert.get()), true);
    // The fringe setting is applied to the rectangle of the panel's parent, not to the panel
    // itself. It stays null when there is no parent or the parent has no RectTransform.
    engine::Transform* parent = transform()->parent();
    Rect_Panel = parent ? parent->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
}

// ---- the open sequence ---------------------------------------------------------------------------

void SettingController::Open() {
    // The base class opens first, then the contents are brought up to date on every opening, since
    // the player, the bindings and the switches may have changed while the panel was closed.
    UIController::Open();
    const PlayerModel* player = LoadedPlayer();
    SetText(m_text_player_id.get(), player ? std::to_string(player->m_player_id) : "");
    RefreshMusicSound();
    RefreshBindButton();
    const table::CommonDefine* common = CommonRow();
    if (common) SetShown(m_button_language.get(), table::CommonRules::ShowsLanguageButton(*common));
    BuildLanguageList();
    // The toggle takes its state from the saved record. If setting it notifies the listener,
    // OnAutoQualityChanged only writes the same value back.
    if (const SettingDevice* device = Device(); device && m_toggle_auto_quality)
        m_toggle_auto_quality->SetIsOn(device->AutoQuality);
    // Comes after RefreshBindButton, which switches buttons and marks inside the rows, while the
    // channel rules hide whole rows. A hidden row stays hidden whatever its button shows.
    ApplyChannelRules();
}

void SettingController::Close() { UIController::Close(); }

void SettingController::BuildLanguageList() {
    const table::CommonDefine* common = CommonRow();
    // The list is built once: entries from an earlier opening stop it here. If the config was not
    // loaded or named no languages, nothing was added and the next opening tries again.
    if (!LanList.empty() || !common || common->Languages.empty() || !m_language_template) return;
    SetShown(m_language_template.get(), false);
    for (const int32_t value : common->Languages) {
        // Saved, a value outside the languages would make the whole device record unreadable at
        // the next start (every device setting reset), so such an entry is not offered.
        if (!IsLanguageType(value)) {
            base::LogWarning("Languages: " + std::to_string(value) + " names no language: left out of the list");
            continue;
        }
        SetLanguage* entry = UIManager::CloneChildren(m_language_template.get());
        if (!entry) continue;
        // SetLanguage::OnClick compares this value with the saved language and stores it, so it
        // has to be set before the entry can be pressed.
        entry->m_type = value;
        if (engine::Transform* text = entry->transform()->Find("Text")) {
            const std::string name(LanguageName(static_cast<LanguageType>(value)));
            SetText(text->gameObject()->GetComponent<engine::Text>(), Corvane::UILocalize::Get("Language_" + name));
        }
        // A clone of the inactive template has to be switched on itself, here after its value and
        // label are in place.
        entry->gameObject()->SetActive(true);
        LanList.emplace_back(entry);
    }
}

void SettingController::ApplyChannelRules() {
    const int32_t channel = Channel();
    const table::CommonDefine* common = CommonRow();
    if (AggregatorChannel()) SetShown(ParentOf(m_button_Tavro.get()), false);
    if (const SettingDevice* device = Device(); device && Toggle_Fringe) Toggle_Fringe->SetIsOn(device->IsFringe);
    // Only channels 4 and 6 go by the list of customer service channels, and only when that list
    // has entries. Otherwise the button keeps its present state.
    if ((channel == 4 || channel == 6) && common && !common->OpenCSChannelIds.empty())
        SetShown(m_button_feedback.get(),
                 table::CommonRules::ShowsFeedbackButton(*common, ChannelAggregatorSdk::ChannelNumber));
    // The publisher's channels use its own account pages, so the other sign-in rows and the
    // feedback row go, and the password row hidden by Build appears.
    if (PublisherChannel()) {
        SetShown(ParentOf(m_button_Tavro.get()), false);
        SetShown(ParentOf(m_button_feedback.get()), false);
        SetShown(ParentOf(m_button_googleplay.get()), false);
        SetShown(ParentOf(Button_JapanChangePwd.get()), true);
    }
    // Channels 10 and 11 show their Game Center and Google Play rows as RefreshBindButton left them.
    const bool logout = AggregatorChannel() && common &&
                        table::CommonRules::ShowsLogoutButton(*common, ChannelAggregatorSdk::ChannelNumber);
    SetShown(ParentOf(LogoutButton.get()), logout);
}

// ---- switches ------------------------------------------------------------------------------------

void SettingController::RefreshMusicSound() {
    AudioManager* audio = AudioManager::Instance;
    // Without an audio manager both switches read as off. The On and Off images always get
    // opposite values, so exactly one of each pair shows.
    const bool music = audio && audio->m_battle_music_on();
    const bool sound = audio && audio->m_battle_sound_on();
    SetShown(m_obj_music_on.get(), music);
    SetShown(m_obj_music_off.get(), !music);
    SetShown(m_obj_sound_on.get(), sound);
    SetShown(m_obj_sound_off.get(), !sound);
}

void SettingController::OnclickMusic() {
    // The same name reads the switch without an argument and sets it with one. The display is then
    // refreshed from the manager and not from the value just sent.
    if (AudioManager* audio = AudioManager::Instance) audio->m_battle_music_on(!audio->m_battle_music_on());
    RefreshMusicSound();
}

void SettingController::OnclickSound() {
    if (AudioManager* audio = AudioManager::Instance) audio->m_battle_sound_on(!audio->m_battle_sound_on());
    RefreshMusicSound();
}

// ---- bindings ------------------------------------------------------------------------------------

void SettingController::RefreshBindButton() {
    const SettingSave* s = Saved();
    // Without a save manager the rows are left as they are, since it is not known what is bound.
    if (!s) return;
    const int32_t channel = Channel();
    // Channel 11 offers Game Center only and channel 10 Google Play only. On other channels this
    // method touches neither row. Where a service is offered, either its button or its bound mark
    // shows, depending on whether the saved login flag is 0.
    if (channel == 11) {
        SetShown(m_button_googleplay.get(), false);
        SetShown(m_button_googleplay_loged.get(), false);
        SetShown(m_button_gamecenter.get(), s->LoginGC == 0);
        SetShown(m_button_gamecenter_loged.get(), s->LoginGC != 0);
    } else if (channel == 10) {
        SetShown(m_button_googleplay.get(), s->LoginGP == 0);
        SetShown(m_button_googleplay_loged.get(), s->LoginGP != 0);
        SetShown(m_button_gamecenter.get(), false);
        SetShown(m_button_gamecenter_loged.get(), false);
    }
    SetShown(m_button_Tavro.get(), s->LoginTavro == 0);
    SetShown(m_button_tavro_loged.get(), s->LoginTavro != 0);
}

void SettingController::OnclickFackbook() {
    if (AccountSystem::Instance) AccountSystem::Instance->BindFaceBook(FacebookBindResult);
}

// The account system shows these two results itself; the callback has nothing to add.
void SettingController::OnclickGooglePlay() {
    if (AccountSystem::Instance) AccountSystem::Instance->BindGooglePlay([](int32_t) {});
}

void SettingController::OnclickGameCenter() {
    if (AccountSystem::Instance) AccountSystem::Instance->BindGameCenter([](int32_t) {});
}

void SettingController::OnClickTavro() {
    const int32_t channel = Channel();
    // The row can be visible on other channels too, but pressing it does something on 10 and 11
    // only.
    if (channel != 10 && channel != 11) return;
    const TavroEventHandle* listener = TavroEventHandle::Ins();
    const SettingSave* s = Saved();
    const bool signedIn = listener && !listener->Tavro_UserInfo.token.empty();
    // A token from this session or a saved binding is enough to go to the account system directly.
    // With neither, the player has to go through the SDK's own binding first.
    if (signedIn || (s && s->LoginTavro != 0)) {
        if (AccountSystem::Instance) AccountSystem::Instance->BindTavroAccount();
        return;
    }
    Tavro::TavroSdk::GetInstance().Bind();
}

// ---- back to the log-in --------------------------------------------------------------------------

void SettingController::OnclickBackLogin() {
    // The login data is cleared before the reload so that the restarted game does not begin with
    // it. The two calls after it are the same restart sequence as in SetLanguage::OnClick.
    if (AccountSystem::Instance) AccountSystem::Instance->ClearLoginInfo();
    ClientRoot::ReloadLevel();
    channelsdk::AfterRestart(Channel());
}

void SettingController::OnclickLogout() {
    ChannelAggregatorSdk::Logout();
    SetShown(LogoutButton.get(), false);
}

// ---- the password pages --------------------------------------------------------------------------

void SettingController::OnClickChangePwd() {
    const AccountSystem* account = AccountSystem::Instance;
    // With no account system or a change count of 0, the player starts at the inherit page. Any
    // other count goes straight to the result page with the account's stored values. Past this
    // test account is not null, which the last line relies on.
    if (!account || account->m_changeTokenCount == 0) {
        SetShown(Obj_Inhert.get(), true);
        return;
    }
    const BrevikEventHandle* listener = BrevikEventHandle::Ins();
    SetShown(Obj_ChangeResult1.get(), true);
    SetText(Text_Account1.get(), listener ? listener->BV_UserInfo.uid : "");
    SetText(Text_Pwd1.get(), account->tokenChange);
}

void SettingController::OnClickInhertNext() {
    // Next and Previous swap the same two pages, each hiding one and showing the other, so the two
    // never overlap.
    SetShown(Obj_Inhert.get(), false);
    SetShown(Obj_ChangePwd.get(), true);
}

void SettingController::OnClickInhertCancel() { SetShown(Obj_Inhert.get(), false); }

void SettingController::OnClickPrevious() {
    SetShown(Obj_ChangePwd.get(), false);
    SetShown(Obj_Inhert.get(), true);
}

void SettingController::OnClickResultCancel() { SetShown(Obj_ChangeResult1.get(), false); }

void SettingController::OnClickComfirm() {
    // The box must be ticked before the passwords are looked at, so only one message shows at a
    // time. A missing toggle counts as not ticked.
    if (!Toggle_Check || !Toggle_Check->isOn()) {
        TipsRedText(Corvane::UILocalize::Get("UI_ModifyPassword"));
        return;
    }
    const std::string first = Input_PwdFirst ? Input_PwdFirst->text() : "";
    const std::string again = Input_PwdAgain ? Input_PwdAgain->text() : "";
    if (first != again) {
        TipsRedText(Corvane::UILocalize::Get("UI_Password_Different"));
        return;
    }
    // The change page stays open after the request; ShowPasswordResult is what replaces it with
    // the result page.
    brevik::BrevikSdk::GetInstance().VisitorsModelChangePassWords(first);
}

void SettingController::ShowPasswordResult(const std::string& uid, const std::string& pwd) {
    SetShown(Obj_ChangePwd.get(), false);
    SetShown(Obj_ChangeResult1.get(), true);
    SetText(Text_Account1.get(), uid);
    SetText(Text_Pwd1.get(), pwd);
}

// ---- customer service ----------------------------------------------------------------------------

engine::WebForm SettingController::GateQuery() {
    // The query is built even without a loaded player; the fields taken from the player are then
    // empty, while device, language and version are still sent.
    const PlayerModel* player = LoadedPlayer();
    const std::string playerId = player ? std::to_string(player->m_player_id) : "";
    const int32_t serverId = accessors::ServerId();
    const table::ServersDefine* server = ResManager::Config ? ResManager::Config->GetServersByid(serverId) : nullptr;
    const table::ItemDefine* head =
        ResManager::Config && player ? ResManager::Config->GetItemByid(player->m_headId, nullptr) : nullptr;
    const TavroEventHandle* tavro = TavroEventHandle::Ins();
    const std::string tavroUid = tavro ? tavro->Tavro_UserInfo.uid : "";
    const std::string level = std::to_string(accessors::MuseumLevel());
    engine::WebForm query;
    query.AddField("token", SdkSettings::CustomerServiceToken);
    query.AddField("pid", kGatePid);
    query.AddField("uos", engine::RuntimePlatformName(engine::SystemInfo::Current().platform));
    query.AddField("platform", GatePlatform());
    query.AddField("deviceId", engine::SystemInfo::Current().deviceUniqueIdentifier);
    query.AddField("lang", std::string(LanguageName(Setting::Language)));
    query.AddField("sid", std::to_string(serverId));
    query.AddField("sname", server ? Corvane::UILocalize::Get(server->Name) : "");
    // The Tavro id wins when there is one, while "account" below always carries the player id.
    // With Tavro id "T5" and player 77, uid is "T5" and account is "77"; without a Tavro id both
    // are "77".
    query.AddField("uid", tavroUid.empty() ? playerId : tavroUid);
    query.AddField("uname", player ? player->m_name : "");
    query.AddField("uversion", Setting::ClientVersion);
    query.AddField("upayfee", player ? player->m_payFeeTotal : "");
    query.AddField("uphoto", (head ? head->Icon : "") + ".png");
    query.AddField("account", playerId);
    query.AddField("ulv", level);
    return query;
}

std::string SettingController::GateAddressForLog(const std::string& address, const engine::WebForm& query) {
    engine::WebForm shown;
    // Rebuilds the query field by field with the token's value left blank, so the log still shows
    // that the field was sent. The order of the fields is kept.
    for (const auto& [name, value] : query.Fields()) shown.AddField(name, name == "token" ? "" : value);
    // An address that already has a query is continued with '&': "gate?x=1" becomes
    // "gate?x=1&token=", while plain "gate" becomes "gate?token=".
    const char joint = address.find('?') == std::string::npos ? '?' : '&';
    return WithoutToken(address + joint + shown.Encode());
}

void SettingController::onClickFeedBack() {
    // On channels 4 to 7 the aggregator's service centre opens first, and the gate request below
    // is sent as well; there is no return between them.
    if (AggregatorChannel()) ChannelAggregatorSdk::enterYunKeFuCenter(servicerole::Current());
    engine::WebForm query = GateQuery();
    const std::string& address = SdkSettings::CustomerServiceGate;
    // The log line must come before the next statement, which moves the query into the routine and
    // leaves this one without dependable contents.
    base::LogInfo("customer service: " + GateAddressForLog(address, query));
    StartCoroutine(SendGet(address, std::move(query)));
}

// The address and query are taken by value because the routine outlives the click handler that
// starts it; references could dangle after the first suspension.
engine::Routine SettingController::SendGet(std::string address, engine::WebForm query) {
    struct Outcome {
        bool done = false;
        std::string error;
        std::string reply;
        std::string url;
    };
    // Shared between the routine and both callbacks. If the panel closes and the routine is
    // dropped, a late reply still writes into live memory, which the last callback then frees.
    auto outcome = std::make_shared<Outcome>();
    engine::Web::Get(
        address, query,
        [outcome](const engine::WebRequest& request) {
            outcome->reply = request.Text();
            outcome->url = request.Url();
            outcome->done = true;
        },
        [outcome](const engine::WebRequest& request) {
            // A failure without a message gets a text of its own, because the routine tells
            // failure from success only by whether error is empty.
            outcome->error = request.Error().empty() ? "request failed" : request.Error();
            outcome->done = true;
        });
    // The wait condition can use a plain pointer because the routine holds its own share of the
    // outcome for as long as it waits.
    Outcome* state = outcome.get();
    engine::WaitUntil completed([state] { return state->done; });
    co_await completed;
    // A close of the panel stops the routine before here: a late reply opens nothing.
    if (!outcome->error.empty()) {
        // An error text or a reply may repeat the request's address, token included, so both go
        // through the mask before being logged.
        base::LogInfo("customer service error: " + WithoutToken(outcome->error));
        co_return;
    }
    base::LogInfo("customer service reply: " + WithoutToken(outcome->reply));
    // Opens the address reported by the finished request, not the one first asked for. The reply's
    // text is only logged.
    engine::Application::OpenURL(outcome->url);
}

// ---- the other buttons ---------------------------------------------------------------------------

void SettingController::OnClickCopyID() {
    const PlayerModel* player = LoadedPlayer();
    XCopyStr::CopyText(player ? std::to_string(player->m_player_id) : "");
    TipsRedText(Corvane::UILocalize::Get("UI_Copy_OK"));
}

void SettingController::ShowRateView() {
    auto* main = UIManager::Instance ? UIManager::Instance->GetUI<MainController>(UIPanel::Main) : nullptr;
    // The rating view belongs to the main screen, so it is opened there and this panel closes. The
    // panel closes even when there is no main screen or rating view to open.
    if (main && main->RateView) main->RateView->OpenView();
    UIManager::Close(this);
}

void SettingController::OnclickHelp() {
    if (UIManager::Instance) UIManager::Instance->OpenHelp("HelpLink");
}

void SettingController::OnClickRec() { OpenRecord(""); }

void SettingController::OpenRecord(const std::string& rid) {
    // Does nothing when the record window or its MainRecPanel component is missing.
    if (auto* box = m_win_rec ? m_win_rec->GetComponent<MainRecPanel>() : nullptr) box->Open(rid);
}

// ---- graphics ------------------------------------------------------------------------------------

void SettingController::updateQualityButtonText() {
    // Without a save manager the level counts as 0, which has no label, so the button shows the
    // word for graphics alone.
    const int32_t level = Device() ? Device()->QualityLevel : 0;
    std::string text = Corvane::UILocalize::Get("UI_Setting_Graphics");
    if (const std::string_view label = QualityLabel(level); !label.empty()) text += Corvane::UILocalize::Get(label);
    SetText(m_text_quality.get(), text);
}

void SettingController::OnclickQuality() {
    const int32_t level = Device() ? Device()->QualityLevel : 0;
    // The array follows the order of the toggles on the page, not the level numbers, hence the
    // mapping below. Reordering one means changing the other.
    engine::Toggle* toggles[] = {m_toggle_qualityHigh.get(), m_toggle_qualityMedium.get(), m_toggle_qualityLow.get(),
                                 m_toggle_qualityVeryLow.get()};
    // Index of the toggle that turns on: High for 3, Medium 2, Low 1, VeryLow 4.
    int32_t on = -1;
    if (level == 3) on = 0;
    if (level == 2) on = 1;
    if (level == 1) on = 2;
    if (level == 4) on = 3;
    // The other toggles are turned off before the chosen one is turned on, so two are never on
    // together. With a level outside 1 to 4 the toggles keep their present state and the window
    // still opens.
    if (on >= 0) {
        for (int32_t i = 0; i < 4; ++i)
            if (toggles[i] && i != on) toggles[i]->SetIsOn(false);
        if (toggles[on]) toggles[on]->SetIsOn(true);
    }
    SetShown(m_window_Quality.get(), true);
}

void SettingController::OnclickQualityOK() {
    SettingDevice* device = Device();
    const auto isOn = [](engine::Toggle* t) { return t && t->isOn(); };
    int32_t level = 0;
    if (isOn(m_toggle_qualityHigh.get()))
        level = 3;
    else if (isOn(m_toggle_qualityMedium.get()))
        level = 2;
    else if (isOn(m_toggle_qualityLow.get()))
        level = 1;
    else if (isOn(m_toggle_qualityVeryLow.get()))
        level = 4;
    // With no toggle on, neither the stored level nor the resolution changes; the record is still
    // saved and the window closes.
    if (level != 0) {
        if (device) device->QualityLevel = level;
        int32_t width = QualityWidth(level);
        int32_t height = HeightAt(width);
        // On a device no wider than the High width, High means the device's own size, so the
        // picture is never scaled above it. The check applies to level 3 only; the other levels
        // use their fixed width.
        if (level == 3 && DeviceController::s_ScreenWidth <= kHighWidth) {
            width = DeviceController::s_ScreenWidth;
            height = DeviceController::s_ScreenHeight;
            engine::Debug::Log("size : " + std::to_string(width) + ", " + std::to_string(height));
        }
        StartResolution(width, height);
    }
    SaveDevice();
    updateQualityButtonText();
    SetShown(m_window_Quality.get(), false);
}

void SettingController::SwitchResolution(int32_t quality) {
    const int32_t width = QualityWidth(quality);
    // An unknown quality has width 0 and is ignored, as is one wider than the device. The stored
    // level and the button's text are left alone, unlike in OnclickQualityOK.
    if (width == 0 || DeviceController::s_ScreenWidth < width) return;
    // Keeps the current aspect: from 1920 by 1080, a width of 1280 gives 1280 * 1080 / 1920 = 720.
    // The lower bound of 1 prevents a division by zero when the screen reports no width.
    StartResolution(width, width * engine::Screen::height() / std::max(engine::Screen::width(), 1));
}

void SettingController::OnAutoQualityChanged(bool on) {
    // Sets the toggle without notifying, as this method is the toggle's own listener and would
    // otherwise be called again. The call still matters when the method is reached by some way
    // other than a press.
    if (m_toggle_auto_quality) m_toggle_auto_quality->SetIsOnWithoutNotify(on);
    if (SettingDevice* device = Device()) device->AutoQuality = on;
    SaveDevice();
}

void SettingController::OnFringeChanged(bool on) {
    // The layout changes at once and the choice is then stored, so the effect is visible even when
    // there is no save manager to keep it.
    fringe::Apply(Rect_Panel, on);
    if (Toggle_Fringe) Toggle_Fringe->SetIsOnWithoutNotify(on);
    if (SettingDevice* device = Device()) device->IsFringe = on;
    SaveDevice();
}
