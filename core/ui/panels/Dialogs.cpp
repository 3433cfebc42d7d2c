#include "core/ui/panels/Dialogs.h"

#include <any>
#include <optional>
#include <vector>

#include "base/Log.h"
#include "config/XTable.h"
#include "core/GameTime.h"
#include "core/ItemModel.h"
#include "core/UILocalize.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/PanelTemplates.h"
#include "core/ui/UIManager.h"
#include "core/ui/WidgetHooks.h"
#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "protocol/player/markets.h"

namespace {

using Action = std::function<void()>;

// An action argument: a callable, or nothing (an empty argument, nullptr).
Action ActionOf(const std::any& arg) {
    if (const auto* f = std::any_cast<Action>(&arg)) return *f;
    return nullptr;
}

std::string MessageOf(const std::any& arg) {
    if (const auto* s = std::any_cast<std::string>(&arg)) return *s;
    if (const auto* c = std::any_cast<const char*>(&arg)) return *c ? *c : "";
    return "";
}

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

}  // namespace

// ---- one-button dialogs -----------------------------------------------------------------------

void WinOneButtonController::Awake() {
    if (m_button_ok) m_button_ok->onClick.AddListener([this] { OnclickOk(); }, Life());
}

void WinOneButtonController::OnCloned(const engine::CloneMap& map) {
    m_text_content = map.Map(m_text_content);
    m_button_ok = map.Map(m_button_ok);
}

void WinOneButtonController::Open() {
    UIController::Open();
    // An open without an action clears the one an earlier open left (a dialog closed by
    // CloseAll never ran it).
    m_action_ok = Contexts.size() >= 2 ? ActionOf(Contexts[1]) : nullptr;
    SetText(m_text_content, Contexts.empty() ? std::string() : MessageOf(Contexts[0]));
}

void WinOneButtonController::OnclickOk() {
    Run(m_action_ok);
    UIManager::Close(this);
}

void WinOopsController::OnCloned(const engine::CloneMap& map) {
    WinOneButtonController::OnCloned(map);
    m_mail_to = map.Map(m_mail_to);
}

void WinOopsController::Open() {
    WinOneButtonController::Open();
    if (m_mail_to) m_mail_to->SetAttribute({Contexts.empty() ? std::string() : MessageOf(Contexts[0])});
}

// ---- WinTwoButton -----------------------------------------------------------------------------

void WinTwoButtonController::Awake() {
    if (ButtonOK) ButtonOK->onClick.AddListener([this] { OnclickOk(); }, Life());
    if (ButtonCancel) ButtonCancel->onClick.AddListener([this] { OnclickCancel(); }, Life());
    if (UIManager::Instance)
        if (UITechEvents* tech = UIManager::Instance->techEvents())
            m_techFinish = tech->on_tech_finish().Subscribe([this](int32_t t) { OnTechFinish(t); }, Life());
}

void WinTwoButtonController::OnCloned(const engine::CloneMap& map) {
    Type1 = map.Map(Type1);
    Type2 = map.Map(Type2);
    Type3 = map.Map(Type3);
    Info1 = map.Map(Info1);
    Title2 = map.Map(Title2);
    Info2 = map.Map(Info2);
    Title3 = map.Map(Title3);
    Grid = map.Map(Grid);
    Item = map.Map(Item);
    Type4ItemIcon = map.Map(Type4ItemIcon);
    ButtonOK = map.Map(ButtonOK);
    ButtonCancel = map.Map(ButtonCancel);
    OKText = map.Map(OKText);
    CancelText = map.Map(CancelText);
}

void WinTwoButtonController::ShowButtons(bool show) {
    if (ButtonOK) ButtonOK->gameObject()->SetActive(show);
    if (ButtonCancel) ButtonCancel->gameObject()->SetActive(show);
}

namespace {

engine::GameObject* ParentOf(const ItemIcon* cell) {
    if (!cell) return nullptr;
    engine::Transform* parent = cell->transform()->parent();
    return parent ? parent->gameObject() : nullptr;
}

// A whole number argument; an argument that is not one is the caller's fault: logged, absent.
std::optional<int32_t> IntArg(const XTable& table, std::string_view key) {
    if (!table.Contains(key)) return std::nullopt;
    try {
        return table.Int(key);
    } catch (const XTableValueError& e) {
        base::LogError("WinTwoButton: \"" + std::string(key) + "\" is not a whole number: " + e.what());
        return std::nullopt;
    }
}

}  // namespace

