/*
 * Builds and drives the common message dialogs and the timed warning bar. For each panel, Build
 * lays out the node tree, Awake hooks up the buttons, and Open fills the texts from args and
 * stores the caller's actions. A click passes the stored action to Run, which uses it up, and
 * closes the panel through UIManager. The warning bar has no buttons: Update closes it once its
 * end time has passed. RegisterDialogPanels makes the classes known to PanelTemplates.
 */
#include "core/ui/panels/Dialogs.h"

#include <memory>
#include <optional>
#include <vector>

#include "base/Log.h"
#include "core/GameTime.h"
#include "core/UILocalize.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/PanelTemplates.h"
#include "core/ui/UIManager.h"
#include "core/ui/WidgetHooks.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"

namespace {

using Action = std::function<void()>;

// Empties the stored action before calling it, so a second click runs nothing and the action may
// store a new one while it runs. The local copy keeps the callable alive even if the dialog goes
// away during the call.
void Run(Action& action) {
    Action a = std::move(action);
    action = nullptr;
    if (a) a();
}

void SetText(engine::Text* t, std::string value) {
    if (t) t->SetText(std::move(value));
}

void Show(engine::GameObject* go, bool show) {
    if (go) go->SetActive(show);
}

// Gives the node around a cell, which is how Open shows or hides the whole "Type4" block through
// its ItemIcon. Returns nullptr for a missing cell or parent, which Show accepts.
engine::GameObject* ParentOf(const ItemIcon* cell) {
    if (!cell) return nullptr;
    engine::Transform* parent = cell->transform()->parent();
    return parent ? parent->gameObject() : nullptr;
}

// Raycast is off so that a label does not catch the taps meant for the button it lies on.
engine::UINode TextIn(engine::UINode parent, std::string name, float y) {
    return parent.Text(std::move(name)).Size(800, 80).Pos(0, y).Raycast(false);
}

void Cell(engine::UINode parent, std::string name) {
    engine::UINode cell = parent.Image(std::move(name)).Size(100, 100);
    cell.Text("Count").Size(100, 30).Pos(0, -35).Raycast(false);
    cell.Add<ItemIcon>();
}

}  // namespace

// ---- one-button dialogs -----------------------------------------------------------------------

void WinOneButtonController::Build(engine::UINode& root) {
    root.Image("Bg").Size(900, 500).Tint({0, 0, 0, 0.8f});
    TextIn(root, "Content", 60);
    root.Button("ButtonOK", "btn_yellow", "Common_Button_Yes").Size(240, 90).Pos(0, -160);
}

void WinOneButtonController::Awake() {
    if (m_button_ok) m_button_ok->onClick.AddListener([this] { OnclickOk(); }, Life());
}

void WinOneButtonController::Open() {
    UIController::Open();
    // An open without an action clears the one an earlier open left (a dialog closed by
    // CloseAll never ran it).
    m_action_ok = args.ok;
    SetText(m_text_content, args.message);
}

// The action runs while the dialog is still open; WinTwoButtonController::OnclickOk does it the
// other way round.
void WinOneButtonController::OnclickOk() {
    Run(m_action_ok);
    UIManager::Close(this);
}

void WinOopsController::Build(engine::UINode& root) {
    WinOneButtonController::Build(root);
    // The mail component belongs to a higher layer and is reached by name only. When it is not
    // registered, the dialog is built without the support button.
    if (!engine::ComponentRegistry::Has(MailLink::kTypeName)) return;
    engine::UINode support = root.Button("MailTo", "btn_blue", "UI_Support");
    support.Size(200, 70).Pos(330, -160);
    // The cast gives nullptr if the type registered under that name is not a MailLink; the kind is
    // then left unset.
    if (auto* mail =
            dynamic_cast<MailLink*>(engine::ComponentRegistry::Add(*support.gameObject(), MailLink::kTypeName)))
        mail->Type = MailType::ServerIssueLog;
}

void WinOopsController::Open() {
    WinOneButtonController::Open();
    // Set on each open because the message changes; a ServerIssueLog mail takes just this one
    // text.
    if (m_mail_to) m_mail_to->SetAttribute({args.message});
}

// ---- WinTwoButton -----------------------------------------------------------------------------

