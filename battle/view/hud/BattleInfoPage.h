#pragma once
// The battle screen's info page: one thing at a time (a tower, the main hero, a god tower, a
// monster on the map or from the wave list, a hero skill or a battle item) with its icon, name,
// level, attribute rows with buff figures, skill cells and, for towers, the next stage's rows.
// While a tower or a map monster is shown its live rows refresh each frame; a map monster also
// gets the selection marker on its model. The page only reads the battle.
#include <cstdint>
#include <vector>

#include "battle/view/hud/BattleAttribute.h"
#include "battle/view/hud/SkillInfo.h"
#include "core/ui/LocalizeWidgets.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class UINode;
}
namespace table {
struct ActiveSkillDefine;
struct PropDefine;
}  // namespace table
class GodTower;
class Hero;
class Monster;
class MonsterProperty;
class Tower;
class Unit;

class BattleInfoPage : public engine::MonoBehaviour {
public:
    BattleInfoPage() = default;
    BattleInfoPage(const BattleInfoPage&) = default;

    // ---- skill and item group ----
    engine::Slot<engine::GameObject> m_obj_item_root{this, "Item", engine::SlotKind::Optional};
    engine::Slot<engine::Image> m_image_item_icon{this, "Item/Icon", engine::SlotKind::Optional};
    engine::Slot<engine::Text> m_text_item_name{this, "Item/Name", engine::SlotKind::Optional};
    engine::Slot<engine::Text> m_text_item_info{this, "Item/Info", engine::SlotKind::Optional};
    // ---- monster group ----
    engine::Slot<engine::GameObject> m_obj_enemy_root{this, "Enemy", engine::SlotKind::Optional};
    engine::Slot<engine::Image> m_image_enemy_icon{this, "Enemy/Icon", engine::SlotKind::Optional};
    engine::Slot<engine::Text> m_text_enemy_name{this, "Enemy/Name", engine::SlotKind::Optional};
    engine::Slot<BattleAttributeInfo> m_attri_enemy_hp{this, "Enemy/HP", engine::SlotKind::Optional};
    engine::Slot<BattleAttributeInfo> m_attri_enemy_damage{this, "Enemy/Damage", engine::SlotKind::Optional};
    engine::Slot<BattleAttributeInfo> m_attri_enemy_spd{this, "Enemy/Speed", engine::SlotKind::Optional};
    engine::Slot<BattleAttributeInfo> m_attri_enemy_def_phy{this, "Enemy/DefPhy", engine::SlotKind::Optional};
    engine::Slot<BattleAttributeInfo> m_attri_enemy_def_mag{this, "Enemy/DefMag", engine::SlotKind::Optional};
    engine::Slot<Corvane::UILocalization> m_local_enemy_level{this, "Enemy/Rank", engine::SlotKind::Optional};
    engine::Slot<Corvane::UILocalization> m_local_enemy_type{this, "Enemy/Air", engine::SlotKind::Optional};
    engine::Slot<SkillInfo> m_enemy_skill{this, "Enemy/Skills/Skill", engine::SlotKind::Optional};
    // ---- tower group ----
    engine::Slot<engine::GameObject> m_obj_unit_root{this, "Unit", engine::SlotKind::Optional};
    engine::Slot<engine::Image> m_image_unit_icon{this, "Unit/Icon", engine::SlotKind::Optional};
    engine::Slot<engine::Text> m_text_unit_name{this, "Unit/Name", engine::SlotKind::Optional};
    engine::Slot<engine::Text> m_text_unit_lv{this, "Unit/Lv", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> m_unit_lv_max{this, "Unit/LvMax", engine::SlotKind::Optional};
    engine::Slot<BattleAttributeInfo> m_attri_unit_att{this, "Unit/Att", engine::SlotKind::Optional};
    engine::Slot<BattleAttributeInfo> m_attri_unit_spd{this, "Unit/Spd", engine::SlotKind::Optional};
    engine::Slot<BattleAttributeInfo> m_attri_unit_rag{this, "Unit/Rag", engine::SlotKind::Optional};
    engine::Slot<engine::Text> m_text_unit_att_type{this, "Unit/AttType", engine::SlotKind::Optional};
    engine::Slot<Corvane::UILocalization> m_local_unit_target{this, "Unit/Target", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> m_place_limit_go{this, "Unit/PlaceLimit", engine::SlotKind::Optional};
    engine::Slot<engine::Text> m_place_limit_text{this, "Unit/PlaceLimit/Text", engine::SlotKind::Optional};
    // The tower's skill cells and, one for each, the skill's next-level description: the
    // children of "Unit/Skills" in order, each with its "Next" text.
    engine::Slot<engine::GameObject> m_unit_skill_parent{this, "Unit/Skills", engine::SlotKind::Optional};
    std::vector<SkillInfo*> m_unit_skills;
    std::vector<engine::Text*> m_next_skill;
    engine::Slot<engine::GameObject> m_obj_next_level{this, "Unit/NextLevel", engine::SlotKind::Optional};
    engine::Slot<BattleAttributeUpgradeInfo> m_upgrade_att{this, "Unit/NextLevel/Att", engine::SlotKind::Optional};
    engine::Slot<BattleAttributeUpgradeInfo> m_upgrade_spd{this, "Unit/NextLevel/Spd", engine::SlotKind::Optional};
    engine::Slot<BattleAttributeUpgradeInfo> m_upgrade_rag{this, "Unit/NextLevel/Rag", engine::SlotKind::Optional};
    // ---- hero and god tower group ----
    engine::Slot<engine::GameObject> m_obj_hero_root{this, "Hero", engine::SlotKind::Optional};
    engine::Slot<engine::Image> m_image_hero_icon{this, "Hero/Icon", engine::SlotKind::Optional};
    engine::Slot<engine::Text> m_text_hero_name{this, "Hero/Name", engine::SlotKind::Optional};
    engine::Slot<engine::Text> m_text_hero_lv{this, "Hero/Lv", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> m_hero_lv_max{this, "Hero/LvMax", engine::SlotKind::Optional};
    engine::Slot<BattleAttributeInfo> m_attri_hero_att{this, "Hero/Att", engine::SlotKind::Optional};
    engine::Slot<BattleAttributeInfo> m_attri_hero_spd{this, "Hero/Spd", engine::SlotKind::Optional};
    engine::Slot<BattleAttributeInfo> m_attri_hero_rag{this, "Hero/Rag", engine::SlotKind::Optional};
    engine::Slot<engine::Text> Text_HeroAttType{this, "Hero/AttType", engine::SlotKind::Optional};
    engine::Slot<SkillInfo> m_hero_skill1{this, "Hero/Skill1", engine::SlotKind::Optional};
    engine::Slot<SkillInfo> m_hero_skill2{this, "Hero/Skill2", engine::SlotKind::Optional};
    engine::Slot<SkillInfo> m_hero_skill3{this, "Hero/Skill3", engine::SlotKind::Optional};

    // ---- state ----
    bool m_show_enemy = false;
    Monster* m_monster = nullptr;
    engine::GameObject* m_choised_monster = nullptr;
    bool m_show_tower = false;
    Tower* m_tower = nullptr;
    BattleAttribute att_type = BattleAttribute::AttackNone;

    // What the last show operation asked for: its kind, the row or unit and the level.
    enum class Subject : int32_t { None, Enemy, HeroSkill, Prop, Tower, Hero, GodTower };
    Subject subject = Subject::None;
    const void* shown = nullptr;
    int32_t level = 0;

    void Reset();
    void ShowItem();
    void ShowHeroSkill(const table::ActiveSkillDefine& skill, int32_t level);
    void ShowProp(const table::PropDefine& item, int32_t level);
    // A monster type from a property set (the wave list's): no marker, nothing refreshed.
    void ShowEnemy(const MonsterProperty& prop);
    void ShowEnemy(Monster& monster);
    // None (a selection of another kind) shows the cleared page.
    void ShowHero(Hero* hero);
    void ShowGodTower(GodTower* godTower);
    void ShowTower(Tower* tower);
    SkillInfo* GetFreeInfo(int32_t index);
    SkillInfo* GetFreeInfoHero(int32_t index);
    void OnHidden();

    static void Build(engine::UINode root);

protected:
    void Awake() override;
    void Update() override;

private:
    void FillEnemyRows(const MonsterProperty& prop);
    void FillTowerAttack();
    void FillTowerRange();
    void ShowHeroGroup(Unit& unit, const void* define, bool god);
    void HideMarker();
    // The selection marker, taken once from the pool "Effect".
    void TakeMarker();
};
