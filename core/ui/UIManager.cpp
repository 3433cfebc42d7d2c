// The panel manager's window stack: open, the deferred open, both closes, closing everything, the
// back key, hiding below a model panel, the pop-up queue, the help page and the panel report.
#include "core/ui/UIManager.h"

#include <algorithm>

#include "base/Log.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/sim/map/MapInfoLoad.h"
#include "core/UILocalize.h"
#include "core/ui/UIModelController.h"
#include "engine/Animator.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Messages.h"
#include "engine/Transform.h"
#include "engine/Waits.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "protocol/meta/operate_windows.h"

using engine::GameObject;

// Keeps the open panels in opentable, bottom first, and drives each controller's Open, Close,
// OnPushDown and OnPopUp as that stack changes. Opens of every kind meet in OpenWithTaker, which
// either opens the panel, refuses it with an error line, or leaves it to DeferredOpen until the
// panel is registered. Both Close overloads end in the one taking a controller, which hides the
// object, shortens the stack and wakes the panel now on top. Pop-ups wait in m_tips_panels, and
// TipsRoutine shows them in turn through the same open. The static methods work on Instance and do
// nothing useful before Awake has set it.
UIManager::UIManager() = default;
UIManager::~UIManager() = default;

void UIManager::Awake() {
    Instance = this;
    // Closing animations end with the event "UI_Close", which hides the panel object.
    engine::Messages::Register<UIController>("UI_Close", &UIController::UI_Close);
    m_material_gray = std::make_shared<engine::Material>();
    m_material_gray->name = "DefaultGray";
    m_material_gray->shader = "Shader/DefaultGray";
}

// Clears Instance only while it still points here, so destroying an older manager does not unhook
// a newer one that has already taken its place.
void UIManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

UIController* UIManager::GetUI(UIPanel panel) const {
    auto it = m_panelControllerMap.find(panel);
    if (it == m_panelControllerMap.end()) {
        base::LogError("GetUI: no controller registered for " + std::string(UIPanelName(panel)));
        return nullptr;
    }
    return it->second;
}

void UIManager::LogWrongClass(UIPanel panel) {
    base::LogError("GetUI: the controller of " + std::string(UIPanelName(panel)) + " is of another class");
}

// The silent reverse of GetUI: an unknown controller gives false without an error line and leaves
// `panel` unchanged, so callers must test the result first.
bool UIManager::TryGetPanel(const UIController* controller, UIPanel& panel) const {
    auto it = m_controllerPanelMap.find(controller);
    if (it == m_controllerPanelMap.end()) return false;
    panel = it->second;
    return true;
}

// ---- open -------------------------------------------------------------------------------

namespace {

// The arguments sit behind a shared_ptr, so every copy of the returned function hands over the
// same objects, and they live as long as the last copy does, for example across the waits of
// DeferredOpen.
std::function<bool(UIController&, std::string&)> ValueTaker(UIObjects objs) {
    auto shared = std::make_shared<UIObjects>(std::move(objs));
    return [shared](UIController& c, std::string& why) { return c.TakeArgs(*shared, why); };
}

}  // namespace

UIController* UIManager::Open(UIPanel panel, UIObjects objs) {
    return OpenWithTaker(panel, ValueTaker(std::move(objs)));
}

