// The click waits: the Click, ClickOnly and Press steps, their releases, and the forwarding of a
// touch released over the interface to the awaited control while the input masks are on (the
// masks take every ordinary press, so only the forwarded click reaches the control). Also the
// dialogue boxes the Say steps speak in.
#include <string>

#include "config/Config.h"
#include "core/ResManager.h"
#include "core/ui/UIManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Gestures.h"
#include "engine/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "tutorial/GuideClickForward.h"
#include "tutorial/GuideDialogue.h"
#include "tutorial/GuideHeroInfoView.h"
#include "tutorial/GuideManager.h"

namespace {

// The item whose book the guided press feeds.
constexpr int32_t kPressItem = 1000;

using tutorial::IsPartOf;
using tutorial::PointerClick;

}  // namespace

// Prefixes the warning with excute_id and the event's own text, so a Click step whose key finds
// nothing while excute_id is 7 reads "guide 7: ...: no such object; no wait".
void GuideManager::LogStep(const GuideEvent& e, const std::string& why) const {
    engine::Debug::LogWarning("guide " + std::to_string(excute_id) + ": " + e.ToString() + ": " + why);
}

// Without a UIManager instance the call does nothing, so a wait can begin or end before the
// interface exists.
void GuideManager::SetMasks(bool on) {
    if (UIManager::Instance) UIManager::Instance->SetActiveMasks(on);
}

// Forgets the awaited control and takes off the click listener, whose id of 0 means none is
// attached. At most one of the two references is set, since both ways of starting a wait come
// through here first. `waiting`, check_touch_up, the masks and a press listener are left as they
// are; the callers settle those.
void GuideManager::EndClickWait() {
    if (m_click_listener != 0) {
        if (engine::Button* button = wait_button.Get()) button->onClick.RemoveListener(m_click_listener);
        if (engine::Toggle* toggle = wait_toggle.Get()) toggle->onValueChanged.RemoveListener(m_click_listener);
        m_click_listener = 0;
    }
    wait_button = nullptr;
    wait_toggle = nullptr;
}

// Starts a wait on the control found by e.p, a button being preferred when the object has both
// kinds. The lookup comes before any change of state, so a step that fails leaves an earlier wait
// untouched and does not set `waiting`.
bool GuideManager::BeginClickWait(const GuideEvent& e, bool masks) {
    engine::GameObject* go = GetObjByKey(e.p);
    engine::Button* button = go ? go->GetComponent<engine::Button>() : nullptr;
    engine::Toggle* toggle = go && !button ? go->GetComponent<engine::Toggle>() : nullptr;
    if (!button && !toggle) {
        // Nothing could release such a wait: the step is passed over.
        LogStep(e, go ? "the object has neither button nor toggle; no wait" : "no such object; no wait");
        return false;
    }
    EndClickWait();
    waiting = true;
    // Only a masked wait needs its releases forwarded. An unmasked one gets the click from the
    // control itself, and On_TouchUp returns at once.
    check_touch_up = masks;
    if (button) {
        wait_button = button;
        m_click_listener = button->onClick.AddListener([this] { Onclick(); }, Life());
    } else {
        wait_toggle = toggle;
        m_click_listener = toggle->onValueChanged.AddListener([this](bool isOn) { Onclick(isOn); }, Life());
    }
    if (masks) SetMasks(true);
    return true;
}

float GuideManager::StepClick(const GuideEvent& e) {
    BeginClickWait(e, false);
    return 0;
}

float GuideManager::StepClickOnly(const GuideEvent& e) {
    BeginClickWait(e, true);
    return 0;
}

