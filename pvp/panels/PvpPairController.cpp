/*
 * Shows the two sides of a PvP match facing each other, with player data, a random tip and icons
 * for heroes and towers. Build lays out both sides with numbered anchors and one hidden-at-use
 * template per icon kind. Awake collects the anchors, and Open then fills each side from its
 * BattleInfo in the panel's arguments. UpdateBattleInfo clones the templates once per hero or
 * tower, and Place moves the clones onto the anchors in order. The anchor names written by Build
 * are what Awake searches for, so the two must change together.
 */
#include "pvp/panels/PvpPairController.h"

#include <string>

#include "base/Log.h"
#include "config/CommonRules.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"
#include "pvp/panels/PvpPanelParts.h"
#include "screens/heroes/ScreenParts.h"

using screenparts::SetShown;
using screenparts::SetText;

namespace {

// Both sides share this layout and differ only in x, so a part moved here moves on both.
void BuildSide(engine::UINode& side, float x) {
    side.Size(600, 700).Pos(x, 0);
    side.Image("Frame").Size(120, 120).Pos(0, 260);
    side.Image("Head").Size(110, 110).Pos(0, 260);
    side.Text("Name").Size(300, 40).Pos(0, 170);
    side.Text("Medal").Size(300, 40).Pos(0, 130);
    engine::UINode heroPos = side.Child("HeroPos").Size(600, 140).Pos(0, 20);
    // Heroes stand in one row, 120 apart: index 0 at -240, index 1 at -120. The index is also the
    // child's name, which Anchors looks up.
    for (int32_t i = 0; i < PvpPairController::kHeroAnchors; ++i)
        heroPos.Child(std::to_string(i)).Size(110, 130).Pos(-240.0f + 120.0f * static_cast<float>(i), 0);
    engine::UINode towerPos = side.Child("TowerPos").Size(600, 220).Pos(0, -180);
    // Four towers to a row, 150 apart: index 5 is column 1 of the lower row, at x -75 and y -55.
    // Indexes from 4 up all land on the lower row.
    for (int32_t i = 0; i < PvpPairController::kTowerAnchors; ++i)
        towerPos.Child(std::to_string(i))
            .Size(100, 100)
            .Pos(-225.0f + 150.0f * static_cast<float>(i % 4), i < 4 ? 55.0f : -55.0f);
    // The templates are children of the side itself, not of HeroPos or TowerPos, so they never mix
    // with the anchors.
    engine::UINode hero = side.Child("HeroModel").Size(110, 130);
    PvpPairHeroIcon::Build(hero);
    side.Image("TowerModel").Size(100, 100).Add<PvpPairTowerIcon>();
}

// A missing child is skipped rather than stored as null, so the result can be shorter than count
// but holds only usable anchors. A missing root or list gives an empty result.
std::vector<engine::Transform*> Anchors(engine::Transform* root, const char* list, int32_t count) {
    std::vector<engine::Transform*> out;
    engine::Transform* parent = root ? root->Find(list) : nullptr;
    for (int32_t i = 0; parent && i < count; ++i)
        if (engine::Transform* anchor = parent->Find(std::to_string(i))) out.push_back(anchor);
    return out;
}

// Copies of a template placed on the anchors in order; past the last anchor they stay hidden.
template <class T>
void Place(const std::vector<T*>& icons, const std::vector<engine::Transform*>& anchors, const char* what) {
    for (size_t i = 0; i < icons.size(); ++i) {
        if (!icons[i]) continue;
        // With six icons and five anchors, the icon at index 5 is hidden. It stays in the caller's
        // list, so the next clearing still covers it.
        if (i >= anchors.size()) {
            icons[i]->gameObject()->SetActive(false);
            continue;
        }
        icons[i]->transform()->SetParent(anchors[i], false);
        // Drops the offset the clone brought from its template, so the icon sits on the anchor's
        // origin.
        icons[i]->transform()->SetLocalPosition(engine::Vector3(0, 0, 0));
    }
    // Compares whole lists, so one warning covers the overflow however many icons are hidden.
    if (icons.size() > anchors.size())
        base::LogWarning("PvP pairing: " + std::to_string(icons.size()) + " " + what + " for " +
                         std::to_string(anchors.size()) + " places: the rest are hidden");
}

}  // namespace

