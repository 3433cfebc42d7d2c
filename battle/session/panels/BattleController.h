#pragma once
// The battle screen (Battle, 0): opened by the loading panel with the own battle side and the
// opponent's (or none), it hands the sides to the stepper component on the battle root (from then
// on the frame loop runs the battle), shows the mode's HUD page, follows the battle's events,
// pauses through its option button and the back key, shows the tips of newly met encyclopedia
// entries and, while debugging, a counter overlay. Close unbinds it from the battle; the battle
// and its stepper stay (the battle's end tears them down), so one screen serves battles in turn.
//
// An open argument that is not a battle side is taken as none; a screen opened without an own
// side logs it and closes itself at once.
//
// While its object lives it is the battle screen of the battle starter (the application pause
// rule reaches OnClickOption through it) and the player manager's encyclopedia tip view.
// Its guide view (BattleGuideView) is offered to the tutorial for the screen's whole life and holds
// from the screen's opening on a battle until it closes, cleans that battle or goes.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/Event.h"
#include "base/Fix64.h"
#include "battle/session/BattlePanelArgs.h"
#include "battle/session/BattleSystem.h"
#include "battle/view/hud/BattleCommonUI.h"
#include "battle/view/hud/BattleModePage.h"
#include "battle/view/hud/BattlePause.h"
#include "battle/view/hud/BattleScreenParts.h"
#include "battle/view/hud/BattleTest.h"
#include "battle/view/hud/PokedexTipInBattle.h"
#include "battle/view/input/BattleCancelRegion.h"
#include "core/ui/PanelArgs.h"
#include "core/ui/PanelLinks.h"
#include "core/ui/TouchWidgets.h"
#include "devtools/console/GMSystem.h"
#include "engine/GameObject.h"
#include "engine/LifeToken.h"
#include "engine/Routine.h"
#include "engine/Slot.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "modes/dungeon/BattleDungen.h"
#include "player/PlayerSystem.h"
#include "player/PlayerViews.h"
#include "tutorial/GuideBattleView.h"
#include "tutorial/GuideManager.h"

namespace engine {
class UINode;
}
namespace table {
class Config;
}
class Battle;
class BattleGuideView;
class BattleInput;
class BattleStepper;
class Hero;
class Tower;
class GodTower;
class Monster;
class Map;
class IBattleMap;
class IBuildManager;
class ISpawnManager;
class MapView;
class Unit;

