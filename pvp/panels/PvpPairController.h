#pragma once
// The PvP pairing panel (UIPanel::PvpPair) that the battle loader shows while a match loads: the
// two players face to face with their names, medals, heads and frames, heroes (main hero, then
// the god towers) and towers on the layout's anchors, and a loading tip drawn from the display's
// random source. A line-up larger than the anchors places the first ones and hides the rest.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "battle/sim/setup/BattleInfo.h"
#include "core/ui/PanelArgs.h"
#include "core/ui/UIController.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "pvp/PvpPanelArgs.h"

namespace engine {
class GameObject;
class Transform;
class UINode;
}  // namespace engine

class PvpPairHeroIcon : public engine::MonoBehaviour {
public:
    PvpPairHeroIcon() = default;
    PvpPairHeroIcon(const PvpPairHeroIcon&) = default;

    engine::Slot<engine::Text> Text_Lv{this, "Level"};
    engine::Slot<engine::GameObject> Star{this, "Stars/Star"};
    engine::Slot<engine::Image> ImageIcon{this, "Icon"};
    engine::Slot<engine::Image> Image_Quility{this, "Quality"};

    void InitShow(int32_t level, int32_t stars, int32_t skinItemId, const BattleInfo::Hero& hero);
    // The shown stars (active copies of the star template).
    int32_t StarCount() const;

    static void Build(engine::UINode& icon);
};

class PvpPairTowerIcon : public engine::MonoBehaviour {
public:
    PvpPairTowerIcon() = default;
    PvpPairTowerIcon(const PvpPairTowerIcon&) = default;

    engine::Slot<engine::Image> Image_Tower{this, ""};

    void InitShow(const std::string& picture);
};

class PvpPairController : public ArgsPanel<PvpPairArgs> {
public:
    static constexpr int32_t kHeroAnchors = 5;
    static constexpr int32_t kTowerAnchors = 8;

    PvpPairController() = default;
    PvpPairController(const PvpPairController&) = default;

    engine::Slot<engine::Image> Image_Head1{this, "Self/Head"};
    engine::Slot<engine::Image> Image_Frame1{this, "Self/Frame"};
    engine::Slot<engine::Image> Image_Head2{this, "Other/Head"};
    engine::Slot<engine::Image> Image_Frame2{this, "Other/Frame"};
    engine::Slot<engine::Text> m_text_name_player_1{this, "Self/Name"};
    engine::Slot<engine::Text> m_text_medal_player_1{this, "Self/Medal"};
    engine::Slot<engine::Text> m_text_name_player_2{this, "Other/Name"};
    engine::Slot<engine::Text> m_text_medal_player_2{this, "Other/Medal"};
    engine::Slot<engine::Text> Text_Tips{this, "Tips"};
    engine::Slot<PvpPairHeroIcon> HeroModelSelf{this, "Self/HeroModel"};
    engine::Slot<PvpPairTowerIcon> Image_TowerSelf{this, "Self/TowerModel"};
    engine::Slot<PvpPairHeroIcon> HeroModelOther{this, "Other/HeroModel"};
    engine::Slot<PvpPairTowerIcon> Image_TowerOther{this, "Other/TowerModel"};

    std::vector<PvpPairHeroIcon*> SelfHeroIconList;
    std::vector<PvpPairTowerIcon*> SelfTowerList;
    std::vector<PvpPairHeroIcon*> OtherHeroIconList;
    std::vector<PvpPairTowerIcon*> OtherTowerList;
    // "Self/HeroPos/0".., "Self/TowerPos/0".., and the same under "Other".
    std::vector<engine::Transform*> SelfHeroPos, SelfTowerPos, OtherHeroPos, OtherTowerPos;

    void Open() override;
    void Close() override;
    void UpdateBattleInfo(const BattleInfo& info, std::vector<PvpPairHeroIcon*>& heroes, PvpPairHeroIcon* heroModel,
                          PvpPairTowerIcon* towerModel, std::vector<PvpPairTowerIcon*>& towers,
                          const std::vector<engine::Transform*>& heroPos,
                          const std::vector<engine::Transform*>& towerPos);

    static void Build(engine::UINode& root);

protected:
    void Awake() override;
};
