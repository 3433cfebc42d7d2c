#pragma once
// The player info panel (InfoPlayer): a profile with name, id, head portrait and frame, arena
// grade and medals, campaign stars and cups, statue counts and the Default line-up (main hero
// picture, further heroes, towers). Opened without arguments it shows the own profile with the
// rename button, the copy of the id and the chooser of head portraits and frames; opened with a
// visited player's record it shows that record without those controls.
//
// It is the player manager's PlayerRedTipsView for InfoPlayer for its whole life, and listens to
// the portrait and frame change for its whole life, so a change reply redraws the images while it
// is closed or shows another player.
#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "core/ui/PanelArgs.h"
#include "core/ui/PanelLinks.h"
#include "core/ui/WidgetSupport.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "player/PlayerPanelArgs.h"
#include "player/PlayerSystem.h"
#include "protocol/player/social.h"
#include "pvp/panels/RankUnit.h"

namespace engine {
class UINode;
}  // namespace engine

class HeroModel;
struct TowerModel;
class InfoPlayerController;

// One entry of the head and frame chooser: the item's icon, its selection toggle and its "new"
// marker. The detail picture, name, description and apply button it writes are the chooser's,
// pointed by the panel when it makes the entry.
class HeadFrameIcon : public engine::MonoBehaviour {
public:
    HeadFrameIcon() = default;
    HeadFrameIcon(const HeadFrameIcon&) = default;

    engine::Slot<engine::Image> Image_Icon{this, "Icon"};
    engine::Slot<engine::Image> Image_BigIcon{this};
    engine::Slot<engine::Text> Text_Name{this};
    engine::Slot<engine::Text> Text_Des{this};
    engine::Slot<engine::Toggle> Toggle_Select{this, ""};
    // The player does not own the item.
    bool IsLock = false;
    engine::Slot<engine::Image> Button_Replace{this};
    int32_t ItemID = 0;
    engine::Slot<engine::GameObject> Obj_New{this, "New"};
    InfoPlayerController* m_panel = nullptr;

    void Init(int32_t itemId);
    // The toggle turned on (off does nothing).
    void OnSelectThis(bool on);
    bool IsHead() const;

protected:
    void Awake() override;

private:
    void ShowDetail() const;
};

class InfoPlayerController : public ArgsPanel<InfoPlayerArgs>, public PlayerRedTipsView {
public:
    InfoPlayerController() = default;
    InfoPlayerController(const InfoPlayerController&) = default;

