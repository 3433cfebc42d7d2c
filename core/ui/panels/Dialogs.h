#pragma once
// The dialogs every screen uses: the one-button message boxes (WinOneButton, WinTipsOneButton,
// WinOops with its support-mail link), the configurable two-button confirmation WinTwoButton and
// the server warning banner Warning. Each is a panel opened through UIManager::Open with its
// arguments and closes itself through UIManager::Close.
//
//   UIManager::OpenWith(UIPanel::WinOneButton, std::string("Saved"), std::function<void()>(done));
//   auto t = std::make_shared<XTable>();
//   t->Set("type", 1);
//   t->Set("info", "UI_Confirm_Buy");
//   t->Set("ok", XValue::Of(std::function<void()>(buy)));
//   UIManager::OpenWith(UIPanel::WinTwoButton, t);
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/ui/UIController.h"
#include "core/ui/WidgetSupport.h"
#include "protocol/SprotoTypeFwd.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine


class ItemIcon;
class MailLink;
class XTable;

// The dialogs' default layouts as panel templates (core/ui/PanelTemplates.h): WinOneButton,
// WinTipsOneButton and WinOops with "Content" and "ButtonOK", WinTwoButton with "Type1" to
// "Type3", "Type4", "Buttons/ButtonOK" and "Buttons/ButtonCancel", Warning with "Content".
// The oops box's mail link is the settings screens' and is left out here.
void RegisterDialogPanels();

// WinOneButton: [0] the finished message, [1] optional: the button's action. Every open takes
// the action of its own arguments (none without [1]), so a press never runs an earlier dialog's.
class WinOneButtonController : public UIController {
public:
    WinOneButtonController() = default;
    WinOneButtonController(const WinOneButtonController&) = default;

    engine::Text* m_text_content = nullptr;
    engine::Button* m_button_ok = nullptr;
    std::function<void()> m_action_ok;

    void Open() override;
    // Runs the action once, then closes.
    void OnclickOk();
    void OnClickEscape() override { OnclickOk(); }

protected:
    void Awake() override;
    void OnCloned(const engine::CloneMap& map) override;
};

class WinTipsOneButtonController : public WinOneButtonController {};

class WinOopsController : public WinOneButtonController {
public:
    MailLink* m_mail_to = nullptr;
    void Open() override;

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

class WinTwoButtonController : public UIController {
public:
    WinTwoButtonController() = default;
    WinTwoButtonController(const WinTwoButtonController&) = default;

    engine::GameObject* Type1 = nullptr;
    engine::GameObject* Type2 = nullptr;
    engine::GameObject* Type3 = nullptr;
    engine::Text* Info1 = nullptr;
    engine::Text* Title2 = nullptr;
    engine::Text* Info2 = nullptr;
    engine::Text* Title3 = nullptr;
    engine::GameObject* Grid = nullptr;
    ItemIcon* Item = nullptr;
    ItemIcon* Type4ItemIcon = nullptr;
    engine::Button* ButtonOK = nullptr;
    engine::Button* ButtonCancel = nullptr;
    engine::Text* OKText = nullptr;
    engine::Text* CancelText = nullptr;
    int32_t m_type = 0;
    int32_t m_value = 0;
    std::function<void()> action_ok;
    std::function<void()> action_cancel;

    // [0] a shared XTable with "type", "info", "title", "items", "item", "number", "ok",
    // "cancel", "ok_text", "cancel_text", "p_type", "p_value".
    void Open() override;
    // Closes first, then runs "ok": a panel the action opens comes on top.
    void OnclickOk();
    // Runs "cancel" while the dialog is still open, then closes.
    void OnclickCancel();
    void OnClickEscape() override { OnclickCancel(); }
    // Closes (no action) when tied to that tower tech's upgrade.
    void OnTechFinish(int32_t tech_type);

protected:
    void Awake() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void ShowButtons(bool show);
    void Fill(const XTable& table);
    WidgetSubscription m_techFinish;
};

// Warning: [0] a SprotoType::player::Tips record (shared or by value).
class WarningController : public UIController {
public:
    WarningController() = default;
    WarningController(const WarningController&) = default;

    engine::Text* ContentText = nullptr;
    int64_t endTime = 0;

    void Open() override;
    void SetTips(const SprotoType::player::Tips& tips);

protected:
    void Update() override;
    void OnCloned(const engine::CloneMap& map) override;
};
