#pragma once
// The hero info screen (InfoHero): one hero's picture, name, level, stars and experience, its
// skills (SkillInfo cells), its feature and wake rows, its skins, and the experience books that
// feed it. It is the hero manager's HeroInfoView while it is open, so the manager's markers, red
// points, skin refreshes and refresh effect reach it; closed, it is no view and nothing reaches it.
//
// Opened with [hero id, a `const table::BattleConfig*` or none, locked, only close]: a battle
// set-up shows its own level and star of the hero; a locked hero is shown as not owned (no
// feeding); "only close" leaves out the browsing to the previous and next hero.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "base/OrderedMap.h"
#include "battle/view/hud/SkillInfo.h"
#include "core/ui/PanelArgs.h"
#include "core/ui/PanelLinks.h"
#include "core/ui/WidgetSupport.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "player/HeroSystem.h"
#include "player/PlayerPanelArgs.h"
#include "screens/heroes/SkinViewController.h"
#include "tutorial/GuideHeroInfoView.h"
#include "tutorial/GuideManager.h"

namespace engine {
class UINode;
}  // namespace engine

namespace table {
struct BattleConfig;
struct ItemDefine;
}  // namespace table

class InfoHeroController;

// One feature (by stage) or wake (by star) icon of a hero's row, with its red point.
class HeroStageIcon : public engine::MonoBehaviour {
public:
    engine::Slot<engine::Image> m_image_icon{this, "Icon"};
    engine::Slot<engine::GameObject> Obj_RedTips{this, "RedTips"};
    engine::Slot<engine::Button> m_button{this, "Icon"};
    // The stage or star it stands for.
    int32_t m_step = 0;

    // Shown greyed until the hero reaches it.
    void Show(const std::string& sprite, bool reached);

protected:
    void Awake() override;
};

// A hero's feature icons (FeatureIconList, stage s at s − 1) and wake icons (WakeIconList, star s at
// s − 1). A stage or star the tables skip leaves its place empty.
class HeroFeatureWakeItem : public engine::MonoBehaviour {
public:
    engine::Slot<HeroStageIcon> m_feature_template{this, "Features/Icon"};
    engine::Slot<HeroStageIcon> m_wake_template{this, "Wakes/Icon"};
    int32_t m_hero_id = 0;
    std::vector<HeroStageIcon*> FeatureIconList;
    std::vector<HeroStageIcon*> WakeIconList;

    // Makes the icons of the hero's feature stages and wake stars.
    void Init(int32_t heroId);
    // Greys what the hero has not reached (stage and star 0: nothing reached).
    void Refresh(int32_t stage, int32_t star);
    // Icon of stage or star `step` (1-based); nullptr, logged, when the row has none.
    HeroStageIcon* FeatureIcon(int32_t stage) const;
    HeroStageIcon* WakeIcon(int32_t star) const;
};

// A book cell of the experience window: its picture and the count held; a press feeds one book.
class ExpBookCell : public engine::MonoBehaviour {
public:
    engine::Slot<engine::Image> m_image_icon{this, "Icon"};
    engine::Slot<engine::Text> m_text_count{this, "Count"};
    engine::Slot<engine::Button> m_button{this, ""};
    const table::ItemDefine* m_item = nullptr;
    InfoHeroController* m_page = nullptr;

    void Init(InfoHeroController& page, const table::ItemDefine& item);
    void ShowCount();

protected:
    void Awake() override;
};

// Also the guide's way to its add button (the guided press), registered while the panel is the
// hero manager's view.
class InfoHeroController : public ArgsPanel<InfoHeroArgs>, public HeroInfoView, public GuideHeroInfoView {
public:
    // Hero ids above it get no row in HeroFeatureWakeList (the list is indexed by id − 1).
    static constexpr int32_t kMaxListedHero = 100000;

    InfoHeroController() = default;
    InfoHeroController(const InfoHeroController&) = default;

