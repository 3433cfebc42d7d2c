/*
 * Runs the test page, on which a tester picks a unit and forces its skills while damage and score
 * are displayed. Init binds the battle, runs a console line for resources, hands the shared
 * widgets to the screen's hub and subscribes the damage counter. SelectUnit then fills one icon
 * per active skill, and a click on an icon pushes the unit's state machine straight into its skill
 * state. Damage events from towers reach the panel on the tower's view, which keeps a running
 * window of hits and ages it each frame.
 */
#include "battle/view/hud/BattleTest.h"

#include <iterator>
#include <vector>

#include "base/Format.h"
#include "base/Log.h"
#include "battle/session/BattleScores.h"
#include "battle/session/BattleSystem.h"
#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/battle/BattleUpdate.h"
#include "battle/sim/core/StateMachine.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/UnitSkills.h"
#include "battle/sim/units/Unit.h"
#include "battle/view/hud/BattleCommonUI.h"
#include "battle/view/hud/HudTemplates.h"
#include "battle/view/render/UnitViewComponent.h"
#include "config/gen/TableRecords.h"
#include "core/UILocalize.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "devtools/console/GMSystem.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIBuilder.h"
#include "player/Accessors.h"

namespace {

// The state value of a skill cast, the same for towers, monsters and heroes.
constexpr int32_t kSkillState = 2;
// A window of damage closes after this many seconds without a hit.
constexpr float kWindowSeconds = 5.0f;

void SetTextOf(engine::Slot<engine::Text>& text, std::string value) {
    if (text) text->SetText(std::move(value));
}

}  // namespace

// ---- the skill icon ----

void BattleTestUnitSkillIcon::Awake() {
    if (auto* button = gameObject()->GetComponent<engine::Button>())
        button->onClick.AddListener([this] { OnClickSkill(); }, Life());
}

void BattleTestUnitSkillIcon::Init(ActiveSkillBase* skill) {
    activeSkill = skill;
    unit = skill ? skill->unit : nullptr;
    if (!skill) return;
    // Handled before the definition row is read, so a normal attack needs no row to get its label.
    if (skill->IsNormalAttack()) {
        SetTextOf(Name, std::string(kNormalAttackName));
        return;
    }
    const table::ActiveSkillDefine* row = skill->ActiveSkillDefine;
    if (!row) return;
    SetTextOf(Name, Corvane::UILocalize::Get(row->Name));
    if (Icon) Icon->SetSprite(UIManager::Instance ? UIManager::Instance->GetSprite(row->Icon) : nullptr);
}

void BattleTestUnitSkillIcon::OnClickSkill() {
    if (!activeSkill || !unit || !unit->Fsm) return;
    // The cast is refused without a target; the skill is not started just to fail later.
    const std::vector<Unit*>& targets = activeSkill->FindTarget(FixVector2::Zero);
    if (targets.empty()) {
        TipsController* tips = accessors::Tips();
        if (tips)
            tips->TipsRed(kNeedTargetTip);
        else
            base::LogInfo("tip: " + std::string(kNeedTargetTip));
        // Nothing has been changed on the unit at this point, so a refused click leaves its
        // current state running.
        return;
    }
    // Turning comes before the forced state, so the unit already faces its target when the cast
    // begins.
    if (activeSkill->ActiveSkillDefine && activeSkill->ActiveSkillDefine->FaceToTarget) unit->WatchTarget();
    // The skill travels as the state's argument, which tells the shared skill state which of the
    // unit's skills to run.
    unit->Fsm->ForceChangeState(kSkillState, StateArgs{std::any(activeSkill)});
}

// ---- the damage panel ----

void BattleTestDamagePanel::Damage(Fix64 damage) {
    // The raw fixed-point value counts in steps of 1/4096, so a raw 6144 reads as 1.5.
    lastDamageValue = static_cast<float>(damage.RawValue()) / 4096.0f;
    lastDamageTime = time;
    totalDamageValue += lastDamageValue;
    // In the window's first second the total stands in for the rate, because dividing by a tiny
    // time would inflate it: 50 damage at 0.5 s shows 50, while 300 at 4 s shows 75.
    dpsValue = time < 1.0f ? totalDamageValue : totalDamageValue / time;
}

void BattleTestDamagePanel::Tick(float seconds) {
    time += seconds;
    // Measured from the last hit, not from the window's start, so steady fire keeps one window
    // open however long it lasts.
    if (time - lastDamageTime > kWindowSeconds) {
        // The rate is not part of this reset, so its label keeps the last computed value until
        // another hit arrives.
        time = lastDamageTime = lastDamageValue = totalDamageValue = 0;
    }
    SetTextOf(LastDamage, "last:" + base::ToText(lastDamageValue));
    SetTextOf(Dps, "Dps:" + base::ToText(dpsValue));
    SetTextOf(TotalDamage, "Total:" + base::ToText(totalDamageValue));
}

