#pragma once
// One row of the card dungeon's rank list: head, frame, the main hero's skin, name, wave, score,
// the place (a picture for 1 to 3, the number otherwise), the replay of the ranked battle and the
// player's profile. DungenRankData keeps each list position's expanded flag, so a recycled row
// shows the right height.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "protocol/battle/dungeon.h"
#include "pvp/panels/RankUnit.h"

namespace engine {
class UINode;
}  // namespace engine
class BattleScreenView;

struct DungenRankData {
    bool IsExpand = false;
    std::shared_ptr<SprotoType::pvp::DungenRank> data;
};

class DungenRank : public engine::MonoBehaviour {
public:
    DungenRank() = default;
    DungenRank(const DungenRank&) = default;
    static constexpr float Height = 143;
    static constexpr float ExpandHeight = 284;

    engine::Slot<engine::Image> ImageHead{this, "ButtonHead/Head"};
    engine::Slot<engine::Image> ImageFrame{this, "ButtonHead/Frame"};
    engine::Slot<engine::Image> ImageHeroSkin{this, "HeroSkin"};
    engine::Slot<engine::Image> Image_Quility{this, "Quality", engine::SlotKind::Optional};
    engine::Slot<engine::Text> m_text_name{this, "Name"};
    engine::Slot<engine::Text> m_wave_text{this, "Wave"};
    engine::Slot<engine::Text> m_score_text{this, "Score"};
    engine::Slot<engine::Button> m_button_replay{this, "ButtonReplay"};
    engine::Slot<engine::Image> m_image_button_replay{this, "ButtonReplay"};
    engine::Slot<engine::Image> m_obj_star_model{this, "Stars/Star"};
    engine::Slot<engine::Image> RankIcon{this, "RankIcon"};
    engine::Slot<engine::Text> RankText{this, "RankText"};
    engine::Slot<engine::Toggle> ExpandToggle{this, "Expand", engine::SlotKind::Optional};
    engine::Slot<engine::Button> playerInfoBtn{this, "ButtonHead", engine::SlotKind::Optional};
    engine::Slot<engine::Image> m_icon_hero{this, "HeroIcon"};
    engine::Slot<engine::Text> m_text_hero_level{this, "HeroIcon/Level"};
    engine::Slot<RankUnit> rankUnit{this, "LineUp/Unit"};

    int32_t battleType = 0;
    // The battle screen when the list is shown inside a battle; nullptr otherwise.
    BattleScreenView* battleCtrl = nullptr;
    DungenRankData* rankData = nullptr;
    std::shared_ptr<SprotoType::pvp::DungenRank> m_rank;

    void InitIcon(DungenRankData* data, int32_t type, int32_t place, BattleScreenView* battle);
    void InitIcon(std::shared_ptr<SprotoType::pvp::DungenRank> record, int32_t type, int32_t place,
                  BattleScreenView* battle);
    void OnExpandToggleChanged(bool on);
    void OnclickReplay();
    void OnclickIcon();

    static void Build(engine::UINode& row);

protected:
    void Awake() override;

private:
    std::vector<engine::GameObject*> m_stars;
    std::vector<engine::GameObject*> m_units;
};
