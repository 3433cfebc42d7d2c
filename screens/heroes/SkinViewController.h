#pragma once
// The skin view of the hero info screen: an icon per skin of every hero (SkinDic, by skin item id),
// those of the shown hero visible; a skin received while the view watched is waiting to be looked
// at (SkinTipsDic) until its icon is pressed. Pressing an owned skin that is not worn puts it on
// (HeroSystem::CS_ChangeHeroSkin); pressing one for sale offers the get button, which buys it
// (HeroSystem::CS_BuyHeroSkin).
#include <cstdint>

#include "base/OrderedMap.h"
#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

namespace engine {
class UINode;
}  // namespace engine

class SkinViewController;

class SkinIcon : public engine::MonoBehaviour {
public:
    engine::Slot<engine::Image> m_image_icon{this, "Icon"};
    engine::Slot<engine::GameObject> Obj_Use{this, "Use"};
    engine::Slot<engine::GameObject> m_obj_lock{this, "Lock"};
    engine::Slot<engine::GameObject> m_obj_red_tips{this, "RedTips"};
    engine::Slot<engine::Button> m_button{this, ""};
    int32_t HeroId = 0;
    // The skin's item id.
    int32_t SkinId = 0;
    bool m_owned = false;
    SkinViewController* m_view = nullptr;

    void Init(SkinViewController& view, int32_t heroId, int32_t skinItemId);
    // `worn` marks it worn whatever the hero's model says; `own` reads again whether the player has
    // the skin (a skin newly had waits to be looked at).
    void UpdateSkinInfo(bool worn, bool own);
    bool IsWorn() const;

protected:
    void Awake() override;
};

class SkinViewController : public engine::MonoBehaviour {
public:
    engine::Slot<SkinIcon> m_icon_template{this, "Grid/SkinIcon"};
    engine::Slot<engine::Button> Button_Get{this, "ButtonGet"};
    base::OrderedMap<int32_t, SkinIcon*> SkinDic;
    base::OrderedMap<int32_t, bool> SkinTipsDic;
    int32_t m_hero_id = 0;
    // The skin whose get button is offered; 0 for none.
    int32_t m_offered = 0;

    // The icons of the hero's skins shown (made at the first call), the others hidden.
    void Show(int32_t heroId);
    void OnClickSkin(SkinIcon& icon);
    void OnClickGet();

    static void Build(engine::UINode& parent);

protected:
    void Awake() override;

private:
    void MakeIcons();
    const void* m_iconsFor = nullptr;
};