class ActiveSkillBase;
class PropItemData;
class BattleController : public ArgsPanel<BattleArgs>,
                         public BattleScreenView,
                         public PokedexTipsView,
                         public ConsoleBattleScreen {
public:
    // The own side is still there (its run may have gone since Open).
    bool BattleAlive() const;
    // Made where the widget types are complete.
    BattleController();
    ~BattleController() override;
    BattleController(const BattleController&) = delete;

    // ---- widgets (every one may be absent: its step is then skipped) ----
    engine::Slot<::BattleCommonUI> BattleCommonUI{this, "BattleCommonUI", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> TipsAddGoldPositionInPve{this, "TipsAddGoldPositionInPve",
                                                              engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> TipsAddGoldPositionInReplay{this, "TipsAddGoldPositionInReplay",
                                                                 engine::SlotKind::Optional};
    engine::Slot<::BattleTipsEnemyCome> BattleTipsEnemyCome{this, "BattleTipsEnemyCome", engine::SlotKind::Optional};
    engine::Slot<engine::Button> OptionButton{this, "TopRight/ButtonSet", engine::SlotKind::Optional};
    engine::Slot<BattleCancelRegion> CancelItemRegion{this, "CancelItemRegion", engine::SlotKind::Optional};
    engine::Slot<BattleCancelRegion> CancelSkillRegion{this, "CancelSkillRegion", engine::SlotKind::Optional};
    engine::Slot<BattleCancelRegion> CancelBuildRegion{this, "CancelBuildRegion", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> FunctionHero{this, "FunctionHero", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> FunctionTower{this, "FunctionFighter", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> FunctionGodTower{this, "FunctionGodTower", engine::SlotKind::Optional};
    engine::Slot<UIFollowTarget> MovePointTipsFollow{this, "MovePointTipsFollow", engine::SlotKind::Optional};
    engine::Slot<engine::Text> MovePointFollowText{this, "MovePointTipsFollow/MovePointFollowText",
                                                   engine::SlotKind::Optional};
    engine::Slot<::BattlePve> BattlePve{this, "PvE", engine::SlotKind::Optional};
    engine::Slot<::BattlePvp> BattlePvp{this, "PvP", engine::SlotKind::Optional};
    engine::Slot<::BattleReplayPve> BattleReplayPve{this, "ReplayPvE", engine::SlotKind::Optional};
    engine::Slot<::BattleReplayPvp> BattleReplayPvp{this, "ReplayPvP", engine::SlotKind::Optional};
    engine::Slot<::BattleTest> BattleTest{this, "BattleTest", engine::SlotKind::Optional};
    engine::Slot<::BattleDungen> BattleDungen{this, "BattleDungen", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> NoMovePointFollowTip{this, "MovePointTipsFollow/NoMovePointFollowTip",
                                                          engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> MovePointFollowTip{this, "MovePointTipsFollow/MovePointFollowTip",
                                                        engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> FunctionDoor{this, "FunctionDoor", engine::SlotKind::Optional};
    // The door card (its toggle, drag relay and fade) and its marker, shown while a door the map
    // demands is still to be placed.
    engine::Slot<engine::Toggle> Door{this, "Door", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> FollowDoorGo{this, "FollowDoorGo", engine::SlotKind::Optional};
    engine::Slot<::BattlePause> BattlePause{this, "BattlePause", engine::SlotKind::Optional};
    engine::Slot<BattleInfoPage> m_battle_info_page{this, "BattleInfoPage", engine::SlotKind::Optional};
    engine::Slot<::HeroTalk> HeroTalk{this, "HeroTalk", engine::SlotKind::Optional};
    engine::Slot<::VideoReport> VideoReport{this, "VideoReport", engine::SlotKind::Optional};
    engine::Slot<PokedexTipInBattle> TipModel{this, "NewEnemy/TipModel", engine::SlotKind::Optional};

    // ---- the battle served ----
    Unit* curUnit = nullptr;
    // The pause button holds the pause (written by the speed controls).
    bool IsPause = false;
    Battle* battle = nullptr;
    Battle* opponentBattle = nullptr;
    IBuildManager* buildManager = nullptr;
    const table::Config* config = nullptr;
    ::Hero* hero = nullptr;
    IBattleMap* map = nullptr;
    MapView* mapView = nullptr;
    ::BattleInfo* battleInfo = nullptr;
    ISpawnManager* spawnManager = nullptr;
    BattleInput* battleInput = nullptr;
    // The stepper component on the battle root (Open step 4).
    BattleStepper* stepper = nullptr;
    bool ui_visible = true;
    std::vector<PokedexTipInBattle*> PokedexTipList;
    bool pauseByPokedex = false;

    // Where floating gold tips go: the replay's parent in a replay, else the campaign's.
    engine::GameObject* TipsAddGoldPosition() const;

    void Open() override;
    void Close() override;
    void OnPopUp() override;
    // The back key: resume through the pause panel while it shows, else the option button.
    void OnClickEscape() override;

    // ---- battle events ----
    void OnWaveStart(int32_t wave);
    void OnWavePreStart(int32_t wave);
    // The own side's result (1 won, -1 lost, 0 draw): the time scale back to 1, the encyclopedia
    // tips cleared and the end routine started.
    void OnGameResult(int32_t result);
    void OnGoldChanged(Fix64 gold);
    void OnOpponentGoldChanged(Fix64 gold);
    void OnHeroLifeChange(int32_t& life, int32_t maxLife);
    void OnOpponentHeroLifeChange(int32_t life, int32_t maxLife);
    // Move points are counted in tenths.
    void OnMovePointChanged(int32_t before, int32_t after);
    void OnOpponentMovePointChanged(int32_t before, int32_t after);
    void OnTowerBuild(Tower* tower);
    void OnOpponentTowerBuild(Tower* tower);
    void OnHeroSkillUnlocked();

    // ---- the end flow (BattleEndFlow.cpp) ----
    // The end routine: the option button hidden; a frame later a test battle leaves through the
    // scene switch, else the losing hero (the own one, or the opponent's in a won PvP match)
    // plays its death with "ha_death" under the camera for 3 s; then by kind the PvP result, a
    // replay's result screen, or the mode's end request with its task points; the statistics last.
    engine::Routine OpenEnd(int32_t result);
    // The same set-up again as a new battle: cleaned, then (not for a replay) a new seed with the
    // mode's restart message while it ran (or in PvP), its start message after the end; then the
    // loading panel with the same record.
    void Restart();
    // Watches the record again from its input log.
    void Replay(const std::shared_ptr<::BattleInfo>& info);
    // The battle's root and the screen's "UIPool" destroyed, with unloadResources the bundles but
    // "Res", "common" and its dependencies and the unused assets freed, the debug log stopped and
    // the gold tips removed (last first). Nothing when there is no battle or it was cleaned.
    void CleanBattle(bool unloadResources) override;
    // The end request's reply that never comes (a request dropped while there was no
    // connection) would leave the waiting overlay up for ever: after kEndReplyLimit real seconds
    // without the result screen, the overlay gives way to a dialog that sends the end again or
    // leaves the battle as the pause page's save and exit does, so the server keeps the battle
    // for the resume offer. The dialogs offered are counted.
    static constexpr float kEndReplyLimit = 20.0f;
    int32_t endReplyOffers = 0;
    // The save and exit: the server is asked to keep the battle in progress as the unfinished
    // one (1504), every panel closes and the scene switch goes back.
    static void SaveAndLeave(std::optional<table::BattleType> type);
    // The end routine's step: 0 before the result, 1 to 3 while it runs, -1 when it has ended.
    int32_t endStep = 0;
    // The end routine played a death scene.
    bool deathScene = false;
    // The automatic player was used in the ended battle.
    bool robotUsed = false;

    // What the tutorial moves of this screen, its input and its camera.
    BattleGuideView& GuideView() { return *m_guideView; }

    // ---- HUD ----
    // Plays "BattleIn" or "BattleOut" only on a change.
    void SetUINodeVisible(bool visible);
    void HideBattleInfoPage();
    // Pauses the battle and the game clock unless it is live PvP; shows the pause panel and
    // lowers the music in every case.
    void OnClickOption() override;

    // ---- encyclopedia tips ----
    void AddTips(int32_t pokedexId) override;
    // From a tip's more-info button: pauses a battle that is not live PvP.
    void PauseByPokedex();
    void ClearPokedexTips();
    // Ages the tips in scaled time and removes those whose time is up.
    void UpdatePokedexTip();

    // ---- selection and function panels (the input states call these) ----
    void SelectTower(Tower* tower);
    void SelectGodTower(GodTower* godTower);
    void SetHeroFuncVisible(::Hero* shown, bool visible);
    // Drops a planned route and returns to the idle input.
    void CancelMove();
    // A selected unit taken out of play closes its panel.
    void UpdateSelectUnit();
    void RefreshTowerFunc();
    void RefreshGodTowerFunc();
    void HideTowerFunc();
    void HideGodTowerFunc();
    // A deselected unit's range indicator goes with its panel.
    static void HideRange(const Unit* unit);
    void ShowEnemyInfo(Monster* monster);
    void TestSelectUnit(Unit* unit);
    void EndDragUnitSkill();
    // ---- drag support (the drag states call these while a drag runs) ----
    void SetFullRangeVisible(bool visible);
    // A skill or item region starts in its normal colour, the build region highlighted; shown
    // regions play their entry ("In", the item region's clip "AreaCancelItemIn").
    void SetCancelSkillRegionVisible(bool visible);
    void SetCancelPropRegionVisible(bool visible);
    void SetCancelBuildRegionVisble(bool visible);
    // The item bar's toggles go off.
    void EndDragProp();
    // ---- the info page ----
    void ShowHeroSkillInfo(const ActiveSkillBase* skill);
    void ShowPropInfo(const PropItemData* item);
    // The page shows the selected unit when it is of the button's kind, else nothing.
    void OnClickTowerInfo();
    void OnClickHeroInfo();
    void OnClickGodTowerInfo();
    // The god tower's sell value: cost x ratio / 100 / 10 in single floats, one decimal, halves to
    // even, in the shortest decimal form ("6.2", "6").
    static std::string GodTowerSellText(int32_t cost, int32_t sellRatio);

    // ---- HUD commands: each acts only by recording an input on the own side ----
    void OnClickMoveConfirm();
    void OnClickMoveCancel() { CancelMove(); }
    void OnClickBuildSell();
    void OnClickUpgrade();
    void OnClickGodTowerSell();
    void OnClickDoorConfirm();
    void OnClickDoorCancel();
    // The battle's refusals and hints as floating tips over the screen (UIManager's tips bar):
    // red or plain, with the key's localised text; the log ("tip: KEY") while there is no bar.
    static void Tip(std::string_view key, bool red);

    // ---- the function panels' widgets ----
    engine::Slot<engine::Button> SellButton{this, "FunctionFighter/GuidePoint/Sell", engine::SlotKind::Optional};
    engine::Slot<engine::Text> SellText{this, "FunctionFighter/GuidePoint/Sell/SellText", engine::SlotKind::Optional};
    engine::Slot<engine::Button> UpgradeButton{this, "FunctionFighter/GuidePoint2/ButtonUp",
                                               engine::SlotKind::Optional};
    engine::Slot<engine::Text> UpgradeText{this, "FunctionFighter/GuidePoint2/ButtonUp/UpgradeText",
                                           engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> TowerUpgradeLock{this, "FunctionFighter/GuidePoint2/ButtonUp/TowerUpgradeLock",
                                                      engine::SlotKind::Optional};
    engine::Slot<engine::Button> GodTowerSellGo{this, "FunctionGodTower/GodTowerSellGo", engine::SlotKind::Optional};
    engine::Slot<engine::Text> GodTowerSellCost{this, "FunctionGodTower/GodTowerSellGo/GodTowerSellCost",
                                                engine::SlotKind::Optional};
    engine::Slot<engine::Button> MoveConfirm{this, "FunctionHero/ButtonO", engine::SlotKind::Optional};
    engine::Slot<engine::Button> MoveCancel{this, "FunctionHero/ButtonX", engine::SlotKind::Optional};
    engine::Slot<engine::Button> DoorConfirm{this, "FunctionDoor/DoorConfirm", engine::SlotKind::Optional};
    engine::Slot<engine::Button> DoorCancel{this, "FunctionDoor/DoorCancel", engine::SlotKind::Optional};
    engine::Slot<engine::Button> TowerInfo{this, "FunctionFighter/TowerInfo", engine::SlotKind::Optional};
    engine::Slot<engine::Button> HeroInfo{this, "FunctionHero/HeroInfo", engine::SlotKind::Optional};
    engine::Slot<engine::Button> GodTowerInfo{this, "FunctionGodTower/GodTowerInfo", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> FullRange{this, "FullRange", engine::SlotKind::Optional};

    // ConsoleBattleScreen: the pause-and-speed widget the current page handed the hub.
    SpeedSlot SetCurrentSpeed(float spd) override;

    // BattleScreenView
    bool IsOpen() const override;
    bool BattleRunning() const override;
    bool IsPvp() const override;

    // The brush types offered as terrain tips: the map's, and the door's on every map file but one.
    static std::vector<int32_t> TerrainTipTypes(const std::set<int32_t>& brushes, std::string_view mapFile);

    // The debug overlay's text: towers, monsters, dummies and the stepper's battle time (ms).
    std::string DebugLabel() const;

    // The screen's widgets by the paths of its slots, the pause panel hidden, the tip template
    // under "NewEnemy", and "Bar" (the battle's pooled widgets go there).
    static void Build(engine::UINode& root);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnGUI() override;

private:
    // The application's pause and the encyclopedia tips reach the screen through these.
    OffersView<&BattleSystem::m_battleScreen> m_offersScreen{this};
    OffersView<&PlayerSystem::m_pokedexTipsViews> m_offersPokedexTips{this, UIPanel::Battle};
    OffersView<&GMSystem::m_battleScreen> m_offersConsole{this};
    OffersView<&GuideManager::m_battleView> m_offersGuide{this,
                                                          [](BattleController& c) { return c.OfferedGuideView(); }};
    GuideBattleView* OfferedGuideView() const;
    void Bind(Battle& own, Battle* opponent);
    void BindUnitFuncButtons();
    static void BuildUnitFunc(engine::UINode& root);
    // Every command ends the same way: panels closed, idle input, HUD back.
    void AfterCommand(engine::GameObject* panel);
    ::Map* LogicalMap() const;
    void AttachStepper();
    void InitPages();
    void Subscribe();
    void OfferTerrainTips();
    // Step 3 of the end routine without the statistics.
    void EndByKind(int32_t result);
    // The wait for the end request's reply (kEndReplyLimit), then the dialog when none came.
    engine::Routine AwaitEndReply();
    // The own side's record as the load shares it.
    std::shared_ptr<::BattleInfo> OwnInfo() const;
    // Frees the sides of the latest load (after the screen has closed).
    void ReleaseSides();

    // A restart freed the battle root: the screen closes and the sides go after it.
    void LetGoOfFreedScene();

    std::vector<base::Subscription> m_subscriptions;
    std::weak_ptr<const int> m_battleLife;
    std::unique_ptr<BattleGuideView> m_guideView;
    // The shown battle's root, in the game scene while the screen lives on the kept UI root.
    engine::Ref<engine::GameObject> m_root;
};
