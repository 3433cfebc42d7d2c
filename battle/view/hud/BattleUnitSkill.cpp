/*
 * Fills the bar from one side's data and turns toggle presses into selections in the battle input.
 * Init stores the screen and the side first, because the three fill methods read them; each of
 * these clones a template, pairs the clones with data by index and has Bind route their toggles to
 * a handler. The handlers learn only that something went on, so they ask the shared toggle group
 * which item it was and compare it with the input's current state to tell a first press from a
 * second. In the other direction, the side's changes are passed on to the cached card lists, and a
 * stateless presentation object looks the bar up on the screen at each call.
 */
#include "battle/view/hud/BattleUnitSkill.h"

#include <utility>

#include "base/Log.h"
#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/setup/BattlePresentation.h"
#include "battle/sim/units/GodTower.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Tower.h"
#include "battle/view/hud/BattleCommonUI.h"
#include "battle/view/hud/HudParts.h"
#include "battle/view/input/BattleDrag.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/input/InputState.h"
#include "battle/view/render/RtsCamera.h"
#include "battle/view/render/UnitViewComponent.h"
#include "config/Config.h"
#include "core/ui/UIManager.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"

namespace {

// The children of a container that are shown, in child order.
std::vector<engine::GameObject*> ShownChildren(engine::GameObject* parent, int32_t count) {
    std::vector<engine::GameObject*> items;
    // A null parent gives an empty list, so the callers' loops simply do nothing.
    if (!parent) return items;
    engine::Transform* t = parent->transform();
    // The list never gets longer than count, so a caller may index its own data of count entries
    // with the list's index. With fewer children than count it is shorter, which is why callers
    // loop over the list and not over their data.
    for (int32_t i = 0; i < count && i < t->childCount(); ++i) items.push_back(t->GetChild(i)->gameObject());
    return items;
}

// Holds no pointer to a bar, so it stays usable when the screen is closed or replaced; while no
// battle screen is found, both calls do nothing.
class ScreenBars final : public IBattlePresentation {
public:
    // The local side's bar, whichever side the skill runs in.
    static BattleUnitSkill* Bar() {
        auto* screen = UIManager::Instance ? UIManager::Instance->GetUI<BattleController>(UIPanel::Battle) : nullptr;
        if (!screen || !screen->BattleCommonUI) return nullptr;
        return screen->BattleCommonUI->BattleUnitSkill.get();
    }
    void ForbidTowerIcons(const Battle& /*battle*/, int32_t towerID) override {
        if (BattleUnitSkill* bar = Bar()) bar->ForbidTowerIcons(towerID);
    }
    void ReleaseTowerIcons(const Battle& /*battle*/) override {
        if (BattleUnitSkill* bar = Bar()) bar->ReleaseTowerIcons();
    }
};

}  // namespace

std::shared_ptr<IBattlePresentation> BattleUnitSkill::ScreenPresentation() { return std::make_shared<ScreenBars>(); }

// The hero button is bound here and not in Init, so that calling Init again for another side does
// not add a second listener to it.
void BattleUnitSkill::Awake() {
    if (HeroIcon) HeroIcon->onClick.AddListener([this] { OnClickHeroIcon(); }, Life());
}

void BattleUnitSkill::Init(BattleController& screen, Battle& side) {
    battleController = &screen;
    battle = &side;
    ClearUnitToggle();
    if (HeroIcon) {
        const BattleInfo::Hero& entry = side.BattleInfo->hero;
        // With no icon component or no table row for the hero's ID, the icon is left as it was.
        auto* icon = HeroIcon->GetComponent<BattleHeroIcon>();
        if (const table::HeroDefine* row = side.Config().GetHeroByid(entry.ID); icon && row)
            icon->Init(entry, *row, side.Config());
    }
    RefreshSkills();
    InitUnit();
    InitGodTowerUnit();
}

// Runs after the item's own Init and clears every listener of the toggle. Items can be bound again
// by a later fill, and a listener left from before would run the handler twice for one press; the
// second run would look like pressing the chosen item again and undo the choice. The toggle is
// switched off silently first, so rebinding itself calls no handler.
void BattleUnitSkill::Bind(engine::GameObject& item, void (BattleUnitSkill::*handler)(bool)) {
    auto* toggle = item.GetComponent<engine::Toggle>();
    if (!toggle) return;
    if (TowerSkillToggleGroup) toggle->SetGroup(TowerSkillToggleGroup.get());
    toggle->SetIsOnWithoutNotify(false);
    toggle->onValueChanged.RemoveAllListeners();
    toggle->onValueChanged.AddListener([this, handler](bool on) { (this->*handler)(on); }, Life());
}

