/*
 * Declares the controller whose slots tie the objects of one window to typed members and whose
 * fields hold what a single open needs. The mode-specific set-ups fill that state from the panel's
 * arguments, the map arrives separately through OnLoadedMap, and the fight methods read the
 * result. Fields fall into two lifetimes, those of one open and those of the whole panel, and a
 * new field has to be put with the right group. Two change handlers, one for the branch season and
 * one for the dungeon data, can run while the window is up, so they have to cope with whatever
 * mode is showing.
 */
#pragma once
// The level window (Pve): the last window before a battle of a PvE-like mode (campaign check
// points, season levels, daily zones, the endless ladder, the card dungeon, the climbing tower):
// the level's name, marks and difficulty, the map preview, the monsters, the map limits, the wave
// count, the line-up requirements and the line-up editor; the recorded runs with their replays;
// for the dungeon a hero picker, the tower list and the season rank instead of the editor. Its
// fight button checks the line-up and hands over to the battle starter.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "battle/view/render/MiniMapFactory.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/ListWidgets.h"
#include "core/ui/PanelArgs.h"
#include "core/ui/PanelLinks.h"
#include "core/ui/TouchWidgets.h"
#include "core/ui/UIModelController.h"
#include "core/ui/WidgetSupport.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "modes/PvePanelArgs.h"
#include "modes/PveSystem.h"
#include "modes/windows/LevelWindowParts.h"
#include "modes/windows/PveBranchController.h"
#include "modes/windows/RankRows.h"
#include "player/CardSetModel.h"
#include "player/panels/EditTeam.h"
#include "protocol/battle/pve_rank.h"
#include "pvp/panels/SeasonRewards.h"

namespace engine {
class UINode;
}  // namespace engine
namespace table {
struct CheckPointDefine;
struct BattleConfig;
}  // namespace table
// Forward declarations are enough here because the header holds these types only through pointers
// and shared_ptr. Code that looks inside them has to include their own headers.
class MapInfo;
class BattleRun;
class RankDungenSourceMgr;

class PveController : public ArgsPanel<PveArgs, UIModelController> {
public:
    PveController();
    // A defaulted copy runs each member's copy constructor, and the default initialisers below,
    // such as {this, "Window/CloseButton"}, are not applied again. A new member must therefore be
    // copyable, or this constructor becomes deleted.
    PveController(const PveController&) = default;

    // The line-up editor lives on the window object ("Window").
    engine::Slot<EditTeam> m_edit_team{this, "Window"};
    ~PveController() override;

