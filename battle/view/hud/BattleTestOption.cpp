/*
 * Drives a test battle from a panel of switches that act on its units directly. Init binds the
 * battle and subscribes to its events, so a switch handles the units present when it is flipped
 * and the event handlers bring later arrivals into line. With AutoAttack off, towers and monsters
 * are stunned and a finished skill leads back to stun, so they wait for casts chosen on the
 * BattleTest page; switching it on restores standing and running. The HP ratio goes from text to
 * slider to the monsters' HPRateBuff, and the slider holds the value that is applied.
 */
#include "battle/view/hud/BattleTestOption.h"

#include <charconv>
#include <cmath>
#include <string>

#include "base/Format.h"
#include "base/Log.h"
#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/battle/BattleUpdate.h"
#include "battle/sim/core/BattleDefine.h"
#include "battle/sim/core/BattleEvent.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "battle/view/hud/BattleTest.h"
#include "battle/view/input/BattleDrag.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/render/UnitViewComponent.h"
#include "config/Config.h"
#include "core/ui/UIManager.h"
#include "engine/Transform.h"
#include "engine/ui/UIBuilder.h"

namespace {

// The lists built in the constructor share this trigger name and differ only in where a finished
// skill leads.
constexpr const char* kSkillComplete = "SkillComplete";

StateMachine::Trigger SkillComplete(int32_t from, int32_t to) { return {kSkillComplete, from, to}; }

// The text's float, 0 when it does not parse (blanks around allowed, as the field's users type).
float ParseRatio(const std::string& text) {
    // Reads the whole trimmed text or nothing: " +1.5 " gives 1.5, while "1.5x", an empty text and
    // "inf" give 0.
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return 0.0f;
    const size_t end = text.find_last_not_of(" \t") + 1;
    float v = 0.0f;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    // std::from_chars does not accept a leading plus sign, so it is skipped by hand.
    if (*first == '+') ++first;
    const auto [ptr, ec] = std::from_chars(first, last, v);
    // Checking ptr against the end rejects trailing characters, which from_chars would otherwise
    // leave unread without an error.
    if (ec != std::errc() || ptr != last || !std::isfinite(v)) return 0.0f;
    return v;
}

}  // namespace

BattleTestOption::BattleTestOption() {
    // The two stun lists send a unit from its skill back to Stun for casting by hand; the other
    // two send towers to Stand and monsters to MonsterRun for automatic play. Towers and monsters
    // need separate lists because each has its own state enum.
    stunTowerTriggers = {
        SkillComplete(static_cast<int32_t>(TowerState::Skill), static_cast<int32_t>(TowerState::Stun))};
    stunMonsterTriggers = {
        SkillComplete(static_cast<int32_t>(MonsterState::Skill), static_cast<int32_t>(MonsterState::Stun))};
    workTowerTriggers = {
        SkillComplete(static_cast<int32_t>(TowerState::Skill), static_cast<int32_t>(TowerState::Stand))};
    runMonsterTriggers = {
        SkillComplete(static_cast<int32_t>(MonsterState::Skill), static_cast<int32_t>(MonsterState::MonsterRun))};
}

void BattleTestOption::Awake() {
    // This token ties the listeners to the panel, since their lambdas capture it by raw pointer.
    const auto life = Life();
    if (NoSkillCD) NoSkillCD->onValueChanged.AddListener([this](bool v) { OnNoSkillCDValueChanged(v); }, life);
    if (MonsterStand) MonsterStand->onValueChanged.AddListener([this](bool v) { OnMonsterStandValueChanged(v); }, life);
    if (DamagePanel) DamagePanel->onValueChanged.AddListener([this](bool v) { OnDamagePanelValueChanged(v); }, life);
    if (AutoAttack) AutoAttack->onValueChanged.AddListener([this](bool v) { OnAutoAttackValueChanged(v); }, life);
    if (ClearMonsters) ClearMonsters->onClick.AddListener([this] { OnClickClearMonsters(); }, life);
    // MonsterInvincible and HpToggle get no listener. They are read at the moment they matter, so
    // turning HpToggle on changes no HP until the ratio changes or a monster spawns.
    if (HpRatioInput)
        HpRatioInput->onValueChanged.AddListener([this](const std::string& t) { OnHpRatioTextChanged(t); }, life);
    if (HpRatioSlider) HpRatioSlider->onValueChanged.AddListener([this](float v) { OnHpRatioSliderChanged(v); }, life);
    // Set without notifying, so the reset itself does not run a switch handler.
    if (DamagePanel) DamagePanel->SetIsOnWithoutNotify(false);
    if (HpToggle) HpToggle->SetIsOnWithoutNotify(false);
}

