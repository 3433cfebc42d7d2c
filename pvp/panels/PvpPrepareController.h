#pragma once
// The PvP prepare panel (UIPanel::PvpPrepare) of the match being prepared: both players' cards,
// the two halves of the match map in miniature with the monsters that come (one icon a picture),
// the line-up editor and the ready countdown. Ready, or the end of the countdown, stores the
// edited line-up as the Default one (102) and tells the server (203); the server's ready notices
// mark the cards. In the PvP tutorial there is no countdown and ready starts the offline robot
// match at once.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "battle/view/render/MiniMapFactory.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/TouchWidgets.h"
#include "core/ui/UIController.h"
#include "engine/Slot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "player/panels/EditTeam.h"
#include "protocol/battle/battlefield.h"
#include "protocol/battle/pvp_match.h"

namespace engine {
class GameObject;
class UINode;
}  // namespace engine
class MapInfo;

// One player's card: name, head and frame, medals, the ready or waiting mark.
class PvpPreparePlayerIcon : public engine::MonoBehaviour {
public:
    PvpPreparePlayerIcon() = default;
    PvpPreparePlayerIcon(const PvpPreparePlayerIcon&) = default;

    engine::Slot<engine::Text> m_text_name{this, "Name"};
    engine::Slot<engine::Image> ImageHead{this, "Head"};
    engine::Slot<engine::Image> ImageFrame{this, "Frame"};
    engine::Slot<engine::Text> m_text_medal{this, "Medal"};
    engine::Slot<engine::GameObject> m_obj_ready{this, "Ready"};
    engine::Slot<engine::GameObject> m_obj_wait{this, "Wait"};
    SprotoType::pvp::PvpUserInfo m_user_info;

    void Init(const SprotoType::pvp::PvpUserInfo& info);
    void SetReady();

    // "Name", "Head", "Frame", "Medal", "Ready", "Wait"; `card` gets the component.
    static void Build(engine::UINode& card);
};

class PvpPrepareController : public UIController {
public:
    PvpPrepareController();
    PvpPrepareController(const PvpPrepareController&) = delete;
    ~PvpPrepareController() override;

    engine::Slot<PvpPreparePlayerIcon> m_player_1{this, "Window/Player1"};
    engine::Slot<PvpPreparePlayerIcon> m_player_2{this, "Window/Player2"};
    engine::Slot<engine::Text> m_text_time{this, "Window/Time"};
    engine::Slot<engine::GameObject> m_obj_loading{this, "Window/Loading"};
    engine::Slot<CommonIcon> m_icon_monster{this, "Window/Monsters/Icon"};
    engine::Slot<EditTeam> m_edit_team{this, "Window"};
    engine::Slot<engine::Button> m_button_ready{this, "Window/ButtonFight"};
    engine::Slot<engine::Button> Button_Wait{this, "Window/ButtonWait"};
    engine::Slot<engine::CanvasGroup> Cvg_Wait{this, "Window/ButtonWait"};
    engine::Slot<engine::CanvasGroup> Group_Lock{this, "Window/Team"};
    engine::Slot<MiniMapFactory> MapFactory{this, "Window/MapFactory"};
    engine::Slot<engine::GameObject> MiniMapBornPoint{this, "Window/MiniMapBorn"};
    engine::Slot<ModelTouch> ModelTouch_Rotate{this, "Window/MiniMapBorn/Rotate"};

    // The monster icons shown, by picture.
    std::map<std::string, CommonIcon*> m_monster_icons;
    // The player's side of the match map (the editor reads its limits).
    std::shared_ptr<MapInfo> m_map_info;
    float TimeLeft = 0;
    float SecondTime = 1.0f;
    bool DoOnce = false;

    // True while the PvP tutorial runs (GuideManager::pvp_guide_id above 0).
    static bool IsGuide();

    void Open() override;
    void Close() override;
    void OnclickReady();
    void StartFight();
    void AutoStartFight();
    void OnReadyMatch(const SprotoType::PvpReadyNotify::request& req);
    void OnLoadMapInfo(const std::shared_ptr<MapInfo>& side0, const std::shared_ptr<MapInfo>& side1);

    static void Build(engine::UINode& root);

protected:
    void Awake() override;
    void Update() override;

private:
    void ClearMonsterIcons();
};