    // Each slot names its object by a path that has to match the tree made by Build. Renaming a
    // parent node changes the path of every slot below it: Obj_Info, for example, is part of the
    // paths from here to DifficultIcon.
    engine::Slot<engine::Text> NameText{this, "Window/Obj_Info/NameText"};
    engine::Slot<engine::GameObject> StarGo{this, "Window/Obj_Info/StarGo"};
    engine::Slot<engine::GameObject> StarDoneGo{this, "Window/Obj_Info/StarGo/Done"};
    engine::Slot<engine::GameObject> CupGo{this, "Window/Obj_Info/CupGo"};
    engine::Slot<engine::GameObject> CupDoneGo{this, "Window/Obj_Info/CupGo/Done"};
    engine::Slot<engine::GameObject> DifficultGo{this, "Window/Obj_Info/DifficultGo"};
    engine::Slot<engine::Image> DifficultIcon{this, "Window/Obj_Info/DifficultGo/Icon"};
    engine::Slot<engine::GameObject> WaveGo{this, "Window/WaveGo"};
    engine::Slot<engine::Text> WaveCount{this, "Window/WaveGo/Count"};
    engine::Slot<engine::GameObject> MonsterGo{this, "Window/MonsterGo"};
    engine::Slot<engine::GameObject> MonsterParent{this, "Window/MonsterGo/List"};
    engine::Slot<engine::Image> MonsterIcon{this, "Window/MonsterGo/List/Icon"};
    engine::Slot<engine::GameObject> SmallLimitGo{this, "Window/SmallLimitGo"};
    engine::Slot<engine::Image> LimitGo{this, "Window/SmallLimitGo/Icon"};
    engine::Slot<engine::Button> LimitButton{this, "Window/LimitButton"};
    engine::Slot<engine::GameObject> BigLimitNode{this, "Window/BigLimitNode"};
    engine::Slot<engine::GameObject> BigLimitParent{this, "Window/BigLimitNode/List"};
    engine::Slot<CommonIcon> BigLimitIcon{this, "Window/BigLimitNode/List/Icon"};
    engine::Slot<engine::Button> VideoButton{this, "Window/VideoButton"};
    engine::Slot<engine::GameObject> VideoNode{this, "Window/VideoNode"};
    engine::Slot<engine::GameObject> NoVideoGo{this, "Window/VideoNode/NoVideo"};
    engine::Slot<engine::GameObject> VideoRows{this, "Window/VideoNode/Rows"};
    engine::Slot<PveRank> VideoRow{this, "Window/VideoNode/Rows/Row"};
    // The leading :: is needed because the member has the same name as its type. Without it the
    // name would change meaning inside the class and the declaration would be rejected. PveBranch
    // and PrepareDungen are written this way for the same reason.
    engine::Slot<::VideoReport> VideoReport{this, "Window/VideoNode/VideoReport"};
    engine::Slot<engine::Button> ReplayButton{this, "Window/VideoNode/ReplayButton"};
    engine::Slot<engine::Button> ReportButton{this, "Window/VideoNode/ReportButton"};
    engine::Slot<engine::Button> FightButton{this, "Window/Hor/ButtonFight"};
    engine::Slot<engine::Button> CloseButton{this, "Window/CloseButton"};
    engine::Slot<MiniMapFactory> MapFactory{this, "Window/MapFactory"};
    engine::Slot<engine::GameObject> MiniMapBorn{this, "Window/MiniMapBorn"};
    engine::Slot<ModelTouch> ModelTouch_Rotate{this, "Window/MiniMapBorn/Rotate"};
    engine::Slot<engine::GameObject> Obj_Loading{this, "Window/Obj_Loading"};
    engine::Slot<engine::GameObject> Obj_NeedLv{this, "Window/Obj_NeedLv"};
    engine::Slot<engine::Text> Text_NeedHeroLv{this, "Window/Obj_NeedLv/NeedHeroLv"};
    engine::Slot<engine::Text> Text_NeedTowerLv{this, "Window/Obj_NeedLv/NeedTowerLv"};
    engine::Slot<engine::Text> NeedRuneLvText{this, "Window/Obj_NeedLv/NeedRuneLv"};
    engine::Slot<engine::Text> NeedWeaponValueText{this, "Window/Obj_NeedLv/NeedWeaponValue"};
    engine::Slot<engine::Text> MyHeroLvText{this, "Window/Obj_NeedLv/MyHeroLv"};
    engine::Slot<engine::Text> MyRuneLvText{this, "Window/Obj_NeedLv/MyRuneLv"};
    engine::Slot<engine::Text> MyTowerLvText{this, "Window/Obj_NeedLv/MyTowerLv"};
    engine::Slot<engine::Text> MyWeaponValueText{this, "Window/Obj_NeedLv/MyWeaponValue"};
    engine::Slot<engine::GameObject> Obj_Info{this, "Window/Obj_Info"};
    engine::Slot<engine::GameObject> Obj_ButtonMap{this, "Window/Obj_ButtonMap"};
    engine::Slot<engine::GameObject> Obj_SuggestLadder{this, "Window/Obj_SuggestLadder"};
    engine::Slot<engine::GameObject> EndlessSuggestGo{this, "Window/EndlessSuggestGo"};
    engine::Slot<::PveBranch> PveBranch{this, "Window/BranchRankGo/PveBranch"};
    engine::Slot<engine::Button> EndlessRankButton{this, "Window/EndlessRankButton"};
    engine::Slot<engine::GameObject> BranchRankGo{this, "Window/BranchRankGo"};
    engine::Slot<engine::GameObject> TeamGo{this, "Window/Team"};
    engine::Slot<engine::GameObject> TeamDungenGo{this, "Window/TeamDungenGo"};
    engine::Slot<EditTeamHero> DungenMainHeroGo{this, "Window/TeamDungenGo/Main"};
    engine::Slot<EditTeamHero> DungenHeroCell{this, "Window/TeamDungenGo/Heroes/Cell"};
    engine::Slot<EditTeamTower> DungenTowerCell{this, "Window/TeamDungenGo/Towers/Cell"};
    engine::Slot<engine::GameObject> DungenRewardGo{this, "Window/DungenRewardGo"};
    engine::Slot<::PrepareDungen> PrepareDungen{this, "Window/PrepareDungen"};
    engine::Slot<engine::Button> DungenRankButton{this, "Window/DungenRankButton"};
    engine::Slot<engine::GameObject> DungenRankGo{this, "Window/DungenRankGo"};
    engine::Slot<engine::RecycleListView> loopListView2{this, "Window/DungenRankGo/List"};
    engine::Slot<engine::GameObject> DungenNoVideoGo{this, "Window/DungenRankGo/NoRecords"};
    engine::Slot<SeasonRewards> DungenSeasonRewards{this, "Window/DungenRankGo/Footer"};