// ---- icons -------------------------------------------------------------------------------------

void PvpPairHeroIcon::Build(engine::UINode& icon) {
    icon.Image("Quality").Size(110, 110);
    icon.Image("Icon").Size(100, 100);
    icon.Text("Level").Size(100, 30).Pos(0, -45);
    // The star copies are lined up by the layout group. Without forced expansion they keep
    // together instead of spreading over the full width.
    engine::UINode stars = icon.Child("Stars").Size(110, 24).Pos(0, 55);
    auto* row = stars.Add<engine::HorizontalLayoutGroup>();
    row->childForceExpandWidth = false;
    stars.Image("Star", "icon_star").Size(20, 20);
    icon.Add<PvpPairHeroIcon>();
}

// Meant for a fresh clone: star copies are only added, never removed, so a second call on the same
// icon would add to the first call's stars.
void PvpPairHeroIcon::InitShow(int32_t level, int32_t stars, int32_t skinItemId, const BattleInfo::Hero& hero) {
    const table::Config* config = pvppanels::Tables();
    if (Image_Quility && config) Image_Quility->SetSpriteName(hero.GetHeroQuality(*config));
    // Missing tables and an unknown skin item end the same way, with a warning and an empty
    // picture name; level and stars are still shown.
    const table::HeroSkinDefine* skin = config ? config->GetHeroSkinByItemId(skinItemId) : nullptr;
    if (!skin) base::LogWarning("PvP pairing: skin item " + std::to_string(skinItemId) + " has no row: no picture");
    if (ImageIcon) ImageIcon->SetSpriteName(skin ? skin->Picture : std::string());
    SetText(Text_Lv.get(), Corvane::UILocalize::Get("Tech_U_level", level));
    if (!Star) return;
    // The template is hidden before cloning, so each copy has to be switched on by hand. Three
    // stars give three visible copies; zero or less gives none.
    SetShown(Star.get(), false);
    for (int32_t i = 0; i < stars; ++i)
        if (engine::GameObject* copy = UIManager::CloneChildren(Star.get())) copy->SetActive(true);
}

// Counts the active siblings of the star template, leaving the template itself out; each
// comparison adds 0 or 1.
int32_t PvpPairHeroIcon::StarCount() const {
    if (!Star) return 0;
    engine::Transform* parent = Star->transform()->parent();
    int32_t n = 0;
    for (int32_t i = 0; parent && i < parent->childCount(); ++i)
        n += parent->GetChild(i)->gameObject() != Star.get() && parent->GetChild(i)->gameObject()->activeSelf();
    return n;
}

void PvpPairTowerIcon::InitShow(const std::string& picture) {
    if (Image_Tower) Image_Tower->SetSpriteName(picture);
}

// ---- the panel ---------------------------------------------------------------------------------

void PvpPairController::Build(engine::UINode& root) {
    root.Image("Bg", "pvp_pair_bg").Stretch();
    engine::UINode self = root.Child("Self");
    // The names "Self" and "Other" begin the paths that Awake searches.
    BuildSide(self, -450);
    engine::UINode other = root.Child("Other");
    BuildSide(other, 450);
    root.Text("Tips").Size(900, 40).Pos(0, -420);
}

// The anchors are looked up once and reused by each Open; they are part of the fixed layout, while
// the icons on them are rebuilt.
void PvpPairController::Awake() {
    ArgsPanel<PvpPairArgs>::Awake();
    engine::Transform* me = transform();
    SelfHeroPos = Anchors(me, "Self/HeroPos", kHeroAnchors);
    SelfTowerPos = Anchors(me, "Self/TowerPos", kTowerAnchors);
    OtherHeroPos = Anchors(me, "Other/HeroPos", kHeroAnchors);
    OtherTowerPos = Anchors(me, "Other/TowerPos", kTowerAnchors);
}

