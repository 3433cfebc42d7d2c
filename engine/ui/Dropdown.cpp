/*
 * Keeps a dropdown's chosen index within its options and the caption in step with it. SetValue,
 * SetValueWithoutNotify and Choose all end in Set, which clamps, stores, refreshes the caption and
 * then notifies if asked. A left click or submit just flags the list as shown, and Choose does
 * nothing without that flag.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/CloneMap.h"

namespace engine {

void Dropdown::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    captionText = map.Map(captionText);
    captionImage = map.Map(captionImage);
}

void Dropdown::SetValue(int32_t v) { Set(v, true); }
void Dropdown::SetValueWithoutNotify(int32_t v) { Set(v, false); }

void Dropdown::Set(int32_t v, bool notify) {
    // With no options last is -1, so the upper bound is raised to 0, as std::clamp needs low <=
    // high. With three options, 7 becomes 2 and -4 becomes 0.
    const int32_t last = static_cast<int32_t>(options.size()) - 1;
    v = std::clamp(v, 0, std::max(last, 0));
    if (v == m_value) return;
    m_value = v;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(m_value);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // Written directly rather than through Set, so onValueChanged is not raised.
    m_value = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    const bool has = m_value >= 0 && m_value < static_cast<int32_t>(options.size());
    if (Text* t = captionText.Get()) t->SetText(has ? options[static_cast<size_t>(m_value)].text : std::string());
    if (Image* i = captionImage.Get()) i->SetSprite(has ? options[static_cast<size_t>(m_value)].image : nullptr);
}

void Dropdown::Show() {
    if (isActiveAndEnabled() && IsInteractable()) m_shown = true;
}

void Dropdown::Hide() { m_shown = false; }

void Dropdown::Choose(int32_t index) {
    if (!m_shown) return;
    // A bad index is dropped here instead of being clamped to a neighbouring option; the list
    // still hides.
    if (index >= 0 && index < static_cast<int32_t>(options.size())) SetValue(index);
    Hide();
}

void Dropdown::OnPointerClick(PointerEventData& e) {
    if (e.button == InputButton::Left) Show();
}

void Dropdown::OnSubmit(BaseEventData&) { Show(); }

}  // namespace engine
