/*
 * Shared building blocks for announcement pop-ups: the Build functions lay out the picture, name,
 * stars and buttons, and the Show functions fill them. Missing widgets are skipped, so a pop-up
 * can use just the parts it has.
 */
#include "screens/heroes/AnnouncePopup.h"

#include <utility>

#include "base/Log.h"
#include "core/UILocalize.h"
#include "engine/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"

namespace announce {

// Picture and name fall back separately: if only one is missing, the other is still shown. The
// missing one is set to empty, so nothing from an earlier showing remains.
void ShowThing(engine::Image* icon, engine::Text* name, const std::string* sprite, const std::string* nameKey,
               std::string_view what) {
    if (!sprite || !nameKey) base::LogWarning(std::string(what) + " has no row: the pop-up shows no picture or name");
    if (icon) icon->SetSpriteName(sprite ? *sprite : std::string());
    SetText(name, nameKey ? Corvane::UILocalize::Get(*nameKey) : std::string());
}

void ShowStars(engine::Image* starTemplate, int32_t count) {
    // A negative count is treated as 0 stars.
    if (starTemplate) UIManager::ClonePrefab(starTemplate->gameObject(), count < 0 ? 0 : count);
}

void SetText(engine::Text* text, std::string value) {
    if (text) text->SetText(std::move(value));
}

void Build(engine::UINode& root) {
    root.Image("Bg").Stretch().Tint({0, 0, 0, 0.7f});
    root.Image("Icon").Size(240, 240).Pos(0, 80);
    root.Text("Name", "", 36).Size(600, 60).Pos(0, -80);
    root.Button("ButtonOk", "btn_yellow", "Common_Button_Yes").Size(240, 90).Pos(0, -260);
}

void BuildStars(engine::UINode& root) {
    engine::UINode stars = root.Child("Stars");
    stars.Size(400, 50).Pos(0, -130);
    // Eight cells of 40 with seven gaps of 8 take 376 of the 400 units; a ninth would need 424.
    LayCells(stars, 40, 40);
    stars.Image("Star", "icon_star").Size(40, 40);
}

void LayCells(engine::UINode& node, float width, float height) {
    auto* grid = node.Add<engine::GridLayoutGroup>();
    grid->cellSize = {width, height};
    grid->spacing = {8, 8};
}

void BuildShare(engine::UINode& root) {
    // At the height of ButtonOk and 300 to its right; both are 240 wide, which leaves a gap of 60.
    root.Button("ButtonShare", "btn_blue", "UI_Share").Size(240, 90).Pos(300, -260);
}

}  // namespace announce
