/*
 * Runs the battle page for the Dungen battle type: the hand of cards, the skill bar, the tech
 * choice, the info panel and the code-built templates behind them. Init binds the page to a
 * screen's battle and must run first; the handlers then rebuild widgets from the battle's deck.
 * Widgets hold raw pointers to cards the battle owns, so they need a refresh when the deck
 * changes. Selecting a card or skill goes to BattleInput, while deleting a card or choosing a tech
 * is written to the BattleRecord. Rebuilds and handlers share cardIconList, deleteState and the
 * saved timeScale.
 */
#include "modes/dungeon/BattleDungen.h"

#include <any>

#include "base/Format.h"
#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleRecord.h"
#include "battle/sim/setup/BattleRuleSlots.h"
#include "battle/sim/setup/UnitSkills.h"
#include "battle/sim/units/Hero.h"
#include "battle/skills/DungenCard.h"
#include "battle/skills/HandCard.h"
#include "battle/view/hud/BattleCommonUI.h"
#include "battle/view/hud/BattlePauseSpeed.h"
#include "battle/view/hud/HudParts.h"
#include "battle/view/hud/HudTemplates.h"
#include "battle/view/input/BattleCancelRegion.h"
#include "battle/view/input/BattleCards.h"
#include "battle/view/input/BattleDrag.h"
#include "battle/view/input/BattleInput.h"
#include "config/Config.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Waits.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"

using battlehud::Show;
using battlehud::ShowSprite;

namespace {

constexpr float kDrawScale = 1.4f;
constexpr float kDrawShown = 0.8f;
constexpr float kDrawFly = 1.0f;
constexpr float kFaded = 0.5f;

template <class T>
engine::GameObject* GoOf(T* component) {
    // Passes an unset widget on as null instead of dereferencing it.
    return component ? component->gameObject() : nullptr;
}

// The template's parent shows `count` items; child i's widget shows item i.
template <class T>
std::vector<T*> Items(T* prefab, size_t count) {
    std::vector<T*> items;
    if (!prefab) return items;
    UIManager::ClonePrefab(prefab->gameObject(), static_cast<int32_t>(count));
    engine::Transform* parent = prefab->transform()->parent();
    // Children are read from index 0, so the items must be the first children of the template's
    // parent. The result can be shorter than `count`, and an entry is null where the child lacks a
    // T; callers therefore loop over the result's size and test the entries.
    for (size_t i = 0; i < count && parent && static_cast<int32_t>(i) < parent->childCount(); ++i)
        items.push_back(parent->GetChild(static_cast<int32_t>(i))->gameObject()->template GetComponent<T>());
    // Placed at once, so that a finger finds each item where it shows in this very frame.
    if (auto* rect = parent ? parent->gameObject()->GetComponent<engine::RectTransform>() : nullptr)
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    return items;
}

// The star row under a star template: one star per star, or the row hidden when there is no
// count to show.
void ShowStars(engine::GameObject* star, std::optional<int32_t> stars) {
    if (!star) return;
    engine::Transform* row = star->transform()->parent();
    // No value hides the row, while a value of 0 keeps it active and asks for no stars.
    if (row) row->gameObject()->SetActive(stars.has_value());
    // A negative count is raised to 0 before it is used as a number of clones.
    if (stars) UIManager::ClonePrefab(star, std::max(0, *stars));
}

const table::Config* ConfigOf(const Battle* battle) { return battle ? &battle->Config() : nullptr; }

}  // namespace

// ---- widgets ---------------------------------------------------------------------------------

void DungenCardIcon::Init(Battle* owner, ::HandCard* card) {
    battle = owner;
    HandCard = card;
    // The two pointers are stored before this return, so a null card also clears the one the icon
    // held before. RefreshGold then finds no card and does nothing.
    if (!card) return;
    const table::DungeonsCardDefine& row = card->CardDef();
    CostText->SetText(std::to_string(card->GetCost()));
    // Only cards built for the hand carry a BattleDrag; the ones shown while drawing have none.
    if (BattleDrag) {
        BattleDrag->battle = owner;
        // The std::any holds exactly a DungenCardIcon*, and a reader has to cast to that same
        // type, as OnCardToggleChanged does with CurrentHandCard.
        BattleDrag->DungenCard = std::any(this);
    }
    const bool god = row.CardType == table::CardType::GodTower;
    ShowStars(WakeStarGo.get(), god && owner ? BattleDungen::GodTowerStars(*owner, row.Args1) : std::nullopt);
    // Both images go off before one comes on, because a reused icon may have shown a card of the
    // other kind.
    Show(GoOf(Icon.get()), false);
    Show(GoOf(GodIcon.get()), false);
    engine::Image* shown = god ? GodIcon.get() : Icon.get();
    ShowSprite(shown, row.Icon);
    Show(GoOf(shown), true);
    // Full alpha is the result when there is no owner. With an owner, RefreshGold sets it again at
    // once.
    CanvasGroup->alpha = 1;
    if (owner) RefreshGold(owner->Gold());
}

