#pragma once
// What every announcement pop-up of the hero, tower and rune screens has: the picture and the
// name of what it announces, and the button that closes it (the back key does what the button
// does), which lets the pop-up queue go on. A pop-up whose argument names no row shows no picture
// and no name, logged, and still closes.
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "core/ui/PanelArgs.h"
#include "core/ui/UIManager.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "player/PlayerPanelArgs.h"

namespace engine {
class UINode;
}  // namespace engine

namespace announce {

// The picture and the localised name; both empty for a missing row (`what` names it in the line).
void ShowThing(engine::Image* icon, engine::Text* name, const std::string* sprite, const std::string* nameKey,
               std::string_view what);
// The first `count` stars of the template's row shown, the rest hidden.
void ShowStars(engine::Image* starTemplate, int32_t count);
void SetText(engine::Text* text, std::string value);
// "Bg", "Icon", "Name" and "ButtonOk".
void Build(engine::UINode& root);
// A row "Stars" of star pictures whose template is "Stars/Star".
void BuildStars(engine::UINode& root);
// The node's children placed as cells of `width` x `height` side by side, row after row, so that
// the cells made from a template do not lie on one another.
void LayCells(engine::UINode& node, float width, float height);
// "ButtonShare".
void BuildShare(engine::UINode& root);

}  // namespace announce

template <class A>
class AnnouncePopup : public ArgsPanel<A> {
public:
    AnnouncePopup() = default;
    AnnouncePopup(const AnnouncePopup&) = default;

    engine::Slot<engine::Image> m_image_icon{this, "Icon"};
    engine::Slot<engine::Text> m_text_name{this, "Name"};
    engine::Slot<engine::Button> m_button_ok{this, "ButtonOk"};

    // Closes; the new-hero pop-up takes the hero first.
    virtual void OnClickOk() { UIManager::Close(this); }
    void OnClickEscape() override { OnClickOk(); }

protected:
    void Awake() override {
        if (m_button_ok) m_button_ok->onClick.AddListener([this] { OnClickOk(); }, this->Life());
    }
    void ShowThing(const std::string* sprite, const std::string* nameKey, std::string_view what) {
        announce::ShowThing(m_image_icon, m_text_name, sprite, nameKey, what);
    }
};