// Can be called again whenever the set of usable skills changes. Normal attacks, locked skills,
// skills without a table row and rows marked Hide get no button. Without a hero or a template the
// existing buttons stay untouched.
void BattleUnitSkill::RefreshSkills() {
    if (!battle || !battle->Hero || !SkillIcon) return;
    std::vector<ActiveSkillBase*> skills;
    for (ActiveSkillBase* skill : battle->Hero->ActiveSkills)
        if (skill && !skill->IsNormalAttack() && !skill->Islocked && skill->ActiveSkillDefine &&
            !skill->ActiveSkillDefine->Hide)
            skills.push_back(skill);
    const auto n = static_cast<int32_t>(skills.size());
    UIManager::ClonePrefab(SkillIcon.get(), n);
    // The grid is taken from the template's parent, since the clones are its siblings.
    engine::Transform* parent = SkillIcon->transform()->parent();
    const std::vector<engine::GameObject*> buttons = ShownChildren(parent ? parent->gameObject() : nullptr, n);
    battlehud::Relayout(parent ? parent->gameObject() : nullptr);
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (auto* icon = buttons[i]->GetComponent<BattleSkillIcon>()) icon->Init(battle, skills[i]);
        Bind(*buttons[i], &BattleUnitSkill::OnSkillToggleChanged);
    }
}

void BattleUnitSkill::InitUnit() {
    // Cleared before the early return: the lists are later walked without null checks, so they
    // must not keep cards of an earlier side when this one cannot be filled.
    towerIcons.clear();
    if (!battle || !UnitGroup || !TowerIcon) return;
    const std::vector<BattleInfo::Tower>& list = battle->BattleInfo->towerList;
    const auto n = static_cast<int32_t>(list.size());
    UIManager::ClonePrefab(UnitGroup.get(), TowerIcon.get(), n);
    const std::vector<engine::GameObject*> cards = ShownChildren(UnitGroup.get(), n);
    battlehud::Relayout(UnitGroup.get());
    for (size_t k = 0; k < cards.size(); ++k) {
        auto* card = cards[k]->GetComponent<BattleTowerIcon>();
        // Reverses the line-up: with 5 towers, card 0 shows entry 4 and card 4 shows entry 0.
        // There are never more cards than entries, so the index cannot drop below zero.
        const BattleInfo::Tower& entry = list[list.size() - 1 - k];
        if (!card) continue;
        // A tower without a table row still has its card bound and listed, only not initialised.
        // That is why the handlers and ForbidTowerIcons test TowerDefine before using it.
        if (const table::TowerDefine* row = battle->Config().GetTowerByid(entry.ID)) card->Init(battle, *row);
        Bind(*cards[k], &BattleUnitSkill::OnTowerToggleChanged);
        towerIcons.push_back(card);
    }
}

// Works like InitUnit, with two differences: the container is found through the template's parent,
// and the card receives the line-up entry itself, not a table row.
void BattleUnitSkill::InitGodTowerUnit() {
    godTowerIcons.clear();
    if (!battle || !GodTowerIcon) return;
    engine::Transform* parentT = GodTowerIcon->transform()->parent();
    engine::GameObject* parent = parentT ? parentT->gameObject() : nullptr;
    const std::vector<BattleInfo::Hero>& list = battle->BattleInfo->godTowers;
    const auto n = static_cast<int32_t>(list.size());
    UIManager::ClonePrefab(parent, GodTowerIcon.get(), n);
    const std::vector<engine::GameObject*> cards = ShownChildren(parent, n);
    battlehud::Relayout(parent);
    for (size_t k = 0; k < cards.size(); ++k) {
        auto* card = cards[k]->GetComponent<BattleGodTowerIcon>();
        if (!card) continue;
        card->Init(battle, list[list.size() - 1 - k]);
        Bind(*cards[k], &BattleUnitSkill::OnGodTowerToggleChanged);
        godTowerIcons.push_back(card);
    }
}

// Switching toggles off may raise their handlers again, but with on false, where each handler
// returns at once, so this can be called from inside a handler.
void BattleUnitSkill::ClearUnitToggle() {
    if (TowerSkillToggleGroup) TowerSkillToggleGroup->SetAllTogglesOff();
}

std::vector<engine::Toggle*> BattleUnitSkill::OnToggles() const {
    return TowerSkillToggleGroup ? TowerSkillToggleGroup->ActiveToggles() : std::vector<engine::Toggle*>{};
}