void DungenCardIcon::RefreshGold(Fix64 gold) {
    if (!HandCard) return;
    // Gold equal to the cost is enough: at cost 5, gold 5 shows white text at full alpha, and gold
    // 4 shows red text at alpha 0.5. The cost is asked from the card on each call, so a changed
    // cost shows at the next refresh.
    const bool affordable = gold >= Fix64(HandCard->GetCost());
    CanvasGroup->alpha = affordable ? 1.0f : kFaded;
    CostText->color = affordable ? engine::Color::white() : battlecards::kRed;
}

void DungenCardInfo::Init(Battle& battle, const ::HandCard& card) {
    const table::DungeonsCardDefine& row = card.CardDef();
    ShowSprite(Icon.get(), row.Icon);
    NameText->SetText(Corvane::UILocalize::Get(row.Name));
    // A skill card's text depends on the deck's skill level, with level 1 used when the battle has
    // no deck. Other cards have a fixed localized text.
    if (row.CardType == table::CardType::Skill) {
        const int32_t level = battle.DungenCard ? battle.DungenCard->SkillLevel() : 1;
        DescText->SetText(battle.Config().GetActiveSkillDesc(row.Args1, level));
    } else {
        DescText->SetText(Corvane::UILocalize::Get(row.Desc));
    }
}

void DungenCardInfo::Init(const HandTechCard& card) {
    // Without a row the panel keeps what it showed before.
    if (!card.CardDef) return;
    ShowSprite(Icon.get(), card.CardDef->Icon);
    NameText->SetText(Corvane::UILocalize::Get(card.CardDef->Name));
    DescText->SetText(BattleDungen::GetTechCardDesc(card));
}

void DungenFeatureIcon::Init(Battle* owner, ::HandTechCard* card) {
    battle = owner;
    HandTechCard = card;
    if (!card || !card->CardDef) return;
    const table::DungeonsTechDefine& row = *card->CardDef;
    const table::DungeonsCardDefine* offered = nullptr;
    // Only for these two tech types is Args1 looked up as a card id. For the others `offered`
    // stays null, so the plain icon is used and the star row hidden.
    if (row.Type == table::DungeonTechType::AddPoolCard || row.Type == table::DungeonTechType::AddHandCard)
        if (const table::Config* config = ConfigOf(owner)) offered = config->GetDungeonsCardByid(row.Args1);
    const bool god = offered && offered->CardType == table::CardType::GodTower;
    Show(GoOf(Icon.get()), !god);
    Show(GoOf(GodIcon.get()), god);
    ShowSprite(god ? GodIcon.get() : Icon.get(), row.Icon);
    // Stars only for a god-tower card the set-up has; the row is hidden otherwise.
    ShowStars(StarGo.get(), god && owner ? BattleDungen::GodTowerStars(*owner, offered->Args1) : std::nullopt);
    NameText->SetText(Corvane::UILocalize::Get(row.Name));
    InfoText->SetText(BattleDungen::GetTechCardDesc(*card));
}

void DungenFeatureSmallIcon::Init(HandTechCard* card) {
    handTechCard = card;
    if (card && card->CardDef) ShowSprite(Icon.get(), card->CardDef->Icon);
}

// ---- the page --------------------------------------------------------------------------------

void BattleDungen::Awake() {
    if (UpgradeTowerButton)
        UpgradeTowerButton->onClick.AddListener([] { BattleController::Tip("Dungeons_UpgradeRank", true); }, Life());
    DeleteButton->onClick.AddListener([this] { SetDeleteVisible(true); }, Life());
    CancelDeleteButton->onClick.AddListener([this] { SetDeleteVisible(false); }, Life());
}