// Unlike the click steps, this one accepts only a button and listens with Onpress, which does not
// clear `waiting`; the wait ends in On_TouchUp once the release has been forwarded.
float GuideManager::StepPress(const GuideEvent& e) {
    engine::GameObject* go = GetObjByKey(e.p);
    engine::Button* button = go ? go->GetComponent<engine::Button>() : nullptr;
    if (!button) {
        LogStep(e, go ? "the object has no button; no wait" : "no such object; no wait");
        return 0;
    }
    EndClickWait();
    // A press that was never made still has its listener on the old button. It has to go before
    // m_press_listener is overwritten, or its id would be lost and Onpress would stay attached.
    if (engine::Button* old = m_press_button.Get(); old && m_press_listener != 0)
        old->onClick.RemoveListener(m_press_listener);
    waiting = true;
    check_touch_up = true;
    wait_button = button;
    // Kept apart from wait_button because EndClickWait clears that one, while the press listener
    // must still be found to be removed.
    m_press_button = button;
    m_press_listener = button->onClick.AddListener([this] { Onpress(); }, Life());
    SetMasks(true);
    return 0;
}

void GuideManager::Onclick() {
    waiting = false;
    EndClickWait();
    SetMasks(false);
}

// Only switching the toggle on counts. A change to off leaves the wait, its listener and the masks
// standing.
void GuideManager::Onclick(bool isOn) {
    if (!isOn) return;
    waiting = false;
    EndClickWait();
    SetMasks(false);
}

void GuideManager::Onpress() {
    GuideHeroInfoView* info = m_heroInfo.get();
    if (!info || !info->IsShown()) {
        engine::Debug::LogWarning("guided press: the hero info panel is not there");
    } else {
        const table::ItemDefine* book =
            ResManager::Config ? ResManager::Config->GetItemByid(kPressItem, nullptr) : nullptr;
        // The item is selected first, because OnClickAdd is given no item of its own.
        info->SetCurrentSelectItem(book);
        info->OnClickAdd();
    }
    // Once: left on the button, every later click of it would feed a second book.
    if (engine::Button* button = m_press_button.Get(); button && m_press_listener != 0)
        button->onClick.RemoveListener(m_press_listener);
    m_press_button = nullptr;
    m_press_listener = 0;
}

// Walks through everything under the finger, so a mask lying on top does not hide the awaited
// control. For hits of mask, label, button, where the label is a child of the button, the mask is
// skipped and the label already matches. The return after the first match keeps one release to one
// click.
void GuideManager::On_TouchUp(const engine::Gesture& gesture) {
    if (!check_touch_up) return;
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return;
    for (const engine::RaycastResult& hit : events->RaycastAll(gesture.position)) {
        engine::GameObject* control = nullptr;
        if (engine::Button* button = wait_button.Get(); button && IsPartOf(hit.gameObject, button->gameObject()))
            control = button->gameObject();
        else if (engine::Toggle* toggle = wait_toggle.Get(); toggle && IsPartOf(hit.gameObject, toggle->gameObject()))
            control = toggle->gameObject();
        if (!control) continue;
        waiting = false;
        check_touch_up = false;
        // The click runs the listeners, Onclick or Onpress among them, so the wait's flags are
        // cleared before it. `control` was copied out beforehand because Onclick empties
        // wait_button and wait_toggle.
        PointerClick(control, gesture.position);
        // A toggle switched off by the click keeps its release listener otherwise.
        EndClickWait();
        SetMasks(false);
        return;
    }
}

// Looks the box up by path only while `kept` yields nothing. A failed lookup is not remembered as
// final: the next call searches again, so a box that appears later is still found. Callers must
// expect nullptr.
GuideDialogue* GuideManager::FindDialogue(engine::Ref<GuideDialogue>& kept, const char* path) {
    if (GuideDialogue* box = kept.Get()) return box;
    engine::GameObject* go = GetObj(path);
    GuideDialogue* box = go ? go->GetComponent<GuideDialogue>() : nullptr;
    kept = box;
    return box;
}

GuideDialogue* GuideManager::Dialogue() { return FindDialogue(m_dialogue_1, "UIRoot/Guide/Dialogue_Left"); }

GuideDialogue* GuideManager::Dialogue2() { return FindDialogue(m_dialogue_2, "UIRoot/Guide/Dialogue_right"); }
