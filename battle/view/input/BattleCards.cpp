/*
 * Drives the cards and buttons of the battle screen: tower cards, god-tower cards, the hero
 * portrait and the hero skill buttons. Each Init binds a widget to its table row or skill, and
 * those that have a drag component pass the battle on to it. Later calls update the state:
 * GoldChanged and MovePointChanged dim what cannot be paid for, OnTowerBuild updates the placement
 * count, and Refresh redraws a skill button from the current cooldowns and move points.
 */
#include "battle/view/input/BattleCards.h"

#include <bit>
#include <cmath>

#include "base/FixedText.h"
#include "base/Format.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleDefine.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/setup/BattleProperty.h"
#include "battle/sim/setup/BattleRuleSlots.h"
#include "battle/sim/setup/UnitSkills.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Tower.h"
#include "battle/view/hud/HudParts.h"
#include "battle/view/input/BattleDrag.h"
#include "config/Config.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace {

using battlehud::ShowSprite;

void SetShown(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// The copies go under the star's own parent, so a star without one is skipped.
void Stars(engine::GameObject* star, int32_t count) {
    if (!star || !star->transform()->parent()) return;
    UIManager::ClonePrefab(star->transform()->parent()->gameObject(), star, count);
}

// Alpha of the card and colour of its cost text for an affordable or an unaffordable card.
void Afford(engine::CanvasGroup* fade, engine::Text* cost, bool affordable) {
    if (fade) fade->alpha = affordable ? 1.0f : 0.5f;
    if (cost) cost->color = affordable ? engine::Color::white() : battlecards::kRed;
}

// Serves only the error text in Refresh. A value outside the enumeration gives an empty name.
const char* TriggerName(::SkillTriggerType type) {
    switch (type) {
        case ::SkillTriggerType::None: return "None";
        case ::SkillTriggerType::CD: return "CD";
        case ::SkillTriggerType::Random: return "Random";
        case ::SkillTriggerType::CDRandom: return "CDRandom";
        case ::SkillTriggerType::NormalAttackCount: return "NormalAttackCount";
        case ::SkillTriggerType::CDMP: return "CDMP";
    }
    return "";
}

}  // namespace

// Costs and move points are whole numbers of tenths, and this turns them into the displayed
// number: 25 becomes 2.5.
std::string battlecards::Tenths(int32_t tenths) {
    const float value = std::round(static_cast<float>(tenths) / 10.0f * 10.0f) / 10.0f;
    return base::Format("{0}", value);
}

// ---- tower card ----------------------------------------------------------------------------

int32_t BattleTowerIcon::Cost() const {
    if (!battle || !TowerDefine || !battle->BattleProperty) return 0;
    // Fractions are rounded up, so a computed cost of 49.2 is shown and charged against the gold
    // check as 50.
    return static_cast<int32_t>(Fix64::Ceiling(battle->BattleProperty->GetBuildCost(*TowerDefine)));
}

void BattleTowerIcon::Init(Battle* owner, const table::TowerDefine& row) {
    TowerDefine = &row;
    gameObject()->SetName("BattleTowerIcon" + std::to_string(row.TowerType));
    battle = owner;
    if (battleDrag) battleDrag->battle = owner;
    ShowSprite(Icon.get(), row.Icon);
    if (Gold) Gold->SetText(std::to_string(Cost()));
    maxPlaceCount = battle && battle->BattleProperty ? battle->BattleProperty->GetMaxPlaceCount(row.TowerType) : 0;
    // A limit of 100 or more counts as unlimited and hides the counter. OnTowerBuild uses the same
    // boundary in the form "> 99", so the two must change together.
    SetShown(LimitGo.get(), maxPlaceCount < 100);
    SetShown(LimitedGo.get(), false);
    if (LimitText) LimitText->SetText(base::Format("{0}/{1}", 0, maxPlaceCount));
    if (Forbid) {
        // A card may have been forbidden before it is set up again, so the overlay is hidden and
        // dragging enabled.
        Forbid->SetActive(false);
        if (battleDrag) battleDrag->SetEnabled(true);
    }
}

