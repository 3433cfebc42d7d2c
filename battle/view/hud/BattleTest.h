#pragma once
// The developer test battles' HUD page and its three small components. The page serves a test
// battle that is not PvP (set-up record with IsTest): it gives the battle generous resources
// through one console line, shows the running score, and lets the tester pick a tower or a
// monster and force it to cast any of its active skills. Every other battle hides it.
//
// The cast acts on the simulation directly, outside the input log: test battles send nothing and
// are never verified, so a replay of one lacks what the page did.
#include <cstdint>
#include <memory>
#include <string>

#include "base/Fix64.h"
#include "battle/view/hud/BattleMapLimitNode.h"
#include "battle/view/hud/BattlePauseSpeed.h"
#include "battle/view/hud/BattleTestOption.h"
#include "battle/view/hud/BattleUnitSkill.h"
#include "battle/view/hud/BattleWavePanel.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class UINode;
}
class ActiveSkillBase;
class Battle;
class BattleController;
class Unit;

// One skill icon of the selected unit; a click forces the unit to cast it.
class BattleTestUnitSkillIcon : public engine::MonoBehaviour {
public:
    BattleTestUnitSkillIcon() = default;
    BattleTestUnitSkillIcon(const BattleTestUnitSkillIcon&) = default;

    static constexpr std::string_view kNormalAttackName = "普攻";
    static constexpr std::string_view kNeedTargetTip = "技能需要一个目标";

    engine::Slot<engine::Image> Icon{this, "Icon", engine::SlotKind::Optional};
    engine::Slot<engine::Text> Name{this, "Name", engine::SlotKind::Optional};
    ActiveSkillBase* activeSkill = nullptr;
    Unit* unit = nullptr;

    // A normal attack reads "普攻" and keeps its image; another skill its localised name and icon.
    void Init(ActiveSkillBase* skill);
    // Finds the skill's targets from the zero point; without one the red tip, else the unit
    // (turned to its first target where the skill faces it) is forced into its skill state.
    void OnClickSkill();

protected:
    void Awake() override;
};

// The damage numbers of one tower: the last hit, the rate of the current window and its total. A
// window closes after more than 5 seconds without damage.
class BattleTestDamagePanel : public engine::MonoBehaviour {
public:
    BattleTestDamagePanel() = default;
    BattleTestDamagePanel(const BattleTestDamagePanel&) = default;

    engine::Slot<engine::Text> TotalDamage{this, "TotalDamage", engine::SlotKind::Optional};
    engine::Slot<engine::Text> Dps{this, "Dps", engine::SlotKind::Optional};
    engine::Slot<engine::Text> LastDamage{this, "LastDamage", engine::SlotKind::Optional};
    float time = 0;
    float lastDamageTime = 0;
    float lastDamageValue = 0;
    float totalDamageValue = 0;
    float dpsValue = 0;
    Unit* unit = nullptr;

    void Damage(Fix64 damage);
    // Ages the window by `seconds` and refreshes the texts (each frame by the scaled frame time).
    void Tick(float seconds);

    // The panel's three texts and numbers under a root.
    static void Build(engine::UINode& root);

protected:
    void Update() override;
};

// One icon of the options panel's monster palette (read by the monster drag).
class BattleTestMonsterIcon : public engine::MonoBehaviour {
public:
    BattleTestMonsterIcon() = default;
    BattleTestMonsterIcon(const BattleTestMonsterIcon&) = default;

    engine::Slot<engine::Image> Icon{this, "Icon", engine::SlotKind::Optional};
    engine::Slot<engine::Text> Name{this, "Name", engine::SlotKind::Optional};
    int32_t MonsterID = 0;
    int32_t ModelIndex = 0;
};

class BattleTest : public engine::MonoBehaviour {
public:
    BattleTest() = default;
    BattleTest(const BattleTest&) = default;

    // The console lines of the set-up: the automatic player's side gets life, a side played by
    // hand the console's shortcut (gold, life and move points).
    static constexpr std::string_view kAutoPlayedLine = "AddLife 10000";
    static constexpr std::string_view kByHandLine = "1";
    // Written into the pause-and-speed widget before the hub gets it; the hub's set-up replaces
    // it by the standard choices, which test battles keep.
    static constexpr float kTestSpeeds[] = {1, 2, 4, 0.5f};

    // The widgets the page hands to the screen's HUD hub, each into the slot of its name.
    engine::Slot<::BattleMapLimitNode> BattleMapLimitNode{this, "MapLimit", engine::SlotKind::Optional};
    engine::Slot<::BattleWavePlate> BattleWavePlate{this, "BattleWavePlate", engine::SlotKind::Optional};
    engine::Slot<::BattlePauseSpeed> BattlePauseSpeed{this, "PauseSpeed", engine::SlotKind::Optional};
    engine::Slot<::BattleUnitSkill> BattleUnitSkill{this, "UnitSkill", engine::SlotKind::Optional};
    engine::Slot<engine::Text> GoldText{this, "GoldText", engine::SlotKind::Optional};
    engine::Slot<engine::Text> LifeText{this, "LifeText", engine::SlotKind::Optional};
    engine::Slot<engine::Text> MovePointText{this, "MovePointText", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> TipsNoMP{this, "TipsNoMP", engine::SlotKind::Optional};
    engine::Slot<::BattleWaveInfo> BattleWaveInfo{this, "WaveInfo", engine::SlotKind::Optional};
    engine::Slot<engine::Text> m_text_score{this, "Score", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> UnitSkillNodes{this, "UnitSkillNodes", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> SkillIcon{this, "UnitSkillNodes/SkillIcon", engine::SlotKind::Optional};
    engine::Slot<::BattleTestOption> BattleTestOption{this, "BattleTestOption", engine::SlotKind::Optional};
    BattleController* battleController = nullptr;
    Battle* battle = nullptr;
    // The unit picked last (its icons stay until another is picked).
    Unit* selectedUnit = nullptr;

    // Called by the battle screen each time it opens, after the other pages.
    void Init(BattleController& screen);
    // The input's unit-selection state: one icon per active skill of the unit (children reused
    // in order, missing ones cloned from the template, surplus ones hidden).
    void SelectUnit(Unit* unit);

    // The page's template: the hub's widgets, score text, skill icon container with its icon
    // template, the options panel.
    static void Build(engine::UINode& root);

protected:
    void Update() override;

private:
    // The bound battle's run; the score is read only while it lives.
    std::weak_ptr<const int> m_battleLife;
};