void BattleDungen::Init(BattleController& screen) {
    battleController = &screen;
    battle = screen.battle;
    // A draw routine left from the last battle must not run on into this one. A stopped routine
    // doesn't reach its closing lines, so m_drawing is reset by hand.
    StopAllCoroutines();
    m_drawing = false;
    // The speed saved for the last battle's tech choice is dropped, not applied. An empty value
    // also lets OnDrawTechCard save a new one.
    timeScale.reset();
    Show(GoOf(UpgradeTowerButton.get()), false);
    // The page is already bound to the screen at this point, but stays switched off for other
    // battle types.
    if (!screen.battleInfo || screen.battleInfo->BattleType != table::BattleType::Dungen || !battle) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    // The common UI gets pointers to this page's own counters and wave display, so what it writes
    // through them appears here.
    if (BattleCommonUI* hub = screen.BattleCommonUI) {
        hub->BattlePauseSpeed = BattlePauseSpeed.get();
        hub->GoldText = GoldText.get();
        hub->LifeText = LifeText.get();
        hub->MovePointText = MovePointText.get();
        hub->TipsNoMP = TipsNoMP.get();
        hub->BattleWaveInfo = BattleWaveInfo.get();
    }
    Show(HandCardGo.get(), false);
    Show(DrawCardGo.get(), false);
    ShowInfo(false);
    // The page lives across battles: the last one's bar, region and delete mode go.
    Show(FeatureBar.get(), false);
    Show(GoOf(CancelRegion.get()), false);
    // Has to come before the list is cleared, since it hides the delete buttons through the icons
    // still in it.
    SetDeleteVisible(false);
    cardIconList.clear();
    // A count of 0 clears the tech row of the last battle; the returned list is empty and not
    // needed.
    Items(DungenFeatureSmallIconPrefab.get(), 0);
    RefreshSkills();
}

void BattleDungen::RefreshSkills() {
    m_skillIcons.clear();
    std::vector<ActiveSkillBase*> skills;
    if (battle && battle->Hero)
        for (ActiveSkillBase* skill : battle->Hero->ActiveSkills)
            if (skill && !skill->IsNormalAttack() && !skill->Islocked && skill->ActiveSkillDefine &&
                !skill->ActiveSkillDefine->Hide)
                skills.push_back(skill);
    const std::vector<BattleSkillIcon*> icons = Items(battleSkillIconPrefab.get(), skills.size());
    for (size_t i = 0; i < icons.size(); ++i) {
        BattleSkillIcon* icon = icons[i];
        if (!icon) continue;
        icon->Init(battle, skills[i]);
        if (auto* toggle = icon->GetComponent<engine::Toggle>()) {
            toggle->SetGroup(SkillToggleGroup.get());
            // Icons are reused between refreshes. Without this, one tap would call the handler
            // once for each refresh so far.
            toggle->onValueChanged.RemoveAllListeners();
            toggle->onValueChanged.AddListener([this](bool on) { OnSkillToggleChanged(on); }, Life());
        }
        m_skillIcons.push_back(icon);
    }
}

void BattleDungen::OnSkillToggleChanged(bool on) {
    // Only the toggle being switched on is handled, and a replay takes no selection from the
    // player.
    if (!on || !battle || !battle->BattleInfo || battle->BattleInfo->IsReplay) return;
    const std::vector<engine::Toggle*> active = SkillToggleGroup->ActiveToggles();
    if (active.empty()) return;
    auto* icon = active.front()->GetComponent<BattleSkillIcon>();
    if (!icon) {
        BattleLog::LogError("skillToggle battleSkillIcon is null");
        return;
    }
    BattleInput* input = battleController ? battleController->battleInput : nullptr;
    if (!input || !input->Fsm()) return;
    // Picking the skill that is already selected cancels it: the toggles go off and the input
    // returns to Normal. Picking a different skill falls through to SelectSkill.
    if (input->CurrentState() == InputState::SelectSkillIcon && input->CurrentSkill == icon->ActiveSkill) {
        AllSkillTogglesOff();
        input->ChangeState(InputState::Normal);
        return;
    }
    input->SelectSkill(icon->ActiveSkill, icon);
}

void BattleDungen::OnDrawCard(const HandCardList& cards) {
    if (cards.empty()) return;
    StartCoroutine(DrawRoutine(cards));
}

