#pragma once
// The card dungeon's HUD page of the battle screen: the deck's hand as card buttons priced against
// the gold, the animation of newly drawn cards, the tech offer with its choice, the delete mode,
// the chosen techs and the hero's skill buttons; its counters go to the shared hub.
//
// The page changes the battle only through the inputs it records (DeleteDungenCard,
// ChooseDungenTech) and follows the battle's events; a card play is the drag state's
// (DragDungenCardState.h). Lists of widgets follow UIManager::ClonePrefab: child i of the
// template's parent shows item i.
//
// The tech choice pauses the game through the global time scale. The page saves the scale only
// when it pauses the battle itself, and the choice restores only a scale it saved: a second offer
// while the bar is open would otherwise save the 0 it set (leaving the game paused for good), and
// an offer during a resume's fast-forward the fast-forward's scale.
#include <optional>
#include <string>
#include <vector>

#include "base/Fix64.h"
#include "battle/sim/core/BattleEvent.h"
#include "battle/view/hud/BattlePauseSpeed.h"
#include "battle/view/hud/BattleWavePanel.h"
#include "battle/view/input/BattleCancelRegion.h"
#include "battle/view/input/BattleCards.h"
#include "battle/view/input/BattleDrag.h"
#include "battle/view/render/BattleFxView.h"
#include "core/ui/TouchWidgets.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Slot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

class Battle;
class BattleController;
class HandCard;
class HandTechCard;
namespace engine {
class UINode;
}

// A hand card button (and a drawn card): cost, god tower stars, picture, fade, drag relay and the
// delete button.
class DungenCardIcon : public engine::MonoBehaviour {
public:
    DungenCardIcon() = default;
    DungenCardIcon(const DungenCardIcon&) = default;

    engine::Slot<engine::Text> CostText{this, "Cost"};
    // The star template; its parent is the star row.
    engine::Slot<engine::GameObject> WakeStarGo{this, "Stars/Star", engine::SlotKind::Optional};
    engine::Slot<engine::Image> Icon{this, "Icon"};
    engine::Slot<engine::Image> GodIcon{this, "GodIcon"};
    engine::Slot<engine::CanvasGroup> CanvasGroup{this, ""};
    engine::Slot<::BattleDrag> BattleDrag{this, "", engine::SlotKind::Optional};
    engine::Slot<engine::Button> DeleteButton{this, "DeleteButton", engine::SlotKind::Optional};
    engine::Slot<engine::Toggle> Toggle{this, "", engine::SlotKind::Optional};

    Battle* battle = nullptr;
    ::HandCard* HandCard = nullptr;

    void Init(Battle* owner, ::HandCard* card);
    // Faded with a red cost while the gold is below the cost.
    void RefreshGold(Fix64 gold);

    static void Build(engine::UINode& node, bool hand);
};

// The name and description panel of a card or a tech.
class DungenCardInfo : public engine::MonoBehaviour {
public:
    DungenCardInfo() = default;
    DungenCardInfo(const DungenCardInfo&) = default;

    engine::Slot<engine::Image> Icon{this, "Icon"};
    engine::Slot<engine::Text> NameText{this, "Name"};
    engine::Slot<engine::Text> DescText{this, "Desc"};

    void Init(Battle& battle, const ::HandCard& card);
    void Init(const HandTechCard& card);

    static void Build(engine::UINode& node);
};

// An offered tech card.
class DungenFeatureIcon : public engine::MonoBehaviour {
public:
    DungenFeatureIcon() = default;
    DungenFeatureIcon(const DungenFeatureIcon&) = default;

    engine::Slot<engine::Image> Icon{this, "Icon"};
    engine::Slot<engine::Image> GodIcon{this, "GodIcon"};
    engine::Slot<engine::Text> NameText{this, "Name"};
    engine::Slot<engine::Text> InfoText{this, "Info"};
    engine::Slot<engine::GameObject> StarGo{this, "Stars/Star", engine::SlotKind::Optional};
    engine::Slot<engine::Button> Button{this, ""};

    Battle* battle = nullptr;
    ::HandTechCard* HandTechCard = nullptr;

    void Init(Battle* owner, ::HandTechCard* card);

    static void Build(engine::UINode& node);
};

// A chosen tech card's icon, whose long press shows the tech.
class DungenFeatureSmallIcon : public engine::MonoBehaviour {
public:
    DungenFeatureSmallIcon() = default;
    DungenFeatureSmallIcon(const DungenFeatureSmallIcon&) = default;

    engine::Slot<engine::Image> Icon{this, "Icon"};
    engine::Slot<LongPressEventTrigger> Trigger{this, ""};

