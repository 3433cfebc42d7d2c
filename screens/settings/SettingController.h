#pragma once
// The settings panel (Setting): music and sound, the graphics quality window with the automatic
// quality and notch switches, the language list, the account bindings with their result dialogs,
// back to the log-in and the aggregator's log-out, the first publisher's password pages, customer
// service (the aggregator's centre and the web gate), the player id, rating, help, rename,
// achievements, leaderboard and the record-id box.
//
// The panel object is made once with the UI and lives until the client restarts. For that whole
// life (from its first wake) it is the account system's bind view, the share manager's record
// window and the first publisher's password result page; the battle-time quality watcher reaches
// its resolution switch through UIManager::GetUI(Setting), open or not.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ui/PanelLinks.h"
#include "core/ui/UIController.h"
#include "core/ui/UIHooks.h"
#include "engine/Routine.h"
#include "engine/Slot.h"
#include "engine/WebForm.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "net/login/AccountSystem.h"
#include "net/login/AccountViews.h"
#include "services/ShareManager.h"
#include "services/publisher/BrevikEventHandle.h"

namespace engine {
class RectTransform;
class UINode;
}  // namespace engine

enum class LanguageType : int32_t;

// One entry of the language list: a copy of the hidden template, its button on the same object.
class SetLanguage : public engine::MonoBehaviour {
public:
    SetLanguage() = default;
    SetLanguage(const SetLanguage&) = default;

    int32_t m_type = 0;

    // The tap: a language other than the saved one is saved, then the client restarts in it.
    void OnClick();

protected:
    void Awake() override;
};