// The flag says only that a toggle went on; which one is read from the group. Pressing skill A
// selects it, pressing B then selects B, and pressing B again finds B as CurrentSkill and returns
// the input to Normal.
void BattleUnitSkill::OnSkillToggleChanged(bool on) {
    if (!on || !battle || battle->BattleInfo->IsReplay || !battleController || !battleController->battleInput) return;
    BattleInput& input = *battleController->battleInput;
    for (engine::Toggle* toggle : OnToggles()) {
        auto* icon = toggle->GetComponent<BattleSkillIcon>();
        // Skills, towers and god towers share one group, so a toggle that is on may lack this
        // icon; it is logged and passed over.
        if (!icon) {
            base::LogError("skillToggle battleSkillIcon is null");
            continue;
        }
        if (input.CurrentState() == InputState::SelectSkillIcon && input.CurrentSkill == icon->ActiveSkill) {
            ClearUnitToggle();
            input.ChangeState(InputState::Normal);
            return;
        }
        input.SelectSkill(icon->ActiveSkill, icon);
    }
}

void BattleUnitSkill::OnTowerToggleChanged(bool on) {
    // Cards stay idle while the side's inputs come from its record.
    if (!on || !battle || battle->BattleInfo->IsAutoPlay() || !battleController || !battleController->battleInput)
        return;
    BattleInput& input = *battleController->battleInput;
    for (engine::Toggle* toggle : OnToggles()) {
        auto* card = toggle->GetComponent<BattleTowerIcon>();
        if (!card) {
            base::LogError("towerToggle battleTowerIcon is null");
            continue;
        }
        // The chosen tower is known only through the input's sample unit. The cast gives null for
        // no sample or another kind of unit, and the press then counts as a new choice. Rows are
        // compared by id, not by card.
        auto* sample = dynamic_cast<Tower*>(input.CurSampleUnit);
        if (input.CurrentState() == InputState::SelectTowerIcon && sample && card->TowerDefine &&
            sample->Prop->TowerDefine->id == card->TowerDefine->id) {
            ClearUnitToggle();
            input.ChangeState(InputState::Normal);
            return;
        }
        if (card->TowerDefine) input.SelectTowerIcon(card->TowerDefine->id, card);
    }
}

void BattleUnitSkill::OnGodTowerToggleChanged(bool on) {
    if (!on || !battle || battle->BattleInfo->IsAutoPlay() || !battleController || !battleController->battleInput)
        return;
    BattleInput& input = *battleController->battleInput;
    for (engine::Toggle* toggle : OnToggles()) {
        auto* card = toggle->GetComponent<BattleGodTowerIcon>();
        if (!card) {
            base::LogError("towerToggle battleGodTowerIcon is null");
            continue;
        }
        // Same second-press test as for towers, but only a GodTower sample matches, so a tower row
        // with an equal id is not mistaken for this card.
        auto* sample = dynamic_cast<GodTower*>(input.CurSampleUnit);
        if (input.CurrentState() == InputState::SelectGodTowerIcon && sample && card->GodTowerDefine &&
            sample->Prop->GodTowerDefine->id == card->GodTowerDefine->id) {
            ClearUnitToggle();
            input.ChangeState(InputState::Normal);
            return;
        }
        if (card->GodTowerDefine) input.SelectGodTowerIcon(card->GodTowerDefine->id, card);
    }
}

// Cards are used without a null check because InitUnit lists only cards that have their component.
void BattleUnitSkill::OnGoldChanged(Fix64 gold) {
    for (BattleTowerIcon* card : towerIcons) card->GoldChanged(gold);
}

void BattleUnitSkill::OnMovePointChanged(int32_t movePoints) {
    for (BattleGodTowerIcon* card : godTowerIcons) card->MovePointChanged(movePoints);
}

void BattleUnitSkill::OnTowerBuild(Tower* tower) {
    for (BattleTowerIcon* card : towerIcons) card->OnTowerBuild(tower);
}

// Has no replay or auto-play test, unlike the toggle handlers: it moves the camera and touches
// neither the input's state nor the battle.
void BattleUnitSkill::OnClickHeroIcon() {
    if (!battle || !battle->Hero || !battleController || !battleController->battleInput) return;
    RtsCamera* camera = battleController->battleInput->rtsCamera;
    auto* view = UnitViewComponent::Of(battle->Hero->View);
    if (camera && view) camera->LookAt = view->transform()->position();
}