void BattleTestOption::Build(engine::UINode& root) {
    root.Add<BattleTestOption>();
    for (const char* toggle : {"NoSkillCD", "MonsterStand", "MonsterInvincible", "DamagePanel", "HpToggle"})
        root.Toggle(toggle, false);
    // Automatic attack is the starting mode, unlike the other switches, which start off.
    root.Toggle("AutoAttack", true);
    root.Button("ClearMonsters");
    root.Input("HpRatioInput");
    root.Slider("HpRatioSlider", 0, 10, 0);
    // Two nested templates: the inactive grid is cloned once per monster row, and the icon inside
    // it once per model of that row.
    engine::UINode grid = root.Child("MonsterNodes").Child("MonsterGrid").Active(false);
    engine::UINode icon = grid.Child("MonsterIcon");
    icon.Add<BattleTestMonsterIcon>();
    icon.Add<BattleDrag>();
    icon.Image("Icon");
    icon.Text("Name");
}

void BattleTestOption::Init(Battle* bound, BattleTest* page) {
    battle = bound;
    battleTest = page;
    // The token of the battle's run, kept beside the raw pointer because the panel can outlast the
    // battle.
    m_battleLife = bound && bound->Stepper ? bound->Stepper->Life() : std::weak_ptr<const int>();
    if (!bound) return;
    // Held by the battle's hub: they end with the battle; the panel's token guards the panel.
    ::BattleEvent& events = *bound->BattleEvent;
    const auto life = Life();
    events.MonsterSpawn.Add([this](Monster* m) { OnMonsterSpawn(m); }, life);
    events.HeroUseSkillEvent.Add([this](ActiveSkillBase* s, bool& cancel) { OnHeroUseSkill(s, cancel); }, life);
    // The amount arrives by reference, so the handler can change the damage that later subscribers
    // see.
    events.DamageEvent.Add([this](Unit* source, Unit* target, Fix64& amount,
                                  table::DamageType) { OnMonsterDamage(source, target, amount); },
                           life);
    events.TowerSpawn.Add([this](Tower* t) { OnTowerSpawn(t); }, life);
    events.TowerBuild.Add([this](Tower* t) { OnTowerBuild(t); }, life);
    BuildPalette();
    // In automatic mode there is nothing to cast by hand, so the icon row starts hidden.
    if (On(AutoAttack)) ShowSkillIcons(false);
}

void BattleTestOption::BuildPalette() {
    if (!battle || !MonsterNodes || !MonsterGrid) return;
    const std::vector<table::MonsterDefine>& rows = battle->Config().Monster;
    // Groups follow the order of the config's monster rows, so group i belongs to row i below.
    UIManager::ClonePrefab(MonsterNodes.get(), MonsterGrid.get(), static_cast<int32_t>(rows.size()));
    engine::Transform* groups = MonsterNodes->transform();
    for (size_t i = 0; i < rows.size() && static_cast<int32_t>(i) < groups->childCount(); ++i) {
        const table::MonsterDefine& row = rows[i];
        engine::GameObject* group = groups->GetChild(static_cast<int32_t>(i))->gameObject();
        // The first child is the template for the row's icons; a group without one cannot be
        // filled.
        if (group->transform()->childCount() == 0) continue;
        engine::GameObject* iconTemplate = group->transform()->GetChild(0)->gameObject();
        // A row with three models gets three icons with ModelIndex 0, 1 and 2.
        UIManager::ClonePrefab(group, iconTemplate, static_cast<int32_t>(row.Model.size()));
        for (int32_t j = 0; j < static_cast<int32_t>(row.Model.size()) && j < group->transform()->childCount(); ++j) {
            engine::GameObject* go = group->transform()->GetChild(j)->gameObject();
            auto* icon = go->GetComponent<BattleTestMonsterIcon>();
            if (!icon) continue;
            if (!row.Icon.empty() && icon->Icon && UIManager::Instance)
                icon->Icon->SetSprite(UIManager::Instance->GetSprite(row.Icon));
            if (icon->Name) {
                icon->Name->SetText(std::to_string(row.id));
                // The id is written to each icon but shown only on the first, so it labels the
                // whole group once.
                icon->Name->gameObject()->SetActive(j == 0);
            }
            // The id and model index are what a drag reads to know which monster to place, so they
            // must be set on reused icons as well.
            icon->MonsterID = row.id;
            icon->ModelIndex = j;
            if (auto* drag = go->GetComponent<BattleDrag>()) drag->battle = battle;
        }
    }
}