void PvpPairController::Open() {
    ArgsPanel<PvpPairArgs>::Open();
    const auto showPlayer = [](const BattleInfo* info, engine::Text* name, engine::Text* medal, engine::Image* head,
                               engine::Image* frame) {
        // A missing side keeps the texts and pictures it had.
        if (!info) return;
        SetText(name, info->Playerinfo.name);
        SetText(medal, std::to_string(info->Playerinfo.medal));
        pvppanels::ShowItemIcon(head, info->Playerinfo.headId);
        pvppanels::ShowItemIcon(frame, info->Playerinfo.frameId);
    };
    showPlayer(args.self.get(), m_text_name_player_1.get(), m_text_medal_player_1.get(), Image_Head1.get(),
               Image_Frame1.get());
    showPlayer(args.opponent.get(), m_text_name_player_2.get(), m_text_medal_player_2.get(), Image_Head2.get(),
               Image_Frame2.get());
    const table::CommonDefine* common = pvppanels::Common();
    // Tip keys are numbered from 1: with TipsNum 8 the draw below is Range(1, 9). Without the
    // common row the count is 0 and the tip text is left alone.
    const int32_t tips = common ? common->TipsNum : 0;
    // The display's source: a battle generator drawn here would change the match.
    if (tips >= 1)
        SetText(Text_Tips.get(),
                Corvane::UILocalize::Get(table::CommonRules::LoadingTipKey(engine::Random::Range(1, tips + 1))));
    // Each side passes its own lists, templates and anchors, so filling one never clears the
    // other.
    if (args.self)
        UpdateBattleInfo(*args.self, SelfHeroIconList, HeroModelSelf.get(), Image_TowerSelf.get(), SelfTowerList,
                         SelfHeroPos, SelfTowerPos);
    if (args.opponent)
        UpdateBattleInfo(*args.opponent, OtherHeroIconList, HeroModelOther.get(), Image_TowerOther.get(),
                         OtherTowerList, OtherHeroPos, OtherTowerPos);
}

// The icons are not cleared here; the next UpdateBattleInfo for that side does it.
void PvpPairController::Close() { ArgsPanel<PvpPairArgs>::Close(); }

// Rebuilds one side from scratch. Clearing comes first, before the template checks, so a side that
// lacks a template ends up with an empty list instead of the previous match's icons.
void PvpPairController::UpdateBattleInfo(const BattleInfo& info, std::vector<PvpPairHeroIcon*>& heroes,
                                         PvpPairHeroIcon* heroModel, PvpPairTowerIcon* towerModel,
                                         std::vector<PvpPairTowerIcon*>& towers,
                                         const std::vector<engine::Transform*>& heroPos,
                                         const std::vector<engine::Transform*>& towerPos) {
    UIManager::ClearChildren(heroes);
    UIManager::ClearChildren(towers);
    if (heroModel) {
        heroModel->gameObject()->SetActive(false);
        // The hero goes first and so takes the first anchor, with the god towers after it: a hero
        // with two god towers fills the first three places. The pointers refer into info, which
        // must not change during the loop.
        std::vector<const BattleInfo::Hero*> line{&info.hero};
        for (const BattleInfo::Hero& god : info.godTowers) line.push_back(&god);
        for (const BattleInfo::Hero* hero : line)
            if (PvpPairHeroIcon* icon = UIManager::CloneChildren(heroModel)) {
                icon->gameObject()->SetActive(true);
                icon->InitShow(hero->Level, hero->Star, hero->Skin, *hero);
                heroes.push_back(icon);
            }
        // Placing waits until the list is complete, because the position in the list picks the
        // anchor.
        Place(heroes, heroPos, "heroes");
    }
    if (towerModel) {
        towerModel->gameObject()->SetActive(false);
        const table::Config* config = pvppanels::Tables();
        for (const BattleInfo::Tower& tower : info.towerList)
            if (PvpPairTowerIcon* icon = UIManager::CloneChildren(towerModel)) {
                icon->gameObject()->SetActive(true);
                // A tower without a table row still gets an icon, with an empty picture name, so
                // the towers after it keep their places.
                const table::TowerDefine* row = config ? config->GetTowerByid(tower.ID) : nullptr;
                icon->InitShow(row ? row->Picture : std::string());
                towers.push_back(icon);
            }
        Place(towers, towerPos, "towers");
    }
}