UIController* UIManager::OpenWithTaker(UIPanel panel, ArgsTaker take) {
    UIManager* self = Instance;
    if (!self) return nullptr;
    auto it = self->m_panelControllerMap.find(panel);
    if (it == self->m_panelControllerMap.end()) {
        // The arguments move into the routine, since the caller's are gone by the time the panel
        // registers. The caller gets nullptr here although the open may still happen later.
        self->StartCoroutine(self->DeferredOpen(panel, std::move(take)));
        return nullptr;
    }
    UIController* controller = it->second;
    GameObject* go = controller->gameObject();
    auto refuse = [panel](const std::string& why) {
        base::LogError("UIManager: " + std::string(UIPanelName(panel)) + " does not open: " + why);
        return nullptr;
    };
    std::string why;
    // Arguments come before activation: a refusal at this point leaves the object, the stack and
    // the server untouched.
    if (!take(*controller, why)) return refuse(why);
    const bool wasActive = go->activeSelf();
    // The first activation wakes the panel and binds its slots.
    go->SetActive(true);
    if (!controller->SlotsBound()) {
        // Puts the object back as it was: a panel that was hidden is hidden again, one that was
        // already showing stays.
        go->SetActive(wasActive);
        return refuse(controller->SlotError());
    }
    // Reported only when the object goes from inactive to active, so opening a panel that is
    // already showing sends no second open report.
    if (!wasActive) SubMitWinInfo(panel, true);
    // Undoes SetOpenedUIVisible(false), which hides a panel with a CanvasGroup by alpha 0 and a
    // disabled animator while the object stays active; activation alone would leave it invisible.
    if (auto* group = go->GetComponent<engine::CanvasGroup>()) {
        if (auto* animator = go->GetComponent<engine::Animator>()) animator->SetEnabled(true);
        group->alpha = 1;
    }
    if (controller->IsAutoSort) go->transform()->SetAsLastSibling();
    if (auto* animator = go->GetComponent<engine::Animator>()) {
        animator->SetTrigger("in");
    } else if (auto* animation = go->GetComponent<engine::Animation>()) {
        if ((*animation)["WinInLegacy"]) animation->Play("WinInLegacy");
    }
    auto& stack = self->opentable;
    // Removing before pushing keeps each panel in the stack at most once. With A, B, C open,
    // opening A again gives B, C, A, and C is the one told OnPushDown.
    stack.erase(std::remove(stack.begin(), stack.end(), panel), stack.end());
    stack.push_back(panel);
    if (stack.size() >= 2) {
        if (UIController* below = self->m_panelControllerMap[stack[stack.size() - 2]]) below->OnPushDown();
    }
    // Runs after the push, so code inside the controller's Open() already finds this panel through
    // IsOpened and TopPanel.
    controller->Open();
    std::vector<UIPanel>& opened = self->m_panels_opened;
    if (std::find(opened.begin(), opened.end(), panel) == opened.end()) opened.push_back(panel);
    if (self->m_guide) self->m_guide->OnOpenedUI(panel);
    return controller;
}

engine::Routine UIManager::DeferredOpen(UIPanel panel, ArgsTaker take) {
    base::LogWarning("not loaded ui");
    while (!IsRegistered(panel)) co_await engine::WaitForSeconds(0.5f);
    // The result is dropped, so a refusal after the wait shows only in the log.
    OpenWithTaker(panel, std::move(take));
}

// ---- close ------------------------------------------------------------------------------

void UIManager::Close(UIPanel panel) {
    UIManager* self = Instance;
    if (!self) return;
    auto it = self->m_panelControllerMap.find(panel);
    if (it == self->m_panelControllerMap.end()) {
        base::LogError("没有注册Controller: " + std::string(UIPanelName(panel)));
        return;
    }
    // Two reports reach the server for a close by value, as they always have.
    SubMitWinInfo(panel, false);
    Close(it->second);
}

void UIManager::HidePanelObject(UIPanel panel, UIController* controller) {
    GameObject* go = controller->gameObject();
    if (auto* animator = go->GetComponent<engine::Animator>()) {
        // A disabled animator plays no closing animation, so its "UI_Close" event would not come
        // to hide the object; it is deactivated directly, as Battle is in any case.
        if (panel == UIPanel::Battle || !animator->enabled()) go->SetActive(false);
        animator->SetTrigger("out");
        // Without a state machine there is no closing animation to hide it at its end.
        if (!animator->runtimeAnimatorController) go->SetActive(false);
    } else if (auto* animation = go->GetComponent<engine::Animation>(); animation && (*animation)["WinOutLegacy"]) {
        animation->Play("WinOutLegacy");
    } else {
        go->SetActive(false);
    }
}

