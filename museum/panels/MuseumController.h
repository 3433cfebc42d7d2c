#pragma once
// The museum screen (Museum, 62), laid over the museum map it hosts: the museum level and its
// experience, the player's head and stocks, the silver store and its collection, the facility
// list and upgrade panel, the statue tips, the tourists' drops and the flying icons that carry
// experience and silver into their counters. The rules are MuseumSystem's; the screen calls them,
// shows their results and tells the server afterwards (1404, 1405, 1408, 1409).
//
//   UIManager::Open(UIPanel::Museum);                    // the regular museum, by campaign chapter
//   UIManager::Open(MuseumArgs{.newbie = true});         // the new-player museum
//
// The object lives for the process once made: the item, experience and drop subscriptions of its
// creation stay for its life; what Open subscribes Close ends. Pick-ups are reported in batches
// once the first of a batch is more than kDropItemCacheTime seconds old, and at Close.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/ui/PanelArgs.h"
#include "core/ui/PanelLinks.h"
#include "core/ui/UIController.h"
#include "core/ui/WidgetSupport.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/LifeToken.h"
#include "engine/Slot.h"
#include "engine/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "museum/MuseumPanelArgs.h"
#include "museum/MuseumSystem.h"
#include "museum/MuseumViews.h"
#include "museum/map/MuseumMapViews.h"
#include "museum/panels/NumberShadeEffect.h"
#include "museum/panels/UpgradeMuseumTech.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/PlayerViews.h"
#include "protocol/player/museum.h"

namespace engine {
class Animation;
class AudioClip;
class GameObject;
class SpawnPool;
class Transform;
class UINode;
}  // namespace engine
class MuseumMap;

