#pragma once
// The cells of the line-up editor: a hero (the main hero or a god-tower hero), a tower type, and
// one slot of the slot grid holding either or the locked look of a slot kind that a museum
// facility can still grow. The hero and tower cells are also used on their own (the dungeon's
// hero and tower lists of the level window).
#include <cstdint>
#include <functional>

#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {
class UINode;
}  // namespace engine
class HeroModel;
class EditTeam;

class EditTeamHero : public engine::MonoBehaviour {
public:
    EditTeamHero() = default;
    EditTeamHero(const EditTeamHero&) = default;

    engine::Slot<engine::Button> m_button_use{this, "Use", engine::SlotKind::Optional};
    engine::Slot<engine::Image> m_image_icon{this, "Icon"};
    engine::Slot<engine::Image> Image_Quality{this, "Quality", engine::SlotKind::Optional};
    engine::Slot<engine::Button> m_button_info{this, "Info", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> HeroStarGo{this, "HeroInfo/Stars/Star", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> GodTowerStarGo{this, "GodTowerInfo/Stars/Star", engine::SlotKind::Optional};
    engine::Slot<engine::Text> HeroLvText{this, "HeroInfo/Level", engine::SlotKind::Optional};
    engine::Slot<engine::Text> GodTowerLvText{this, "GodTowerInfo/Level", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> HeroInfo{this, "HeroInfo", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> GodTowerInfo{this, "GodTowerInfo", engine::SlotKind::Optional};
    engine::Slot<engine::Text> MovePointText{this, "GodTowerInfo/MovePoint", engine::SlotKind::Optional};
    bool ShowFullBody = false;
    int32_t m_hero_id = 0;
    int32_t m_hero_star = 0;
    bool m_locked = false;
    bool CanClick = true;
    std::function<void(EditTeamHero*)> on_click;
    std::function<void(EditTeamHero*)> on_click_info;

    void Init(const HeroModel& model, std::function<void(EditTeamHero*)> click, std::function<void(EditTeamHero*)> info,
              bool showInfo, bool mainHero);
    void RefreshUsing(bool inUse);
    void RefreshLevelLock(bool locked) { m_locked = locked; }
    void OnclickUse();
    void OnclickInfo();

    static void Build(engine::UINode& node);

protected:
    void Awake() override;
};

class EditTeamTower : public engine::MonoBehaviour {
public:
    EditTeamTower() = default;
    EditTeamTower(const EditTeamTower&) = default;

    engine::Slot<engine::Button> m_button_use{this, "", engine::SlotKind::Optional};
    engine::Slot<engine::Image> m_image_icon{this, "Icon"};
    engine::Slot<engine::Text> m_text_cost{this, "Cost", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> m_obj_level_lock{this, "LevelLock", engine::SlotKind::Optional};
    engine::Slot<engine::Button> m_button_info{this, "Info", engine::SlotKind::Optional};
    engine::Slot<engine::Text> Text_Lv{this, "Level", engine::SlotKind::Optional};
    bool ShowFullBody = false;
    int32_t m_tower_type = 0;
    int32_t m_tower_level = 0;
    bool CanClick = true;
    bool m_locked = false;
    bool m_unit_using = false;
    // Whether the main hero's features replaced the shown tower row (the icon glosses).
    bool m_replaced = false;
    std::function<void(EditTeamTower*)> on_click;
    std::function<void(EditTeamTower*)> on_click_info;

    // A tower type without a level-1 row draws an empty cell (logged).
    void Init(int32_t towerType, int32_t level, std::function<void(EditTeamTower*)> click,
              std::function<void(EditTeamTower*)> info, const EditTeam* editor);
    void RefreshUsing(bool inUse);
    void RefreshLevelLock(bool locked);
    void OnclickUse();
    void OnclickInfo();

    static void Build(engine::UINode& node);

protected:
    void Awake() override;
};

class EditTeamGrid : public engine::MonoBehaviour {
public:
    EditTeamGrid() = default;
    EditTeamGrid(const EditTeamGrid&) = default;

    engine::Slot<engine::GameObject> BaseTower{this, "BaseTower", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> BaseHero{this, "BaseHero", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> BaseGodTower{this, "BaseGodTower", engine::SlotKind::Optional};
    engine::Slot<::EditTeamHero> EditTeamHero{this, "Hero"};
    engine::Slot<::EditTeamTower> EditTeamTower{this, "Tower"};
    engine::Slot<engine::GameObject> GridLockGo{this, "GridLock", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> LockedGodTower{this, "Locked", engine::SlotKind::Optional};
    engine::Slot<engine::Text> LockedGodTowerText{this, "Locked/Text", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> UnlockButtonGo{this, "Locked/Unlock", engine::SlotKind::Optional};
    engine::Slot<engine::Button> UnlockButton{this, "Locked/Unlock", engine::SlotKind::Optional};

    void InitHero(const EditTeam& editor, const HeroModel* model, std::function<void(::EditTeamHero*)> click,
                  bool mainHero);
    void InitTower(const EditTeam& editor, int32_t towerType, int32_t level, bool towerLocked, bool gridLocked,
                   std::function<void(::EditTeamTower*)> click);
    void InitLockedUnit(int32_t unlockMuseumLv, bool canUnlock, std::function<void()> click);

    static void Build(engine::UINode& node);
};

// Whether reserve and dungeon hero cells show their info button: never on season levels;
// otherwise once the tutorials are off or the guide that presents the info pages has run.
bool ShowHeroInfoButton(int32_t battleType);