// The cost is computed anew on each call, so the comparison follows the current build cost rather
// than the text written at Init.
void BattleTowerIcon::GoldChanged(Fix64 gold) { Afford(Fade.get(), Gold.get(), gold >= Fix64(Cost())); }

void BattleTowerIcon::OnTowerBuild(const Tower* tower) {
    if (!tower || !TowerDefine || !battle || !battle->BuildManager) return;
    if (tower->Prop->TowerDefine->TowerType != TowerDefine->TowerType || maxPlaceCount > 99) return;
    // The count is asked of the build manager rather than kept here, so the card cannot drift from
    // the towers it counts.
    const int32_t count = battle->BuildManager->GetSameTypeTowerCount(TowerDefine->TowerType);
    const std::string text = base::Format("{0}/{1}", count, maxPlaceCount);
    if (LimitText) LimitText->SetText(text);
    if (LimitedText) LimitedText->SetText(text);
    // Below the limit one label is shown and at the limit the other replaces it. With a limit of
    // 3, the second tower shows "2/3" in LimitGo and the third shows "3/3" in LimitedGo.
    SetShown(LimitGo.get(), count < maxPlaceCount);
    SetShown(LimitedGo.get(), count == maxPlaceCount);
}

void BattleTowerIcon::TowerForbid(bool active) { SetShown(Forbid.get(), active); }

// ---- god-tower card ------------------------------------------------------------------------

void BattleGodTowerIcon::Init(Battle* owner, const BattleInfo::Hero& record) {
    battle = owner;
    if (record.ID == 0) {
        BattleLog::LogError("godTowerId == 0 when BattleGodTowerIcon.Init");
        return;
    }
    // MovePointChanged does nothing while this row is null, so a card whose id is not found keeps
    // its visibility and alpha.
    GodTowerDefine = owner ? owner->Config().GetGodTowerByid(record.ID) : nullptr;
    if (GodTowerDefine) ShowSprite(Icon.get(), GodTowerDefine->Icon);
    if (owner) ShowSprite(Image_Quality.get(), record.GetHeroQuality(owner->Config()));
    if (Cost && GodTowerDefine) Cost->SetText(battlecards::Tenths(GodTowerDefine->Cost));
    if (battleDrag) battleDrag->battle = owner;
    Stars(Star.get(), record.Star);
}

void BattleGodTowerIcon::MovePointChanged(int32_t movePoints) {
    if (!GodTowerDefine || !battle || !battle->BuildManager) return;
    // A god tower already present hides its card. The card is activated again by a later call once
    // the manager no longer reports that tower.
    if (battle->BuildManager->HasGodTower(GodTowerDefine->id)) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    // Both sides are in tenths, so a cost displayed as 2.5 needs 25 move points.
    Afford(Fade.get(), Cost.get(), movePoints >= GodTowerDefine->Cost);
}

// ---- hero portrait -------------------------------------------------------------------------

void BattleHeroIcon::Init(const BattleInfo::Hero& record, const table::HeroDefine& row, const table::Config& config) {
    ShowSprite(Icon.get(), row.Icon);
    ShowSprite(Image_Quality.get(), record.GetHeroQuality(config));
    if (StarParent && StarGo) UIManager::ClonePrefab(StarParent.get(), StarGo.get(), record.Star);
    if (levelText) levelText->SetText(std::to_string(record.Level));
}

// ---- hero skill button ---------------------------------------------------------------------

void BattleSkillIcon::Awake() {
    // Init gives this image the skill's icon, so Awake has to run before Init for the ready
    // picture to be set.
    if (SkillReadyGo) SkillReadyImage = SkillReadyGo->GetComponent<engine::Image>();
}

void BattleSkillIcon::Init(Battle* owner, ActiveSkillBase* skill) {
    battle = owner;
    ActiveSkill = skill;
    if (battleDrag) {
        battleDrag->battle = owner;
        battleDrag->activeSkill = skill;
    }
    const std::string icon = skill && skill->ActiveSkillDefine ? skill->ActiveSkillDefine->Icon : "";
    ShowSprite(Icon.get(), icon);
    if (CD) CD->SetFillAmount(0);
    if (CDText) CDText->SetText("");
    ShowSprite(SkillReadyImage, icon);
}