// The list is taken by value because the caller's list may be gone once the routine has waited.
// The card pointers in it are used only before the first wait.
engine::Routine BattleDungen::DrawRoutine(HandCardList cards) {
    m_drawing = true;
    engine::Transform* box = DrawCardGo->transform();
    // A new draw can begin while the box is still flying from the last one. The old tweens would
    // pull it away from the start position set below.
    engine::Tweens::Kill(box);
    box->gameObject()->SetActive(true);
    box->SetLocalScale(engine::Vector3(kDrawScale, kDrawScale, kDrawScale));
    box->SetPosition(DrawCardPosition->transform()->position());
    const std::vector<DungenCardIcon*> drawn = Items(DrawCardPrefab.get(), cards.size());
    for (size_t i = 0; i < drawn.size(); ++i)
        if (drawn[i]) drawn[i]->Init(battle, cards[i]);
    co_await engine::WaitForSeconds(kDrawShown);
    engine::Tweens::Move(box, HandCardGo->transform()->position(), kDrawFly);
    engine::Tweens::Scale(box, 1.0f, kDrawFly);
    co_await engine::WaitForSeconds(kDrawFly);
    box->gameObject()->SetActive(false);
    // Cleared before the check below, so the flag also drops when the battle has changed and the
    // hand is not refreshed.
    m_drawing = false;
    // The cards belong to the battle: a later load may have freed it meanwhile.
    if (battleController && battleController->BattleAlive() && battleController->battle == battle) RefreshHandCard();
}

void BattleDungen::RefreshHandCard() {
    Show(HandCardGo.get(), true);
    // The old pointers go first, because Items may reuse or remove the widgets behind them.
    cardIconList.clear();
    const IDungenCard* deck = battle ? battle->DungenCard.get() : nullptr;
    // Gives `hand` a list to refer to when there is no deck, so the code below shows an empty hand
    // without a separate case.
    const std::vector<HandCard*> none;
    const std::vector<HandCard*>& hand = deck ? deck->HandCards() : none;
    const std::vector<DungenCardIcon*> icons = Items(HandCardPrefab.get(), hand.size());
    for (size_t i = 0; i < icons.size(); ++i) {
        DungenCardIcon* icon = icons[i];
        if (!icon) continue;
        icon->Init(battle, hand[i]);
        if (icon->Toggle) {
            icon->Toggle->SetGroup(CardToggleGroup.get());
            icon->Toggle->onValueChanged.RemoveAllListeners();
            icon->Toggle->onValueChanged.AddListener([this](bool on) { OnCardToggleChanged(on); }, Life());
        }
        if (icon->DeleteButton) {
            // A rebuild during delete mode keeps the delete buttons visible, since the mode lives
            // in deleteState and not in the icons.
            Show(icon->DeleteButton->gameObject(), deleteState);
            icon->DeleteButton->onClick.RemoveAllListeners();
            // The handler keeps the id, not the card pointer, so it doesn't depend on the card
            // still existing when it is clicked. A card in the hand implies a battle, so `owner`
            // is not null here.
            const int32_t cardId = hand[i]->CardId();
            Battle* owner = battle;
            icon->DeleteButton->onClick.AddListener(
                [owner, cardId] {
                    if (!owner->BattleInfo || !owner->BattleInfo->BattleRecord) return;
                    // The deletion is recorded as an input and this page leaves the deck alone.
                    // The icon goes away at a later RefreshHandCard, once the hand no longer has
                    // the card.
                    owner->BattleInfo->BattleRecord->Record(InputType::DeleteDungenCard, {cardId});
                    owner->ForceUpdate();
                },
                Life());
        }
        cardIconList.push_back(icon);
    }
    // Three cards of at most eight read "3/8", and a missing deck reads "0/0". The count comes
    // from the hand itself, not from the number of icons made.
    CardCountText->SetText(base::Format("{0}/{1}", static_cast<int32_t>(hand.size()), deck ? deck->MaxCardNum() : 0));
}

void BattleDungen::OnCardChanged() {
    // The info panel and the selection may belong to a card that has just left the hand, so both
    // are cleared before the icons are rebuilt.
    ShowInfo(false);
    AllCardTogglesOff();
    RefreshHandCard();
}

