#pragma once
// The HUD's cards and buttons that start drags onto the map, with their live display: the tower
// card (cost against gold, place-count badges, the forbidden mark), the god-tower card (move-point
// cost, hidden while its god tower stands), the hero portrait and the hero's skill button (the
// cooldown fill under the shared cooldown rule, the move-point badge, readiness, silence). Each
// reads the battle between logic frames and never changes it; their drags go through the card's
// relay (BattleDrag). Move points are kept in tenths and shown divided by 10.
#include <cstdint>
#include <string>

#include "base/Fix64.h"
#include "battle/sim/setup/BattleInfo.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class ActiveSkillBase;
class Battle;
class BattleDrag;
class Tower;
namespace table {
struct GodTowerDefine;
struct HeroDefine;
struct TowerDefine;
}  // namespace table

namespace battlecards {
inline constexpr engine::Color kRed{1, 0, 0, 1};
// A number of tenths in the shortest decimal form of one decimal ("2.5", "4").
std::string Tenths(int32_t tenths);
}  // namespace battlecards

class BattleTowerIcon : public engine::MonoBehaviour {
public:
    BattleTowerIcon() = default;
    BattleTowerIcon(const BattleTowerIcon&) = default;

    engine::Slot<engine::Image> Icon{this, "Icon", engine::SlotKind::Optional};
    engine::Slot<engine::Text> Gold{this, "Gold", engine::SlotKind::Optional};
    engine::Slot<engine::CanvasGroup> Fade{this, "", engine::SlotKind::Optional};
    engine::Slot<BattleDrag> battleDrag{this, "", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> LimitGo{this, "Limit", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> LimitedGo{this, "Limited", engine::SlotKind::Optional};
    engine::Slot<engine::Text> LimitText{this, "Limit/LimitText", engine::SlotKind::Optional};
    engine::Slot<engine::Text> LimitedText{this, "Limited/LimitedText", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> Forbid{this, "Forbid", engine::SlotKind::Optional};

    const table::TowerDefine* TowerDefine = nullptr;
    Battle* battle = nullptr;
    int32_t maxPlaceCount = 0;

    void Init(Battle* owner, const table::TowerDefine& row);
    void GoldChanged(Fix64 gold);
    void OnTowerBuild(const Tower* tower);
    // The mark only: the card still drags.
    void TowerForbid(bool active);
    // The ceiling of the side's build cost of the card's tower.
    int32_t Cost() const;
};

class BattleGodTowerIcon : public engine::MonoBehaviour {
public:
    BattleGodTowerIcon() = default;
    BattleGodTowerIcon(const BattleGodTowerIcon&) = default;

    engine::Slot<engine::Image> Icon{this, "Icon", engine::SlotKind::Optional};
    engine::Slot<engine::Text> Cost{this, "Cost", engine::SlotKind::Optional};
    engine::Slot<engine::CanvasGroup> Fade{this, "", engine::SlotKind::Optional};
    engine::Slot<BattleDrag> battleDrag{this, "", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> Star{this, "Stars/Star", engine::SlotKind::Optional};
    engine::Slot<engine::Image> Image_Quality{this, "Image_Quality", engine::SlotKind::Optional};

    const table::GodTowerDefine* GodTowerDefine = nullptr;
    Battle* battle = nullptr;

    void Init(Battle* owner, const BattleInfo::Hero& record);
    // Move points in tenths.
    void MovePointChanged(int32_t movePoints);
};

class BattleHeroIcon : public engine::MonoBehaviour {
public:
    BattleHeroIcon() = default;
    BattleHeroIcon(const BattleHeroIcon&) = default;

    engine::Slot<engine::Image> Icon{this, "Icon", engine::SlotKind::Optional};
    engine::Slot<engine::Image> Image_Quality{this, "Image_Quality", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> StarParent{this, "Stars", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> StarGo{this, "Stars/Star", engine::SlotKind::Optional};
    engine::Slot<engine::Text> levelText{this, "Level", engine::SlotKind::Optional};

    void Init(const BattleInfo::Hero& record, const table::HeroDefine& row, const table::Config& config);
};

class BattleSkillIcon : public engine::MonoBehaviour {
public:
    BattleSkillIcon() = default;
    BattleSkillIcon(const BattleSkillIcon&) = default;

    engine::Slot<engine::Image> Icon{this, "Icon", engine::SlotKind::Optional};
    engine::Slot<engine::Image> CD{this, "CD", engine::SlotKind::Optional};
    engine::Slot<engine::Text> CDText{this, "CDText", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> mpGo{this, "Mp", engine::SlotKind::Optional};
    engine::Slot<engine::Text> mpText{this, "Mp/MpText", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> SkillReadyGo{this, "SkillReady", engine::SlotKind::Optional};
    engine::Slot<BattleDrag> battleDrag{this, "", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> Silence{this, "Silence", engine::SlotKind::Optional};
    engine::Image* SkillReadyImage = nullptr;

    Battle* battle = nullptr;
    ActiveSkillBase* ActiveSkill = nullptr;

    void Init(Battle* owner, ActiveSkillBase* skill);
    // One display refresh (each rendered frame runs it).
    void Refresh();

protected:
    void Awake() override;
    void Update() override { Refresh(); }

private:
    // The texts last made, by what they show.
    int32_t m_mpShownFor = 0;
    std::string m_mpShown;
    uint32_t m_cdShownFor = 0;
    bool m_cdShownValid = false;
    std::string m_cdShown;
};
