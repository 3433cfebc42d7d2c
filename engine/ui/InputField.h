#pragma once
// A line (or lines) of text the player types. Headless typing comes from a driver: a press
// focuses the field, TypeText enters characters (each checked against the content type and the
// character limit, as a keyboard would send them), DeleteBackward removes the last character,
// SubmitEdit / DeactivateInputField end the edit. Setting the text (typing or code) raises
// onValueChanged when it changes; ending an edit raises onEndEdit.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

enum class InputContentType : int32_t {
    Standard = 0,
    Autocorrected,
    IntegerNumber,
    DecimalNumber,
    Alphanumeric,
    Name,
    EmailAddress,
    Password,
    Pin,
    Custom,
};
enum class InputLineType : int32_t { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISubmitHandler,
                   public IUpdateSelectedHandler {
public:
    InputField() = default;
    InputField(const InputField&) = default;

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    InputContentType contentType = InputContentType::Standard;
    InputLineType lineType = InputLineType::SingleLine;
    int32_t characterLimit = 0;  // characters; 0 no limit
    bool readOnly = false;
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return m_text; }
    // Cut to the character limit; shown in the text component (masked for passwords).
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    bool isFocused() const { return m_focused; }
    void ActivateInputField();
    void DeactivateInputField();

    // Types characters as a keyboard would; those the content type refuses are dropped. A line
    // break in a single-line field ends the edit. The characters entered.
    int32_t TypeText(std::string_view typed);
    void DeleteBackward();
    void SubmitEdit();

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
    void OnUpdateSelected(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;

protected:
    void OnCloned(const CloneMap& map) override;
    void Start() override;

private:
    void Set(std::string value, bool notify);
    bool Accepts(const std::string& sofar, char32_t c) const;
    void UpdateLabel();
    std::string m_text;
    bool m_focused = false;
};

}  // namespace engine
