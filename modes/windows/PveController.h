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

#include "core/ui/ItemIcon.h"
#include "core/ui/ListWidgets.h"
#include "core/ui/PanelArgs.h"
#include "core/ui/TouchWidgets.h"
#include "core/ui/UIModelController.h"
#include "core/ui/WidgetSupport.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "modes/windows/LevelWindowParts.h"
#include "modes/windows/PveBranchController.h"
#include "modes/windows/RankRows.h"
#include "player/CardSetModel.h"
#include "player/panels/EditTeamCells.h"
#include "protocol/battle/pve_rank.h"
#include "pvp/panels/SeasonRewards.h"

namespace engine {
class UINode;
}  // namespace engine
namespace table {
struct CheckPointDefine;
struct BattleConfig;
}  // namespace table
class XTable;
class MapInfo;
class BattleRun;
class EditTeam;
class RankDungenSourceMgr;

struct PveArgs {
    // "type" (a table::BattleType) and the key of that type.
    std::shared_ptr<XTable> table;
    static constexpr size_t kRequired = 1;
    static constexpr auto Fields() { return std::make_tuple(&PveArgs::table); }
};

class PveController : public ArgsPanel<PveArgs, UIModelController> {
public:
    PveController();
    PveController(const PveController&) = default;
    ~PveController() override;

    engine::Slot<engine::Text> NameText{this, "Obj_Info/NameText"};
    engine::Slot<engine::GameObject> StarGo{this, "Obj_Info/StarGo"};
    engine::Slot<engine::GameObject> StarDoneGo{this, "Obj_Info/StarGo/Done"};
    engine::Slot<engine::GameObject> CupGo{this, "Obj_Info/CupGo"};
    engine::Slot<engine::GameObject> CupDoneGo{this, "Obj_Info/CupGo/Done"};
    engine::Slot<engine::GameObject> DifficultGo{this, "Obj_Info/DifficultGo"};
    engine::Slot<engine::Image> DifficultIcon{this, "Obj_Info/DifficultGo/Icon"};
    engine::Slot<engine::GameObject> WaveGo{this, "WaveGo"};
    engine::Slot<engine::Text> WaveCount{this, "WaveGo/Count"};
    engine::Slot<engine::GameObject> MonsterGo{this, "MonsterGo"};
    engine::Slot<engine::GameObject> MonsterParent{this, "MonsterGo/List"};
    engine::Slot<engine::Image> MonsterIcon{this, "MonsterGo/List/Icon"};
    engine::Slot<engine::GameObject> SmallLimitGo{this, "SmallLimitGo"};
    engine::Slot<engine::Image> LimitGo{this, "SmallLimitGo/Icon"};
    engine::Slot<engine::Button> LimitButton{this, "LimitButton"};
    engine::Slot<engine::GameObject> BigLimitNode{this, "BigLimitNode"};
    engine::Slot<engine::GameObject> BigLimitParent{this, "BigLimitNode/List"};
    engine::Slot<CommonIcon> BigLimitIcon{this, "BigLimitNode/List/Icon"};
    engine::Slot<engine::Button> VideoButton{this, "VideoButton"};
    engine::Slot<engine::GameObject> VideoNode{this, "VideoNode"};
    engine::Slot<engine::GameObject> NoVideoGo{this, "VideoNode/NoVideo"};
    engine::Slot<engine::GameObject> VideoRows{this, "VideoNode/Rows"};
    engine::Slot<PveRank> VideoRow{this, "VideoNode/Rows/Row"};
    engine::Slot<::VideoReport> VideoReport{this, "VideoNode/VideoReport"};
    engine::Slot<engine::Button> ReplayButton{this, "VideoNode/ReplayButton"};
    engine::Slot<engine::Button> ReportButton{this, "VideoNode/ReportButton"};
    engine::Slot<engine::Button> FightButton{this, "FightButton"};
    engine::Slot<engine::Button> CloseButton{this, "CloseButton"};
    engine::Slot<MiniMapFactory> MapFactory{this, "MapFactory"};
    engine::Slot<engine::GameObject> MiniMapBorn{this, "MiniMapBorn"};
    engine::Slot<ModelTouch> ModelTouch_Rotate{this, "MiniMapBorn/Rotate"};
    engine::Slot<engine::GameObject> Obj_Loading{this, "Obj_Loading"};
    engine::Slot<engine::GameObject> Obj_NeedLv{this, "Obj_NeedLv"};
    engine::Slot<engine::Text> Text_NeedHeroLv{this, "Obj_NeedLv/NeedHeroLv"};
    engine::Slot<engine::Text> Text_NeedTowerLv{this, "Obj_NeedLv/NeedTowerLv"};
    engine::Slot<engine::Text> NeedRuneLvText{this, "Obj_NeedLv/NeedRuneLv"};
    engine::Slot<engine::Text> NeedWeaponValueText{this, "Obj_NeedLv/NeedWeaponValue"};
    engine::Slot<engine::Text> MyHeroLvText{this, "Obj_NeedLv/MyHeroLv"};
    engine::Slot<engine::Text> MyRuneLvText{this, "Obj_NeedLv/MyRuneLv"};
    engine::Slot<engine::Text> MyTowerLvText{this, "Obj_NeedLv/MyTowerLv"};
    engine::Slot<engine::Text> MyWeaponValueText{this, "Obj_NeedLv/MyWeaponValue"};
    engine::Slot<engine::GameObject> Obj_Info{this, "Obj_Info"};
    engine::Slot<engine::GameObject> Obj_ButtonMap{this, "Obj_ButtonMap"};
    engine::Slot<engine::GameObject> Obj_SuggestLadder{this, "Obj_SuggestLadder"};
    engine::Slot<engine::GameObject> EndlessSuggestGo{this, "EndlessSuggestGo"};
    engine::Slot<::PveBranch> PveBranch{this, "BranchRankGo/PveBranch"};
    engine::Slot<engine::Button> EndlessRankButton{this, "EndlessRankButton"};
    engine::Slot<engine::GameObject> BranchRankGo{this, "BranchRankGo"};
    engine::Slot<engine::GameObject> TeamGo{this, "Team"};
    engine::Slot<engine::GameObject> TeamDungenGo{this, "TeamDungenGo"};
    engine::Slot<EditTeamHero> DungenMainHeroGo{this, "TeamDungenGo/Main"};
    engine::Slot<EditTeamHero> DungenHeroCell{this, "TeamDungenGo/Heroes/Cell"};
    engine::Slot<EditTeamTower> DungenTowerCell{this, "TeamDungenGo/Towers/Cell"};
    engine::Slot<engine::GameObject> DungenRewardGo{this, "DungenRewardGo"};
    engine::Slot<::PrepareDungen> PrepareDungen{this, "PrepareDungen"};
    engine::Slot<engine::Button> DungenRankButton{this, "DungenRankButton"};
    engine::Slot<engine::GameObject> DungenRankGo{this, "DungenRankGo"};
    engine::Slot<engine::RecycleListView> loopListView2{this, "DungenRankGo/List"};
    engine::Slot<engine::GameObject> DungenNoVideoGo{this, "DungenRankGo/NoRecords"};
    engine::Slot<SeasonRewards> DungenSeasonRewards{this, "DungenRankGo/Footer"};

