/*
 * Shows the details of one subject at a time: a hero skill, an item, a monster, a hero, a god
 * tower or a tower. Each Show method goes through Reset, which hides all the panels and forgets
 * the former unit, and then opens and fills one panel. `subject`, `shown` and `level` record what
 * is on display. A live monster or tower is also remembered by pointer, and Update rewrites its
 * changing rows each frame while the screen's battle is alive. The selection marker comes from the
 * "Effect" pool and hangs on the monster's view, so it has to be hidden separately from the page.
 */
#include "battle/view/hud/BattleInfoPage.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/Format.h"
#include "base/Log.h"
#include "battle/session/panels/BattleController.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleProperty.h"
#include "battle/sim/setup/BattleTech.h"
#include "battle/sim/setup/UnitBattle.h"
#include "battle/sim/units/GodTower.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "battle/view/hud/HudParts.h"
#include "battle/view/render/UnitViewComponent.h"
#include "config/Config.h"
#include "config/PerLevel.h"
#include "core/Common.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/SpawnPool.h"
#include "engine/Transform.h"
#include "engine/ui/UIBuilder.h"

namespace {

using Corvane::UILocalize;
using table::BattleType;

// Searched for in a monster's own tags to choose its air text, and in the include and exclude
// lists of a tower's attack to choose its target text.
constexpr int32_t kAirTag = 22;

// One decimal, halves to the even digit, on the single-precision value.
double Round1(float value) { return std::nearbyint(static_cast<double>(value) * 10.0) / 10.0; }

std::string Plain(double value) { return base::ToText(value); }

bool Contains(const std::vector<int32_t>& list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Unlisted damage types become AttackNone, which the hero panel takes as a reason to hide the
// attack row and the tower panel as a reason to write "Battle_None".
BattleAttribute AttackKindOf(table::DamageType type) {
    switch (type) {
        case table::DamageType::Physic: return BattleAttribute::AttackPhysics;
        case table::DamageType::Magic: return BattleAttribute::AttackMagic;
        case table::DamageType::Real: return BattleAttribute::AttackReal;
        default: return BattleAttribute::AttackNone;
    }
}

void SetKey(Corvane::UILocalization* label, const std::string& key) {
    if (label) label->SetKey(key);
}

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

template <class T>
void ShowSlot(T* widget, bool shown) {
    if (widget) widget->gameObject()->SetActive(shown);
}

// A missing attack counts as not grid, so callers may pass the result of a failed lookup.
bool IsGrid(const table::ActiveSkillDefine* attack) {
    return attack && attack->TargetArgs.RangeType == table::TargetRangeType::Grid;
}

// (max + flat bonus) x (1 + rate / 100) - max: the attack a buff adds.
float AttackBuff(const UnitProperty& p) {
    // With a maximum of 100, a flat bonus of 20 and a rate of 10 the result is 120 x 1.1 - 100 =
    // 32. The minimum attack plays no part in the figure.
    const Fix64 max = p.PanelMaxAttack();
    return static_cast<float>((max + p.AttackValueBuff()) * UnitProperty::PercentFactor(p.AttackRateBuff()) - max);
}

// The minus sign makes a shortened cooldown negative, which the speed rows paint as raised. A
// cooldown of 2 with a rate of 25 gives -0.5.
float SpeedBuff(Fix64 cd, Fix64 b) { return static_cast<float>(-(cd * b / Fix64(100))); }

// The level text, in a card-dungeon battle "L/cap" with the max mark at the cap.
void ShowLevel(engine::Text* text, engine::GameObject* maxMark, bool dungeon, int32_t level, int32_t cap) {
    // The mark needs an exact match: level 5 of 5 shows it, 4 of 5 does not. Outside a dungeon
    // `cap` is not read, so a caller may pass 0.
    if (dungeon) {
        SetText(text, UILocalize::Get("Tech_U_level", base::Format("{0}/{1}", level, cap)));
        battlehud::Show(maxMark, level == cap);
    } else {
        SetText(text, UILocalize::Get("Tech_U_level", level));
        battlehud::Show(maxMark, false);
    }
}

}  // namespace

void BattleInfoPage::Awake() {
    // The two lists run in parallel, one entry per skill cell, and are emptied first so that a
    // second run does not double them.
    m_unit_skills.clear();
    m_next_skill.clear();
    if (!m_unit_skill_parent) return;
    engine::Transform* parent = m_unit_skill_parent->transform();
    for (int32_t i = 0; i < parent->childCount(); ++i) {
        engine::GameObject* cell = parent->GetChild(i)->gameObject();
        auto* info = cell->GetComponent<SkillInfo>();
        // A child without SkillInfo is left out of both lists, so a list index can differ from the
        // child index.
        if (!info) continue;
        m_unit_skills.push_back(info);
        engine::Transform* next = cell->transform()->Find("Next");
        // A cell without a "Next" text still gets an entry, a null one, because leaving it out
        // would shift the texts of all later cells.
        m_next_skill.push_back(next ? next->gameObject()->GetComponent<engine::Text>() : nullptr);
    }
}

void BattleInfoPage::TakeMarker() {
    // One marker is kept and reused. If the pool or its prefab is not there yet, the page works
    // without a marker and tries again at the next Reset.
    if (m_choised_monster) return;
    engine::SpawnPool* effects = engine::PoolManager::Get("Effect");
    if (!effects || !effects->HasPrefab("selection")) return;
    if (engine::Transform* marker = effects->Spawn("selection", transform())) m_choised_monster = marker->gameObject();
}

void BattleInfoPage::HideMarker() {
    if (!m_choised_monster) return;
    m_choised_monster->SetActive(false);
    // Detached as well as hidden, so that the marker no longer depends on what happens to the
    // monster's view.
    m_choised_monster->transform()->SetParent(nullptr, false);
}

// Has to run before a Show method records anything, because it clears the subject, the level and
// the unit pointers. With both pointers null, Update leaves the rows alone.
void BattleInfoPage::Reset() {
    gameObject()->SetActive(true);
    battlehud::Show(m_obj_item_root, false);
    battlehud::Show(m_obj_enemy_root, false);
    battlehud::Show(m_obj_unit_root, false);
    battlehud::Show(m_obj_hero_root, false);
    m_show_enemy = false;
    m_monster = nullptr;
    m_show_tower = false;
    m_tower = nullptr;
    // Taken and then hidden at once, so a marker fresh from the pool stays out of sight until a
    // monster is selected.
    TakeMarker();
    HideMarker();
    subject = Subject::None;
    shown = nullptr;
    level = 0;
}

// The shared start of the hero skill and item panels. Callers set `subject`, `shown` and `level`
// afterwards, as the Reset in here would wipe them.
void BattleInfoPage::ShowItem() {
    Reset();
    battlehud::Show(m_obj_item_root, true);
}

void BattleInfoPage::ShowHeroSkill(const table::ActiveSkillDefine& skill, int32_t atLevel) {
    ShowItem();
    battlehud::ShowSprite(m_image_item_icon, skill.Icon);
    SetText(m_text_item_name, UILocalize::Get(skill.Name));
    // Without a loaded configuration the icon and name still appear and the description is empty.
    const table::Config* config = ResManager::Config.get();
    SetText(m_text_item_info, config ? config->GetActiveSkillDesc(skill.id, atLevel) : std::string());
    subject = Subject::HeroSkill;
    // `shown` holds addresses of unrelated types, so it can only be read together with `subject`.
    shown = &skill;
    level = atLevel;
}

void BattleInfoPage::ShowProp(const table::PropDefine& item, int32_t atLevel) {
    ShowItem();
    battlehud::ShowSprite(m_image_item_icon, item.Icon);
    SetText(m_text_item_name, UILocalize::Get(item.Name));
    const table::Config* config = ResManager::Config.get();
    SetText(m_text_item_info, config ? config->GetPropDesc(item.Id, atLevel) : std::string());
    subject = Subject::Prop;
    shown = &item;
    level = atLevel;
}

// ---- monsters ----------------------------------------------------------------------------------

void BattleInfoPage::FillEnemyRows(const MonsterProperty& p) {
    // Both HP figures are rounded up, so 0.2 of 150 reads "1/150" and not "0/150". The buff figure
    // is the maximum less the panel value: 150 against 100 gives 50.
    if (m_attri_enemy_hp)
        m_attri_enemy_hp->Init(BattleAttribute::HP,
                               base::Format("{0}/{1}", static_cast<int32_t>(Fix64::Ceiling(p.HP)),
                                            static_cast<int32_t>(Fix64::Ceiling(p.MaxHP))),
                               static_cast<float>(static_cast<int32_t>(p.MaxHP - p.PanelHp)), false);
    // The negated change: a slowed monster shows a positive figure.
    if (m_attri_enemy_spd)
        m_attri_enemy_spd->Init(BattleAttribute::MoveSpeed, UILocalize::Get(Common::GetMoveSpeedTextKey(p.MoveSpd)),
                                -static_cast<float>(p.MoveSpd - p.PanelMoveSpd), false);
    // The text is the panel rate and the figure is how far the current rate lies from it: 30 now
    // against 20 gives "20%" and "+10.0%". The cast to a whole number makes a change of less than
    // one point count as none. The magic row below works the same way.
    if (m_attri_enemy_def_phy)
        m_attri_enemy_def_phy->Init(BattleAttribute::DeffensePhsics, p.PanelPDEFRate().ToString() + "%",
                                    static_cast<float>(static_cast<int32_t>(p.PDEFRate - p.PanelPDEFRate())), true);
    if (m_attri_enemy_def_mag)
        m_attri_enemy_def_mag->Init(BattleAttribute::DeffenseMagic, p.PanelMDEFRate().ToString() + "%",
                                    static_cast<float>(static_cast<int32_t>(p.MDEFRate - p.PanelMDEFRate())), true);
}

// Shows a monster's properties without a live monster: m_monster stays null after Reset, so Update
// does not refresh these rows. Without a definition the panel opens but its rows are not filled.
void BattleInfoPage::ShowEnemy(const MonsterProperty& p) {
    Reset();
    ShowSlot(m_enemy_skill.get(), false);
    battlehud::Show(m_obj_enemy_root, true);
    m_show_enemy = true;
    subject = Subject::Enemy;
    shown = &p;
    const table::MonsterDefine* d = p.MonsterDefine;
    if (!d) return;
    battlehud::ShowSprite(m_image_enemy_icon, d->Icon);
    SetText(m_text_enemy_name, UILocalize::Get(d->Name));
    FillEnemyRows(p);
    // The damage comes from the definition and is given no buff, so it is drawn in white.
    if (m_attri_enemy_damage) m_attri_enemy_damage->Init(BattleAttribute::Damage, std::to_string(d->Damage), 0, false);
    SetKey(m_local_enemy_level, Common::GetMonsterTypeKey(d->MonsterType));
    SetKey(m_local_enemy_type, Common::GetMonsterAirKey(Contains(d->Tag, kAirTag) ? 1 : 0));
    if (!m_enemy_skill) return;
    const table::Config& config = p.battle().Config();
    const auto actives = static_cast<int32_t>(d->ActiveSkill.size());
    const int32_t n = actives + static_cast<int32_t>(d->PassiveSkill.size());
    UIManager::ClonePrefab(m_enemy_skill->gameObject(), n);
    // Cells are addressed by their place under the parent, active skills first and passive ones
    // after them. With 2 active and 3 passive skills, child 3 shows passive entry 1.
    engine::Transform* parent = m_enemy_skill->transform()->parent();
    for (int32_t i = 0; i < n && parent && i < parent->childCount(); ++i) {
        auto* cell = parent->GetChild(i)->gameObject()->GetComponent<SkillInfo>();
        if (!cell) continue;
        if (i < actives) {
            const table::ActiveSkillDefine* row = config.GetActiveSkillByid(d->ActiveSkill[static_cast<size_t>(i)]);
            // A hidden or unknown skill switches its own cell off. The later skills do not move
            // up, because each cell's place is tied to its index in the definition.
            if (!row || row->Hide)
                cell->gameObject()->SetActive(false);
            else
                cell->Init(*row, p.Level, false);
        } else {
            const table::PassiveSkillDefine* row =
                config.GetPassiveSkillByid(d->PassiveSkill[static_cast<size_t>(i - actives)]);
            if (!row || row->Hide)
                cell->gameObject()->SetActive(false);
            else
                cell->Init(*row, p.Level, false);
        }
    }
}

void BattleInfoPage::ShowEnemy(Monster& monster) {
    // Returns before Reset, so a monster without properties leaves the page as it was.
    if (!monster.Prop) return;
    ShowEnemy(*monster.Prop);
    // Set only after the call above, whose Reset clears the pointer. From here on Update refreshes
    // the rows.
    m_monster = &monster;
    // Replaces the property address stored by the other overload, so for an enemy `shown` may be
    // either type; a non-null m_monster means that it is the monster.
    shown = &monster;
    if (!m_choised_monster) return;
    m_choised_monster->SetActive(true);
    if (auto* view = UnitViewComponent::Of(monster.View)) {
        m_choised_monster->transform()->SetParent(view->transform(), false);
        // Zeroed so that the marker sits at the origin of the view it now hangs on.
        m_choised_monster->transform()->SetLocalPosition(engine::Vector3(0, 0, 0));
    }
}

// ---- heroes and god towers ---------------------------------------------------------------------

SkillInfo* BattleInfoPage::GetFreeInfoHero(int32_t index) {
    // Switches the cell on as it hands it out. Past the third cell, or for an empty slot, it
    // returns null and the caller drops the skill, whereas the tower's GetFreeInfo reuses its last
    // cell.
    SkillInfo* cells[] = {m_hero_skill1.get(), m_hero_skill2.get(), m_hero_skill3.get()};
    if (index < 0 || index > 2 || !cells[index]) return nullptr;
    cells[index]->gameObject()->SetActive(true);
    return cells[index];
}

void BattleInfoPage::ShowHero(Hero* hero) {
    // Reset comes first even for a missing hero, so the previous subject disappears and an empty
    // page with subject Hero remains.
    Reset();
    subject = Subject::Hero;
    if (!hero || !hero->Prop || !hero->Prop->HeroDefine) return;
    ShowHeroGroup(*hero, hero->Prop->HeroDefine, false);
}

void BattleInfoPage::ShowGodTower(GodTower* godTower) {
    Reset();
    subject = Subject::GodTower;
    if (!godTower || !godTower->Prop || !godTower->Prop->GodTowerDefine) return;
    ShowHeroGroup(*godTower, godTower->Prop->GodTowerDefine, true);
}

// Serves heroes and god towers alike. `define` is untyped and `god` alone selects the cast, so the
// two must agree; the pointer of the other kind stays null and must not be read.
void BattleInfoPage::ShowHeroGroup(Unit& unit, const void* define, bool god) {
    shown = &unit;
    const auto* hd = god ? nullptr : static_cast<const table::HeroDefine*>(define);
    const auto* gd = god ? static_cast<const table::GodTowerDefine*>(define) : nullptr;
    const std::string& icon = god ? gd->Icon : hd->Icon;
    const std::string& name = god ? gd->Name : hd->Name;
    const table::DamageType damage = god ? gd->DamageType : hd->DamageType;
    const std::string& attackType = god ? gd->AttackType : hd->AttackType;
    const int32_t normalAttack = god ? gd->NormalAttack : hd->NormalAttack;
    const bool hasActive = god ? !gd->ActiveSkill.empty() : !hd->ActiveSkill.empty();
    const std::vector<int32_t>& passives = god ? gd->PassiveSkill : hd->PassiveSkill;

    UnitBattle& battle = unit.battle;
    const table::Config& config = battle.Config();
    ::BattleInfo& info = battle.BattleInfo();
    UnitProperty& p = *unit.Prop;
    battlehud::Show(m_obj_hero_root, true);
    battlehud::ShowSprite(m_image_hero_icon, icon);
    SetText(m_text_hero_name, UILocalize::Get(name));
    int32_t cap = 0;
    if (god) {
        const BattleInfo::Hero* entry = info.GetGodTower(gd->id);
        // A god tower with no entry in the battle's setup gets a cap of 0. The cap matters only in
        // a dungeon, where the level would read like "3/0".
        cap = entry ? entry->Level : 0;
    } else {
        cap = info.hero.Level;
    }
    ShowLevel(m_text_hero_lv, m_hero_lv_max, info.BattleType == BattleType::Dungen, p.Level, cap);

    const BattleAttribute kind = AttackKindOf(damage);
    SetText(Text_HeroAttType, UILocalize::Get(attackType));
    if (m_attri_hero_att) {
        if (kind == BattleAttribute::AttackNone) {
            m_attri_hero_att->gameObject()->SetActive(false);
        } else {
            // Switched on again because an earlier subject without an attack may have left the row
            // hidden.
            m_attri_hero_att->gameObject()->SetActive(true);
            m_attri_hero_att->Init(kind,
                                   base::Format("{0:N0}~{1:N0}", static_cast<float>(p.PanelMinAttack()),
                                                static_cast<float>(p.PanelMaxAttack())),
                                   AttackBuff(p), false);
        }
    }
    const table::ActiveSkillDefine* attack = config.GetActiveSkillByid(normalAttack);
    const Fix64 cd = attack ? attack->cd : Fix64::Zero;
    const Fix64 b = p.NormalAttackCDRateBuff();
    // The text key is chosen by the buffed cooldown: 2 with a rate of 25 gives 2 x 0.75 = 1.5, and
    // the buff passed along is -0.5.
    if (m_attri_hero_spd)
        m_attri_hero_spd->Init(BattleAttribute::AttackSpeed,
                               Common::GetAttackSpeedTextKey(cd * (Fix64::One - b / Fix64(100))), SpeedBuff(cd, b),
                               false);
    if (m_attri_hero_rag) {
        // Range is shown in units of 200: a panel range of 500 reads "2.5", and a range buff of 20
        // percent adds 0.5.
        const float range = static_cast<float>(p.PanelRange()) / 200;
        m_attri_hero_rag->Init(BattleAttribute::Range, Plain(Round1(range)),
                               static_cast<float>(Round1(range * (static_cast<float>(p.RangeBuff()) / 100))), false);
    }

    // All three cells go off first, and GetFreeInfoHero turns on just those that get a skill.
    // Otherwise a hero with fewer skills would keep cells of the one before.
    ShowSlot(m_hero_skill1.get(), false);
    ShowSlot(m_hero_skill2.get(), false);
    ShowSlot(m_hero_skill3.get(), false);
    // Three cells: a further shown skill is left out.
    int32_t index = 0;
    if (hasActive) {
        for (ActiveSkillBase* skill : unit.ActiveSkills) {
            if (!skill || !skill->ActiveSkillDefine || skill->ActiveSkillDefine->Hide || skill->IsNormalAttack())
                continue;
            if (SkillInfo* cell = GetFreeInfoHero(index))
                cell->Init(*skill->ActiveSkillDefine, p.Level, skill->Islocked);
            // Moves on for shown skills only, so active and passive skills fill the cells in one
            // run without gaps: one active and two passive skills take cells 0, 1 and 2.
            ++index;
        }
    }
    for (int32_t id : passives) {
        const table::PassiveSkillDefine* row = config.GetPassiveSkillByid(id);
        if (!row || row->Hide) continue;
        if (SkillInfo* cell = GetFreeInfoHero(index)) {
            // The list of passives comes from the definition, but the lock state belongs to the
            // unit's own skill with the same id. Without a match the cell stays unlocked.
            cell->Init(*row, p.Level, false);
            for (PassiveSkillBase* skill : unit.PassiveSkills)
                if (skill && skill->passiveSkillDefine && skill->passiveSkillDefine->id == id)
                    cell->Lock(skill->Islocked);
        }
        ++index;
    }
}

// ---- towers ------------------------------------------------------------------------------------

SkillInfo* BattleInfoPage::GetFreeInfo(int32_t index) {
    // Null is returned only when the page has no cells at all. An index out of range is logged and
    // falls back to the last cell, so with three cells index 4 overwrites cell 2.
    if (m_unit_skills.empty()) return nullptr;
    if (index < 0 || index >= static_cast<int32_t>(m_unit_skills.size())) {
        base::LogError("GetFreeInfo " + std::to_string(index));
        index = static_cast<int32_t>(m_unit_skills.size()) - 1;
    }
    SkillInfo* cell = m_unit_skills[static_cast<size_t>(index)];
    cell->gameObject()->SetActive(true);
    return cell;
}

void BattleInfoPage::FillTowerAttack() {
    // Returning for AttackNone keeps the "Battle_None" text that ShowTower wrote, as this also
    // runs every frame. `att_type` must be set before the call, and the callers make sure that the
    // tower has properties.
    if (!m_attri_unit_att || !m_tower || att_type == BattleAttribute::AttackNone) return;
    const TowerProperty& p = *m_tower->Prop;
    m_attri_unit_att->Init(att_type,
                           base::Format("{0}~{1}", Round1(static_cast<float>(p.PanelMinAttack())),
                                        Round1(static_cast<float>(p.PanelMaxAttack()))),
                           AttackBuff(p), false);
}

void BattleInfoPage::FillTowerRange() {
    if (!m_attri_unit_rag || !m_tower) return;
    const TowerProperty& p = *m_tower->Prop;
    const table::ActiveSkillDefine* attack = m_tower->battle.Config().GetActiveSkillByid(p.TowerDefine->NormalAttack);
    // An attack on the grid has no radius to show, so the row reads "1" and takes no buff.
    if (IsGrid(attack)) {
        m_attri_unit_rag->Init(BattleAttribute::Range, "1", 0, false);
        return;
    }
    // A panel range of 600 with a range buff of 10 gives "3" and a figure of 600 / 200 x 0.1 =
    // 0.3. The figure is not rounded here, since the row prints one decimal itself.
    m_attri_unit_rag->Init(BattleAttribute::Range, Plain(Round1(static_cast<float>(p.PanelRange()) / 200)),
                           static_cast<float>(p.PanelRange() / Fix64(200) * (p.RangeBuff() / Fix64(100))), false);
}

void BattleInfoPage::ShowTower(Tower* tower) {
    Reset();
    subject = Subject::Tower;
    if (!tower || !tower->Prop || !tower->Prop->TowerDefine) return;
    shown = tower;
    m_show_tower = true;
    // Stored before any row is filled, because FillTowerAttack and FillTowerRange read the tower
    // from this member and do nothing without it.
    m_tower = tower;
    const table::TowerDefine& d = *tower->Prop->TowerDefine;
    const TowerProperty& p = *tower->Prop;
    UnitBattle& battle = tower->battle;
    const table::Config& config = battle.Config();
    const int32_t L = p.Level;
    battlehud::Show(m_obj_unit_root, true);
    // GetFreeInfo switches the needed cells on again, so none is left over from a tower with more
    // skills.
    for (SkillInfo* cell : m_unit_skills) cell->gameObject()->SetActive(false);
    battlehud::ShowSprite(m_image_unit_icon, d.Icon);
    SetText(m_text_unit_name, UILocalize::Get(d.Name));
    const bool dungeon = battle.BattleInfo().BattleType == BattleType::Dungen;
    ShowLevel(m_text_unit_lv, m_unit_lv_max, dungeon, L,
              dungeon ? battle.BattleTech().GetMaxTowerLevel(d.TowerType) : 0);

    const table::ActiveSkillDefine* a = config.GetActiveSkillByid(d.NormalAttack);
    // Null at the last stage, which decides further down between the comparison rows and the max
    // marks.
    const table::TowerDefine* n = d.NextLevelDefine(config);
    const table::ActiveSkillDefine* na = n ? config.GetActiveSkillByid(n->NormalAttack) : nullptr;

    // An exclusion is tested first and wins if the tag is in both lists. 0 remains when neither
    // list names the tag or the tower has no normal attack.
    int32_t target = 0;
    if (a && Contains(a->TargetArgs.ExceptTagsList, kAirTag))
        target = 1;
    else if (a && Contains(a->TargetArgs.TagsList, kAirTag))
        target = 2;
    SetKey(m_local_unit_target, Common::GetTowerAirKey(target));

    // Must come before FillTowerAttack, here and in Update, which both rely on this stored kind.
    att_type = AttackKindOf(d.DamageType);
    SetText(m_text_unit_att_type, UILocalize::Get(d.AttackType));
    const bool attacks = att_type != BattleAttribute::AttackNone;
    ShowSlot(m_upgrade_att.get(), attacks);
    ShowSlot(m_text_unit_att_type.get(), attacks);
    if (attacks)
        FillTowerAttack();
    else if (m_attri_unit_att)
        m_attri_unit_att->Init(BattleAttribute::AttackNone, UILocalize::Get("Battle_None"), 0, false);

    const Fix64 cd = a ? a->cd : Fix64::Zero;
    const Fix64 b = p.NormalAttackCDRateBuff();
    // A tower without a cooldown has no attack speed to compare, so the upgrade row goes too.
    // Update tests the same condition and so leaves this text standing.
    if (cd <= Fix64::Zero) {
        if (m_attri_unit_spd)
            m_attri_unit_spd->Init(BattleAttribute::AttackSpeed, UILocalize::Get("Battle_None"), 0, false);
        ShowSlot(m_upgrade_spd.get(), false);
    } else {
        ShowSlot(m_upgrade_spd.get(), true);
        // Kept as built: here the cooldown is multiplied by (1 - b / 100), while the per-frame
        // refresh divides it by (1 + b / 100).
        if (m_attri_unit_spd)
            m_attri_unit_spd->Init(BattleAttribute::AttackSpeed,
                                   Common::GetAttackSpeedTextKey(cd * (Fix64::One - b / Fix64(100))), SpeedBuff(cd, b),
                                   false);
    }
    FillTowerRange();

    const int32_t places = battle.BattleProperty().GetMaxPlaceCount(d.TowerType);
    // A limit of 99 is still shown; from 100 on the whole object is hidden.
    battlehud::Show(m_place_limit_go, places <= 99);
    if (places <= 99) SetText(m_place_limit_text, std::to_string(places));

    // The next description of an active skill is at the skill's own level, a passive one's at
    // the tower's. Past the last cell the last one is reused, and a skill without a next text of
    // its own shows none.
    auto nextText = [&](int32_t index, const std::string& text) {
        if (index >= 0 && static_cast<size_t>(index) < m_next_skill.size() && m_next_skill[static_cast<size_t>(index)])
            m_next_skill[static_cast<size_t>(index)]->SetText(text);
    };
    // One index runs through both loops and counts shown skills only, so the passive ones continue
    // in the cell after the last active one.
    int32_t index = 0;
    for (ActiveSkillBase* s : tower->ActiveSkills) {
        if (!s || !s->ActiveSkillDefine || s->ActiveSkillDefine->Hide || s->IsNormalAttack()) continue;
        if (SkillInfo* cell = GetFreeInfo(index)) cell->Init(*s->ActiveSkillDefine, s->Level, false);
        // Null at the skill's last level, where the cell says "UI_Max" instead of a description.
        const table::ActiveSkillDefine* next = s->ActiveSkillDefine->NextLevel(config);
        nextText(index, next ? config.GetActiveSkillDesc(next->id, s->Level) : UILocalize::Get("UI_Max"));
        ++index;
    }
    for (PassiveSkillBase* s : tower->PassiveSkills) {
        if (!s || !s->passiveSkillDefine || s->passiveSkillDefine->Hide) continue;
        if (SkillInfo* cell = GetFreeInfo(index)) cell->Init(*s->passiveSkillDefine, s->Level, false);
        const table::PassiveSkillDefine* next = s->passiveSkillDefine->NextLevel(config);
        nextText(index, next ? config.GetPassiveSkillDesc(next->id, L) : UILocalize::Get("UI_Max"));
        ++index;
    }

    if (!n) {
        // Each row swaps its value for the max mark. The return is needed because everything below
        // reads the next stage.
        if (m_upgrade_att) m_upgrade_att->SetMax();
        if (m_upgrade_spd) m_upgrade_spd->SetMax();
        if (m_upgrade_rag) m_upgrade_rag->SetMax();
        return;
    }
    battlehud::Show(m_obj_next_level, true);
    if (m_upgrade_att) {
        if (n->AttackMax.empty()) {
            // A next stage without attack values shows a dash; the two equal zeros select the
            // neutral arrow and colour.
            m_upgrade_att->Init(0, 0, "-", false);
        } else {
            const Fix64 weapon = Fix64(battle.BattleTech().GetWeaponValue(d.TowerType));
            // The weapon bonus is added to both ends of the next stage's range: a focus of 50 and
            // a weapon value of 20 give 50 x 0.2 = 10, so 100 to 120 reads "110~130".
            const auto bonus = static_cast<float>(Fix64(n->WeaponFocus) * (weapon / Fix64(100)));
            const double lo = Round1(static_cast<float>(n->GetAttackMinByLevel(L)) + bonus);
            const double hi = Round1(static_cast<float>(n->GetAttackMaxByLevel(L)) + bonus);
            m_upgrade_att->Init(static_cast<float>(hi), static_cast<float>(d.GetAttackMaxByLevel(L)),
                                Plain(lo) + "~" + Plain(hi), false);
        }
    }
    if (m_upgrade_spd) {
        // If the next stage has no attack row, the present cooldown stands in and the row shows no
        // change. The flag passed as true lets a drop from 2 to 1.5 count as an improvement.
        const Fix64 nextCd = na ? na->cd : cd;
        m_upgrade_spd->Init(static_cast<float>(nextCd), static_cast<float>(cd), Common::GetAttackSpeedTextKey(nextCd),
                            true);
    }
    if (m_upgrade_rag) {
        if (IsGrid(a)) {
            m_upgrade_rag->Init(1, 1, "1", false);
        } else {
            // Both radii come from the skill tables at the tower's level, so range buffs do not
            // affect the arrow. 600 now and 800 next compare as 3 and 4, and the row shows "4".
            const auto now = static_cast<float>(a ? a->TargetArgs.GetR1ByLevel(L) : 0) / 200;
            const auto next = static_cast<float>(na ? na->TargetArgs.GetR1ByLevel(L) : 0) / 200;
            m_upgrade_rag->Init(next, now, false);
        }
    }
}

// The marker hangs on the monster's view and not under the page, so it would stay visible after
// the page is gone.
void BattleInfoPage::OnHidden() { HideMarker(); }

// Refreshes only what can change during the fight. Names, levels, skills and the next-stage rows
// keep the values of the last Show call, and heroes and god towers are not refreshed at all.
void BattleInfoPage::Update() {
    // The shown units belong to the screen's battle; a later load frees them.
    auto* screen = gameObject()->GetComponentInParent<BattleController>();
    if (!screen || !screen->BattleAlive()) return;
    if (m_show_enemy && m_monster && m_monster->Prop) {
        FillEnemyRows(*m_monster->Prop);
        // Only the marker goes when the monster runs out of HP; the panel stays open with its last
        // figures.
        if (static_cast<int32_t>(m_monster->Prop->HP) < 1) HideMarker();
    }
    if (m_show_tower && m_tower && m_tower->Prop) {
        FillTowerAttack();
        const table::ActiveSkillDefine* a =
            m_tower->battle.Config().GetActiveSkillByid(m_tower->Prop->TowerDefine->NormalAttack);
        const Fix64 cd = a ? a->cd : Fix64::Zero;
        if (cd > Fix64::Zero && m_attri_unit_spd) {
            // With a cooldown of 2 and a rate of 25 the key is chosen for 2 / 1.25 = 1.6 here and
            // for 2 x 0.75 = 1.5 in ShowTower.
            const Fix64 b = m_tower->Prop->NormalAttackCDRateBuff();
            // Kept as built: divided here, multiplied in ShowTower.
            m_attri_unit_spd->Init(BattleAttribute::AttackSpeed,
                                   Common::GetAttackSpeedTextKey(cd / (Fix64::One + b / Fix64(100))), SpeedBuff(cd, b),
                                   false);
        }
        FillTowerRange();
    }
}

// ---- template ----------------------------------------------------------------------------------

void BattleInfoPage::Build(engine::UINode root) {
    // The four panels start inactive, matching the state that Reset restores, and a Show method
    // opens the one it needs.
    engine::UINode item = root.Child("Item").Active(false);
    item.Image("Icon");
    item.Text("Name");
    item.Text("Info", "", 18);

    engine::UINode enemy = root.Child("Enemy").Active(false);
    enemy.Image("Icon");
    enemy.Text("Name");
    for (const char* row : {"HP", "Damage", "Speed", "DefPhy", "DefMag"}) BattleAttributeInfo::Build(enemy, row);
    enemy.Text("Rank").Add<Corvane::UILocalization>();
    enemy.Text("Air").Add<Corvane::UILocalization>();
    // A single cell is enough here, as ShowEnemy clones it to the number of skills the monster
    // has.
    SkillInfo::Build(enemy.Child("Skills"), "Skill");

    engine::UINode unit = root.Child("Unit").Active(false);
    unit.Image("Icon");
    unit.Text("Name");
    unit.Text("Lv");
    unit.Image("LvMax", "info_lv_max").Active(false);
    for (const char* row : {"Att", "Spd", "Rag"}) BattleAttributeInfo::Build(unit, row);
    unit.Text("AttType");
    unit.Text("Target").Add<Corvane::UILocalization>();
    unit.Child("PlaceLimit").Text("Text");
    engine::UINode skills = unit.Child("Skills");
    // Awake finds the "Next" text by this name, directly under the cell. A tower with more shown
    // skills than these three cells runs into the fallback of GetFreeInfo.
    for (const char* cell : {"Skill0", "Skill1", "Skill2"}) SkillInfo::Build(skills, cell).Text("Next", "", 18);
    engine::UINode next = unit.Child("NextLevel");
    for (const char* row : {"Att", "Spd", "Rag"}) BattleAttributeUpgradeInfo::Build(next, row);

    engine::UINode hero = root.Child("Hero").Active(false);
    hero.Image("Icon");
    hero.Text("Name");
    hero.Text("Lv");
    hero.Image("LvMax", "info_lv_max").Active(false);
    for (const char* row : {"Att", "Spd", "Rag"}) BattleAttributeInfo::Build(hero, row);
    hero.Text("AttType");
    for (const char* cell : {"Skill1", "Skill2", "Skill3"}) SkillInfo::Build(hero, cell);
    // Added once the tree stands, since Awake collects the tower's skill cells from the children
    // that exist when it runs.
    root.Add<BattleInfoPage>();
}