void BattleTestDamagePanel::Update() { Tick(engine::Time::deltaTime()); }

void BattleTestDamagePanel::Build(engine::UINode& root) {
    auto* panel = root.Add<BattleTestDamagePanel>();
    (void)panel;
    // The child names here must match the slot paths of the component, or the texts stay unbound
    // and are skipped.
    root.Text("LastDamage");
    root.Text("Dps");
    root.Text("TotalDamage");
}

// ---- the page ----

void BattleTest::Build(engine::UINode& root) {
    root.Add<BattleTest>();
    battlehud::BuildCounters(root, true);
    BattleMapLimitNode::Build(root.Child("MapLimit"));
    battlehud::BuildWavePlate(root.Child("BattleWavePlate").Active(false));
    battlehud::BuildPauseSpeed(root, true);
    root.Text("Score");
    engine::UINode icons = root.Child("UnitSkillNodes").Pos(0, -300);
    // The icon is an inactive template that SelectUnit clones; its path under UnitSkillNodes is
    // the one the SkillIcon slot names.
    engine::UINode icon = icons.Button("SkillIcon").Active(false);
    icon.Add<BattleTestUnitSkillIcon>();
    icon.Image("Icon");
    icon.Text("Name");
    engine::UINode options = root.Child("BattleTestOption").Pos(400, 200);
    ::BattleTestOption::Build(options);
}

void BattleTest::Init(BattleController& screen) {
    const BattleInfo* info = screen.battleInfo;
    // A missing set-up record is treated like an ordinary battle and hides the page too.
    if (!info || !info->IsTest || info->IsPvp()) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    if (BattleWavePlate) BattleWavePlate->gameObject()->SetActive(true);
    battleController = &screen;
    battle = screen.battle;
    // The battle is held by raw pointer, so this weak token from its stepper tells Update whether
    // the pointer may still be read. Without a stepper the token is empty and counts as expired.
    m_battleLife = battle && battle->Stepper ? battle->Stepper->Life() : std::weak_ptr<const int>();
    selectedUnit = nullptr;
    if (GMSystem::Instance) {
        const std::string_view line = info->UseDefenseAI ? kAutoPlayedLine : kByHandLine;
        // A failed console line is only logged; the page still opens, without the extra resources.
        if (base::Status s = GMSystem::Instance->DoString(std::string(line)); !s) base::LogError(s.Error());
    }
    if (::BattleCommonUI* hub = screen.BattleCommonUI) {
        if (BattlePauseSpeed) BattlePauseSpeed->Spds.assign(std::begin(kTestSpeeds), std::end(kTestSpeeds));
        hub->TakeOneSidedWidgets(*this);
    }
    // The campaign's own score shows only for a campaign check point of difficulty 0.
    const BattleSystem* battles = BattleSystem::Instance;
    const bool campaign = battles && battles->m_battle_type == table::BattleType::Pve &&
                          battles->m_check_point_battle && battles->m_check_point_battle->Difficult == 0;
    if (m_text_score) m_text_score->gameObject()->SetActive(campaign);
    if (BattleTestOption) BattleTestOption->Init(battle, this);
    // After the options' handlers, so a panel counts the amount they leave.
    if (battle)
        battle->BattleEvent->DamageEvent.Add(
            [](Unit* source, Unit*, Fix64& amount, table::DamageType) {
                // Only hits dealt by towers are counted. The source can be null, and a tower
                // without a view or panel is passed over.
                auto* view =
                    source && source->Kind() == UnitKind::Tower ? UnitViewComponent::Of(source->View) : nullptr;
                engine::GameObject* go = view ? view->DamagePanel.Get() : nullptr;
                if (auto* panel = go ? go->GetComponent<BattleTestDamagePanel>() : nullptr) panel->Damage(amount);
            },
            Life());
}

void BattleTest::Update() {
    // The expiry check must come before the score call, which dereferences the battle.
    if (battle && !m_battleLife.expired() && m_text_score)
        m_text_score->SetText(std::to_string(BattleScores::InBattleScore(*battle)));
}

void BattleTest::SelectUnit(Unit* unit) {
    selectedUnit = unit;
    // A null unit clears the selection but leaves the icons as they were.
    if (!unit || !UnitSkillNodes || !SkillIcon) return;
    const auto count = static_cast<int32_t>(unit->ActiveSkills.size());
    UIManager::ClonePrefab(UnitSkillNodes.get(), SkillIcon.get(), count);
    engine::Transform* nodes = UnitSkillNodes->transform();
    // Bounded by both the skill count and the children actually present; the container can hold
    // more children than this unit has skills, left from an earlier selection.
    for (int32_t i = 0; i < count && i < nodes->childCount(); ++i)
        if (auto* icon = nodes->GetChild(i)->gameObject()->GetComponent<BattleTestUnitSkillIcon>())
            icon->Init(unit->ActiveSkills[static_cast<size_t>(i)]);
}
