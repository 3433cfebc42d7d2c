/*
 * Walks a tree of game objects depth first and turns an active object into at most one line of
 * text, picked by the first kind of widget found enabled on it. A parent is handled before its
 * children, and that order matters: a widget that prints a label also records the Text it came
 * from, so the walk can leave that Text out when it gets to it further down. Whether a widget can
 * be pressed comes from a raycast through the current EventSystem, so the result depends on what
 * else is on screen, not just on the tree.
 */
#include "engine/ui/ScreenText.h"

#include <algorithm>
#include <stdexcept>

#include "base/Format.h"
#include "base/TextEscape.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Finger.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

std::string Number(float value) { return base::Format("{0:0.###}", value); }

// Whether a press at the object's centre would reach it.
bool Reached(const GameObject& go) {
    // Without a RectTransform there is no rectangle to press at, so the object is not reported as
    // covered.
    if (!go.GetComponent<RectTransform>()) return true;
    EventSystem* events = EventSystem::current();
    // With no current event system nothing can be raycast, so UI objects count as covered.
    if (!events) return false;
    Vector2 at;
    try {
        at = ScreenCenterOf(go);
    } catch (const std::out_of_range&) {
        // A centre that cannot be worked out is treated like one that a press would miss.
        return false;
    }
    const auto hits = events->RaycastAll(at);
    // Just the front hit counts. The climb through its parents lets a button pass when its own
    // label or icon is what was hit.
    for (const Transform* t = hits.empty() ? nullptr : hits.front().gameObject->transform(); t; t = t->parent())
        if (t->gameObject() == &go) return true;
    return false;
}

// A null selectable is for objects that take touches without being a Selectable: they get neither
// "interactable" nor "disabled", but can still be "covered".
std::string TouchState(const GameObject& go, const Selectable* selectable) {
    std::string out;
    if (selectable) out = selectable->IsInteractable() ? " interactable" : " disabled";
    if (!Reached(go)) out += " covered";
    return out;
}

// Looks at the first Text found and no further: if that one is disabled the result is nullptr,
// even when another follows.
const Text* ShownText(const GameObject& go) {
    const Text* text = go.GetComponentInChildren<Text>(false);
    return text && text->isActiveAndEnabled() ? text : nullptr;
}

// Takes null, so a GetComponent result can be passed in directly.
bool Enabled(const Component* c) { return c && c->isActiveAndEnabled(); }

// Keeps a reference to the caller's list, which must outlive it. The record of printed texts lasts
// as long as the object, so one Describer serves one walk.
class Describer {
public:
    explicit Describer(std::vector<std::string>& lines) : m_lines(lines) {}

    // The path is handed down raw and escaped just for the line, so a parent's name is not escaped
    // again at each level.
    void Walk(const GameObject& go, const std::string& path, int32_t indent) {
        if (!go.activeInHierarchy()) return;
        // Names come from the data's bundles too: their outside bytes never reach the terminal.
        std::string line = LineOf(go, base::EscapeText(path));
        // An object without a line adds no indent: under a widget at 0, a silent holder passes 2
        // on and its children are printed at 2, not 4.
        int32_t below = indent;
        if (!line.empty()) {
            m_lines.push_back(std::string(static_cast<size_t>(indent), ' ') + line);
            below += 2;
        }
        const Transform* t = go.transform();
        for (int32_t i = 0; i < t->childCount(); ++i) {
            const GameObject* child = t->GetChild(i)->gameObject();
            Walk(*child, path + "/" + child->name(), below);
        }
    }

private:
    std::string Label(const Text* text) {
        if (!text) return std::string();
        m_shown.push_back(text);
        return " " + base::QuoteText(text->text());
    }

    // The order of the tests decides the line. Selectable and ScrollRect also implement pointer or
    // drag interfaces, so they must come before the "touch" test or they would be printed as that.
    // A disabled widget falls through to the later tests.
    std::string LineOf(const GameObject& go, const std::string& path) {
        if (auto* b = go.GetComponent<Button>(); Enabled(b))
            return "button " + path + Label(ShownText(go)) + TouchState(go, b) + CellIndex(go);
        if (auto* t = go.GetComponent<Toggle>(); Enabled(t))
            return "toggle " + path + Label(ShownText(go)) + (t->isOn() ? " on" : " off") + TouchState(go, t) +
                   CellIndex(go);
        if (auto* s = go.GetComponent<Slider>(); Enabled(s))
            return "slider " + path + " " + Number(s->value()) + " (" + Number(s->minValue()) + " to " +
                   Number(s->maxValue()) + ")" + TouchState(go, s);
        if (auto* f = go.GetComponent<InputField>(); Enabled(f)) {
            // Records all texts of the field, whichever is showing, so that none gets a line of
            // its own later in the walk.
            for (const Text* text : go.GetComponentsInChildren<Text>(true)) m_shown.push_back(text);
            return "input " + path + " " + base::QuoteText(f->text()) + (f->isFocused() ? " focused" : "") +
                   TouchState(go, f);
        }
        if (auto* d = go.GetComponent<Dropdown>(); Enabled(d)) {
            const Text* caption = d->captionText.Get();
            return "dropdown " + path + Label(caption ? caption : ShownText(go)) + " option " +
                   std::to_string(d->value()) + TouchState(go, d);
        }
        if (auto* s = go.GetComponent<ScrollRect>(); Enabled(s))
            return "scroll " + path + " at (" + Number(s->horizontalNormalizedPosition()) + ", " +
                   Number(s->verticalNormalizedPosition()) + ")";
        if (auto* cell = go.GetComponent<ListItem>(); Enabled(cell))
            return "cell " + path + " item " + std::to_string(cell->ItemIndex);
        for (const MonoBehaviour* c : go.GetComponents<MonoBehaviour>()) {
            const bool takesTouch = dynamic_cast<const IPointerClickHandler*>(c) ||
                                    dynamic_cast<const IPointerDownHandler*>(c) ||
                                    dynamic_cast<const IPointerUpHandler*>(c) ||
                                    dynamic_cast<const IBeginDragHandler*>(c) || dynamic_cast<const IDragHandler*>(c);
            if (takesTouch && Enabled(c)) return "touch " + path + TouchState(go, nullptr);
        }
        // Compared by pointer, so two different Texts with the same words are both printed.
        if (auto* text = go.GetComponent<Text>();
            Enabled(text) && std::find(m_shown.begin(), m_shown.end(), text) == m_shown.end() && !text->text().empty())
            return "text " + path + " " + base::QuoteText(text->text());
        return std::string();
    }

    std::string CellIndex(const GameObject& go) {
        auto* cell = go.GetComponent<ListItem>();
        return Enabled(cell) ? " item " + std::to_string(cell->ItemIndex) : std::string();
    }

    std::vector<std::string>& m_lines;
    std::vector<const Text*> m_shown;
};

}  // namespace

// A new Describer per call means texts recorded by an earlier call are not skipped in this one.
void DescribeWidgets(const GameObject& root, const std::string& path, int32_t indent, std::vector<std::string>& lines) {
    Describer(lines).Walk(root, path, indent);
}

}  // namespace engine