void BattleTestOption::SelectUnitInput() const {
    if (battleTest && battleTest->battleController && battleTest->battleController->battleInput)
        battleTest->battleController->battleInput->ChangeState(InputState::SelectUnit);
}

void BattleTestOption::ShowSkillIcons(bool shown) const {
    if (battleTest && battleTest->UnitSkillNodes) battleTest->UnitSkillNodes->SetActive(shown);
}

void BattleTestOption::ResetHeroSkillCD() const {
    if (Battle* b = Live(); b && b->BattleGuide) b->BattleGuide->ResetSkillCD();
}

void BattleTestOption::ShowDamagePanel(Unit* tower, bool shown) const {
    // The panel belongs to the tower's view, so a tower without a view is skipped.
    auto* view = tower ? UnitViewComponent::Of(tower->View) : nullptr;
    if (view && view->DamagePanel) view->DamagePanel->SetActive(shown);
}

// ---- the switches ----

void BattleTestOption::OnNoSkillCDValueChanged(bool value) {
    // Clears cooldowns already running; those started later are handled by OnHeroUseSkill. Turning
    // the switch off resets nothing.
    if (value) ResetHeroSkillCD();
}

void BattleTestOption::OnMonsterStandValueChanged(bool value) {
    Battle* b = Live();
    if (!b) return;
    value ? b->AllMonsterStun() : b->AllMonsterRun();
}

void BattleTestOption::OnDamagePanelValueChanged(bool value) {
    Battle* b = Live();
    if (!b) return;
    // Covers the towers standing now; OnTowerBuild does the same for those built later.
    for (Unit* tower : b->Towers) ShowDamagePanel(tower, value);
}

void BattleTestOption::OnAutoAttackValueChanged(bool value) {
    Battle* b = Live();
    if (!b) return;
    BattleInput* input =
        battleTest && battleTest->battleController ? battleTest->battleController->battleInput : nullptr;
    // Off hands control to the tester: icons appear, input switches to picking units, and towers
    // and monsters stop acting on their own.
    if (!value) {
        ShowSkillIcons(true);
        if (input) input->ChangeState(InputState::SelectUnit);
        b->AllMonsterStun();
        for (Unit* tower : b->Towers) {
            tower->Fsm->ForceChangeState(TowerState::Stun);
            // Updated once right after the forced change, without waiting for the battle's next
            // step.
            tower->Fsm->Update();
        }
        // From here a forced cast ends in Stun again, so a unit performs the one skill it was told
        // to and then waits.
        for (Unit* tower : b->Towers) tower->Fsm->Configure(stunTowerTriggers);
        for (Unit* monster : b->Monsters) monster->Fsm->Configure(stunMonsterTriggers);
        return;
    }
    ShowSkillIcons(false);
    if (input) input->ChangeState(InputState::Normal);
    // MonsterStand outranks this switch: monsters held by it are not set running when automatic
    // attack returns.
    if (!On(MonsterStand)) b->AllMonsterRun();
    for (Unit* tower : b->Towers) {
        tower->Fsm->ForceChangeState(TowerState::Stand);
        tower->Fsm->Update();
    }
    for (Unit* tower : b->Towers) tower->Fsm->Configure(workTowerTriggers);
    // Only logs where the first tower's finished skill now leads; nothing depends on the result.
    if (!b->Towers.empty())
        if (const StateMachine::TriggerState* t = b->Towers.front()->Fsm->FindTrigger(kSkillComplete))
            base::LogInfo(std::to_string(t->toState));
    for (Unit* monster : b->Monsters) monster->Fsm->Configure(runMonsterTriggers);
}

void BattleTestOption::OnClickClearMonsters() {
    if (Battle* b = Live()) b->AllMonsterDie();
}

// ---- the HP ratio ----

