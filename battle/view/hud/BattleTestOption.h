#pragma once
// The options panel of the test battles' page: switches that change the bound test battle
// directly, outside its input log (test battles send nothing and are never verified, so a replay
// of one lacks these changes). Monsters stand still, every damage is zeroed (towers' too), the
// hero's cool-downs end, damage panels show over the towers, units stop acting on their own so
// that the tester casts skill by skill, all monsters are cleared at once, and monsters get extra
// maximum HP by a ratio. A switch acts on the units present when it changes and, through the
// battle events bound at Init, on the units that appear later.
#include <cstdint>
#include <string>
#include <vector>

#include "base/Fix64.h"
#include "battle/sim/core/StateMachine.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Slot.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine {
class UINode;
}
class ActiveSkillBase;
class Battle;
class BattleTest;
class Monster;
class Tower;
class Unit;

class BattleTestOption : public engine::MonoBehaviour {
public:
    BattleTestOption();
    BattleTestOption(const BattleTestOption&) = default;

    engine::Slot<engine::Toggle> NoSkillCD{this, "NoSkillCD", engine::SlotKind::Optional};
    engine::Slot<engine::Toggle> MonsterStand{this, "MonsterStand", engine::SlotKind::Optional};
    engine::Slot<engine::Toggle> MonsterInvincible{this, "MonsterInvincible", engine::SlotKind::Optional};
    engine::Slot<engine::Toggle> DamagePanel{this, "DamagePanel", engine::SlotKind::Optional};
    engine::Slot<engine::Toggle> AutoAttack{this, "AutoAttack", engine::SlotKind::Optional};
    engine::Slot<engine::Button> ClearMonsters{this, "ClearMonsters", engine::SlotKind::Optional};
    engine::Slot<engine::InputField> HpRatioInput{this, "HpRatioInput", engine::SlotKind::Optional};
    engine::Slot<engine::Slider> HpRatioSlider{this, "HpRatioSlider", engine::SlotKind::Optional};
    engine::Slot<engine::Toggle> HpToggle{this, "HpToggle", engine::SlotKind::Optional};
    // The monster palette: one group per monster row, cloned from MonsterGrid, whose first
    // child is the template of one icon.
    engine::Slot<engine::GameObject> MonsterNodes{this, "MonsterNodes", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> MonsterGrid{this, "MonsterNodes/MonsterGrid", engine::SlotKind::Optional};
    Battle* battle = nullptr;
    BattleTest* battleTest = nullptr;

    // Where a tower or monster goes when its skill ends: into Stun, or back to work.
    std::vector<StateMachine::Trigger> stunTowerTriggers;
    std::vector<StateMachine::Trigger> stunMonsterTriggers;
    std::vector<StateMachine::Trigger> workTowerTriggers;
    std::vector<StateMachine::Trigger> runMonsterTriggers;

    // Binds the panel to a test battle: the five battle events, for as long as the battle's hub.
    void Init(Battle* bound, BattleTest* page);

    void OnNoSkillCDValueChanged(bool value);
    void OnMonsterStandValueChanged(bool value);
    void OnDamagePanelValueChanged(bool value);
    void OnAutoAttackValueChanged(bool value);
    void OnClickClearMonsters();
    void OnHpRatioTextChanged(const std::string& text);
    void OnHpRatioSliderChanged(float value);
    // Every monster gets the slider's HP rate buff, while HpToggle is on.
    void ChangeAllMonstersHP();
    // The HP rate buff of a slider value: v x 100 in single precision, as a Fix64 truncated.
    static Fix64 HpRateBuffOf(float v);

    // The panel's controls under a root (all switches off, the ratio 0 of 0..10).
    static void Build(engine::UINode& root);

protected:
    void Awake() override;

private:
    bool On(const engine::Slot<engine::Toggle>& toggle) const { return toggle && toggle->isOn(); }
    void SelectUnitInput() const;
    void ShowSkillIcons(bool shown) const;
    void OnMonsterSpawn(Monster* monster);
    void OnHeroUseSkill(ActiveSkillBase* skill, bool& interrupteUse);
    void OnMonsterDamage(Unit* source, Unit* target, Fix64& damageValue);
    void OnTowerSpawn(Tower* tower);
    void OnTowerBuild(Tower* tower);
    void ResetHeroSkillCD() const;
    void BuildPalette();
    void ShowDamagePanel(Unit* tower, bool shown) const;
    // The bound battle's run; handlers and controls do nothing once it is gone.
    std::weak_ptr<const int> m_battleLife;
    Battle* Live() const { return battle && !m_battleLife.expired() ? battle : nullptr; }
};