// The object is hidden first, then the stack is updated. A registered panel that is not in the
// stack is still hidden and reported, but its controller's Close() is not run.
void UIManager::Close(UIController* controller) {
    UIManager* self = Instance;
    if (!self || !controller) return;
    UIPanel panel{};
    if (!self->TryGetPanel(controller, panel)) {
        base::LogError("Close: the controller of " + controller->gameObject()->name() + " is not registered");
        return;
    }
    self->HidePanelObject(panel, controller);
    auto& stack = self->opentable;
    if (std::find(stack.begin(), stack.end(), panel) != stack.end()) {
        // The panel is still in the stack during this call, so IsOpened stays true for it until
        // the erase that follows.
        controller->Close();
        stack.erase(std::remove(stack.begin(), stack.end(), panel), stack.end());
        // The controller's own refresh still counted it as the top; once it has left the stack
        // the backdrop of the panel below shows again.
        RefreshBlur();
    }
    // Comes after the erase, so back() is the panel left on top: closing B in A, B calls A's
    // OnPopUp. With nothing left open no one is told.
    if (!stack.empty()) self->m_panelControllerMap[stack.back()]->OnPopUp();
    SubMitWinInfo(panel, false);
}

// Answers from the stack, not from the object's active flag: a panel still playing its closing
// animation already counts as closed.
bool UIManager::IsOpened(UIPanel panel) {
    if (!Instance) return false;
    const auto& stack = Instance->opentable;
    return std::find(stack.begin(), stack.end(), panel) != stack.end();
}

UIPanel UIManager::TopPanel() {
    if (!Instance || Instance->opentable.empty()) return UIPanel::Battle;
    return Instance->opentable.back();
}

void UIManager::CloseAll() {
    UIManager* self = Instance;
    if (!self) return;
    // Works on a copy because a controller's Close() may change opentable during the loop. All
    // controllers close before the first object is deactivated, and no closing animation is waited
    // for.
    const std::vector<UIPanel> stack = self->opentable;
    for (UIPanel p : stack) self->m_panelControllerMap[p]->Close();
    for (UIPanel p : stack) self->m_panelControllerMap[p]->gameObject()->SetActive(false);
    self->opentable.clear();
}

void UIManager::CloseAllButMain() {
    UIManager* self = Instance;
    if (!self) return;
    const std::vector<UIPanel> stack = self->opentable;
    for (UIPanel p : stack) {
        if (p == UIPanel::Main) continue;
        UIController* c = self->m_panelControllerMap[p];
        c->Close();
        c->gameObject()->SetActive(false);
    }
    self->opentable.clear();
}

void UIManager::Update() {
    // True only in the frame the key goes down, so one press reaches one panel; that panel's
    // controller decides what the key does.
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    if (!enable_back_key || opentable.empty()) return;
    m_panelControllerMap[opentable.back()]->OnClickEscape();
}

// Walks from the top down. Hiding covers the whole stack, while showing stops after the first
// model panel: with Main, a model panel and B stacked in that order, B and the model panel appear
// and Main is left as it is. An excluded panel is skipped before that test, so it never ends the
// walk.
void UIManager::SetOpenedUIVisible(bool visible, const std::vector<UIController*>& excludeUI) {
    const std::vector<UIPanel> stack = opentable;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        UIController* c = m_panelControllerMap[*it];
        if (std::find(excludeUI.begin(), excludeUI.end(), c) != excludeUI.end()) continue;
        GameObject* go = c->gameObject();
        if (auto* group = go->GetComponent<engine::CanvasGroup>()) {
            if (auto* animator = go->GetComponent<engine::Animator>()) animator->SetEnabled(visible);
            group->alpha = visible ? 1.0f : 0.0f;
        } else {
            go->SetActive(visible);
        }
        if (visible && dynamic_cast<UIModelController*>(c)) break;
    }
}

// Walks from the top down, passing over panels without a BlurGo. If A and C of the stack A, B, C
// have one, C's is shown and A's hidden.
void UIManager::RefreshBlur() {
    UIManager* self = Instance;
    if (!self) return;
    bool shown = false;
    for (auto it = self->opentable.rbegin(); it != self->opentable.rend(); ++it) {
        UIController* c = self->m_panelControllerMap[*it];
        if (!c->BlurGo) continue;
        c->BlurGo->SetActive(!shown);
        shown = true;
    }
}

// ---- pop-up queue -----------------------------------------------------------------------

void UIManager::AddTipsPanel(UIPanel panel, UIObjects objs) {
    auto entry = std::make_shared<TipsPanel>();
    entry->m_panel = panel;
    // Copied here because the next line moves `objs` into the taker.
    entry->m_objs = objs;
    QueueTips(std::move(entry), ValueTaker(std::move(objs)));
}

