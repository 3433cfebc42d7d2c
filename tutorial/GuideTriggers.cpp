// The happenings that start guides, the start itself, and the object lookup every step uses.
#include <algorithm>
#include <string>
#include <utility>

#include "base/IntParse.h"
#include "core/XUtility.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "tutorial/GuideManager.h"
#include "tutorial/GuideObjectLookup.h"
#include "tutorial/GuideRules.h"

// The shared core of the event handlers below. It wraps the event as a predicate, true for a
// trigger of this kind whose parameter sameEvent accepts, and lets TriggersMatch weigh it together
// with the guides already executed. Several guides may match one event; PreOneGuide turns away
// those that come while another is running.
void GuideManager::MatchTriggers(GuideTrigger kind, const std::function<bool(std::string_view parameter)>& sameEvent) {
    const int32_t wanted = static_cast<int32_t>(kind);
    auto happened = [&](int32_t trigger, std::string_view parameter) {
        return trigger == wanted && sameEvent(parameter);
    };
    // Each guide is looked at as the walk reaches it: a guide that ran to its end inside an
    // earlier start is executed by then and is not offered again.
    for (const auto& [id, guide] : m_guides) {
        if (Executed(id)) continue;
        if (tutorial::TriggersMatch(guide, excuted, happened)) PreOneGuide(guide);
    }
}

// For events that carry no argument: the trigger's kind alone decides, and its parameter is
// ignored.
void GuideManager::MatchTriggers(GuideTrigger kind) {
    MatchTriggers(kind, [](std::string_view) { return true; });
}

void GuideManager::MatchTriggers(GuideTrigger kind, int32_t argument) {
    MatchTriggers(kind, [argument](std::string_view parameter) {
        // Parameters are text in the guide data. With argument 12, the parameter "12" matches and
        // "13" does not; one that yields no number matches nothing.
        const std::optional<int32_t> value = tutorial::TriggerNumber(parameter);
        return value && *value == argument;
    });
}

// The order matters: buttons that appeared with the panel are registered and its locks set before
// a guide can start, so the guide's first steps meet a panel that is ready.
void GuideManager::OnOpenedUI(UIPanel panel) {
    RetryButtons();
    ApplyUnlockings(panel);
    MatchTriggers(GuideTrigger::OpenedUI, static_cast<int32_t>(panel));
}

void GuideManager::OnClickButton(engine::Button* clicked) {
    if (!clicked) return;
    // Compares the button itself, not its name: the trigger's path is looked up among the
    // registered buttons and must lead to the one clicked. A path that RegisterButton has not yet
    // resolved matches nothing.
    MatchTriggers(GuideTrigger::ButtonClick, [this, clicked](std::string_view path) {
        auto it = m_button_events.find(std::string(path));
        return it != m_button_events.end() && it->second.Get() == clicked;
    });
}

void GuideManager::OnClickPve(int32_t level) { MatchTriggers(GuideTrigger::ClickPve, level); }
void GuideManager::OnClickPveBattle(int32_t checkPointId) { MatchTriggers(GuideTrigger::ClickPveBattle, checkPointId); }
void GuideManager::OnPveBattleEnd(int32_t checkPointId) { MatchTriggers(GuideTrigger::PveBatleEnd, checkPointId); }
void GuideManager::OnClickWuJin() { MatchTriggers(GuideTrigger::ClickWuJin); }
void GuideManager::OnClickRuQin() { MatchTriggers(GuideTrigger::ClickRuQin); }
void GuideManager::OnClickPvp() { MatchTriggers(GuideTrigger::ClickPvp); }
void GuideManager::OnClickTower() { MatchTriggers(GuideTrigger::ClickTower); }
void GuideManager::OnClickWeapon() { MatchTriggers(GuideTrigger::ClickWeapon); }
void GuideManager::OnClickSymbol() { MatchTriggers(GuideTrigger::ClickSymbol); }

