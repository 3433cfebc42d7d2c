/*
 * Offers the config's AutoSpin values as a group of toggles and remembers which one the player
 * picked. Init clones the template toggle that Build made, locks rows by museum level, restores
 * the saved choice and then starts listening for changes. What is saved is the row's index, not
 * its value; PauseCondition turns the row that is on back into a value. Init has to run before
 * PauseCondition can reflect a choice.
 */
#include "commerce/panels/AutoSpinSetting.h"

#include <string>

#include "base/Log.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Slot.h"
#include "engine/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "museum/MuseumSystem.h"
#include "player/Accessors.h"

namespace {

const std::vector<int32_t>* AutoSpinValues() {
    const table::Config* config = ResManager::Config.get();
    const table::SlotMachineDefine* forge = config ? config->GetSlotMachine() : nullptr;
    return forge ? &forge->AutoSpin : nullptr;
}

}  // namespace

// Init relies on this shape: it clones "Toggle", writes to its "Label" child and looks for the
// ToggleGroup on the toggle's parent.
void AutoSpinSetting::Build(engine::UINode& node) {
    engine::UINode list = node.Child("Toggles");
    list.Size(400, 400);
    list.Add<engine::VerticalLayoutGroup>()->spacing = 10;
    list.Add<engine::ToggleGroup>();
    engine::UINode toggle = list.Toggle("Toggle");
    toggle.Size(400, 60);
    toggle.Text("Label", "", 24).Size(320, 60).Pos(40, 0).Raycast(false);
}

void AutoSpinSetting::Init() {
    // Cleared before the early return, so a failed Init leaves no pointers from an earlier run.
    m_toggles.clear();
    const table::Config* config = ResManager::Config.get();
    const table::SlotMachineDefine* forge = config ? config->GetSlotMachine() : nullptr;
    if (!m_toggle) return;
    const std::vector<int32_t> values = forge ? forge->AutoSpin : std::vector<int32_t>{};
    const std::vector<int32_t> levels = forge ? forge->OpenSlotMax : std::vector<int32_t>{};
    if (levels.size() < values.size())
        base::LogWarning("AutoSpinSetting: OpenSlotMax has " + std::to_string(levels.size()) + " levels for " +
                         std::to_string(values.size()) + " AutoSpin values; the others are open");
    UIManager::ClonePrefab(m_toggle->gameObject(), static_cast<int32_t>(values.size()));
    engine::Transform* parent = m_toggle->transform()->parent();
    auto* group = parent ? parent->gameObject()->GetComponent<engine::ToggleGroup>() : nullptr;
    const int64_t museumLevel = accessors::MuseumLevel();
    for (size_t i = 0; parent && i < values.size() && static_cast<int32_t>(i) < parent->childCount(); ++i) {
        auto* toggle = parent->GetChild(static_cast<int32_t>(i))->gameObject()->GetComponent<engine::Toggle>();
        if (!toggle) continue;
        m_toggles.push_back(toggle);
        // A row without a level entry stays open. With levels {1, 5}, three values and museum
        // level 3, row 0 is open, row 1 is locked and row 2 is open.
        const bool locked = i < levels.size() && museumLevel < levels[i];
        toggle->SetInteractable(!locked);
        const std::string label = locked ? Corvane::UILocalize::Get("UI_Strengthen_Tips6", levels[i], values[i])
                                         : Corvane::UILocalize::Get("UI_AutomaticPause" + std::to_string(i + 1));
        if (engine::GameObject* text = engine::FindByPath(*toggle->gameObject(), "Label"))
            if (auto* t = text->GetComponent<engine::Text>()) t->SetText(label);
    }
    int32_t saved = SaveManager::Instance ? SaveManager::Instance->m_setting.AutoSpinPauseCondition : 0;
    // The list can be shorter than when the index was saved: a saved 4 with three toggles falls
    // back to row 0. The stored setting itself is not rewritten here.
    if (saved < 0 || static_cast<size_t>(saved) >= m_toggles.size()) saved = 0;
    for (size_t i = 0; i < m_toggles.size(); ++i) {
        engine::Toggle* toggle = m_toggles[i];
        // Old listeners go first, so running Init again neither doubles them nor saves while the
        // toggles are being set.
        toggle->onValueChanged.RemoveAllListeners();
        toggle->SetGroup(group);
        toggle->SetIsOnWithoutNotify(static_cast<int32_t>(i) == saved);
    }
    // A second pass, because joining the group or setting one toggle may change another; listening
    // starts when all of them are settled.
    for (size_t i = 0; i < m_toggles.size(); ++i)
        m_toggles[i]->onValueChanged.AddListener(
            [index = static_cast<int32_t>(i)](bool on) {
                // Switching rows also reports the toggle that went off; ignoring it leaves one
                // save, with the new row's index.
                if (!on || !SaveManager::Instance) return;
                SaveManager::Instance->m_setting.AutoSpinPauseCondition = index;
                SaveManager::Instance->Save();
            },
            Life());
}

// With values {10, 20, 30} and the second toggle on this gives 20. With none on, or before Init,
// it gives the first value, 10; with no values it gives 0.
int32_t AutoSpinSetting::PauseCondition() const {
    const std::vector<int32_t>* values = AutoSpinValues();
    if (!values || values->empty()) return 0;
    for (size_t i = 0; i < m_toggles.size() && i < values->size(); ++i)
        if (m_toggles[i] && m_toggles[i]->isOn()) return (*values)[i];
    return values->front();
}