class SettingController : public UIController,
                          public AccountBindView,
                          public ResolutionSwitcher,
                          public RecordWindowView,
                          public PasswordResultView {
public:
    // Render widths of the quality levels 1 to 4 (Low, Medium, High, VeryLow).
    static constexpr int32_t kLowWidth = 720;
    static constexpr int32_t kMediumWidth = 1080;
    static constexpr int32_t kHighWidth = 1364;
    static constexpr int32_t kVeryLowWidth = 640;
    // The gate's fixed product id.
    static constexpr const char* kGatePid = "g_qwpn";

    SettingController() = default;
    SettingController(const SettingController&) = default;
    ~SettingController() override;

    // ---- the layout (paths under the panel) ----------------------------------------------
    engine::Slot<engine::Text> m_text_player_id{this, "Window/PlayerId"};
    engine::Slot<engine::Button> m_button_music{this, "Window/ButtonMusic"};
    engine::Slot<engine::GameObject> m_obj_music_on{this, "Window/ButtonMusic/On"};
    engine::Slot<engine::GameObject> m_obj_music_off{this, "Window/ButtonMusic/Off"};
    engine::Slot<engine::Button> m_button_sound{this, "Window/ButtonSound"};
    engine::Slot<engine::GameObject> m_obj_sound_on{this, "Window/ButtonSound/On"};
    engine::Slot<engine::GameObject> m_obj_sound_off{this, "Window/ButtonSound/Off"};
    engine::Slot<engine::Button> m_button_achi{this, "Window/ButtonAchi"};
    engine::Slot<engine::Button> m_button_rank{this, "Window/ButtonRank"};
    engine::Slot<engine::Button> m_button_rename{this, "Window/ButtonRename"};
    engine::Slot<engine::Button> m_button_language{this, "Window/ButtonLanguage"};
    engine::Slot<engine::Button> m_button_rate{this, "Window/ButtonRate"};
    engine::Slot<engine::Button> m_button_Tavro{this, "Window/TavroRow/ButtonTavro"};
    engine::Slot<engine::GameObject> m_button_tavro_loged{this, "Window/TavroRow/Loged"};
    engine::Slot<engine::Button> m_button_googleplay{this, "Window/GooglePlayRow/ButtonGooglePlay"};
    engine::Slot<engine::GameObject> m_button_googleplay_loged{this, "Window/GooglePlayRow/Loged"};
    engine::Slot<engine::Button> m_button_gamecenter{this, "Window/GameCenterRow/ButtonGameCenter"};
    engine::Slot<engine::GameObject> m_button_gamecenter_loged{this, "Window/GameCenterRow/Loged"};
    engine::Slot<engine::Button> m_button_back_login{this, "Window/ButtonBackLogin"};
    engine::Slot<engine::Button> m_button_help{this, "Window/ButtonHelp"};
    engine::Slot<engine::Button> m_button_feedback{this, "Window/FeedbackRow/ButtonFeedback"};
    engine::Slot<engine::Button> m_button_cancel_setting{this, "Window/ButtonClose"};
    engine::Slot<engine::GameObject> m_obj_language{this, "Language"};
    engine::Slot<engine::Button> m_button_lan_cancel{this, "Language/ButtonCancel"};
    engine::Slot<SetLanguage> m_language_template{this, "Language/List/Template"};

    engine::Slot<engine::Button> m_button_quality{this, "Window/ButtonQuality"};
    engine::Slot<engine::Text> m_text_quality{this, "Window/ButtonQuality/Text"};
    engine::Slot<engine::GameObject> m_window_Quality{this, "Quality"};
    engine::Slot<engine::Button> m_button_qualityOk{this, "Quality/ButtonOK"};
    engine::Slot<engine::Toggle> m_toggle_qualityHigh{this, "Quality/High"};
    engine::Slot<engine::Toggle> m_toggle_qualityMedium{this, "Quality/Medium"};
    engine::Slot<engine::Toggle> m_toggle_qualityLow{this, "Quality/Low"};
    engine::Slot<engine::Toggle> m_toggle_qualityVeryLow{this, "Quality/VeryLow"};
    engine::Slot<engine::Toggle> m_toggle_auto_quality{this, "Window/ToggleAutoQuality"};

    engine::Slot<engine::Button> m_button_rec{this, "Window/ButtonRec"};
    // The record-id box (MainRecPanel, which handles its buttons): its id input and its close button.
    engine::Slot<engine::GameObject> m_win_rec{this, "WinRec"};
    engine::Slot<engine::InputField> m_input_rec{this, "WinRec/Input"};
    engine::Slot<engine::Button> m_button_rec_cancel{this, "WinRec/ButtonCancel"};
    engine::Slot<engine::Button> Button_Rate{this, "Window/Button_Rate"};
    engine::Slot<engine::Toggle> Toggle_Fringe{this, "Window/Toggle_Fringe"};
    engine::Slot<engine::Button> Button_CopyID{this, "Window/Button_CopyID"};
    engine::Slot<engine::Button> LogoutButton{this, "Window/LogoutRow/LogoutButton"};

    engine::Slot<engine::GameObject> Obj_ChangeResult1{this, "Pages/Obj_ChangeResult1"};
    engine::Slot<engine::Text> Text_Account1{this, "Pages/Obj_ChangeResult1/Text_Account1"};
    engine::Slot<engine::Text> Text_Pwd1{this, "Pages/Obj_ChangeResult1/Text_Pwd1"};
    engine::Slot<engine::Button> Button_ResultCancel1{this, "Pages/Obj_ChangeResult1/Button_ResultCancel1"};
    engine::Slot<engine::Button> Button_JapanChangePwd{this, "Window/JapanRow/Button_JapanChangePwd"};
    engine::Slot<engine::GameObject> Obj_Inhert{this, "Pages/Obj_Inhert"};
    engine::Slot<engine::Button> Button_InhertNext{this, "Pages/Obj_Inhert/Button_InhertNext"};
    engine::Slot<engine::Button> Button_InhertCancel{this, "Pages/Obj_Inhert/Button_InhertCancel"};
    engine::Slot<engine::GameObject> Obj_ChangePwd{this, "Pages/Obj_ChangePwd"};
    engine::Slot<engine::InputField> Input_PwdFirst{this, "Pages/Obj_ChangePwd/Input_PwdFirst"};
    engine::Slot<engine::InputField> Input_PwdAgain{this, "Pages/Obj_ChangePwd/Input_PwdAgain"};
    engine::Slot<engine::Toggle> Toggle_Check{this, "Pages/Obj_ChangePwd/Toggle_Check"};
    engine::Slot<engine::Button> Button_Comfirm{this, "Pages/Obj_ChangePwd/Button_Comfirm"};
    engine::Slot<engine::Button> Button_Previous{this, "Pages/Obj_ChangePwd/Button_Previous"};

    // The language entries built so far (once for the panel object's life).
    std::vector<engine::Ref<SetLanguage>> LanList;
    // The container of every panel (the parent of this one), taken at the first start.
    engine::RectTransform* Rect_Panel = nullptr;

    // ---- the panel -----------------------------------------------------------------------
    void Open() override;
    void Close() override;

    void RefreshMusicSound();
    void OnclickMusic();
    void OnclickSound();
    void RefreshBindButton() override;
    void OnclickFackbook();
    void OnclickGooglePlay();
    void OnclickGameCenter();
    void OnClickTavro();
    void OnclickBackLogin();
    void OnclickLogout();
    void OnClickChangePwd();
    void OnClickInhertNext();
    void OnClickInhertCancel();
    void OnClickPrevious();
    void OnClickComfirm();
    void OnClickResultCancel();
    void onClickFeedBack();
    void OnClickCopyID();
    void ShowRateView();
    void OnclickHelp();
    void OnClickRec();
    // The record window holding a record id (empty from the panel's own button).
    void OpenRecord(const std::string& rid) override;
    // The first publisher's password answer: the result page with the account and the password.
    void ShowPasswordResult(const std::string& uid, const std::string& pwd) override;

    // ---- graphics ------------------------------------------------------------------------
    void updateQualityButtonText();
    void OnclickQuality();
    void OnclickQualityOK();
    void SwitchResolution(int32_t quality) override;
    void OnAutoQualityChanged(bool on);
    void OnFringeChanged(bool on);

    // The gate query of customer service, its keys in order (the token first).
    static engine::WebForm GateQuery();
    // The address as the client log writes it: the token's value left out.
    static std::string GateAddressForLog(const std::string& address, const engine::WebForm& query);
    // The resumable GET of the gate; started on this panel, so a close stops it.
    engine::Routine SendGet(std::string address, engine::WebForm query);

    static void Build(engine::UINode& root);

protected:
    void Awake() override;
    void Start() override;

private:
    OffersView<&AccountSystem::m_bind_view> m_offersBind{this};
    OffersView<&AccountSystem::m_password_result_view> m_offersPasswordResult{this};
    OffersView<&ShareManager::m_recordView> m_offersRecords{this};
    void BuildLanguageList();
    void ApplyChannelRules();
};