void WinTwoButtonController::Build(engine::UINode& root) {
    root.Image("Bg").Size(900, 560).Tint({0, 0, 0, 0.8f});
    // These blocks do not map one to one to args.type: type 4 combines "Type2" with the "Type4"
    // cell, and type 5 reuses "Type1".
    engine::UINode t1 = root.Child("Type1"), t2 = root.Child("Type2"), t3 = root.Child("Type3");
    TextIn(t1, "Info", 60);
    TextIn(t2, "Title", 180);
    TextIn(t2, "Info", 60);
    TextIn(t3, "Title", 180);
    Cell(t3.Child("Grid").Size(800, 120).Pos(0, 40), "Item");
    Cell(root.Child("Type4").Pos(0, -50), "Item");
    engine::UINode buttons = root.Child("Buttons").Size(800, 100).Pos(0, -200);
    TextIn(buttons.Button("ButtonOK", "btn_yellow").Size(240, 90).Pos(-160, 0), "Label", 0);
    TextIn(buttons.Button("ButtonCancel", "btn_blue").Size(240, 90).Pos(160, 0), "Label", 0);
}

void WinTwoButtonController::Awake() {
    if (ButtonOK) ButtonOK->onClick.AddListener([this] { OnclickOk(); }, Life());
    if (ButtonCancel) ButtonCancel->onClick.AddListener([this] { OnclickCancel(); }, Life());
    // The tech source has to be installed before this Awake; without it the dialog works but does
    // not close by itself when an upgrade finishes.
    if (UIManager::Instance)
        if (UITechEvents* tech = UIManager::Instance->techEvents())
            m_techFinish = tech->on_tech_finish().Subscribe([this](int32_t t) { OnTechFinish(t); }, Life());
}

void WinTwoButtonController::ShowButtons(bool show) {
    if (ButtonOK) ButtonOK->gameObject()->SetActive(show);
    if (ButtonCancel) ButtonCancel->gameObject()->SetActive(show);
}

void WinTwoButtonController::Open() {
    UIController::Open();
    // Undoes the hiding done by the last click, and the lines below hide every block, since the
    // panel may still show what an earlier open of another type left.
    ShowButtons(true);
    Show(Type1, false);
    Show(Type2, false);
    Show(Type3, false);
    Show(ParentOf(Type4ItemIcon), false);
    // Restores the order that type 5 reverses. After a type 5 open the siblings end as OK, Cancel;
    // the next type 1 open makes them Cancel, OK again.
    if (ButtonOK) ButtonOK->transform()->SetAsLastSibling();
    SetText(CancelText, Corvane::UILocalize::Get(args.cancel_text));
    SetText(OKText, Corvane::UILocalize::Get(args.ok_text));
    switch (args.type) {
        case 1:
            Show(Type1, true);
            SetText(Info1, Corvane::UILocalize::Get(args.info));
            break;
        case 2:
            Show(Type2, true);
            SetText(Title2, Corvane::UILocalize::Get(args.title));
            SetText(Info2, Corvane::UILocalize::Get(args.info));
            break;
        case 3: {
            Show(Type3, true);
            SetText(Title3, Corvane::UILocalize::Get(args.title));
            if (Item) {
                // Asks for one cell per item; the loop then relies on the cells being the parent's
                // first children. With 3 items, children 0 to 2 get items 0 to 2, and a child
                // without an ItemIcon is skipped.
                UIManager::ClonePrefab(Item->gameObject(), static_cast<int32_t>(args.items.size()));
                engine::Transform* parent = Item->transform()->parent();
                for (size_t i = 0; parent && i < args.items.size(); ++i) {
                    engine::Transform* cell = parent->GetChild(static_cast<int32_t>(i));
                    if (auto* icon = cell ? cell->gameObject()->GetComponent<ItemIcon>() : nullptr)
                        icon->UpdateIcon(args.items[i]);
                }
            }
            break;
        }
        case 4:
            Show(Type2, true);
            SetText(Title2, Corvane::UILocalize::Get(args.title));
            // The number is optional; when present it goes to the localizer as an argument for the
            // info text.
            SetText(Info2, args.number ? Corvane::UILocalize::Get(args.info, *args.number)
                                       : Corvane::UILocalize::Get(args.info));
            Show(ParentOf(Type4ItemIcon), true);
            if (Type4ItemIcon && args.item) Type4ItemIcon->UpdateIcon(*args.item);
            break;
        case 5:
            Show(Type1, true);
            SetText(Info1, Corvane::UILocalize::Get(args.info));
            if (ButtonCancel) ButtonCancel->transform()->SetAsLastSibling();
            break;
        // An unknown type shows no block, only the two buttons with their labels.
        default: break;
    }
    action_ok = args.ok;
    action_cancel = args.cancel;
    if (args.p_type) m_type = *args.p_type;
    if (args.p_value) m_value = *args.p_value;
}