    engine::Slot<engine::Button> m_button_close{this, "Window/ButtonClose"};
    engine::Slot<engine::Text> m_text_name{this, "Window/Name"};
    engine::Slot<engine::Text> m_text_player_id{this, "Window/PlayerId"};
    engine::Slot<engine::Image> Image_Head{this, "Window/ButtonPlayer/Head"};
    engine::Slot<engine::Image> Image_Frame{this, "Window/ButtonPlayer/Frame"};
    engine::Slot<engine::Button> m_button_rename{this, "Window/ButtonRename"};
    engine::Slot<engine::Image> m_image_grade{this, "Window/Grade"};
    engine::Slot<engine::Text> m_text_grade_name{this, "Window/GradeName"};
    engine::Slot<engine::Text> m_text_grade_value{this, "Window/GradeValue"};
    engine::Slot<engine::Text> m_text_medal{this, "Window/Medal"};
    engine::Slot<engine::Text> m_text_medal_max{this, "Window/MedalMax"};
    engine::Slot<engine::Text> m_text_pve_star{this, "Window/PveStar"};
    engine::Slot<engine::Text> m_text_cup_1{this, "Window/Cup"};
    engine::Slot<engine::Text> TotalStatueCount{this, "Window/Statues/Total"};
    engine::Slot<engine::Text> GoldStatueCount{this, "Window/Statues/Gold"};
    engine::Slot<engine::Text> SilverStatueCount{this, "Window/Statues/Silver"};
    engine::Slot<engine::Text> CopperStatueCount{this, "Window/Statues/Copper"};
    engine::Slot<engine::GameObject> Obj_Head{this, "Chooser"};
    engine::Slot<engine::Button> Button_Player{this, "Window/ButtonPlayer"};
    engine::Slot<engine::Button> Button_PlayerClose{this, "Chooser/ButtonClose"};
    engine::Slot<engine::Button> Button_ReplaceHead{this, "Chooser/ButtonReplaceHead"};
    engine::Slot<engine::Button> Button_ReplaceFrame{this, "Chooser/ButtonReplaceFrame"};
    engine::Slot<HeadFrameIcon> HeadUnLockModel{this, "Chooser/Heads/Unlocked"};
    engine::Slot<HeadFrameIcon> HeadLockModel{this, "Chooser/Heads/Locked"};
    engine::Slot<HeadFrameIcon> FrameUnLockModel{this, "Chooser/Frames/Unlocked"};
    engine::Slot<HeadFrameIcon> FrameLockModel{this, "Chooser/Frames/Locked"};
    int32_t CurrentSelectHeadId = 0;
    int32_t CurrentSelectFrameId = 0;
    engine::Slot<engine::Toggle> Toggle_Head{this, "Chooser/ToggleHead"};
    engine::Slot<engine::Toggle> Toggle_Frame{this, "Chooser/ToggleFrame"};
    std::vector<HeadFrameIcon*> NeedDestoryOnUpdate;
    engine::Slot<engine::Button> Button_CopyID{this, "Window/ButtonCopyID"};
    engine::Slot<engine::GameObject> Obj_New{this, "Window/ButtonPlayer/New"};
    engine::Slot<engine::GameObject> Obj_NewHead{this, "Chooser/ToggleHead/New"};
    engine::Slot<engine::GameObject> Obj_NewFrame{this, "Chooser/ToggleFrame/New"};
    engine::Slot<engine::Image> HeroSkinImage{this, "Window/Lineup/HeroSkin"};
    engine::Slot<engine::Image> Image_Quality2{this, "Window/Lineup/Quality"};
    engine::Slot<RankUnit> heroUnit{this, "Window/Lineup/HeroUnit"};
    engine::Slot<RankUnit> towerUnit{this, "Window/Lineup/Units/Unit"};
    // The chooser's detail picture, name and description, which every entry writes.
    engine::Slot<engine::Image> Image_BigIcon{this, "Chooser/Detail/Icon"};
    engine::Slot<engine::Text> Text_Name{this, "Chooser/Detail/Name"};
    engine::Slot<engine::Text> Text_Des{this, "Chooser/Detail/Des"};

    void Open() override;
    // Draws the line-up: the first hero is the main hero; the further heroes, then the towers,
    // are the entries beside the tower template.
    void Init(const std::vector<std::shared_ptr<HeroModel>>& heroes, const std::vector<TowerModel>& towers);
    void UpdateHeadFrame();
    void InitHead();
    void InitFrame();
    void OnClickCopyID();
    void OnClickReplace();
    void ToggleHeadChange(bool on);
    void ToggleFrameChange(bool on);
    void OnHeadFrameChange();

    // PlayerRedTipsView
    void ShowRedTip(RedTipMarker marker, bool shown) override;

    static void Build(engine::UINode& root);

protected:
    void Awake() override;

private:
    void ShowOwn();
    void ShowVisited(const SprotoType::player::VisiPlayer& record);
    void ShowTexts(int64_t id, const std::string& name, int32_t medal, int32_t medalMax, int64_t stars, int64_t cups);
    void InitList(const std::vector<int32_t>& ids, const std::vector<int32_t>& owned, HeadFrameIcon* unlocked,
                  HeadFrameIcon* locked, engine::Button* apply);
    void ShowOwnHeadFrame();
    void ResetEntries();
    void ShowList(bool heads);

    // A change reply redraws the images while the panel is closed too.
    Follows<&PlayerSystem::on_player_headframe_change> m_followsHeadFrame{this,
                                                                          &InfoPlayerController::OnHeadFrameChange};
    OffersView<&PlayerSystem::m_redTipsViews> m_offersRedTips{this, UIPanel::InfoPlayer};
};