void BattleDungen::OnCardToggleChanged(bool on) {
    // During auto play the player can't select cards.
    if (!on || !battle || !battle->BattleInfo || battle->BattleInfo->IsAutoPlay()) return;
    const std::vector<engine::Toggle*> active = CardToggleGroup->ActiveToggles();
    if (active.empty()) return;
    auto* icon = active.front()->GetComponent<DungenCardIcon>();
    BattleInput* input = battleController ? battleController->battleInput : nullptr;
    if (!icon || !icon->HandCard || !input || !input->Fsm()) return;
    // The pointer form of any_cast gives null when CurrentHandCard is empty or holds another type,
    // where the value form would throw.
    const auto* current = std::any_cast<DungenCardIcon*>(&input->CurrentHandCard);
    // A second pick of the selected card cancels it, as with skills, and closes the info panel
    // too.
    if (input->CurrentState() == InputState::SelectDungenCard && current && *current == icon) {
        AllCardTogglesOff();
        input->ChangeState(InputState::Normal);
        ShowInfo(false);
        return;
    }
    input->SelectDungenCard(std::any(icon));
    // Shown first: the panel's parts wake with it.
    ShowInfo(true);
    DungenCardInfo->Init(*battle, *icon->HandCard);
}

// Repaints the icons without rebuilding them. cardIconList holds no null entries, because
// RefreshHandCard skips those before adding.
void BattleDungen::GoldChanged(Fix64 gold) {
    for (DungenCardIcon* icon : cardIconList) icon->RefreshGold(gold);
}

void BattleDungen::SetDeleteVisible(bool visible) {
    Show(GoOf(CancelDeleteButton.get()), visible);
    // Changes the icons now on the page; deleteState, set below, carries the mode over to icons
    // made by a later refresh.
    for (DungenCardIcon* icon : cardIconList)
        if (icon->DeleteButton) Show(icon->DeleteButton->gameObject(), visible);
    deleteState = visible;
}

void BattleDungen::CancelRegionVisible(bool visible) {
    Show(GoOf(CancelRegion.get()), visible);
    if (!visible) return;
    // An exit event is sent by hand each time the region is shown, so that it starts as if no
    // finger were over it.
    engine::PointerEventData left;
    CancelRegion->OnPointerExit(left);
    if (auto* animation = CancelRegion->GetComponent<engine::Animation>()) animation->Play("In");
}

void BattleDungen::OnDrawTechCard(const HandTechCardList& cards) {
    if (cards.empty() || !battle || !battle->BattleInfo) return;
    Show(FeatureBar.get(), true);
    // Only a pause of the page's own is undone by the choice (see the header).
    if (!battle->BattleInfo->IsAutoPlay() && !timeScale) {
        // At speed 2 this saves 2 and sets 0, and the choice brings back 2. If a second offer
        // comes before the choice, the saved value is kept: saving again would store 0 and leave
        // the battle frozen afterwards.
        timeScale = engine::Time::timeScale();
        engine::Time::SetTimeScale(0);
    }
    const std::vector<DungenFeatureIcon*> icons = Items(FeaturePrefab.get(), cards.size());
    for (size_t i = 0; i < icons.size(); ++i) {
        DungenFeatureIcon* icon = icons[i];
        if (!icon) continue;
        HandTechCard* card = cards[i];
        icon->Init(battle, card);
        // Drops the handler of the previous offer, which would record a card that is no longer
        // shown.
        icon->Button->onClick.RemoveAllListeners();
        icon->Button->onClick.AddListener([this, card] { OnClickTech(card); }, Life());
    }
}

void BattleDungen::OnClickTech(::HandTechCard* card) {
    if (!card || !battle || !battle->BattleInfo || !battle->BattleInfo->BattleRecord) return;
    // The choice is written down as an input by its card id; the page doesn't add the tech to the
    // deck itself.
    battle->BattleInfo->BattleRecord->Record(InputType::ChooseDungenTech, {card->cardId});
    // Empty during auto play, where the page made no pause and so must not change the speed.
    if (timeScale) {
        engine::Time::SetTimeScale(*timeScale);
        timeScale.reset();
    }
    Show(FeatureBar.get(), false);
}

// Closes the bar and leaves the time scale alone; undoing the page's pause belongs to OnClickTech.
void BattleDungen::HideTechChoice() { Show(FeatureBar.get(), false); }

