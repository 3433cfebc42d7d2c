/*
 * Fills a grid with one icon per skin item id and turns presses on the icons into requests to wear
 * or buy a skin. The view makes the icons of all heroes together and then only switches which are
 * visible, reading ownership again for the hero shown. An icon hands its press to the view through
 * m_view, and both write SkinTipsDic: the icon marks a newly owned skin there, the view clears the
 * mark on a press.
 */
#include "screens/heroes/SkinViewController.h"

#include <algorithm>
#include <memory>

#include "config/Config.h"
#include "core/ResManager.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/ui/UIBuilder.h"
#include "player/HeroSystem.h"
#include "player/ItemSystem.h"
#include "screens/heroes/AnnouncePopup.h"

namespace {

const table::HeroSkinDefine* SkinRow(int32_t skinItemId) {
    const table::Config* config = ResManager::Config.get();
    return config ? config->GetHeroSkinByItemId(skinItemId) : nullptr;
}

void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// GetLockHero is asked only when GetHero finds nothing, so a worn skin can also be read for a hero
// the player does not have.
std::shared_ptr<HeroModel> ModelOf(int32_t heroId) {
    if (!HeroSystem::Instance) return nullptr;
    std::shared_ptr<HeroModel> hero = HeroSystem::Instance->GetHero(heroId);
    return hero ? hero : HeroSystem::Instance->GetLockHero(heroId);
}

}  // namespace

// ---- a skin icon ---------------------------------------------------------------------------

void SkinIcon::Awake() {
    if (m_button)
        m_button->onClick.AddListener(
            [this] {
                if (m_view) m_view->OnClickSkin(*this);
            },
            Life());
}

void SkinIcon::Init(SkinViewController& view, int32_t heroId, int32_t skinItemId) {
    m_view = &view;
    HeroId = heroId;
    SkinId = skinItemId;
    const table::HeroSkinDefine* row = SkinRow(skinItemId);
    if (m_image_icon) m_image_icon->SetSpriteName(row ? row->Picture : std::string());
    m_owned = false;
    // m_owned was just cleared, so a skin already owned counts as new in this call and raises its
    // mark. The steps that take the mark back must therefore come after it.
    UpdateSkinInfo(false, true);
    // What the player had when the view first looked waits for nobody.
    if (m_view) m_view->SkinTipsDic[SkinId] = false;
    Show(m_obj_red_tips, false);
}

bool SkinIcon::IsWorn() const {
    const std::shared_ptr<HeroModel> hero = ModelOf(HeroId);
    return hero && hero->m_skinId == SkinId;
}

void SkinIcon::UpdateSkinInfo(bool worn, bool own) {
    if (own) {
        const table::HeroSkinDefine* row = SkinRow(SkinId);
        // An initial skin counts as owned even with an item count of 0.
        const bool owned =
            (row && row->InitialSkin) || (ItemSystem::Instance && ItemSystem::Instance->GetItemCount(SkinId) >= 1);
        // Only the step from not owned to owned raises the mark. When the count goes from 0 to 1
        // it is set once; the next call finds m_owned true, so a mark cleared by a press stays
        // cleared.
        if (owned && !m_owned && m_view) {
            m_view->SkinTipsDic[SkinId] = true;
            Show(m_obj_red_tips, true);
        }
        m_owned = owned;
    }
    Show(m_obj_lock, !m_owned);
    Show(Obj_Use, worn || IsWorn());
}

// ---- the view ------------------------------------------------------------------------------

void SkinViewController::Build(engine::UINode& parent) {
    engine::UINode view = parent.Child("SkinView");
    view.Size(560, 200).Pos(300, -250);
    engine::UINode grid = view.Child("Grid");
    grid.Size(560, 140).Pos(0, 20);
    announce::LayCells(grid, 120, 120);
    engine::UINode icon = grid.Button("SkinIcon");
    icon.Size(120, 120);
    icon.Image("Icon").Size(110, 110).Raycast(false);
    icon.Image("Use", "icon_use").Size(40, 40).Pos(40, 40).Raycast(false);
    icon.Image("Lock", "icon_lock").Size(40, 40).Pos(-40, 40).Raycast(false);
    icon.Image("RedTips", "red_point").Size(24, 24).Pos(50, 50).Raycast(false).Active(false);
    icon.Add<SkinIcon>();
    view.Button("ButtonGet", "btn_yellow", "UI_Skin_Get").Size(200, 70).Pos(0, -80).Active(false);
    view.Add<SkinViewController>();
}

void SkinViewController::Awake() {
    if (m_icon_template) m_icon_template->gameObject()->SetActive(false);
    if (Button_Get) Button_Get->onClick.AddListener([this] { OnClickGet(); }, Life());
}

void SkinViewController::MakeIcons() {
    const table::Config* config = ResManager::Config.get();
    // The icons belong to one configuration object: the same pointer keeps them, another rebuilds
    // them. m_iconsFor starts null, so a call before the configuration is loaded ends here and a
    // later one builds.
    if (m_iconsFor == config || !m_icon_template) return;
    UIManager::ClearChildren(SkinDic);
    SkinTipsDic.clear();
    m_iconsFor = config;
    if (!config) return;
    for (const table::HeroSkinDefine& row : config->HeroSkin) {
        // A second row with the same item id gets no icon, so the first row decides the hero.
        if (SkinDic.contains(row.ItemId)) continue;
        SkinIcon* icon = UIManager::CloneChildren(m_icon_template.get());
        if (!icon) continue;
        icon->gameObject()->SetName("Skin_" + std::to_string(row.ItemId));
        icon->Init(*this, row.HeroId, row.ItemId);
        SkinDic.insert({row.ItemId, icon});
    }
}

void SkinViewController::Show(int32_t heroId) {
    MakeIcons();
    m_hero_id = heroId;
    m_offered = 0;
    if (Button_Get) Button_Get->gameObject()->SetActive(false);
    for (auto& [skin, icon] : SkinDic) {
        if (!icon) continue;
        icon->gameObject()->SetActive(icon->HeroId == heroId);
        if (icon->HeroId == heroId) icon->UpdateSkinInfo(false, true);
    }
}

void SkinViewController::OnClickSkin(SkinIcon& icon) {
    SkinTipsDic[icon.SkinId] = false;
    if (icon.m_obj_red_tips) icon.m_obj_red_tips->SetActive(false);
    // Any earlier offer is dropped first, so the get button cannot buy a skin pressed before this
    // one.
    m_offered = 0;
    const table::HeroSkinDefine* row = SkinRow(icon.SkinId);
    if (icon.m_owned) {
        if (Button_Get) Button_Get->gameObject()->SetActive(false);
        if (!icon.IsWorn() && HeroSystem::Instance) HeroSystem::Instance->CS_ChangeHeroSkin(icon.SkinId, icon.HeroId);
        return;
    }
    // Without a row or with a cost of 0 the button is hidden and m_offered stays 0.
    const bool forSale = row && row->CostNumber > 0;
    if (forSale) m_offered = icon.SkinId;
    if (Button_Get) Button_Get->gameObject()->SetActive(forSale);
}

void SkinViewController::OnClickGet() {
    if (m_offered == 0 || !HeroSystem::Instance) return;
    // Hidden before the request goes out, so another purchase needs the icon pressed again.
    if (Button_Get) Button_Get->gameObject()->SetActive(false);
    HeroSystem::Instance->CS_BuyHeroSkin(m_offered);
}
