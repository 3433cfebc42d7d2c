// The interface node kinds: objects by path shown and hidden, clicks raised, waited for, allowed
// and refused, the back key.
#include <fmt/format.h>

#include <memory>
#include <utility>

#include "base/TextSplit.h"
#include "core/ui/UIManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Gestures.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "tutorial/GuideClickForward.h"
#include "tutorial/graph/GuideAgent.h"
#include "tutorial/graph/GuideNodes.h"
#include "tutorial/graph/Nodes.h"

namespace XFlow {

namespace {

constexpr const char* kNoButton = "未找到按钮:";

// The object of the path; a missing one (logged by the runner) fails the chain.
engine::GameObject& Needed(const Node& node, const std::string& path) {
    engine::GameObject* go = AgentOf(node).FindObjectByPath(path);
    if (!go) throw FlowError(fmt::format("{} node {}: no object {}", node.Name(), node.ID, path));
    return *go;
}

UIManager& Panels(const Node& node) {
    if (!UIManager::Instance) throw FlowError(fmt::format("{} node {}: no panel manager", node.Name(), node.ID));
    return *UIManager::Instance;
}

// CanClick and CantClick: a missing object is passed over (the runner logged it).
void SetClickable(const Node& node, const std::string& path, bool on) {
    engine::GameObject* go = AgentOf(node).FindObjectByPath(path);
    if (!go) return;
    if (auto* button = go->GetComponent<engine::Button>())
        button->SetEnabled(on);
    else if (auto* toggle = go->GetComponent<engine::Toggle>())
        toggle->SetEnabled(on);
    else
        engine::Debug::Log(kNoButton + path);
}

}  // namespace

void SwitchBackKey::Act() {
    const bool enable = In("Enable").BoolValue();
    Panels(*this).EnableBackKey(enable);
    o->Call();
}

void SetUIVisible::Act() {
    const std::string path = In("UI").StringValue();
    const bool visible = In("Visible").BoolValue();
    AgentOf(*this).SetUIVisible(path, visible);
    o->Call();
}

void SetUIListVisible::Act() {
    const std::string list = In("UIList").StringValue();
    const bool visible = In("Visible").BoolValue();
    GuideAgent& agent = AgentOf(*this);
    for (std::string_view piece : base::Split(list, ',')) {
        const std::string name(piece);
        // A piece that names no variable was logged by the blackboard; the later ones stay as they are.
        const std::shared_ptr<Variable> held = blackboard ? blackboard->GetData(name) : nullptr;
        const auto* path = dynamic_cast<const StringVariable*>(held.get());
        if (!path) throw FlowError(fmt::format("SetUIListVisible node {}: \"{}\" holds no path", ID, name));
        agent.SetUIVisible(path->Text(), visible);
    }
    o->Call();
}

void HideUI::Act() {
    const std::string path = In("UI").StringValue();
    if (path.find("Event") != std::string::npos) engine::Debug::Log("HIDE UI" + path);
    Needed(*this, path).SetActive(false);
    o->Call();
}

void ShowUI::Act() {
    Needed(*this, In("UI").StringValue()).SetActive(true);
    o->Call();
}

void ClickInvoke::Act() {
    const std::string path = In("ui").StringValue();
    engine::GameObject& go = Needed(*this, path);
    if (auto* button = go.GetComponent<engine::Button>()) {
        button->onClick.Invoke();
    } else if (auto* toggle = go.GetComponent<engine::Toggle>()) {
        engine::ToggleGroup* group = toggle->group();
        if (!group) throw FlowError(fmt::format("ClickInvoke node {}: the toggle {} is in no group", ID, path));
        group->SetAllTogglesOff();
        toggle->SetIsOn(true);
    } else {
        engine::Debug::Log(kNoButton + path);
    }
    o->Call();
}

namespace {

// One OnlyClick wait: its listener on the control and its forwarding of releases over the masks.
struct ClickWait {
    base::EventToken listener = 0;
    base::EventToken touch = 0;
    void EndForwarding() {
        if (touch != 0) engine::Gestures::On_UIElementTouchUp().Remove(std::exchange(touch, 0));
    }
};

}  // namespace

void OnlyClick::Act() {
    const std::string path = In("ui").StringValue();
    UIManager& panels = Panels(*this);
    engine::GameObject& go = Needed(*this, path);
    const std::function<void()> resume = Resume();
    auto wait = std::make_shared<ClickWait>();
    if (auto* button = go.GetComponent<engine::Button>()) {
        wait_button = engine::Ref<engine::Button>(button);
        wait->listener = button->onClick.AddListener(
            [button, wait, resume] {
                button->onClick.RemoveListener(wait->listener);
                wait->EndForwarding();
                resume();
            },
            Life());
    } else if (auto* toggle = go.GetComponent<engine::Toggle>()) {
        wait_toggle = engine::Ref<engine::Toggle>(toggle);
        wait->listener = toggle->onValueChanged.AddListener(
            [toggle, wait, resume](bool) {
                toggle->onValueChanged.RemoveListener(wait->listener);
                wait->EndForwarding();
                resume();
            },
            Life());
    } else {
        // A listener on nothing would wait for ever.
        engine::Debug::Log(kNoButton + path);
        throw FlowError(fmt::format("OnlyClick node {}: {} has neither button nor toggle", ID, path));
    }
    // The masks take every ordinary press, the awaited one too: a release that lands on the control
    // is clicked on it here, as the guide manager does for its own click waits.
    const engine::Ref<engine::GameObject> control(&go);
    wait->touch = engine::Gestures::On_UIElementTouchUp().Add(
        [control](const engine::Gesture& gesture) {
            engine::GameObject* target = control.Get();
            if (target && tutorial::ReleasedOn(target, gesture.position))
                tutorial::PointerClick(target, gesture.position);
        },
        Life());
    // Kept up: no node lowers these masks again.
    panels.SetActiveMasks(true);
}

void CanClick::Act() {
    SetClickable(*this, In("ui").StringValue(), true);
    o->Call();
}

void CantClick::Act() {
    SetClickable(*this, In("Button").StringValue(), false);
    o->Call();
}

}  // namespace XFlow
