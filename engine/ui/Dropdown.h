#pragma once
// A choice among options. Headless the list is not drawn: Show/Hide only flag it, a choice comes
// from code (SetValue) or a driver (Choose). Setting the value raises onValueChanged when it
// changes and shows the chosen option's text in the caption.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

struct OptionData {
    std::string text;
    std::shared_ptr<Sprite> image;
};

class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Dropdown() = default;
    Dropdown(const Dropdown&) = default;

    Ref<Text> captionText;
    Ref<Image> captionImage;
    std::vector<OptionData> options;
    UIEvent<int32_t> onValueChanged;

    int32_t value() const { return m_value; }
    // Held to the options.
    void SetValue(int32_t v);
    void SetValueWithoutNotify(int32_t v);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& more);
    void ClearOptions();
    void RefreshShownValue();
    void Show();
    void Hide();
    bool isShown() const { return m_shown; }
    // Picks an option from the shown list (what a press on it does) and hides the list.
    void Choose(int32_t index);

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;

protected:
    void OnCloned(const CloneMap& map) override;
    void Start() override { RefreshShownValue(); }

private:
    void Set(int32_t v, bool notify);
    int32_t m_value = 0;
    bool m_shown = false;
};

}  // namespace engine