class MuseumController : public ArgsPanel<MuseumArgs>,
                         public MuseumMapScreen,
                         public MuseumScreenView,
                         public PlayerRedTipsView,
                         public PokedexRedPointView {
public:
    using UpdateMode = NumberShadeEffect::UpdateMode;
    using DropRecord = SprotoType::player::Museum::DropItem;
    // The start of a flying icon, asked once per icon.
    using EffectFromGetter = std::function<engine::Vector3()>;
    // A template of an effect pool by name prefix and variant (from 1).
    using TemplateGetter = std::function<engine::GameObject*(const std::string& prefix, int32_t index)>;

    struct DropItem {
        int32_t Id = 0;
        int32_t TTL = 0;  // game second after which the icon goes (0: never)
        engine::GameObject* icon = nullptr;
    };

    static constexpr int32_t kDropItemCacheTime = 1;
    static constexpr int32_t EffectFlyTime = 2;
    static constexpr const char* kBounce = "bounce";
    static constexpr const char* kMainOut = "MainOut";
    static constexpr const char* kMusic = "Museum_bgm";
    static constexpr const char* kEffectRoot = "UI/Sequence/";
    static inline const std::vector<std::string> poolNameList_{"experience", "silver", "reward"};

    static inline MuseumController* Instance = nullptr;

    MuseumController() = default;
    MuseumController(const MuseumController&) = default;
    ~MuseumController() override;

    // ---- player ----
    engine::Slot<engine::Button> playerHead{this, "TopLeft/ButtonPlayer"};
    engine::Slot<engine::Image> headIcon{this, "TopLeft/ButtonPlayer/Head"};
    engine::Slot<engine::Image> headFrame{this, "TopLeft/ButtonPlayer/Frame"};
    engine::Slot<engine::Text> playerName{this, "TopLeft/ButtonPlayer/Name"};
    engine::Slot<engine::GameObject> Obj_HeadNew{this, "TopLeft/ButtonPlayer/New"};
    // ---- level ----
    engine::Slot<engine::Text> level{this, "TopLeft/ButtonPlayer/Level"};
    engine::Slot<engine::Text> exp{this, "TopLeft/ButtonPlayer/ExpFrame/Exp"};
    engine::Slot<engine::Slider> expSlider{this, "TopLeft/ButtonPlayer/ExpSlider"};
    engine::Slot<NumberShadeEffect> expCountEffect{this, "TopLeft/ButtonPlayer/ExpFrame/Exp"};
    // ---- income ----
    engine::Slot<engine::Text> txtIncome{this, "TopLeft/Income/Value"};
    engine::Slot<engine::GameObject> incomeUp{this, "TopLeft/Income/Up"};
    engine::Slot<engine::Text> txtIncomeUp{this, "TopLeft/Income/Up/Value"};
    engine::Slot<engine::Text> txtCapacity{this, "TopLeft/Capacity/Value"};
    engine::Slot<engine::GameObject> capacityUp{this, "TopLeft/Capacity/Up"};
    engine::Slot<engine::Text> txtCapacityUp{this, "TopLeft/Capacity/Up/Value"};
    engine::Slot<engine::Text> txtCapacityFullTime{this, "TopLeft/Capacity/FullTime"};
    engine::Animation* incomeUpAnimation = nullptr;
    // ---- stock ----
    engine::Slot<engine::GameObject> stardustPanel{this, "TopRight/LootBar/StarDust"};
    engine::Slot<engine::Text> stardustCount{this, "TopRight/LootBar/StarDust/Frame/Count"};
    engine::Slot<NumberShadeEffect> stardustCountEffect{this, "TopRight/LootBar/StarDust/Frame/Count"};
    engine::Slot<engine::Text> silverCount{this, "TopRight/LootBar/Coin/Frame/Count"};
    engine::Slot<engine::Button> silverShop{this, "TopRight/LootBar/Coin/ButtonAdd"};
    engine::Slot<NumberShadeEffect> silverCountEffect{this, "TopRight/LootBar/Coin/Frame/Count"};
    engine::Slot<engine::Text> ironCount{this, "TopRight/LootBar/Iron/Frame/Count"};
    engine::Slot<engine::Button> ironShop{this, "TopRight/LootBar/Iron/ButtonAdd"};
    engine::Slot<NumberShadeEffect> ironCountEffect{this, "TopRight/LootBar/Iron/Frame/Count"};
    engine::Slot<engine::Text> crystalCount{this, "TopRight/LootBar/Crystal/Frame/Count"};
    engine::Slot<engine::Button> crystalShop{this, "TopRight/LootBar/Crystal/ButtonAdd"};
    engine::Slot<NumberShadeEffect> crystalCountEffect{this, "TopRight/LootBar/Crystal/Frame/Count"};
    // ---- entries ----
    engine::Slot<engine::Button> pokedexEntry{this, "TopRight/ButtonPokedex"};
    engine::Slot<engine::GameObject> pokedexRedPoint{this, "TopRight/ButtonPokedex/RedPoint"};
    engine::Slot<engine::Button> backButton{this, "BottomLeft/ButtonBack"};
    engine::Slot<engine::Button> openFacility{this, "BottomRight/ButtonUp"};
    // ---- silver store ----
    engine::Slot<engine::Button> collectSilver{this, "BottomRight/ButtonCollect"};
    // One fill icon per child, "Icon0" to "Icon3".
    engine::Slot<engine::GameObject> collectSilverIconRoot{this, "BottomRight/ButtonCollect/Icons"};
    engine::Slot<engine::Slider> collectSilverSlider{this, "BottomRight/ButtonCollect/Slider"};
    engine::Slot<engine::Text> collectSilverCount{this, "BottomRight/ButtonCollect/Count"};
    engine::Slot<engine::Text> collectSilverMax{this, "BottomRight/ButtonCollect/Max"};
    engine::Slot<engine::GameObject> collectSilverTips{this, "BottomRight/ButtonCollect/Tips"};
    std::shared_ptr<engine::AudioClip> collectSilverAudioClip;
    // ---- statue tips ----
    engine::Slot<engine::Button> statueTips{this, "StatueTips"};
    engine::Slot<engine::Image> statueImage{this, "StatueTips/Image"};
    engine::Slot<engine::Text> statueName{this, "StatueTips/Name"};
    engine::Slot<engine::GameObject> statueSilverYieldRoot{this, "StatueTips/Yield"};
    engine::Slot<engine::Text> statueSilverYield{this, "StatueTips/Yield/Value"};
    engine::Slot<engine::GameObject> statueUnlock{this, "StatueTips/Unlock"};
    engine::Slot<engine::GameObject> statueNextNode{this, "StatueTips/Next"};
    engine::Slot<engine::Image> statueNextImage{this, "StatueTips/Next/Image"};
    engine::Slot<engine::Text> statueNextSilverYield{this, "StatueTips/Next/Yield"};
    engine::Slot<engine::Text> statueNextUnlockExp{this, "StatueTips/Next/Exp/Value"};
    engine::Slot<engine::GameObject> statueAchievementRoot{this, "StatueTips/Achievements"};
    engine::Slot<engine::GameObject> statueAchivementModel{this, "StatueTips/Achievements/Row"};
    // ---- drops ----
    engine::Slot<engine::GameObject> touristDropRoot{this, "TouristDrop/Cache"};
    engine::Slot<engine::GameObject> dropSilverModel{this, "TouristDrop/Models/Silver"};
    engine::Slot<engine::GameObject> dropItemModel{this, "TouristDrop/Models/Item"};
    // ---- facility list ----
    engine::Slot<engine::GameObject> facilityReadPoint{this, "BottomRight/ButtonUp/RedPoint"};
    engine::Slot<engine::GameObject> facilityPanel{this, "WinUpList"};
    engine::Slot<engine::Text> silverOutput{this, "WinUpList/Window/Output"};
    engine::Slot<engine::Text> silverCapcacity{this, "WinUpList/Window/Capacity"};
    engine::Slot<engine::Text> silverFullTime{this, "WinUpList/Window/FullTime"};
    engine::Slot<engine::GameObject> facilityModel{this, "WinUpList/Window/Mask/Grid/Row"};
    engine::Slot<engine::Button> facilityPanelClose{this, "WinUpList/Window/ButtonClose"};
    // ---- facility upgrade (the pop-up's widgets, under "WinUp/Window") ----
    engine::Slot<UpgradeMuseumTech> facilityUpgradePanel{this, "WinUp"};
    // ---- cover ----
    engine::Slot<engine::Image> maskImage_{this, "Mask"};

    int32_t dropItemUniqueId_ = 0;
    int32_t facilityUpgradeType_ = 0;
    std::set<int32_t> facilityTypes_;
    int32_t lastUpdateTime_ = 0;
    std::map<int32_t, DropItem> dropItemMap_;
    int32_t pickupItemCacheTime_ = 0;
    std::vector<DropRecord> pickupItemCache_;
    bool newbie_ = false;
    UpdateMode collectSilverEffectMode_ = UpdateMode::Normal;
    MuseumMap* map = nullptr;

    void Open() override;
    void Close() override;
    void OnPopUp() override;
    void OnClickEscape() override;

    // ---- MuseumMapScreen ----
    engine::Image* maskImage() override { return maskImage_.get(); }
    void OnClickStatue(engine::GameObject* statue, int32_t statueType) override;
    void PlayMovie() override;
    void FlyExp(int32_t count, engine::Vector3 start) override;
    // ---- MuseumScreenView ----
    bool PickupItem(const DropRecord& drop) override;
    void HandleMuseumOpenRandomChest(const SprotoType::MuseumOpenRandomChest::response& response) override;
    // ---- PlayerRedTipsView ----
    void ShowRedTip(RedTipMarker marker, bool shown) override;
    // ---- PokedexRedPointView: an encyclopedia entry met ----
    void ShowPokedexRedPoint() override;

    void OnExpChanged(UpdateMode mode);
    void OnStardustChanged(UpdateMode mode);
    void OnMuseumLevelChanged(int32_t from, int32_t to);
    void OnItemChanged(int32_t itemId);
    void CollectSilver();
    void UpdateCollectSilver(int32_t now);
    void OpenFacilityPanel();
    void UpdateFacilityModel(engine::GameObject* row, int32_t type);
    void OpenFacilityUpgradePanel(int32_t type);
    void CheckFacilityRedPoint();
    void OpenStatueTips(int32_t type);
    void CloseStatueTips();
    void OnTouristDrop(int32_t touristId, int32_t dropId, int32_t itemId, int32_t expiry);
    // The tap on a drop icon.
    void PickupDrop(int32_t dropId);
    void FlushTouristDrop(int32_t now, bool force);
    void UpdateDropItems(int32_t now);
    void ClearDropItems();
    void DestroyDropItem(int32_t id);

    // The fill icon of the silver store: 0 to 3, or −1 for none.
    static int32_t FillIcon(int32_t stored, int32_t capacity);
    // `loops` icons of the prefix's variants flying from `from` to `to`; onFinish(loops) at each
    // arrival. Nothing (and no onFinish) for a count of 0 or less or an inactive screen.
    void FlyEffect(const std::string& prefix, int32_t variants, int32_t count, const EffectFromGetter& from,
                   engine::Vector3 to, int32_t loopUnit, int32_t maxLoops, std::function<void(int32_t)> onFinish);
    void FlyExp(int32_t count, const EffectFromGetter& from);
    void FlySilver(int32_t count, const EffectFromGetter& from);
    void PickupItemEffect(engine::Vector3 position);
    // The named pool, made on first use under `parent` with `count` templates getter(prefix, 1..count).
    static engine::SpawnPool* GetEffectPool(const std::string& poolName, engine::Transform* parent,
                                            const std::string& prefix, int32_t count, const TemplateGetter& getter);
    void ReleaseEffectPool();
    // The crystal price of the exchange from the configuration script; the dialog, then the
    // exchange or the crystal shop. Nothing (logged) when the script gives no 32-bit price.
    void ExchangeCrystal(int32_t itemId, int32_t exchangeCount, std::function<void()> callback);

    static void Build(engine::UINode& root);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void OnCrystalChanged();
    void OnSilverChanged();
    void OnIronChanged();
    OffersView<&MuseumSystem::m_screenView> m_offersScreen{this};
    OffersView<&PlayerSystem::m_redTipsViews> m_offersRedTips{this, UIPanel::Museum};
    OffersView<&PlayerSystem::m_pokedexRedPointViews> m_offersPokedexRedPoint{this, UIPanel::Museum};
    FollowsItem m_followsStardust{this, ItemId::Stardust,
                                  [](MuseumController& c) { c.OnStardustChanged(UpdateMode::Normal); }};
    FollowsItem m_followsCrystal{this, ItemId::Crystal, &MuseumController::OnCrystalChanged};
    FollowsItem m_followsSilver{this, ItemId::GemStone, &MuseumController::OnSilverChanged};
    FollowsItem m_followsIron{this, ItemId::IronIngot, &MuseumController::OnIronChanged};
    Follows<&MuseumSystem::onExpChanged> m_followsExp{
        this, [](MuseumController& c) { c.OnExpChanged(c.collectSilverEffectMode_); }};
    Follows<&MuseumSystem::onTouristDrop> m_followsTouristDrop{this, &MuseumController::OnTouristDrop};
    void HideSelf();
    void SetCounter(NumberShadeEffect* counter, int32_t value, UpdateMode mode);
    void UpgradeStep(int32_t type);
    void WriteHead();

    WidgetSubscription m_levelChanged;
    WidgetSubscription m_anyItemChanged;
    bool m_open = false;
};