void UIManager::QueueTips(std::shared_ptr<TipsPanel> entry, ArgsTaker take) {
    entry->m_take = std::move(take);
    m_tips_panels.push_back(std::move(entry));
    // One routine at a time: a routine still in its last wait after a close reaches this entry
    // itself; a second routine would open it twice and drop the entry after it.
    if (!m_tipsRunning) StartCoroutine(TipsRoutine());
}

void UIManager::OpenTipsEntry(const std::shared_ptr<TipsPanel>& entry) {
    // Passes a copy of the taker; the entry keeps its own.
    UIController* controller = OpenWithTaker(entry->m_panel, entry->m_take);
    if (!controller) {
        // The panel is registered, so it refused the arguments (the open said why): a pop-up that
        // never opens would never close and hold back every one after it.
        if (!m_tips_panels.empty() && m_tips_panels.front() == entry) m_tips_panels.erase(m_tips_panels.begin());
        // Releases TipsRoutine, which waits on this flag before it takes the next entry.
        entry->m_closed = true;
        return;
    }
    // The captured shared_ptr keeps the entry valid after it has left the queue.
    controller->OnClosed += [this, entry] {
        if (!m_tips_panels.empty()) m_tips_panels.erase(m_tips_panels.begin());
        entry->m_closed = true;
    };
}

engine::Routine UIManager::TipsRoutine() {
    // Set before the first wait, so pop-ups queued while the map touch is still missing join this
    // routine instead of starting another.
    m_tipsRunning = true;
    while (!m_mapTouch || !m_mapTouch->HasMapTouch()) co_await engine::WaitForSeconds(0.2f);
    for (;;) {
        if (m_tips_panels.empty()) {
            // Lowered before the callback runs, so a pop-up queued from inside it starts a new
            // routine.
            m_tipsRunning = false;
            if (on_tips_over) {
                // Taken out and cleared before the call: it fires once, and a new on_tips_over set
                // from within the callback is kept.
                auto over = std::move(on_tips_over);
                on_tips_over = nullptr;
                over();
            }
            co_return;
        }
        // Holds its own reference, because the entry is erased from the queue on closing while the
        // loop below still reads m_closed.
        std::shared_ptr<TipsPanel> entry = m_tips_panels.front();
        // A pop-up whose panel is not registered yet waits for it rather than opening nothing.
        while (!IsRegistered(entry->m_panel)) co_await engine::WaitForSeconds(0.1f);
        OpenTipsEntry(entry);
        while (!entry->m_closed) co_await engine::WaitForSeconds(0.1f);
    }
}

// ---- help and report --------------------------------------------------------------------

void UIManager::OpenHelp(std::string_view link) {
    const int32_t level = SystemVersion::getOSBuildVersion();
    base::LogInfo("OpenHelp" + std::to_string(level));
    const std::string url = Corvane::UILocalize::Get(link);
    // Level 19, for example, hands the address to the system's opener; level 21 and above continue
    // to the in-game help window.
    if (level < 21) {
        engine::Application::OpenURL(url);
        return;
    }
    base::LogInfo("&&&" + url);
    // The address is a downloaded text: the web view takes only what the URL opener would.
    if (!engine::Application::IsWebAddress(url)) {
        base::LogWarning("OpenHelp refused an address that is not http or https");
        return;
    }
    GameObject* canvas = GameObject::Find("HelpObj/HelpCanvas");
    // Each lookup passes a null on, so the single check of `window` covers a missing canvas, child
    // or component.
    engine::Transform* help = canvas ? canvas->transform()->Find("Help") : nullptr;
    HelpWindow* window = help ? help->gameObject()->GetComponent<HelpWindow>() : nullptr;
    if (!window) {
        base::LogError("OpenHelp: no help window at HelpObj/HelpCanvas/Help");
        return;
    }
    window->openUrl(url);
    window->Open();
}

void UIManager::SubMitWinInfo(UIPanel panel, bool open) {
    // Without an installed sender nothing is reported, and opening and closing work the same.
    if (!Instance || !Instance->m_sender) return;
    SprotoType::OperateWindows::request request;
    request.w_id(static_cast<int32_t>(panel));
    request.operate(open ? 1 : 2);
    // The request is a local object, so the pointer is valid only during this call; a sender that
    // needs it later must copy or encode it first.
    Instance->m_sender->SendToServer(&request, kOperateWindowsTag);
}