    engine::Slot<engine::Button> m_button_close{this, "Window/ButtonClose"};
    engine::Slot<engine::Button> m_button_left{this, "Window/ButtonLeft"};
    engine::Slot<engine::Button> m_button_right{this, "Window/ButtonRight"};
    engine::Slot<engine::Image> m_image_icon{this, "Window/Info/Icon"};
    engine::Slot<engine::Text> m_text_name{this, "Window/Info/Name"};
    engine::Slot<engine::Text> m_text_level{this, "Window/Info/Level"};
    engine::Slot<engine::Image> m_image_star{this, "Window/Info/Stars/Star"};
    engine::Slot<engine::Slider> m_slider_exp{this, "Window/Info/Layout/ExpBar"};
    engine::Slot<engine::Text> m_text_exp{this, "Window/Info/Layout/ExpBar/Value"};
    engine::Slot<engine::Button> m_button_add{this, "Window/Info/Layout/ExpBar/ButtonAdd"};
    engine::Slot<SkillInfo> m_skill_template{this, "Window/Skills/Skill"};
    engine::Slot<engine::GameObject> Obj_NewFeatureTips{this, "Window/ObjNewFeatureTips"};
    engine::Slot<engine::GameObject> Obj_NewSkinTips{this, "Window/ObjNewSkinTips"};
    engine::Slot<engine::GameObject> Obj_RefreshEffect{this, "Window/RefreshEffect", engine::SlotKind::Optional};
    engine::Slot<HeroFeatureWakeItem> m_feature_wake_template{this, "Window/Features/Item"};
    engine::Slot<SkinViewController> SkinView{this, "Window/SkinView"};
    engine::Slot<engine::GameObject> m_obj_exp_add{this, "Window/ExpAdd"};
    engine::Slot<engine::Button> m_button_exp_close{this, "Window/ExpAdd/Window/ButtonClose"};
    engine::Slot<ExpBookCell> m_book_template{this, "Window/ExpAdd/Window/Grid/Item"};

    // Hero id − 1 -> the hero's feature and wake row (a hero without a row leaves its place empty).
    std::vector<HeroFeatureWakeItem*> HeroFeatureWakeList;
    std::vector<SkillInfo*> m_skills;
    // The books of the experience window, by item id; named "Item_" + the item's name key.
    base::OrderedMap<int32_t, ExpBookCell*> m_books;
    // The experience book chosen to feed, none before a choice.
    const table::ItemDefine* CurrentSelectItemDefine = nullptr;
    // Books chosen but not fed yet: a feed needs more of the book held than these.
    int32_t PendingBookCount = 0;
    // The hero shown and whether it is shown as not owned.
    int32_t m_hero_id = 0;
    bool m_locked = false;

    void Open() override;
    void Close() override;
    // Feeds one book of the selected item to the shown hero (HeroSystem::UseExpBook) when more are
    // held than the pending count and its experience is not held back by the account level; else
    // the red tip "Star_Insufficient1" (held back), "UI_Exp_Talk3" (too few) or "UI_Exp_Talk1" (no
    // book chosen).
    void OnClickAdd() override;
    // The hero shown again; direction −1 or 1 moves to the previous or next hero of the list.
    void ShowHero(int32_t heroId);
    HeroFeatureWakeItem* FeatureWakeItem(int32_t heroId) const;

    // GuideHeroInfoView
    void SetCurrentSelectItem(const table::ItemDefine* item) override { CurrentSelectItemDefine = item; }

    // HeroInfoView
    void OpenNextHero(int32_t direction) override;
    void ShowNewFeatureTips(bool shown) override;
    void ShowNewSkinTips(bool shown) override;
    bool ShowFeatureRedPoint(int32_t heroId, int32_t stage) override;
    void HideWakeRedPoints(int32_t heroId) override;
    void UpdateSkinIcons(bool first, bool second) override;
    void MarkSkinWorn(int32_t heroId, int32_t skinItemId) override;
    bool HasRefreshEffect() const override { return Obj_RefreshEffect.get() != nullptr; }
    void SetRefreshEffect(bool on) override;
    bool HasPendingSkinTips() const override;
    void ShowGetButton(bool shown) override;

    static void Build(engine::UINode& root);

protected:
    void Awake() override;

private:
    void BuildLists();
    void ShowSkills(const HeroModel* hero, int32_t level);
    void ShowExpBooks();

    const void* m_listsFor = nullptr;
    // Shown from its opening to its closing; the hero rules and the guide reach it for its whole
    // life and hand it what they do only while it is shown.
    bool m_isView = false;
    OffersView<&HeroSystem::m_infoView> m_offersHeroes{this};
    OffersView<&GuideManager::m_heroInfo> m_offersGuide{this};
    WidgetSubscription m_levelChange;
    WidgetSubscription m_heroChange;
    WidgetSubscription m_skinChange;

public:
    bool IsShown() const override { return m_isView; }
};