void GuideManager::PreOneGuide(const GuideModel& guide) {
    // An excute_id of 0 means that no guide is running. A guide that arrives while another runs is
    // dropped, not queued, so it needs a later event to be offered again.
    if (excute_id != 0) {
        engine::Debug::Log("另一个引导在执行!");
        return;
    }
    StartCoroutine(StartOneGuide(guide));
}

// Refreshes the hints, then starts the guides that follow the ended one. Only a guide whose single
// trigger is FinishGuide qualifies: with the parameter "7" it starts when guide 7 ends. excute_id
// must be back to 0 before this call, or PreOneGuide refuses every follower.
void GuideManager::OnFinishGuide(const GuideModel& ended) {
    OnGuideFinish();
    for (const auto& [id, guide] : m_guides) {
        if (Executed(id) || guide.triggers.size() != 1 || guide.triggers_p.empty()) continue;
        if (guide.triggers[0] != static_cast<int32_t>(GuideTrigger::FinishGuide)) continue;
        const std::optional<int32_t> after = tutorial::TriggerNumber(guide.triggers_p[0]);
        if (after && *after == ended.id) PreOneGuide(guide);
    }
}

void GuideManager::RegisterButton(const std::string& path) {
    // A path already registered is left alone; a second listener would report each click twice.
    if (m_button_events.count(path) != 0) return;
    engine::GameObject* found = GetObj(path);
    engine::Button* button = found ? found->GetComponent<engine::Button>() : nullptr;
    if (!button) {
        // Its panel may come later: each panel opening looks again.
        if (std::find(m_pending_buttons.begin(), m_pending_buttons.end(), path) == m_pending_buttons.end()) {
            engine::Debug::LogWarning("guide button not found yet: " + path + "; looked for again when a panel opens");
            m_pending_buttons.push_back(path);
        }
        return;
    }
    // Once the button is found its path leaves the waiting list, so later panel openings stop
    // looking for it.
    m_pending_buttons.erase(std::remove(m_pending_buttons.begin(), m_pending_buttons.end(), path),
                            m_pending_buttons.end());
    m_button_events.emplace(path, engine::Ref<engine::Button>(button));
    // The listener knows its button, so a click raised by code counts as one by a finger.
    button->onClick.AddListener([this, button] { OnClickButton(button); }, Life());
}

void GuideManager::RetryButtons() {
    if (m_pending_buttons.empty()) return;
    // Works on a copy because RegisterButton erases from m_pending_buttons, which would invalidate
    // the iterators of a loop over the list itself.
    const std::vector<std::string> pending = m_pending_buttons;
    for (const std::string& path : pending) {
        // Looks quietly first, so a button that is still missing does not go through GetObj and
        // its error message at every panel opening.
        engine::GameObject* found = XUtility::FindObjectByPath(path).object;
        if (found && found->GetComponent<engine::Button>()) RegisterButton(path);
    }
}

engine::GameObject* GuideManager::GetObj(const std::string& path) {
    return tutorial::FindCachedObject(m_objs, path, {"<color=red>find object is null :</color>   ", true});
}

// A key is the decimal index of a path in m_names: "0" names the first, "2" the third. Text that
// is not a number, a negative index or one past the end gives a warning and nullptr. The result
// points into m_names, so it must not be kept across a change of that list.
const std::string* GuideManager::GetNameByKey(std::string_view key) const {
    int32_t index = 0;
    if (base::ParseInt32(key, index) != base::IntParse::Ok || index < 0 ||
        static_cast<size_t>(index) >= m_names.size()) {
        engine::Debug::LogWarning("guide step key \"" + std::string(key) + "\" names no object path");
        return nullptr;
    }
    return &m_names[static_cast<size_t>(index)];
}

// Returns nullptr both for a bad key and for a path whose object is not found, so callers need
// only one test.
engine::GameObject* GuideManager::GetObjByKey(std::string_view key) {
    const std::string* path = GetNameByKey(key);
    return path ? GetObj(*path) : nullptr;
}