    HandTechCard* handTechCard = nullptr;

    void Init(HandTechCard* card);

    static void Build(engine::UINode& node);
};

class BattleDungen : public engine::MonoBehaviour, public TechChoicePanel {
public:
    BattleDungen() = default;
    BattleDungen(const BattleDungen&) = default;

    engine::Slot<::BattlePauseSpeed> BattlePauseSpeed{this, "PauseSpeed", engine::SlotKind::Optional};
    engine::Slot<engine::Text> GoldText{this, "GoldText", engine::SlotKind::Optional};
    engine::Slot<engine::Text> LifeText{this, "LifeText", engine::SlotKind::Optional};
    engine::Slot<engine::Text> MovePointText{this, "MovePointText", engine::SlotKind::Optional};
    engine::Slot<::BattleWaveInfo> BattleWaveInfo{this, "WaveInfo", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> TipsNoMP{this, "TipsNoMP", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> DrawCardGo{this, "DrawCard"};
    engine::Slot<DungenCardIcon> DrawCardPrefab{this, "DrawCard/Card"};
    engine::Slot<engine::GameObject> HandCardGo{this, "HandCard"};
    engine::Slot<DungenCardIcon> HandCardPrefab{this, "HandCard/Card"};
    engine::Slot<engine::GameObject> DrawCardPosition{this, "DrawCardPosition"};
    engine::Slot<::DungenCardInfo> DungenCardInfo{this, "CardInfo"};
    engine::Slot<engine::ToggleGroup> CardToggleGroup{this, "HandCard"};
    engine::Slot<engine::Text> CardCountText{this, "CardCount"};
    engine::Slot<BattleCancelRegion> CancelRegion{this, "CancelRegion"};
    engine::Slot<engine::GameObject> FeatureBar{this, "FeatureBar"};
    engine::Slot<DungenFeatureIcon> FeaturePrefab{this, "FeatureBar/Feature"};
    engine::Slot<engine::ToggleGroup> SkillToggleGroup{this, "Skills"};
    engine::Slot<BattleSkillIcon> battleSkillIconPrefab{this, "Skills/Skill"};
    // The page's tower upgrade button, standing in for the tower panel's in a dungeon battle, and
    // its lock (the screen shows them for the selected tower).
    engine::Slot<engine::Button> UpgradeTowerButton{this, "UpgradeTowerButton", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> UpgradeTowerLock{this, "UpgradeTowerButton/UpgradeTowerLock",
                                                      engine::SlotKind::Optional};
    engine::Slot<engine::Button> DeleteButton{this, "DeleteButton"};
    engine::Slot<engine::Button> CancelDeleteButton{this, "CancelDeleteButton"};
    engine::Slot<DungenFeatureSmallIcon> DungenFeatureSmallIconPrefab{this, "Techs/Tech"};

    BattleController* battleController = nullptr;
    Battle* battle = nullptr;
    std::vector<DungenCardIcon*> cardIconList;
    // The global time scale the page saved when it paused the battle for a tech choice; none
    // while it did not.
    std::optional<float> timeScale;
    bool deleteState = false;

    void Init(BattleController& screen);
    void OnDrawCard(const HandCardList& cards);
    void OnCardChanged();
    void OnDrawTechCard(const HandTechCardList& cards);
    void GoldChanged(Fix64 gold);
    void OnChooseTechCard() { RefreshTech(); }
    void RefreshSkills();
    void RefreshHandCard();
    void RefreshTech();
    void SetDeleteVisible(bool visible);
    void CancelRegionVisible(bool visible);
    void OnClickTech(::HandTechCard* card);
    // The battle applied a tech choice (the player's or a replayed one): the bar goes.
    void HideTechChoice() override;
    // Whether the draw routine runs.
    bool Drawing() const { return m_drawing; }

    // The description of a tech: its hero feature, rune or wake at level 1, else its text.
    static std::string GetTechCardDesc(const ::HandTechCard& card);
    // The stars of a set-up god tower; none when the set-up lacks it.
    static std::optional<int32_t> GodTowerStars(const Battle& battle, int32_t godTowerId);

    static void Build(engine::UINode& node);

protected:
    void Awake() override;

private:
    void OnSkillToggleChanged(bool on);
    void OnCardToggleChanged(bool on);
    engine::Routine DrawRoutine(HandCardList cards);
    void AllCardTogglesOff();
    void AllSkillTogglesOff();
    void ShowInfo(bool shown);

    std::vector<BattleSkillIcon*> m_skillIcons;
    bool m_drawing = false;
};