void WinTwoButtonController::Open() {
    UIController::Open();
    std::shared_ptr<XTable> table;
    if (!Contexts.empty())
        if (const auto* t = std::any_cast<std::shared_ptr<XTable>>(&Contexts[0])) table = *t;
    ShowButtons(true);
    Show(Type1, false);
    Show(Type2, false);
    Show(Type3, false);
    Show(ParentOf(Type4ItemIcon), false);
    action_ok = nullptr;
    action_cancel = nullptr;
    if (ButtonOK) ButtonOK->transform()->SetAsLastSibling();
    if (!table) {
        base::LogError("WinTwoButton opened without its table");
        table = std::make_shared<XTable>();
    }
    Fill(*table);
}

void WinTwoButtonController::Fill(const XTable& table) {
    const std::string cancelKey = table.Contains("cancel_text") ? table.String("cancel_text") : "Common_Button_No";
    const std::string okKey = table.Contains("ok_text") ? table.String("ok_text") : "Common_Button_Yes";
    SetText(CancelText, Corvane::UILocalize::Get(cancelKey));
    SetText(OKText, Corvane::UILocalize::Get(okKey));

    const int32_t type = IntArg(table, "type").value_or(0);
    switch (type) {
        case 1:
            Show(Type1, true);
            SetText(Info1, Corvane::UILocalize::Get(table.String("info")));
            break;
        case 2:
            Show(Type2, true);
            SetText(Title2, Corvane::UILocalize::Get(table.String("title")));
            SetText(Info2, Corvane::UILocalize::Get(table.String("info")));
            break;
        case 3: {
            Show(Type3, true);
            SetText(Title3, Corvane::UILocalize::Get(table.String("title")));
            std::vector<ItemModel> items;
            if (const auto* list = table.NodeAs<std::vector<ItemModel>>("items")) items = *list;
            if (Item) {
                UIManager::ClonePrefab(Item->gameObject(), static_cast<int32_t>(items.size()));
                engine::Transform* parent = Item->transform()->parent();
                for (size_t i = 0; parent && i < items.size(); ++i) {
                    engine::Transform* cell = parent->GetChild(static_cast<int32_t>(i));
                    if (auto* icon = cell ? cell->gameObject()->GetComponent<ItemIcon>() : nullptr)
                        icon->UpdateIcon(items[i]);
                }
            }
            break;
        }
        case 4: {
            Show(Type2, true);
            SetText(Title2, Corvane::UILocalize::Get(table.String("title")));
            const std::optional<int32_t> number = IntArg(table, "number");
            SetText(Info2, number ? Corvane::UILocalize::Get(table.String("info"), *number)
                                  : Corvane::UILocalize::Get(table.String("info")));
            Show(ParentOf(Type4ItemIcon), true);
            if (Type4ItemIcon)
                if (const auto* item = table.NodeAs<ItemModel>("item")) Type4ItemIcon->UpdateIcon(*item);
            break;
        }
        case 5:
            Show(Type1, true);
            SetText(Info1, Corvane::UILocalize::Get(table.String("info")));
            if (ButtonCancel) ButtonCancel->transform()->SetAsLastSibling();
            break;
        default:
            break;
    }
    if (const auto* ok = table.NodeAs<Action>("ok")) action_ok = *ok;
    if (const auto* cancel = table.NodeAs<Action>("cancel")) action_cancel = *cancel;
    if (auto v = IntArg(table, "p_type")) m_type = *v;
    if (auto v = IntArg(table, "p_value")) m_value = *v;
}

void WinTwoButtonController::OnclickOk() {
    ShowButtons(false);
    UIManager::Close(this);
    Run(action_ok);
}

void WinTwoButtonController::OnclickCancel() {
    ShowButtons(false);
    Run(action_cancel);
    UIManager::Close(this);
}

void WinTwoButtonController::OnTechFinish(int32_t tech_type) {
    if (m_type == 1 && tech_type == m_value) UIManager::Close(this);
}

// ---- Warning ----------------------------------------------------------------------------------

void WarningController::OnCloned(const engine::CloneMap& map) { ContentText = map.Map(ContentText); }