void BattleSkillIcon::Refresh() {
    if (!ActiveSkill || !ActiveSkill->ActiveSkillDefine || !battle) return;
    const ::SkillTriggerType trigger = ActiveSkill->SkillTriggerType;
    // The drawing below is written for cooldown triggers only. Any other trigger is logged on
    // every call and leaves the button as it was.
    if (trigger != ::SkillTriggerType::CD && trigger != ::SkillTriggerType::CDMP) {
        BattleLog::LogError(std::string("Error skill need cd or cdmp ") + TriggerName(trigger));
        return;
    }
    const table::ActiveSkillDefine& row = *ActiveSkill->ActiveSkillDefine;
    const ::Hero* hero = battle->Hero;
    const Fix64 shared = hero && hero->Prop ? hero->Prop->SkillCD : Fix64::Zero;
    // The shared cooldown after any skill shows while it outlasts the skill's own.
    const bool underShared = shared > Fix64::Zero && ActiveSkill->CD <= BattleDefine::SkillCD;
    // The fill is the remaining share of whichever cooldown is displayed. Without a shared
    // cooldown, 5 seconds left of a 20 second skill gives 0.25. A skill whose row has no cooldown
    // gets 0, which also avoids dividing by zero.
    const float fill = underShared             ? static_cast<float>(shared / BattleDefine::SkillCD)
                       : row.cd != Fix64::Zero ? static_cast<float>(ActiveSkill->CD / row.cd)
                                               : 0.0f;
    if (CD) CD->SetFillAmount(fill);
    const int32_t need = row.needMp;
    const int32_t have = hero && hero->Prop ? hero->Prop->MovePoint() : 0;
    if (SkillReadyGo) {
        // A CD skill is ready as soon as its own cooldown has run out, while a CDMP skill also
        // needs enough move points.
        const bool ready = ActiveSkill->CD <= Fix64::Zero && (trigger == ::SkillTriggerType::CD || have >= need);
        SkillReadyGo->SetActive(ready);
    }
    if (mpGo && mpText) {
        mpGo->SetActive(need >= 1);
        if (need >= 1) {
            // The cost text is formatted again only when the cost changes, because this runs
            // repeatedly for a value that rarely does.
            if (need != m_mpShownFor) {
                m_mpShown = battlecards::Tenths(need);
                m_mpShownFor = need;
            }
            if (mpText->text() != m_mpShown) mpText->SetText(m_mpShown);
            mpText->color = have < need ? battlecards::kRed : engine::Color::white();
        }
    }
    if (Icon) Icon->color = engine::Color(1, 1, 1, have < need || fill > 0 ? 0.5f : 1.0f);
    if (Silence)
        Silence->SetActive(ActiveSkill->unit && ActiveSkill->unit->Prop && ActiveSkill->unit->Prop->IsSilence());
    if (CDText) {
        // Takes the same source as the fill, so the number and the sweep describe one cooldown.
        const Fix64 left = underShared ? shared : ActiveSkill->CD;
        const float shown = static_cast<float>(left);
        if (fill <= 0) {
            if (!CDText->text().empty()) CDText->SetText(std::string());
        } else {
            // The same seconds give the same text: only a new value is formatted.
            if (!m_cdShownValid || std::bit_cast<uint32_t>(shown) != m_cdShownFor) {
                // As "{0:N1}" formats a float, written over the text kept (the seconds run down
                // in every frame of a fast battle).
                if (!base::QuickFixed(static_cast<double>(shown), 7, 1, true, m_cdShown))
                    m_cdShown = base::FormatNumber(static_cast<double>(shown), "N1", 7);
                // The bits are compared rather than the rounded text, so any change of the float
                // reformats. The separate valid flag is needed because every bit pattern, zero
                // included, could be a real value.
                m_cdShownFor = std::bit_cast<uint32_t>(shown);
                m_cdShownValid = true;
            }
            // Compared with the widget and not with the cached seconds: the text may have been
            // blanked when a cooldown ended, and must return even if the same value comes up again
            // without being reformatted.
            if (CDText->text() != m_cdShown) CDText->SetText(m_cdShown);
        }
    }
}