    // ---- the open's state ----
    int32_t battleType = 0;
    // Borrowed pointer to a config row, never to be deleted here. It is null until a set-up finds
    // a row, so modes without a check point have to be handled as well.
    const table::CheckPointDefine* checkPointDefine = nullptr;
    int32_t climbingTowerId = 0;
    // The level's map once loaded (the window's own copy, or the daily zone's shared map).
    std::shared_ptr<const MapInfo> mapInfo;
    // These four follow the order of ShowRequirements (hero, rune, tower, weapon), while the text
    // slots above list tower before rune.
    int32_t NeedHeroLv = 0;
    int32_t NeedRuneLv = 0;
    int32_t NeedTowerLv = 0;
    int32_t NeedWeaponValue = 0;
    // Both flags describe one open. A panel object that is opened again keeps its fields, so a
    // flag left true would speak for the previous level.
    bool initBigLimit = false;
    bool initVideo = false;
    std::string videoUrl;
    int32_t mainHeroId = 0;
    std::vector<int32_t> heroList;
    std::vector<int32_t> towerList;

    // ---- kept for the panel's life ----
    EditTeam* editTeam = nullptr;
    // A plain pointer that starts null and owns nothing.
    ReplayVideoController* replayVideoController = nullptr;
    // Wraps the list view so that the panel's defaulted copy constructor still compiles and no two
    // panels share list state. Copying a RankList gives a fresh, default-built view, and assigning
    // one leaves the target's view exactly as it was.
    struct RankList {
        // Has to be spelled out, because declaring a copy constructor suppresses the implicit
        // default one.
        RankList() = default;
        RankList(const RankList&) {}
        RankList& operator=(const RankList&) { return *this; }
        LoopListView view;
    };
    RankList loopListView;
    std::shared_ptr<RankDungenSourceMgr> rankDungenSourceMgr;
    // The developer skip's battle side, kept while the battle manager points at it.
    std::shared_ptr<BattleRun> m_skip_run;

    void Open() override;
    void Close() override;
    void OnPopUp() override;

    // The raw pointer hands over no ownership. What keeps a map alive for the window is mapInfo,
    // so later code should read that and not store this argument.
    void OnLoadedMap(const MapInfo* map);
    void OnClickFight();
    void StartFight();
    void OnClickVideo();
    void OnClickBigLimit();
    // Takes the row widget, not the protocol record of the same name that BuildVideoList receives.
    void ShowDetail(PveRank* row);
    std::shared_ptr<CardSetModel> GetCardSet() const;
    void SaveCardSet();
    // The dungeon's picks.
    void ChooseDungenHero(int32_t heroId);
    // Takes no id, so which hero goes back is decided from the panel's own picks.
    void PutBackDungenHero();
    void OnClickDungenFight();

    // Static because it lays out the object tree and needs no controller instance. The node names
    // it creates are the other half of the slot paths above.
    static void Build(engine::UINode& root);

protected:
    void Awake() override;
    void Update() override;

private:
    void OnBranchSeasonReset();
    // Being a member, the link to the season signal is made with the panel and ends with it, so
    // the handler is not left registered for a destroyed panel. It is also live outside an open,
    // whenever the panel object exists.
    Follows<&PveSystem::BranchSeasonReseted> m_followsBranchSeason{this, &PveController::OnBranchSeasonReset};
    void Reset();
    // The bool is the only report of whether a set-up worked. SetUpDungen returns nothing, so its
    // caller cannot learn of a failure from the call.
    bool SetUp();
    bool SetUpPve();
    bool SetUpEndless();
    bool SetUpDailyZone();
    bool SetUpLadder();
    void SetUpDungen();
    bool SetUpClimbingTower();
    // All four numbers share one type, so swapped arguments compile silently. ShowRequirements(30,
    // 5, 10, 200, true) means hero 30, rune 5, tower 10 and weapon 200.
    void ShowRequirements(int32_t hero, int32_t rune, int32_t tower, int32_t weapon, bool all);
    void ShowMap();
    void DrawDungen();
    // The list comes by pointer, so null is possible and differs from an empty list. Its elements
    // are protocol records, while the unqualified PveRank in this class is the row widget.
    void BuildVideoList(const std::vector<std::shared_ptr<SprotoType::pvp::PveRank>>* rows);
    void OnDungenDataChanged();
    void SkipFight(const table::BattleConfig* config);
    int32_t CheckPointId() const;
    // The level's map file through the preview factory; its arrival is OnLoadedMap.
    void LoadLevelMap(const std::string& mapName);

    // Borrowed pointers to row widgets. They dangle once the widgets are destroyed, so the two
    // must be cleared together.
    std::vector<PveRank*> m_video_rows;
    // Starts empty, unlike m_followsBranchSeason, and so has to be filled at run time before
    // dungeon changes reach the panel.
    WidgetSubscription m_dungenChanged;
};
