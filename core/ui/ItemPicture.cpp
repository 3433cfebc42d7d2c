#include "core/ui/ItemPicture.h"

#include "config/Config.h"
#include "core/ResManager.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"

namespace {

std::shared_ptr<engine::Sprite> SpriteOf(std::string_view name) {
    return UIManager::Instance ? UIManager::Instance->GetSprite(name) : nullptr;
}

void ShowPicture(const engine::Component& cell, engine::Graphic* picture, bool show) {
    if (!picture) return;
    if (picture->gameObject() == cell.gameObject())
        picture->SetEnabled(show);
    else
        picture->gameObject()->SetActive(show);
}

// The stars' own parent holds only stars; a star placed right under the cell is left alone, so
// that hiding stars never hides the cell's other parts.
void ShowStars(const engine::Component& cell, engine::GameObject* star, int32_t count) {
    if (!star) return;
    engine::Transform* parent = star->transform()->parent();
    if (count == 0 && parent && parent->gameObject() == cell.gameObject()) return;
    UIManager::ClonePrefab(star, count);
}

}  // namespace

const table::ItemDefine* ItemRowOf(int32_t itemId) {
    const table::Config* config = ResManager::Config.get();
    return config ? config->GetItemByid(itemId) : nullptr;
}

void ShowItemPicture(const engine::Component& cell, const ItemPictureParts& parts, const table::ItemDefine* row,
                     bool headPicture) {
    // The part that shows the item, and the hero's frame beside a portrait.
    engine::Image* picture = nullptr;
    engine::Image* frame = nullptr;
    int32_t stars = 0;
    if (row) {
        const auto type = static_cast<ItemIconType>(row->item_type);
        if (type == ItemIconType::StarHero && parts.hero) {
            picture = parts.hero;
            frame = parts.quality;
            stars = row->param_int_list.empty() ? 0 : row->param_int_list.front();
        } else if (headPicture && (type == ItemIconType::Head || type == ItemIconType::Frame) && parts.head) {
            picture = parts.head;
        } else {
            picture = parts.icon;
        }
    }
    // Each part is set once to the state it ends in, the hidden first, so that a part that stays
    // shown (a reused cell showing the same kind of item) is not hidden and shown again: where
    // parts share an object, the shown one still wins.
    const auto shown = [&](const engine::Image* part) { return part && (part == picture || part == frame); };
    for (engine::Image* part : {parts.icon, parts.hero, parts.head, parts.quality})
        if (part && !shown(part)) ShowPicture(cell, part, false);
    if (picture) picture->SetSprite(SpriteOf(row->Icon));
    if (frame) {
        UIHeroLookSource* looks = UIManager::Instance ? UIManager::Instance->heroLookSource() : nullptr;
        frame->SetSprite(looks ? SpriteOf(looks->HeroQualityFrame(row->param_int)) : nullptr);
    }
    if (picture) ShowPicture(cell, picture, true);
    if (frame) ShowPicture(cell, frame, true);
    ShowStars(cell, parts.star, stars);
}