void WarningController::Open() {
    UIController::Open();
    if (Contexts.empty()) return;
    if (const auto* shared = std::any_cast<std::shared_ptr<SprotoType::player::Tips>>(&Contexts[0])) {
        if (*shared) SetTips(**shared);
    } else if (const auto* tips = std::any_cast<SprotoType::player::Tips>(&Contexts[0])) {
        SetTips(*tips);
    }
}

void WarningController::SetTips(const SprotoType::player::Tips& tips) {
    endTime = tips.EndTime();
    SetText(ContentText, tips.tip_content());
}

void WarningController::Update() {
    // Once closed (a closing animation may keep the object shown a while) it closes no more.
    UIPanel panel;
    if (UIManager::Instance && UIManager::Instance->TryGetPanel(this, panel) && !UIManager::IsOpened(panel)) return;
    if (GameTime::GameSystemTime() > endTime) CloseSelf();
}

// ---- default layouts --------------------------------------------------------------------------

namespace {

engine::Text* TextIn(engine::UINode parent, std::string name, float y) {
    return parent.Text(std::move(name)).Size(800, 80).Pos(0, y).Raycast(false).Get<engine::Text>();
}

ItemIcon* Cell(engine::UINode parent, std::string name) {
    engine::UINode cell = parent.Image(std::move(name)).Size(100, 100);
    cell.Text("Count").Size(100, 30).Pos(0, -35).Raycast(false);
    return cell.Add<ItemIcon>();
}

template <class T>
void OneButtonLayout(engine::UINode& root) {
    root.Image("Bg").Size(900, 500).Tint({0, 0, 0, 0.8f});
    auto* c = root.Add<T>();
    c->m_text_content = TextIn(root, "Content", 60);
    c->m_button_ok = root.Button("ButtonOK", "btn_yellow", "Common_Button_Yes").Size(240, 90).Pos(0, -160).Get<engine::Button>();
}

}  // namespace

void RegisterDialogPanels() {
    PanelTemplates::Register(UIPanel::WinOneButton, PanelRootKind::AutoSorted, OneButtonLayout<WinOneButtonController>);
    PanelTemplates::Register(UIPanel::WinTipsOneButton, PanelRootKind::AutoSorted,
                             OneButtonLayout<WinTipsOneButtonController>);
    PanelTemplates::Register(UIPanel::WinOops, PanelRootKind::AutoSorted, OneButtonLayout<WinOopsController>);
    PanelTemplates::Register(UIPanel::WinTwoButton, PanelRootKind::AutoSorted, [](engine::UINode& root) {
        root.Image("Bg").Size(900, 560).Tint({0, 0, 0, 0.8f});
        auto* c = root.Add<WinTwoButtonController>();
        engine::UINode t1 = root.Child("Type1"), t2 = root.Child("Type2"), t3 = root.Child("Type3");
        c->Type1 = t1.gameObject();
        c->Type2 = t2.gameObject();
        c->Type3 = t3.gameObject();
        c->Info1 = TextIn(t1, "Info", 60);
        c->Title2 = TextIn(t2, "Title", 180);
        c->Info2 = TextIn(t2, "Info", 60);
        c->Title3 = TextIn(t3, "Title", 180);
        engine::UINode grid = t3.Child("Grid").Size(800, 120).Pos(0, 40);
        c->Grid = grid.gameObject();
        c->Item = Cell(grid, "Item");
        c->Type4ItemIcon = Cell(root.Child("Type4").Pos(0, -50), "Item");
        engine::UINode buttons = root.Child("Buttons").Size(800, 100).Pos(0, -200);
        engine::UINode ok = buttons.Button("ButtonOK", "btn_yellow").Size(240, 90).Pos(-160, 0);
        engine::UINode cancel = buttons.Button("ButtonCancel", "btn_blue").Size(240, 90).Pos(160, 0);
        c->ButtonOK = ok.Get<engine::Button>();
        c->ButtonCancel = cancel.Get<engine::Button>();
        c->OKText = TextIn(ok, "Label", 0);
        c->CancelText = TextIn(cancel, "Label", 0);
    });
    PanelTemplates::Register(UIPanel::Warning, PanelRootKind::Sorted, [](engine::UINode& root) {
        engine::UINode bar = root.Image("Bar").Size(1280, 60).Anchors({0, 1}, {1, 1}).Pos(0, -30).Raycast(false);
        root.Add<WarningController>()->ContentText = TextIn(bar, "Content", 0);
    });
}
