#pragma once
// One hero's experience bar on the result screen: SetHero remembers the hero's experience and level
// before the battle's experience is added; AddHeroExp adds it for real (unless the hero is at its
// last level or the museum level holds the next one back) and then runs the bar from the remembered
// values to the model's, level by level, one step per frame. A level-up opens ShowHeroUp once and
// counts the levels gained on both daily tasks.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {
class Animation;
class GameObject;
class UINode;
}  // namespace engine
namespace table {
struct HeroDefine;
}
class HeroModel;

class BattleEndHeroExp : public engine::MonoBehaviour {
public:
    static constexpr const char* kAddClip = "BattleEndHeroExpAdd";

    BattleEndHeroExp() = default;
    BattleEndHeroExp(const BattleEndHeroExp&) = default;

    engine::Slot<engine::GameObject> HeroGo{this, "Hero"};
    engine::Slot<engine::Image> HeroIcon{this, "Hero/Icon"};
    engine::Slot<engine::GameObject> HeroStarParent{this, "Hero/Stars"};
    engine::Slot<engine::GameObject> StarTemplate{this, "Hero/Stars/Star"};
    engine::Slot<engine::Slider> ExpSlider{this, "Hero/Exp"};
    engine::Slot<engine::Text> ExpText{this, "Hero/Exp/Value"};
    engine::Slot<engine::Text> ExpAddText{this, "Hero/ExpAdd", engine::SlotKind::Optional};
    engine::Slot<engine::Animation> Anim{this, "", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> UpgradeTips{this, "Hero/UpgradeTips"};
    // The fixed star marks (children of "Hero/StarMarks"): mark i shows when i is below the stars.
    std::vector<engine::GameObject*> StarGo;
    engine::Slot<engine::Text> LevelText{this, "Hero/Level"};
    engine::Slot<engine::Text> ExpLockByStarText{this, "Hero/Lock"};
    // Levels per second.
    float addExpAnimSpd = 1;
    int32_t oldExp = 0;
    int32_t oldLevel = 0;
    const table::HeroDefine* heroDef = nullptr;
    std::shared_ptr<HeroModel> heroModel;
    // How many level boundaries the bar has passed in its last run (the marker shown each time).
    int32_t boundariesPassed = 0;

    void SetHero(std::shared_ptr<HeroModel> model);
    void SetHeroVisible(bool visible);
    void SetExp(int32_t exp, int32_t need);
    engine::Routine AddHeroExp(int32_t exp, float speed);
    engine::Routine ShowExpUp(int32_t fromExp, int32_t fromLevel, int32_t toExp, int32_t toLevel);

    // The experience a bar moves in one frame: the integer part of speed x frame time plus the
    // fraction the earlier frames left over (kept in `carry`), so that a slow bar still moves.
    static int32_t Advance(int32_t speed, float frameTime, float& carry);

    // The bar's children and the component.
    static void Build(engine::UINode& node);
    static constexpr int32_t kStarMarks = 5;

protected:
    void Awake() override;

private:
    int32_t NeedAt(int32_t level) const;
};
