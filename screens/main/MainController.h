#pragma once
// The main screen (Main), the hub over the campaign map after log-in: the player's head, name and
// counts, the energy block, the buttons that open every other screen of the meta game, the red
// dots of those buttons, the hidden run switch and the back key's quit dialog. While it lives it
// is the PvE mode manager's main-map view and the entry's main-screen view.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/OrderedMap.h"

#include "commerce/BattlePassSystem.h"
#include "commerce/panels/Package.h"
#include "core/ui/PanelLinks.h"
#include "core/ui/UIController.h"
#include "core/ui/WidgetSupport.h"
#include "engine/LifeToken.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "modes/PveMapViews.h"
#include "modes/PveSystem.h"
#include "modes/PveViews.h"
#include "museum/MuseumSystem.h"
#include "net/login/LoadingStageMachine.h"
#include "player/HeroSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/RuneSystem.h"
#include "player/TechSystem.h"
#include "pvp/MailSystem.h"
#include "screens/common/FringeInsets.h"
#include "screens/main/MainMapMarkers.h"
#include "screens/main/RateViewPanel.h"

namespace engine {
class UINode;
class WebRequest;
}  // namespace engine
class RtsCamera;
class EventController;

class MainController : public UIController,
                       public PveMainMapView,
                       public PveMainScreenView,
                       public LoadingMainScreenView,
                       public PlayerRedTipsView,
                       public HeroListMarkerView,
                       public TechView,
                       public RuneMarkerView {
public:
    // The gift-pack countdown hides beyond three days.
    static constexpr double kNoticeTimeLimit = 259200;
    // Taps on the hidden switch kept, and the seconds the kept ones must lie within.
    static constexpr size_t kAiTaps = 10;
    static constexpr int32_t kAiTapSeconds = 5;
    // A branch rank reply is waited for this long before the next branch level loads.
    static constexpr float kBranchRankWait = 10;
    // The chapter marker's unlock clip runs this part of its length before the cloud lifts.
    static constexpr float kBigLevelUnlockPart = 0.86f;
    // The fade-in: the camera glides from the first distance to the second while the black
    // overlay clears.
    static constexpr float kFadeFromDistance = 110;
    static constexpr float kFadeToDistance = 90;
    static constexpr float kFadeZoomSeconds = 1.5f;
    static constexpr float kFadeClearSeconds = 2;
    // Insets of the screens with a notch, and how far the guide's backdrop reaches past the sides.
    static constexpr float kFringeInset = fringe::kInset;
    static constexpr float kGuideBackdropReach = fringe::kGuideBackdropReach;

    MainController() = default;
    MainController(const MainController&) = default;
    ~MainController() override;

    // ---- the layout (paths under the panel) ----------------------------------------------
    engine::Slot<MainUnlockIcon> m_unlock_icon{this, "Templates/UnlockIcon"};
    engine::Slot<MainUnlockIcon> m_Crystal_Icon{this, "Templates/CrystalIcon"};
    engine::Slot<MainUnlockIcon> m_CrystalOverIcon{this, "Templates/CrystalOverIcon"};
    engine::Slot<MainBranchTopIcon> m_branch_icon{this, "Templates/BranchIcon"};
    engine::Slot<MainUnlockBigLevel> m_unlock_big_level{this, "Templates/UnlockBigLevel"};

    engine::Slot<engine::Button> m_button_player_icon{this, "TopLeft/ButtonPlayer"};
    engine::Slot<engine::Image> Image_Head{this, "TopLeft/ButtonPlayer/Head"};
    engine::Slot<engine::Image> Image_Frame{this, "TopLeft/ButtonPlayer/Frame"};
    engine::Slot<engine::GameObject> Obj_HeadNew{this, "TopLeft/ButtonPlayer/New"};
    engine::Slot<engine::Text> m_text_name{this, "TopLeft/ButtonPlayer/Name"};
    engine::Slot<engine::Text> level{this, "TopLeft/ButtonPlayer/Level"};
    engine::Slot<engine::Text> exp{this, "TopLeft/ButtonPlayer/Exp"};
    engine::Slot<engine::Slider> expSlider{this, "TopLeft/ButtonPlayer/ExpSlider"};
    engine::Slot<engine::Button> m_button_setting{this, "TopLeft/ButtonSet"};
    engine::Slot<engine::Button> m_button_mail{this, "TopLeft/ButtonMail"};
    engine::Slot<engine::Button> m_button_achive{this, "TopLeft/ButtonTask"};
    engine::Slot<engine::Button> m_button_achive1{this, "TopLeft/ButtonTask1"};
    engine::Slot<engine::Button> Button_FaceBook{this, "TopLeft/ButtonFB"};
    engine::Slot<engine::Button> Button_MainRate{this, "TopLeft/ButtonRate"};
    engine::Slot<engine::Button> m_button_ai{this, "TopLeft/ButtonAI", engine::SlotKind::Optional};
    // The rating prompt, opened by Button_MainRate and by the settings.
    engine::Slot<RateViewPanel> RateView{this, "RateView"};

    engine::Slot<engine::Text> m_text_crystal{this, "TopRight/LootBar/Crystal/Count"};
    engine::Slot<engine::Button> m_button_crystal_add{this, "TopRight/LootBar/Crystal/ButtonAdd"};
    engine::Slot<engine::Text> Text_GemNumber{this, "TopRight/LootBar/Coin/Count"};
    engine::Slot<engine::Button> Button_GemAdd{this, "TopRight/LootBar/Coin/ButtonAdd"};
    engine::Slot<engine::Text> IronText{this, "TopRight/LootBar/Iron/Count"};
    engine::Slot<engine::Text> Text_StarDust{this, "TopRight/LootBar/StarDust/Count"};
    engine::Slot<engine::Text> Text_Energy{this, "TopRight/LootBar/Energy/Count"};
    engine::Slot<engine::Text> Text_EnergyTime{this, "TopRight/LootBar/Energy/Time"};
    engine::Slot<engine::Slider> Slider_Energy{this, "TopRight/LootBar/Energy/Slider"};
    engine::Slot<engine::Button> Button_AddEnergy{this, "TopRight/LootBar/Energy/ButtonAdd"};
    engine::Slot<engine::Button> Button_CanGetEnergy{this, "TopRight/LootBar/Energy/TipsCollect"};
    engine::Slot<engine::Button> m_button_activity{this, "TopRight/ButtonEvent"};
    engine::Slot<engine::Button> PackageButton{this, "TopRight/ButtonPackage"};
    engine::Slot<engine::Text> Text_NoticeTime{this, "TopRight/ButtonPackage/Time", engine::SlotKind::Optional};
    engine::Slot<::PackageEnter> PackageEnter{this, "TopRight/Package"};
    engine::Slot<engine::Button> Button_BattlePass{this, "TopRight/ButtonBattlePass"};
    engine::Slot<engine::GameObject> Obj_BattlePassTipsRed{this, "TopRight/ButtonBattlePass/New"};
    engine::Slot<engine::Text> Text_Time{this, "TopRight/AiTime"};

    engine::Slot<engine::Button> museumButtton{this, "BottomLeft/ButtonMuseum"};
    engine::Slot<engine::GameObject> museumRedPoint{this, "BottomLeft/ButtonMuseum/New"};
    engine::Slot<engine::GameObject> museumCollectSilverTips{this, "BottomLeft/ButtonMuseum/TipsSilver"};
    engine::Slot<engine::Button> RankButton{this, "BottomLeft/ButtonRank"};
    engine::Slot<engine::Button> Button_OpenAdsView{this, "BottomLeft/ButtonGift"};
    engine::Slot<engine::GameObject> Obj_Free{this, "BottomLeft/ButtonGift/Free"};
    engine::Slot<engine::GameObject> Obj_AdsView{this, "AdsView"};
    engine::Slot<engine::Button> Button_WatchAds{this, "AdsView/ButtonWatch"};
    engine::Slot<engine::Button> Button_WatchClose{this, "AdsView/ButtonClose"};

    engine::Slot<engine::Button> m_button_hero_list{this, "BottomRight/ButtonHeroList"};
    engine::Slot<engine::Button> m_button_civilization{this, "BottomRight/ButtonTech"};
    engine::Slot<engine::Button> m_button_shop{this, "BottomRight/ButtonShop"};
    engine::Slot<engine::Button> ChestShopButton{this, "BottomRight/ButtonChest"};
    engine::Slot<engine::Button> Button_RuneWeapon{this, "BottomRight/ButtonArtifact"};
    engine::Slot<engine::Button> m_button_pokedex{this, "BottomRight/ButtonPokedex", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> RuneLockGo{this, "BottomRight/Grid/RuneLock", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> PvpLockGo{this, "BottomRight/Grid/PvpLock", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> DailyLockGo{this, "BottomRight/Grid/DailyLock", engine::SlotKind::Optional};
    engine::Slot<engine::Text> Text_PvpLock{this, "BottomRight/Grid/PvpLock/Text", engine::SlotKind::Optional};

    engine::Slot<engine::GameObject> TipsFunctionGo{this, "TipsFunction"};
    engine::Slot<engine::Button> ButtonClimb{this, "TipsFunction/ButtonClimb", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> BlockBgGo{this, "BlockBg"};

    // The "New" children of the buttons, found at creation.
    engine::GameObject* m_obj_mail_new = nullptr;
    engine::GameObject* m_obj_civilization_new = nullptr;
    engine::GameObject* m_obj_hero_list_new = nullptr;
    engine::GameObject* m_obj_task_new = nullptr;
    engine::GameObject* m_obj_shop_new = nullptr;
    engine::GameObject* m_obj_pokedex_new = nullptr;
    engine::GameObject* m_obj_event_new = nullptr;
    engine::GameObject* m_obj_rune_new = nullptr;
    engine::GameObject* Obj_TipsChest = nullptr;
    std::vector<engine::GameObject*> LadderNewObjList;

    float SecondTime = 1;
    float SecondTimeA = 1;
    float SecondTimeB = 1;
    double NoticeTime = 0;
    bool m_loaded_unlock = false;
    bool m_first_open = true;
    bool OnceSymbol = false;
    std::vector<int32_t> _click_times;
    // The map markers: branch-top markers by branch level, chapter markers by chapter.
    base::OrderedMap<int32_t, MainBranchTopIcon*> m_branch_icons;
    bool m_loading_branch = false;
    base::OrderedMap<int32_t, MainUnlockBigLevel*> m_unlock_biglevels;
    bool m_unlock_biglevels_made = false;
    // Runs once during the next open.
    std::function<void()> ShowOpenEffect;
    // The fade-in's black overlay (the guide layer's backdrop), the map camera and the map root.
    engine::Image* Image_Black = nullptr;
    // The map outlives no restart while this panel does: both read null once it is freed.
    engine::Ref<RtsCamera> PveRtsCamera;
    engine::Ref<engine::GameObject> RtsObj;

    void Open() override;
    void Close() override;
    void OnClickEscape() override;

    // The routing table's buttons and the hidden switch.
    void OnClickAI();
    // The external-address report: one fetch, the trimmed body sent on when it is one address.
    void ReportExternalAddress();
    // The body trimmed of white space when it is one IPv4 or IPv6 address; empty otherwise.
    static std::string AddressOf(std::string_view body);
    void CheckTipsStatus();
    // The events panel's invitation page, refreshed: some recruit tier can be claimed.
    static bool InviteRewardClaimable(EventController* events);
    void CheckLadderNewTips();
    void UpdateChestTipsRed();
    void RefreshCheckPoint() override;
    engine::Routine LoadBranchTop();
    void LoadBranchIcon(int32_t branchLevel);
    engine::Routine LoadUnlock();
    void RefreshEnergy();
    void RefreshMuseum();
    void OnHeadFrameChange();
    // The camera fade-in over the campaign map.
    void FadeIn();
    // The insets of a screen with a notch.
    void SafeArea();

    // PveMainMapView
    void BlockBg(bool show) override;
    engine::Routine BigLevelUnlock(int32_t chapter) override;
    engine::GameObject* UnlockIconTemplate() const override;
    engine::GameObject* CrystalIconTemplate() const override;
    engine::GameObject* CrystalOverIconTemplate() const override;
    engine::GameObject* BranchIcon(int32_t branchKey) const override;
    void RefreshBranchIcon() override;
    bool IsMainOpen() const override;
    // LoadingMainScreenView
    bool LoadedIcon() const override { return m_loaded_unlock; }
    // The branch-top loader of the last open is still at work.
    bool LoadingBranchTops() const { return m_branchLoader.IsRunning(); }
    // PlayerRedTipsView
    void ShowRedTip(RedTipMarker marker, bool shown) override;
    // The hero, tech and rune managers' markers on their buttons.
    void ShowHeroListNew(bool shown) override;
    void ShowTechMarker(bool shown) override;
    void ShowRuneMarker(bool shown) override;

    static void Build(engine::UINode& root);

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Routine DotRoutine();
    engine::Routine FadeInRoutine();
    void FindMapCamera();
    // The chapter and branch-top markers follow the map that stands now (once it is loaded).
    void FollowMap();
    void UpdateBattlePassTipsRed();
    void ShowMailDot();
    void OnCrystalChanged();
    void OnGemsChanged();
    void OnStardustChanged();
    void OnIronChanged();
    FollowsItem m_followsCrystal{this, ItemId::Crystal, &MainController::OnCrystalChanged};
    FollowsItem m_followsGems{this, ItemId::GemStone, &MainController::OnGemsChanged};
    FollowsItem m_followsStardust{this, ItemId::Stardust, &MainController::OnStardustChanged};
    FollowsItem m_followsEnergy{this, ItemId::Energy, &MainController::RefreshEnergy};
    FollowsItem m_followsIron{this, ItemId::IronIngot, &MainController::OnIronChanged};
    Follows<&PlayerSystem::on_player_headframe_change> m_followsHeadFrame{this, &MainController::OnHeadFrameChange};
    Follows<&MuseumSystem::onExpChanged> m_followsMuseumExp{this, &MainController::RefreshMuseum};
    Follows<&PveSystem::BranchSeasonReseted> m_followsBranchSeason{this, &MainController::RefreshBranchIcon};
    Follows<&MailSystem::on_mail_changed> m_followsMail{this, &MainController::ShowMailDot};
    Follows<&BattlePassSystem::on_battle_pass_change> m_followsBattlePass{this,
                                                                          &MainController::UpdateBattlePassTipsRed};
    OffersView<&PveSystem::m_main_map_view> m_offersMap{this};
    OffersView<&PveSystem::m_main_view> m_offersCheckPoints{this};
    // The entry into the game waits for the chapter markers through this view.
    OffersView<&LoadingStageMachine::m_mainScreen> m_offersEntry{this};
    OffersView<&PlayerSystem::m_redTipsViews> m_offersRedTips{this, UIPanel::Main};
    OffersView<&HeroSystem::m_listMarker> m_offersHeroMarker{this};
    OffersView<&TechSystem::m_views> m_offersTech{this, UIPanel::Main};
    OffersView<&RuneSystem::m_markers> m_offersRuneMarker{this, UIPanel::Main};
    void Route(engine::Button* button, std::function<void()> action);
    std::shared_ptr<engine::WebRequest> m_addressRequest;
    engine::Coroutine m_dots;
    engine::Coroutine m_branchLoader;
    engine::Coroutine m_unlockLoader;
    engine::Coroutine m_fade;
    // Name, head and frame of a branch level's first player in the cached ranks.
    struct FirstPlayer {
        std::string name;
        int32_t head;
        int32_t frame;
    };
    static FirstPlayer FirstOf(int32_t branchLevel);
};