void BattleDungen::RefreshTech() {
    std::vector<HandTechCard*> shown;
    // Only chosen techs whose row sets Show get an icon. Without a deck the list is empty and the
    // row is cleared.
    if (const IDungenCard* deck = battle ? battle->DungenCard.get() : nullptr)
        for (HandTechCard* card : deck->ChosenTechs())
            if (card && card->CardDef && card->CardDef->Show) shown.push_back(card);
    const std::vector<DungenFeatureSmallIcon*> icons = Items(DungenFeatureSmallIconPrefab.get(), shown.size());
    for (size_t i = 0; i < icons.size(); ++i) {
        DungenFeatureSmallIcon* icon = icons[i];
        if (!icon) continue;
        HandTechCard* card = shown[i];
        icon->Init(card);
        // Both events are cleared, as a reused icon still has handlers that point to its former
        // card.
        icon->Trigger->OnLongPress.RemoveAllListeners();
        icon->Trigger->OnLongPressRelease.RemoveAllListeners();
        icon->Trigger->OnLongPress.AddListener(
            [this, card](engine::GameObject*) {
                // The panel is shown before it is filled, for the same reason as in
                // OnCardToggleChanged. It stays open only until the press is released.
                ShowInfo(true);
                DungenCardInfo->Init(*card);
            },
            Life());
        icon->Trigger->OnLongPressRelease.AddListener([this](engine::GameObject*) { ShowInfo(false); }, Life());
    }
}

std::string BattleDungen::GetTechCardDesc(const ::HandTechCard& card) {
    if (!card.CardDef) return "";
    const table::DungeonsTechDefine& row = *card.CardDef;
    // The config is reached through the card's deck and battle, so the card must belong to a live
    // deck.
    const table::Config& config = card.Deck().battle().Config();
    // For these three types Args1 is the id of a feature, rune or wake, described at level 1.
    // Other types use the row's own text.
    switch (row.Type) {
        case table::DungeonTechType::AddFeature: return config.GetHeroFeatureDesc(row.Args1, 1);
        case table::DungeonTechType::AddRune: return config.GetRuneDesc(row.Args1, 1);
        case table::DungeonTechType::AddWake: return config.GetHeroWakeDesc(row.Args1, 1);
        default: return Corvane::UILocalize::Get(row.Desc);
    }
}

// No value means there is no battle info or the tower isn't in the set-up, and ShowStars then
// hides the row. That differs from a tower with 0 stars, whose row stays active.
std::optional<int32_t> BattleDungen::GodTowerStars(const Battle& battle, int32_t godTowerId) {
    if (!battle.BattleInfo) return std::nullopt;
    const BattleInfo::Hero* god = battle.BattleInfo->GetGodTower(godTowerId);
    if (!god) return std::nullopt;
    return god->Star;
}

void BattleDungen::AllCardTogglesOff() {
    // A toggle going off needs no care in the handlers: both return at once when `on` is false.
    if (CardToggleGroup) CardToggleGroup->SetAllTogglesOff(false);
}

void BattleDungen::AllSkillTogglesOff() {
    if (SkillToggleGroup) SkillToggleGroup->SetAllTogglesOff(false);
}

void BattleDungen::ShowInfo(bool shown) { Show(GoOf(DungenCardInfo.get()), shown); }

// ---- templates -------------------------------------------------------------------------------

namespace {

// Items side by side, each at its own size.
void Row(engine::UINode node, float spacing) {
    auto* row = node.Add<engine::HorizontalLayoutGroup>();
    row->spacing = spacing;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
}

}  // namespace

// `hand` decides whether the card gets a delete button and a drag part. Cards shown while drawing
// have neither, which is why Init and RefreshHandCard test for them.
void DungenCardIcon::Build(engine::UINode& node, bool hand) {
    node.Size(100, 140);
    node.Add<engine::CanvasGroup>();
    node.Image("Icon").Size(90, 90);
    node.Image("GodIcon").Size(90, 90).Active(false);
    node.Text("Cost").Pos(0, -55);
    engine::UINode stars = node.Child("Stars").Size(100, 16).Pos(0, 55);
    Row(stars, 2);
    // The star is alone in its row, because ShowStars hides the star's whole parent and clones the
    // star inside it.
    stars.Image("Star", "star").Size(16, 16);
    if (hand) {
        node.Button("DeleteButton", "btn_delete").Size(36, 36).Pos(40, 60).Active(false);
        node.Add<::BattleDrag>();
    }
    // Added last, when the children it works with already exist.
    node.Add<DungenCardIcon>();
}

void DungenCardInfo::Build(engine::UINode& node) {
    node.Image("Icon").Size(80, 80).Pos(-120, 0);
    node.Text("Name").Pos(40, 30);
    node.Text("Desc").Pos(40, -20);
    node.Add<DungenCardInfo>();
}