// Walks on after a match, so several cards with the same tower id are all marked.
void BattleUnitSkill::ForbidTowerIcons(int32_t towerID) {
    for (BattleTowerIcon* card : towerIcons) {
        if (!card->TowerDefine || card->TowerDefine->id != towerID) continue;
        card->TowerForbid(true);
        if (card->battleDrag) card->battleDrag->SetEnabled(false);
    }
}

// Takes no id: one call lifts the mark from every card, whichever tower it was set for.
void BattleUnitSkill::ReleaseTowerIcons() {
    for (BattleTowerIcon* card : towerIcons) {
        card->TowerForbid(false);
        if (card->battleDrag) card->battleDrag->SetEnabled(true);
    }
}

namespace {

// A card's parts as the cards' slots name them, then its toggle, fade and drag relay.
engine::UINode Card(engine::UINode parent, const char* name) {
    // Shared by tower and god-tower cards, so it holds the parts of both. Gold and Cost take the
    // same spot, as do Limit and Limited, of which Limited starts hidden. The toggle node itself
    // is returned, so the caller can add the card component after the parts exist.
    engine::UINode node = parent.Toggle(name).Size(90, 90);
    node.Image("Icon").Size(80, 80);
    node.Text("Gold", "", 18).Size(80, 24).Pos(0, -32);
    node.Text("Cost", "", 18).Size(80, 24).Pos(0, -32);
    node.Child("Limit").Size(40, 24).Pos(25, 32).Text("LimitText", "", 16).Size(40, 24);
    node.Child("Limited").Size(40, 24).Pos(25, 32).Active(false).Text("LimitedText", "", 16).Size(40, 24);
    node.Child("Forbid").Size(80, 80).Active(false);
    node.Child("Stars").Size(80, 16).Pos(0, 38).Child("Star").Size(16, 16);
    node.Image("Image_Quality").Size(90, 90);
    node.Add<engine::CanvasGroup>();
    node.Add<BattleDrag>();
    return node;
}

}  // namespace

namespace {

// A row whose copies of its template line up instead of piling on one another.
engine::UINode Row(engine::UINode bar, const char* name, float width, float x, float y) {
    engine::UINode row = bar.Child(name).Size(width, 90).Pos(x, y);
    auto* group = row.Add<engine::HorizontalLayoutGroup>();
    // Without forced expansion the cards keep their 90 units. In the 800 wide tower row, 8 cards
    // with 7 gaps of 6 take 762; a ninth would need 858.
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = false;
    group->spacing = 6;
    return row;
}

}  // namespace

engine::UINode BattleUnitSkill::Build(engine::UINode parent, const char* name) {
    engine::UINode bar = parent.Child(name);
    // Without switching off: pressing the card that is on again raises its toggle as on, which the
    // bar takes as the second press.
    bar.Add<engine::ToggleGroup>();
    engine::UINode hero = bar.Button("ButtonHero").Size(100, 100).Pos(-570, -300);
    hero.Image("Icon").Size(90, 90);
    hero.Image("Image_Quality").Size(100, 100);
    hero.Child("Stars").Size(90, 16).Pos(0, 42).Child("Star").Size(16, 16);
    hero.Text("Level", "", 18).Size(90, 24).Pos(0, -38);
    hero.Add<BattleHeroIcon>();
    // The names here must match the slot paths in the header, such as GridSkill/ToggleSkill. The
    // templates start inactive, so an unfilled bar shows no blank item.
    engine::UINode skill = Row(bar, "GridSkill", 420, -300, -200).Toggle("ToggleSkill").Size(90, 90).Active(false);
    skill.Image("Icon").Size(80, 80);
    skill.Image("CD").Size(80, 80);
    skill.Text("CDText", "", 18).Size(80, 24);
    skill.Child("Mp").Size(40, 24).Pos(25, -32).Text("MpText", "", 16).Size(40, 24);
    skill.Image("SkillReady").Size(90, 90);
    skill.Child("Silence").Size(80, 80).Active(false);
    skill.Add<BattleDrag>();
    skill.Add<BattleSkillIcon>();
    Card(Row(bar, "GridUnit", 800, 0, -300), "TowerIcon").Active(false).Add<BattleTowerIcon>();
    Card(Row(bar, "GodTowerGroup", 300, 300, -200), "GodTowerIcon").Active(false).Add<BattleGodTowerIcon>();
    // Added last, when the group and the children named by its slots already exist.
    bar.Add<BattleUnitSkill>();
    return bar;
}
