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

void Picture(const engine::Component& cell, engine::Image* image, const std::string& sprite) {
    image->SetSprite(SpriteOf(sprite));
    ShowPicture(cell, image, true);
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
    ShowPicture(cell, parts.icon, false);
    ShowPicture(cell, parts.hero, false);
    ShowPicture(cell, parts.head, false);
    ShowPicture(cell, parts.quality, false);
    if (!row) {
        ShowStars(cell, parts.star, 0);
        return;
    }
    const auto type = static_cast<ItemIconType>(row->item_type);
    if (type == ItemIconType::StarHero && parts.hero) {
        Picture(cell, parts.hero, row->Icon);
        if (parts.quality) {
            UIHeroLookSource* looks = UIManager::Instance ? UIManager::Instance->heroLookSource() : nullptr;
            parts.quality->SetSprite(looks ? SpriteOf(looks->HeroQualityFrame(row->param_int)) : nullptr);
            ShowPicture(cell, parts.quality, true);
        }
        ShowStars(cell, parts.star, row->param_int_list.empty() ? 0 : row->param_int_list.front());
        return;
    }
    ShowStars(cell, parts.star, 0);
    if (headPicture && (type == ItemIconType::Head || type == ItemIconType::Frame) && parts.head)
        Picture(cell, parts.head, row->Icon);
    else if (parts.icon)
        Picture(cell, parts.icon, row->Icon);
}