void DungenFeatureIcon::Build(engine::UINode& node) {
    node.Image("Icon").Size(120, 120);
    node.Image("GodIcon").Size(120, 120).Active(false);
    node.Text("Name").Pos(0, 90);
    node.Text("Info").Pos(0, -90);
    engine::UINode stars = node.Child("Stars").Size(120, 16).Pos(0, 70);
    Row(stars, 2);
    stars.Image("Star", "star").Size(16, 16);
    node.Add<DungenFeatureIcon>();
}

void DungenFeatureSmallIcon::Build(engine::UINode& node) {
    node.Image("Icon").Size(50, 50);
    node.Add<LongPressEventTrigger>();
    node.Add<DungenFeatureSmallIcon>();
}

void BattleDungen::Build(engine::UINode& node) {
    node.Stretch();
    // Comes before the two Find calls below, which look up the PauseSpeed node.
    battlehud::BuildPauseSpeed(node, true);
    // Above the wave list, which the counters put at the top right.
    node.Find("PauseSpeed").Size(300, 80).Pos(450, 440);
    Row(node.Find("PauseSpeed"), 10);
    battlehud::BuildCounters(node, true);
    // An empty marker. DrawRoutine places the box of drawn cards here and then flies it down to
    // HandCard, from y 100 to y -300.
    node.Child("DrawCardPosition").Pos(0, 100);
    engine::UINode draw = node.Child("DrawCard").Size(600, 140).Active(false);
    Row(draw, 10);
    engine::UINode drawn = draw.Image("Card");
    DungenCardIcon::Build(drawn, false);
    engine::UINode hand = node.Child("HandCard").Size(700, 140).Pos(0, -300);
    Row(hand, 10);
    // The hand and the skill bar each have a group of their own. The handlers look only at the
    // first active toggle of a group, so a shared one could hand them a toggle of the wrong kind.
    hand.Add<engine::ToggleGroup>();
    engine::UINode card = hand.Toggle("Card");
    DungenCardIcon::Build(card, true);
    // Starts inactive, so its parts wake only when ShowInfo first turns it on.
    engine::UINode info = node.Image("CardInfo", "card_info_bg").Size(400, 160).Pos(0, -120).Active(false);
    DungenCardInfo::Build(info);
    node.Text("CardCount").Pos(320, -300);
    engine::UINode region = node.Image("CancelRegion", "cancel_region").Size(200, 200).Pos(-500, -250).Active(false);
    region.Add<BattleCancelRegion>();
    auto* animation = region.Add<engine::Animation>();
    engine::AnimationClip in;
    // Must match the name CancelRegionVisible passes to Play.
    in.name = "In";
    in.length = 0.2f;
    animation->AddClip(std::move(in));
    engine::UINode bar = node.Image("FeatureBar", "feature_bar_bg").Size(700, 320).Active(false);
    Row(bar, 20);
    // The one template in the bar; OnDrawTechCard clones it for the offered cards, so other
    // children must not be put in front of it.
    engine::UINode feature = bar.Button("Feature").Size(200, 300);
    DungenFeatureIcon::Build(feature);
    engine::UINode skills = node.Child("Skills").Size(300, 100).Pos(450, -200);
    Row(skills, 10);
    skills.Add<engine::ToggleGroup>();
    engine::UINode skill = skills.Toggle("Skill").Size(90, 90);
    skill.Image("Icon").Size(80, 80);
    skill.Image("CD").Size(80, 80);
    skill.Text("CDText");
    skill.Child("Mp").Text("MpText");
    skill.Image("SkillReady").Size(80, 80);
    skill.Child("Silence").Active(false);
    skill.Add<BattleDrag>();
    skill.Add<BattleSkillIcon>();
    node.Button("UpgradeTowerButton", "btn_upgrade").Active(false).Child("UpgradeTowerLock");
    node.Button("DeleteButton", "btn_delete_mode").Size(80, 80).Pos(320, -220);
    // Has the place and size of DeleteButton, which SetDeleteVisible leaves active; showing or
    // hiding this one is what switches between the two.
    node.Button("CancelDeleteButton", "btn_cancel_delete").Size(80, 80).Pos(320, -220).Active(false);
    engine::UINode techs = node.Child("Techs").Size(300, 60).Pos(-400, 300);
    Row(techs, 6);
    engine::UINode tech = techs.Image("Tech").Size(50, 50);
    DungenFeatureSmallIcon::Build(tech);
    node.Add<BattleDungen>();
}
