/*
 * Keeps a field's text in m_text and passes every change of it through Set, which cuts it to the
 * limit, refreshes the label and notifies listeners. Typing filters each code point through
 * Accepts before it reaches Set, while text set by code is held to the character limit alone.
 * Focus opens by click, submit or typing, and closes through DeactivateInputField, which raises
 * onEndEdit.
 */
#include "engine/ui/InputField.h"

#include <cctype>
#include <utility>
#include <vector>

#include "engine/CloneMap.h"
#include "engine/GameObject.h"

namespace engine {

namespace {

// The code points of a UTF-8 text with their bytes.
std::vector<std::pair<char32_t, std::string>> Decode(std::string_view text) {
    std::vector<std::pair<char32_t, std::string>> out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // A byte that starts no known sequence counts as one character, so the loop advances on
        // malformed text and the pieces joined together still give the input back.
        size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        if (i + n > text.size()) n = text.size() - i;
        // The mask strips the length bits: for C3 A9, n is 2, the lead leaves 3, and (3 << 6) |
        // 0x29 gives 0xE9.
        char32_t cp = n == 1 ? lead : static_cast<char32_t>(lead & (0x7F >> n));
        for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.emplace_back(cp, std::string(text.substr(i, n)));
        i += n;
    }
    return out;
}

}  // namespace

void InputField::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    textComponent = map.Map(textComponent);
    placeholder = map.Map(placeholder);
}

void InputField::Start() { UpdateLabel(); }

void InputField::SetText(std::string value) { Set(std::move(value), true); }
void InputField::SetTextWithoutNotify(std::string value) { Set(std::move(value), false); }

void InputField::Set(std::string value, bool notify) {
    if (characterLimit > 0) {
        auto cps = Decode(value);
        if (static_cast<int32_t>(cps.size()) > characterLimit) {
            std::string cut;
            for (int32_t i = 0; i < characterLimit; ++i) cut += cps[static_cast<size_t>(i)].second;
            value = std::move(cut);
        }
    }
    // Compared after the cut: with a limit of 3 and "abc" held, setting "abcd" changes nothing and
    // raises no event.
    if (value == m_text) return;
    m_text = std::move(value);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(m_text);
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent.Get()) {
        if (contentType == InputContentType::Password || contentType == InputContentType::Pin) {
            // One star per code point, not per byte, so an accented letter shows as one.
            t->SetText(std::string(Decode(m_text).size(), '*'));
        } else {
            t->SetText(m_text);
        }
    }
    if (Graphic* p = placeholder.Get()) p->gameObject()->SetActive(m_text.empty());
}

bool InputField::Accepts(const std::string& sofar, char32_t c) const {
    if (characterLimit > 0 && static_cast<int32_t>(Decode(sofar).size()) >= characterLimit) return false;
    const bool digit = c >= '0' && c <= '9';
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    switch (contentType) {
        case InputContentType::IntegerNumber:
        case InputContentType::Pin:
            return digit || (c == '-' && sofar.empty() && contentType == InputContentType::IntegerNumber);
        case InputContentType::DecimalNumber:
            // Checked against the text so far: typing "1.2.3" into an empty field enters "1.23".
            return digit || (c == '-' && sofar.empty()) || (c == '.' && sofar.find('.') == std::string::npos);
        case InputContentType::Alphanumeric: return digit || letter;
        case InputContentType::Name: return letter || c == ' ' || c == '\'' || c >= 0x80;
        case InputContentType::EmailAddress:
            return digit || letter ||
                   std::string_view("!#$%&'*+-/=?^_`{|}~.@").find(static_cast<char>(c)) != std::string_view::npos;
        default: return c >= 0x20 || c == '\n';
    }
}

int32_t InputField::TypeText(std::string_view typed) {
    if (readOnly || !isActiveAndEnabled() || !IsInteractable()) return 0;
    if (!m_focused) ActivateInputField();
    // Collected in a copy, so one call raises onValueChanged at most once, however many characters
    // it enters.
    std::string next = m_text;
    int32_t entered = 0;
    bool submit = false;
    for (const auto& [cp, bytes] : Decode(typed)) {
        if (cp == '\n' || cp == '\r') {
            if (lineType != InputLineType::MultiLineNewline) {
                submit = true;
                // What follows the break is dropped: "ab\ncd" enters two characters and ends the
                // edit.
                break;
            }
        }
        if (!Accepts(next, cp)) continue;
        next += bytes;
        ++entered;
    }
    Set(std::move(next), true);
    // Submitted after Set, so that onEndEdit carries the text just typed.
    if (submit) SubmitEdit();
    return entered;
}

void InputField::DeleteBackward() {
    if (readOnly || m_text.empty()) return;
    auto cps = Decode(m_text);
    std::string cut;
    for (size_t i = 0; i + 1 < cps.size(); ++i) cut += cps[i].second;
    Set(std::move(cut), true);
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    m_focused = true;
}

void InputField::DeactivateInputField() {
    if (!m_focused) return;
    // Cleared before the event, so a listener that ends the edit again returns early and onEndEdit
    // is not raised twice.
    m_focused = false;
    onEndEdit.Invoke(m_text);
}

void InputField::SubmitEdit() { DeactivateInputField(); }

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnSubmit(BaseEventData&) {
    if (m_focused)
        SubmitEdit();
    else
        ActivateInputField();
}

void InputField::OnUpdateSelected(BaseEventData&) {}

void InputField::OnDeselect(BaseEventData& e) {
    // Raises nothing when a submit has already ended the edit.
    DeactivateInputField();
    Selectable::OnDeselect(e);
}

}  // namespace engine