Fix64 BattleTestOption::HpRateBuffOf(float v) {
    // The ratio becomes a percentage: 0.5 gives 50, whose raw value is 50 * 4096 = 204800.
    const float percent = v * 100.0f;
    // The raw value of the float's fixed-point form, truncated toward zero (and held to the range).
    const float raw = percent * 4096.0f;
    // Slightly below 2^63, about 9.223e18, because casting a float outside the int64 range is
    // undefined behaviour.
    constexpr float kLimit = 9.2e18f;
    // The test is written as a negated range so that NaN fails it too; NaN then takes the lower
    // bound, since it is not greater than 0.
    if (!(raw > -kLimit && raw < kLimit)) return raw > 0 ? Fix64::FromRaw(INT64_MAX) : Fix64::FromRaw(INT64_MIN);
    return Fix64::FromRaw(static_cast<int64_t>(raw));
}

void BattleTestOption::ChangeAllMonstersHP() {
    Battle* b = Live();
    // With HpToggle off the ratio can be edited freely without touching the monsters.
    if (!b || !On(HpToggle) || !HpRatioSlider) return;
    const Fix64 buff = HpRateBuffOf(HpRatioSlider->value());
    // The list holds Unit pointers, and the buff is reached through Monster, hence the cast; a
    // monster without Prop is skipped.
    for (Unit* unit : b->Monsters)
        if (auto* monster = dynamic_cast<Monster*>(unit); monster && monster->Prop) monster->Prop->HPRateBuff(buff);
}

void BattleTestOption::OnHpRatioTextChanged(const std::string& text) {
    // The slider is set first because ChangeAllMonstersHP reads the ratio from it, not from the
    // text. Text that does not parse counts as 0.
    if (HpRatioSlider) HpRatioSlider->SetValue(ParseRatio(text));
    ChangeAllMonstersHP();
}

void BattleTestOption::OnHpRatioSliderChanged(float value) {
    if (HpRatioInput) HpRatioInput->SetText(base::ToText(value));
    ChangeAllMonstersHP();
}

// ---- the battle's events ----

void BattleTestOption::OnMonsterSpawn(Monster* monster) {
    if (!monster || !Live()) return;
    // The starting state follows MonsterStand alone. AutoAttack being off only changes where a
    // finished skill leads, through the triggers configured below.
    monster->Fsm->ForceChangeState(On(MonsterStand) ? MonsterState::Stun : MonsterState::MonsterRun);
    if (!On(AutoAttack)) {
        monster->Fsm->Configure(stunMonsterTriggers);
        SelectUnitInput();
    }
    // Gives a newcomer the ratio already applied to the monsters on the field.
    if (On(HpToggle) && HpRatioSlider && monster->Prop) monster->Prop->HPRateBuff(HpRateBuffOf(HpRatioSlider->value()));
}

void BattleTestOption::OnHeroUseSkill(ActiveSkillBase* /*skill*/, bool& /*interrupteUse*/) {
    Battle* b = Live();
    if (!b || !On(NoSkillCD)) return;
    // One tick of the wheel: the timer step of the frame that applied the use.
    b->BattleTimer->TimeOut(BattleDefine::FrameLen, [this, life = Life()] {
        // The timer belongs to the battle and can fire after the panel is gone, so the captured
        // token is checked before the panel is used.
        if (life.Alive()) ResetHeroSkillCD();
    });
}

// Works by writing zero into the shared amount, so the damage panel, subscribed after this
// handler, also counts a hit of 0.
void BattleTestOption::OnMonsterDamage(Unit* /*source*/, Unit* /*target*/, Fix64& damageValue) {
    // The target is not looked at: towers lose no HP either while the switch is on.
    if (On(MonsterInvincible)) damageValue = Fix64::Zero;
}

// With AutoAttack on, the tower keeps its own triggers and needs nothing here.
void BattleTestOption::OnTowerSpawn(Tower* tower) {
    if (!tower || !Live() || On(AutoAttack)) return;
    tower->Fsm->Configure(stunTowerTriggers);
    SelectUnitInput();
}

void BattleTestOption::OnTowerBuild(Tower* tower) {
    if (!tower || !Live()) return;
    if (!On(AutoAttack)) SelectUnitInput();
    // The switch's handler reached only the towers that stood when it was flipped, so a new
    // tower's panel is opened here.
    if (On(DamagePanel)) ShowDamagePanel(tower, true);
}