    // ---- the open's state ----
    int32_t battleType = 0;
    const table::CheckPointDefine* checkPointDefine = nullptr;
    int32_t climbingTowerId = 0;
    // The level's map once loaded (the window's own copy, or the daily zone's shared map).
    std::shared_ptr<const MapInfo> mapInfo;
    int32_t NeedHeroLv = 0;
    int32_t NeedRuneLv = 0;
    int32_t NeedTowerLv = 0;
    int32_t NeedWeaponValue = 0;
    bool initBigLimit = false;
    bool initVideo = false;
    std::string videoUrl;
    int32_t mainHeroId = 0;
    std::vector<int32_t> heroList;
    std::vector<int32_t> towerList;

    // ---- kept for the panel's life ----
    EditTeam* editTeam = nullptr;
    ReplayVideoController* replayVideoController = nullptr;
    struct RankList {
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

    void OnLoadedMap(const MapInfo* map);
    void OnClickFight();
    void StartFight();
    void OnClickVideo();
    void OnClickBigLimit();
    void ShowDetail(PveRank* row);
    std::shared_ptr<CardSetModel> GetCardSet() const;
    void SaveCardSet();
    // The dungeon's picks.
    void ChooseDungenHero(int32_t heroId);
    void PutBackDungenHero();
    void OnClickDungenFight();

    static void Build(engine::UINode& root);

protected:
    void Awake() override;
    void Update() override;

private:
    void Reset();
    bool SetUp();
    bool SetUpPve();
    bool SetUpEndless();
    bool SetUpDailyZone();
    bool SetUpLadder();
    void SetUpDungen();
    bool SetUpClimbingTower();
    void ShowRequirements(int32_t hero, int32_t rune, int32_t tower, int32_t weapon, bool all);
    void ShowMap();
    void DrawDungen();
    void BuildVideoList(const std::vector<std::shared_ptr<SprotoType::pvp::PveRank>>* rows);
    engine::Routine SelectFirstRank(engine::Ref<PveRank> row);
    void OnDungenDataChanged();
    void SkipFight(const table::BattleConfig* config);
    int32_t CheckPointId() const;

    std::vector<PveRank*> m_video_rows;
    WidgetSubscription m_dungenChanged;
    // The map of a Pve, Endless or ladder level as the preview factory delivered it.
    std::string m_map_name;
};
