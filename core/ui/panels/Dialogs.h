#pragma once
// The dialogs every screen uses: the one-button message boxes (WinOneButton, WinTipsOneButton,
// WinOops with its support-mail link), the configurable two-button confirmation WinTwoButton and
// the server warning banner Warning. Each is a panel of the list (core/ui/UIPanelList.h) with its
// typed arguments (core/ui/DialogArgs.h, beside the panel manager so that every manager opens them
// typed), opened through UIManager::Open and closed through UIManager::Close:
//
//   UIManager::Open(WinTwoButtonArgs{.type = 1, .info = "UI_Confirm_Buy", .ok = buy});
//   UIManager::Open<UIPanel::WinOneButton>({.message = "Saved", .ok = done});
//   UIManager::Open(UIPanel::WinOneButton, {std::string("Saved"), std::function<void()>(done)});  // by value
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/ItemModel.h"
#include "core/ui/DialogArgs.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/PanelArgs.h"
#include "core/ui/WidgetHooks.h"
#include "core/ui/WidgetSupport.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "protocol/player/markets.h"

namespace engine {
class UINode;
}  // namespace engine

class WinOneButtonController : public ArgsPanel<WinOneButtonArgs> {
public:
    WinOneButtonController() = default;
    WinOneButtonController(const WinOneButtonController&) = default;

    engine::Slot<engine::Text> m_text_content{this, "Content"};
    engine::Slot<engine::Button> m_button_ok{this, "ButtonOK"};
    std::function<void()> m_action_ok;

    void Open() override;
    // Runs the action once, then closes.
    void OnclickOk();
    void OnClickEscape() override { OnclickOk(); }

    // "Content" and "ButtonOK".
    static void Build(engine::UINode& root);

protected:
    void Awake() override;
};

class WinTipsOneButtonController : public WinOneButtonController {
public:
    static void Build(engine::UINode& root) { WinOneButtonController::Build(root); }
};

// Its support-mail button ("MailTo") sends the message as a server-issue log. The default layout
// has it when the mail component's type is registered (the screens register it), none otherwise.
class WinOopsController : public WinOneButtonController {
public:
    engine::Slot<MailLink> m_mail_to{this, "MailTo", engine::SlotKind::Optional};
    void Open() override;
    static void Build(engine::UINode& root);
};

class WinTwoButtonController : public ArgsPanel<WinTwoButtonArgs> {
public:
    WinTwoButtonController() = default;
    WinTwoButtonController(const WinTwoButtonController&) = default;

    engine::Slot<engine::GameObject> Type1{this, "Type1"};
    engine::Slot<engine::GameObject> Type2{this, "Type2"};
    engine::Slot<engine::GameObject> Type3{this, "Type3"};
    engine::Slot<engine::Text> Info1{this, "Type1/Info"};
    engine::Slot<engine::Text> Title2{this, "Type2/Title"};
    engine::Slot<engine::Text> Info2{this, "Type2/Info"};
    engine::Slot<engine::Text> Title3{this, "Type3/Title"};
    engine::Slot<engine::GameObject> Grid{this, "Type3/Grid"};
    engine::Slot<ItemIcon> Item{this, "Type3/Grid/Item"};
    engine::Slot<ItemIcon> Type4ItemIcon{this, "Type4/Item"};
    engine::Slot<engine::Button> ButtonOK{this, "Buttons/ButtonOK"};
    engine::Slot<engine::Button> ButtonCancel{this, "Buttons/ButtonCancel"};
    engine::Slot<engine::Text> OKText{this, "Buttons/ButtonOK/Label"};
    engine::Slot<engine::Text> CancelText{this, "Buttons/ButtonCancel/Label"};
    int32_t m_type = 0;
    int32_t m_value = 0;
    std::function<void()> action_ok;
    std::function<void()> action_cancel;

    void Open() override;
    // Closes first, then runs "ok": a panel the action opens comes on top.
    void OnclickOk();
    // Runs "cancel" while the dialog is still open, then closes.
    void OnclickCancel();
    void OnClickEscape() override { OnclickCancel(); }
    // Closes (no action) when tied to that tower tech's upgrade.
    void OnTechFinish(int32_t tech_type);

    // "Type1" to "Type3", "Type4", "Buttons/ButtonOK" and "Buttons/ButtonCancel".
    static void Build(engine::UINode& root);

protected:
    void Awake() override;

private:
    void ShowButtons(bool show);
    WidgetSubscription m_techFinish;
};

class WarningController : public ArgsPanel<WarningArgs> {
public:
    WarningController() = default;
    WarningController(const WarningController&) = default;

    engine::Slot<engine::Text> ContentText{this, "Bar/Content"};
    int64_t endTime = 0;

    void Open() override;
    void SetTips(const SprotoType::player::Tips& tips);

    // "Bar/Content".
    static void Build(engine::UINode& root);

protected:
    void Update() override;
};

// The dialogs' templates (for the tests that build them apart from the client's registration).
void RegisterDialogPanels();
