#pragma once
// The dialogs every screen uses: the one-button message boxes (WinOneButton, WinTipsOneButton,
// WinOops with its support-mail link), the configurable two-button confirmation WinTwoButton and
// the server warning banner Warning. Each is a panel of the list (core/ui/UIPanelList.h) with its
// typed arguments (core/ui/PanelArgs.h), opened through UIManager::Open and closed through
// UIManager::Close:
//
//   UIManager::Open<WinOneButtonController>({.message = "Saved", .ok = done});
//   UIManager::Open(UIPanel::WinOneButton, {std::string("Saved"), std::function<void()>(done)});
//   UIManager::Open<WinTwoButtonController>({.type = 1, .info = "UI_Confirm_Buy", .ok = buy});
//   auto t = std::make_shared<XTable>();          // the by-value form: the table of the keys
//   t->Set("type", 1);
//   t->Set("info", "UI_Confirm_Buy");
//   t->Set("ok", XValue::Of(std::function<void()>(buy)));
//   UIManager::Open(UIPanel::WinTwoButton, {t});
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/ItemModel.h"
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

// WinOneButton, WinTipsOneButton, WinOops: [0] the finished message, [1] the button's action.
// Every open takes the action of its own arguments (none without it), so a press never runs an
// earlier dialog's.
struct WinOneButtonArgs {
    std::string message{};
    std::function<void()> ok{};
    static constexpr size_t kRequired = 0;
    static constexpr auto Fields() { return std::make_tuple(&WinOneButtonArgs::message, &WinOneButtonArgs::ok); }
};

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

// WinTwoButton: what the dialog shows (`type` 1 a text; 2 a title and a text; 3 a title and a row
// of item cells; 4 a title, a text with `number` as {0} and one item cell; 5 a text with the
// buttons swapped), its button labels, the actions, and the tech upgrade it is tied to. The
// by-value form is [0] a shared XTable with the keys "type", "info", "title", "items", "item",
// "number", "ok", "cancel", "ok_text", "cancel_text", "p_type", "p_value".
struct WinTwoButtonArgs {
    int32_t type = 0;
    std::string info{};
    std::string title{};
    std::vector<ItemModel> items{};
    std::optional<ItemModel> item{};
    std::optional<int32_t> number{};
    std::function<void()> ok{};
    std::function<void()> cancel{};
    std::string ok_text = "Common_Button_Yes";
    std::string cancel_text = "Common_Button_No";
    // A tech upgrade (1 and the tech type) whose finish closes the dialog; an open without them
    // keeps the tie of the one before.
    std::optional<int32_t> p_type{};
    std::optional<int32_t> p_value{};
    static bool FromObjects(const UIObjects& objs, WinTwoButtonArgs& out, std::string& why);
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

// Warning: [0] a SprotoType::player::Tips record (shared or by value).
struct WarningArgs {
    SprotoType::player::Tips tips{};
    bool given = false;
    static bool FromObjects(const UIObjects& objs, WarningArgs& out, std::string& why);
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