void WinTwoButtonController::OnclickOk() {
    // Hidden at once so that no further click arrives while the panel closes; Open shows them
    // again.
    ShowButtons(false);
    // Closing comes before the action, so if the action opens this dialog again, this click does
    // not close it.
    UIManager::Close(this);
    Run(action_ok);
}

void WinTwoButtonController::OnclickCancel() {
    ShowButtons(false);
    // Here the action runs first, with the panel still open, and the close follows whatever it
    // did.
    Run(action_cancel);
    UIManager::Close(this);
}

void WinTwoButtonController::OnTechFinish(int32_t tech_type) {
    // Only a dialog whose m_type is 1 waits for a tech. With m_value 7, finishing tech 7 closes it
    // and finishing tech 8 does not; neither button's action runs.
    if (m_type == 1 && tech_type == m_value) UIManager::Close(this);
}

// ---- Warning ----------------------------------------------------------------------------------

bool WarningArgs::FromObjects(const UIObjects& objs, WarningArgs& out, std::string& why) {
    // Accepts exactly one argument, a Tips record held by value or by shared_ptr. On failure out
    // stays untouched and why says what was received.
    if (objs.size() != 1) {
        why = objs.empty() ? std::string("argument 0 is missing, expected a Tips record")
                           : std::to_string(objs.size()) + " arguments given, it takes 1";
        return false;
    }
    // The pointer form of any_cast returns nullptr on a type mismatch instead of throwing, so the
    // next form can be tried. An empty shared_ptr also falls through and ends as an error.
    if (const auto* shared = std::any_cast<std::shared_ptr<SprotoType::player::Tips>>(&objs[0]); shared && *shared) {
        out = WarningArgs{**shared, true};
        return true;
    }
    if (const auto* tips = std::any_cast<SprotoType::player::Tips>(&objs[0])) {
        out = WarningArgs{*tips, true};
        return true;
    }
    why = "argument 0 is " + panelargs::HeldName(objs[0]) + ", expected a Tips record";
    return false;
}

void WarningController::Build(engine::UINode& root) {
    engine::UINode bar = root.Image("Bar").Size(1280, 60).Anchors({0, 1}, {1, 1}).Pos(0, -30).Raycast(false);
    TextIn(bar, "Content", 0);
}

void WarningController::Open() {
    UIController::Open();
    // An open without a record keeps the text and end time already set.
    if (args.given) SetTips(args.tips);
}

void WarningController::SetTips(const SprotoType::player::Tips& tips) {
    // Update compares this with GameTime::GameSystemTime, so both must be on the same clock.
    endTime = tips.EndTime();
    SetText(ContentText, tips.tip_content());
}

void WarningController::Update() {
    // Once closed (a closing animation may keep the object shown a while) it closes no more.
    UIPanel panel;
    if (UIManager::Instance && UIManager::Instance->TryGetPanel(this, panel) && !UIManager::IsOpened(panel)) return;
    // The comparison is strict: with endTime 100 the bar is still up at 100 and closes at 101.
    if (GameTime::GameSystemTime() > endTime) CloseSelf();
}

// ---- registration -----------------------------------------------------------------------------

void RegisterDialogPanels() {
    // Derived dialogs are registered beside their base, each as a panel type of its own, so a new
    // dialog class needs its own line.
    PanelTemplates::Register<WinOneButtonController>();
    PanelTemplates::Register<WinTipsOneButtonController>();
    PanelTemplates::Register<WinOopsController>();
    PanelTemplates::Register<WinTwoButtonController>();
    PanelTemplates::Register<WarningController>();
}
