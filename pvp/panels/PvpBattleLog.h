#pragma once
// One recent PvP battle in the arena panel's replay list (PvpBattleLog) and its tower cell
// (BattleUnitIcon). The entry shows the own win or loss (a draw is a loss), the own medal change,
// the time since the battle ended and both players: head and frame, name, medals with the change,
// the main hero's level, icon, skin and quality, a star mark per star, a god-tower cell per further
// hero and a tower cell per tower type. Its replay button asks for the battle and closes the
// replay view; its share button only logs. Rows the tables lack leave their pictures empty
// (logged), an entry without heroes shows no hero. An entry filled before it ever woke (the panel
// closed) shows its battle as soon as it wakes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/view/input/BattleCards.h"
#include "battle/view/input/BattleDrag.h"
#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "protocol/battle/battlefield.h"

namespace engine {
class GameObject;
class UINode;
}  // namespace engine

class BattleUnitIcon : public engine::MonoBehaviour {
public:
    BattleUnitIcon() = default;
    BattleUnitIcon(const BattleUnitIcon&) = default;

    engine::Slot<engine::Image> Image_Monster{this, "Icon"};
    engine::Slot<engine::Text> Text_Level{this, "Level"};

    // The tower row's icon; the level of the last tech among `techList` that raises the tower
    // level of the row's tower type (none: the label keeps its text).
    void Init(int32_t towerid, const std::vector<std::shared_ptr<SprotoType::rep::Tech>>& techList);

    static void Build(engine::UINode& cell);
};

class PvpBattleLog : public engine::MonoBehaviour {
public:
    PvpBattleLog() = default;
    PvpBattleLog(const PvpBattleLog&) = default;

    int64_t SelfUId = 0;
    engine::Slot<engine::GameObject> Obj_Win{this, "Win"};
    engine::Slot<engine::GameObject> Obj_Lose{this, "Lose"};
    engine::Slot<engine::Text> Text_MedalChange{this, "MedalChange"};
    engine::Slot<engine::Text> Text_StartTime{this, "StartTime"};
    engine::Slot<engine::Button> Button_Share{this, "ButtonShare"};
    engine::Slot<engine::Button> Button_Replay{this, "ButtonReplay"};
    std::string ReplayInfo;

    engine::Slot<engine::Image> Image_Player1Head{this, "Player1/Head"};
    engine::Slot<engine::Image> Image_Player1Frame{this, "Player1/Frame"};
    engine::Slot<engine::Text> Text_Name1{this, "Player1/Name"};
    engine::Slot<engine::Text> Text_Medal1{this, "Player1/Medal"};
    engine::Slot<engine::Text> Text_HeroLevel1{this, "Player1/HeroLevel"};
    engine::Slot<engine::Image> Image_Hero1{this, "Player1/Hero"};
    engine::Slot<engine::Image> HeroSkinImage1{this, "Player1/HeroSkin"};
    engine::Slot<engine::Image> Image_Quality1{this, "Player1/Quality", engine::SlotKind::Optional};
    engine::Slot<engine::Image> Image_QualityIn1{this, "Player1/QualityIn", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> Obj_Player1WakeClone{this, "Player1/Stars/Star"};
    engine::Slot<BattleUnitIcon> ModelIcon1{this, "Player1/Towers/Tower"};
    engine::Slot<BattleHeroIcon> HeroModelIcon1{this, "Player1/Gods/God"};

    engine::Slot<engine::Image> Image_Player2Head{this, "Player2/Head"};
    engine::Slot<engine::Image> Image_Player2Frame{this, "Player2/Frame"};
    engine::Slot<engine::Text> Text_Name2{this, "Player2/Name"};
    engine::Slot<engine::Text> Text_Medal2{this, "Player2/Medal"};
    engine::Slot<engine::Text> Text_HeroLevel2{this, "Player2/HeroLevel"};
    engine::Slot<engine::Image> Image_Hero2{this, "Player2/Hero"};
    engine::Slot<engine::Image> HeroSkinImage2{this, "Player2/HeroSkin"};
    engine::Slot<engine::Image> Image_Quality2{this, "Player2/Quality", engine::SlotKind::Optional};
    engine::Slot<engine::Image> Image_QualityIn2{this, "Player2/QualityIn", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> Obj_Player2WakeClone{this, "Player2/Stars/Star"};
    engine::Slot<BattleUnitIcon> ModelIcon2{this, "Player2/Towers/Tower"};
    engine::Slot<BattleHeroIcon> HeroModelIcon2{this, "Player2/Gods/God"};

    void Init(const SprotoType::pvp::BattleField& battlefield);
    void OnClickShare();
    // Asks for the battle to replay it (212) and closes the arena panel's replay view.
    void OnClickReplay();

    // "1200-15", "1200+15", "1200+0".
    static std::string MedalText(int64_t medal, int64_t change);

    static void Build(engine::UINode& entry);

protected:
    void Awake() override;

private:
    struct Side;
    Side PartsOf(int32_t side);
    void Show();
    void FillSide(const Side& side, const SprotoType::pvp::PvpUserInfo& user);

    bool m_woken = false;
    std::shared_ptr<SprotoType::pvp::BattleField> m_field;
    // The copies made for each side (stars, towers, god towers), replaced when the side is filled.
    std::vector<engine::GameObject*> m_made1;
    std::vector<engine::GameObject*> m_made2;
};
