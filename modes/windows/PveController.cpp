/*
 * Runs the level window for six battle types, drawing the level and starting its battle. Open
 * clears the previous level with Reset, and SetUp then picks one set-up by battleType. Most
 * set-ups request a map that arrives later in OnLoadedMap, which keeps it in mapInfo, draws
 * monsters, limits and waves, and hands the line-up to editTeam. The dungeon loads no map and
 * works on its own hero and tower lists. A press on fight goes from OnClickFight through the
 * line-up checks to StartFight, which saves the line-up first and then starts or skips the battle.
 * The fight button stays off until mapInfo and editTeam are both ready.
 */
#include "modes/windows/PveController.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <string>
#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "battle/convert/BattleConvert.h"
#include "battle/run/BattleRun.h"
#include "battle/session/BattleSystem.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/map/MapInfo.h"
#include "commerce/BattlePassSystem.h"
#include "commerce/TaskSystem.h"
#include "config/Config.h"
#include "core/GameTime.h"
#include "core/LanguageType.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/Tips.h"
#include "core/ui/TouchWidgets.h"
#include "core/ui/UIManager.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Waits.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/ModeRules.h"
#include "modes/PveMapViews.h"
#include "modes/PveSystem.h"
#include "modes/dungeon/DungenRank.h"
#include "modes/map/PveCameraBlur.h"
#include "modes/windows/LevelWindowParts.h"
#include "modes/windows/PveBranchController.h"
#include "modes/windows/RankRowParts.h"
#include "modes/windows/RankRows.h"
#include "player/Accessors.h"
#include "player/CardSetSystem.h"
#include "player/HeroModel.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/panels/EditTeam.h"
#include "pvp/panels/RankSources.h"
#include "pvp/panels/SeasonRewards.h"
#include "screens/common/MailTo.h"
#include "screens/heroes/InfoHeroController.h"
#include "screens/heroes/InfoTowerController.h"
#include "screens/heroes/ScreenParts.h"
#include "screens/pokedex/PokedexInfoButton.h"
#include "tutorial/GuideManager.h"

namespace {

using table::BattleType;

// The dungeon's battle type number doubles as the key of its season: the season lookup and both
// reward footer calls take it.
constexpr int32_t kDungenSeason = static_cast<int32_t>(BattleType::Dungen);
// A season that ends within this many seconds asks before a dungeon battle starts.
constexpr int64_t kSeasonEndWarning = 120;
constexpr const char* kEndlessWaves = "\xE2\x88\x9E";  // the infinity sign

using accessors::LoadedPlayer;
using accessors::Tables;

using screenparts::SetShown;
using screenparts::SetText;

bool Is(int32_t type, BattleType t) { return type == static_cast<int32_t>(t); }

using accessors::TipsNormalText;

// The map's table limit ids in order (empty without that limit).
const LimitInfo* TableLimit(const MapInfo& map) {
    // The returned pointer leads into the map itself, so it is good only while that map lives.
    // Callers use it within one call and do not store it.
    auto it = map.MapLimitInfos.LimitDataDic.find(EnumLimitType::ConfigTableLimit);
    return it == map.MapLimitInfos.LimitDataDic.end() ? nullptr : &it->second;
}

// Limit parameters are stored as fixed-point numbers but name table rows, hence the cast to an
// integer id. An id without a row is logged and gives null; callers leave it out before they count
// cells, so three ids with one unknown make two icons and no gap.
const table::MapLimitDefine* LimitRow(Fix64 para) {
    const table::Config* config = Tables();
    const int32_t id = static_cast<int32_t>(para);
    const table::MapLimitDefine* row = config ? config->GetMapLimitByID(id) : nullptr;
    if (!row) base::LogWarning(base::Format("level window: map limit {0} has no row: not shown", id));
    return row;
}

// A child's component of the template's parent by child index (the template is child 0).
template <class T>
T* Item(T* prefab, int32_t i) {
    // Looks a copy up by its position, so ClonePrefab must have run with a count above i first. An
    // index past the last child gives null, as does a child without the component, and callers
    // skip such cells.
    if (!prefab || !prefab->transform()->parent()) return nullptr;
    engine::Transform* parent = prefab->transform()->parent();
    return i < parent->childCount() ? parent->GetChild(i)->gameObject()->template GetComponent<T>() : nullptr;
}

// The end of the player's dungeon season (0 without one).
int64_t DungenSeasonEnd() {
    // With no player or personal data the result is 0, which puts the end far in the past: the
    // time left then comes out negative in OnClickDungenFight, and the question is asked before
    // the battle starts.
    const PlayerModel* player = LoadedPlayer();
    if (!player || !player->playerData || !player->playerData->personal()) return 0;
    return modes::SeasonOf(*player->playerData->personal(), kDungenSeason).end_time();
}

void AddDailyTaskPoint(EnumDailyTaskType kind) {
    // One event counts in two places, the daily tasks and the battle pass. Each system is tested
    // on its own, so one that is absent does not keep the point from the other.
    if (TaskSystem::Instance) TaskSystem::Instance->AddDailyTaskPoint(kind, 1);
    if (BattlePassSystem::Instance) BattlePassSystem::Instance->AddDailyTaskPoint(kind, 1);
}

}  // namespace

PveController::PveController() = default;
PveController::~PveController() = default;

// ---- template ----------------------------------------------------------------------------------

void PveController::Build(engine::UINode& root) {
    // Opened over the campaign map, which blurs behind it.
    root.Add<PveCameraBlur>();
    root.Image("Bg", "common_bg").Stretch();
    engine::UINode window = root.Child("Window").Stretch();
    engine::UINode info = window.Child("Obj_Info").Size(600, 200).Pos(-300, 300);
    info.Text("NameText").Size(400, 50);
    info.Child("StarGo").Size(150, 40).Pos(0, -50).Image("Done", "icon_star").Size(40, 40);
    info.Child("CupGo").Size(150, 40).Pos(0, -50).Image("Done", "icon_cup").Size(40, 40);
    info.Child("DifficultGo").Size(80, 80).Pos(220, 0).Image("Icon").Size(80, 80);
    window.Child("WaveGo").Size(160, 40).Pos(-500, 180).Text("Count").Size(120, 40);
    engine::UINode monsters = window.Child("MonsterGo").Size(600, 100).Pos(-300, 120);
    // A cell that gets cloned needs a parent of its own. Item finds the copies by child index with
    // the template as child 0, so another node placed before the cell would shift each index by
    // one.
    engine::UINode monsterList = monsters.Child("List").Size(600, 100);
    LayCellsInRow(monsterList);
    engine::UINode icon = monsterList.Image("Icon").Size(80, 80);
    icon.Add<engine::Button>();
    // This sits on the cell itself because ShowMap fetches it from each copied icon's game object
    // to tell it which monster to open.
    icon.Add<PokedexInfoButton>();
    engine::UINode small = window.Child("SmallLimitGo").Size(400, 60).Pos(-300, 40);
    LayCellsInRow(small);
    small.Image("Icon").Size(50, 50);
    window.Button("LimitButton", "btn_limit").Size(80, 80).Pos(-50, 40);
    engine::UINode big = window.Child("BigLimitNode").Size(600, 400).Pos(300, 0);
    engine::UINode bigIcon = big.Child("List").Size(600, 400).Child("Icon").Size(560, 90);
    // The chain above ends at the cell, not at the list, so CommonIcon lands on the node that is
    // cloned. Its three fields are pointed at the cell's own children here, and OnClickBigLimit
    // later fills them through Init.
    auto* common = bigIcon.Add<CommonIcon>();
    common->m_image_icon = bigIcon.Image("Icon").Size(80, 80).Pos(-220, 0).Get<engine::Image>();
    common->m_text_name = bigIcon.Text("Name").Size(300, 36).Pos(40, 20).Get<engine::Text>();
    common->m_text_info = bigIcon.Text("Desc").Size(300, 36).Pos(40, -20).Get<engine::Text>();
    window.Button("VideoButton", "btn_video").Size(80, 80).Pos(50, 40);
    engine::UINode video = window.Child("VideoNode").Size(800, 500).Pos(300, 0);
    video.Image("NoVideo").Size(300, 100);
    engine::UINode rows = video.Child("Rows").Size(780, 400);
    auto* column = rows.Add<engine::VerticalLayoutGroup>();
    // Both expand flags are off so that the replay rows keep their own size and stack up, where a
    // short list would otherwise be spread over the whole column.
    column->childForceExpandWidth = false;
    column->childForceExpandHeight = false;
    engine::UINode row = rows.Child("Row");
    PveRank::Build(row);
    engine::UINode report = video.Child("VideoReport").Size(400, 300);
    ::VideoReport::Build(report);
    report.Add<::VideoReport>();
    video.Button("ReplayButton", "btn_blue", "UI_Replay").Size(160, 60).Pos(-100, -220);
    // MailTo has to be on the button's own node: ShowDetail looks it up there and fills in the
    // player and the battle log of the selected row.
    video.Button("ReportButton", "btn_red", "UI_Report").Size(160, 60).Pos(100, -220).Add<MailTo>();
    window.Child("Hor").Size(300, 100).Pos(450, -300).Button("ButtonFight", "btn_yellow", "UI_Fight").Size(220, 90);
    window.Button("CloseButton", "btn_close").Size(80, 80).Pos(580, 320);
    window.Child("MapFactory").Add<MiniMapFactory>();
    window.Child("MiniMapBorn").Size(400, 300).Pos(-300, -100).Child("Rotate").Add<ModelTouch>();
    window.Image("Obj_Loading", "icon_loading").Size(100, 100).Pos(-300, -100);
    engine::UINode need = window.Child("Obj_NeedLv").Size(500, 120).Pos(-300, -280);
    need.Text("NeedHeroLv").Size(100, 30).Pos(-180, 20);
    need.Text("NeedRuneLv").Size(100, 30).Pos(-60, 20);
    need.Text("NeedTowerLv").Size(100, 30).Pos(60, 20);
    need.Text("NeedWeaponValue").Size(100, 30).Pos(180, 20);
    need.Text("MyHeroLv").Size(100, 30).Pos(-180, -20);
    need.Text("MyRuneLv").Size(100, 30).Pos(-60, -20);
    need.Text("MyTowerLv").Size(100, 30).Pos(60, -20);
    need.Text("MyWeaponValue").Size(100, 30).Pos(180, -20);
    window.Button("Obj_ButtonMap", "btn_map").Size(80, 80).Pos(-550, -300);
    // The requirement block, the ladder hint and the endless hint occupy the same spot near the
    // bottom. Reset hides all three and a set-up shows at most one of them, so a new mode that
    // showed two would draw them over each other.
    window.Image("Obj_SuggestLadder", "ladder_suggest").Size(300, 80).Pos(-300, -280);
    window.Image("EndlessSuggestGo", "endless_suggest").Size(300, 80).Pos(-300, -280);
    window.Button("EndlessRankButton", "btn_rank").Size(80, 80).Pos(150, 40);
    engine::UINode branch = window.Child("BranchRankGo").Size(800, 560).Pos(300, 0);
    engine::UINode section = branch.Child("PveBranch").Size(800, 560);
    PveBranch::Build(section);
    EditTeam::Build(window);
    engine::UINode dungen = window.Child("TeamDungenGo").Size(900, 520).Pos(300, -50);
    engine::UINode main = dungen.Child("Main").Size(130, 130).Pos(-380, 160);
    EditTeamHero::Build(main);
    engine::UINode dungenHeroes = dungen.Child("Heroes").Size(700, 150).Pos(80, 160);
    LayCellsInRow(dungenHeroes);
    engine::UINode heroCell = dungenHeroes.Child("Cell").Size(110, 110);
    EditTeamHero::Build(heroCell);
    engine::UINode dungenTowers = dungen.Child("Towers").Size(880, 150).Pos(0, -60);
    LayCellsInRow(dungenTowers);
    engine::UINode towerCell = dungenTowers.Child("Cell").Size(110, 130);
    EditTeamTower::Build(towerCell);
    window.Image("DungenRewardGo", "dungen_reward").Size(300, 80).Pos(-300, 40);
    engine::UINode dungenBlock = window.Child("PrepareDungen").Size(400, 300).Pos(-300, -100);
    ::PrepareDungen::Build(dungenBlock);
    // Shares its position with EndlessRankButton. This works because the endless set-up shows one,
    // the dungeon set-up the other, and Reset hides both beforehand.
    window.Button("DungenRankButton", "btn_rank").Size(80, 80).Pos(150, 40);
    engine::UINode rank = window.Child("DungenRankGo").Size(800, 560).Pos(300, 0);
    engine::UINode list = rank.List("List").Size(780, 420).Pos(0, 40);
    engine::UINode clone = list.ListTemplate("Clone", DungenRank::Height);
    DungenRank::Build(clone);
    rank.Image("NoRecords").Size(300, 100).Active(false);
    engine::UINode footer = rank.Child("Footer").Size(780, 60).Pos(0, -250);
    SeasonRewards::Build(footer);
}

void PveController::Awake() {
    // The plain pointer is taken once here; the rest of the class tests editTeam for null before
    // using it, since the slot may be empty.
    editTeam = m_edit_team.get();
    if (FightButton) FightButton->onClick.AddListener([this] { OnClickFight(); }, Life());
    if (VideoButton) VideoButton->onClick.AddListener([this] { OnClickVideo(); }, Life());
    if (CloseButton) CloseButton->onClick.AddListener([this] { UIManager::Close(this); }, Life());
    if (LimitButton) LimitButton->onClick.AddListener([this] { OnClickBigLimit(); }, Life());
    if (EndlessRankButton)
        EndlessRankButton->onClick.AddListener([this] { SetShown(BranchRankGo.get(), true); }, Life());
    if (DungenRankButton) DungenRankButton->onClick.AddListener([this] { SetShown(DungenRankGo.get(), true); }, Life());
    // The whole reward row is laid out once for the window's life. The player's own rank is not
    // known yet; OnDungenDataChanged passes it in with each change of the rank data.
    if (DungenSeasonRewards) DungenSeasonRewards->InitAllRewards(kDungenSeason, -1);
    // Ranks are fetched at the first press of the video button, so until then the bare template
    // row must not be seen.
    SetShown(VideoRow.get(), false);
}

void PveController::OnBranchSeasonReset() {
    // Runs the endless set-up again in place, without Reset: panels that are open stay open while
    // the name, map and rank are asked for anew. The type test matters because the same window may
    // be showing another mode when the season turns.
    if (UIManager::IsOpened(UIPanel::Pve) && Is(battleType, BattleType::Endless)) SetUpEndless();
}

// ---- open --------------------------------------------------------------------------------------

void PveController::Open() {
    UIModelController::Open();
    // Must come before SetUp: it copies the battle type that SetUp switches on, and it hides the
    // parts of other modes that a set-up does not touch itself.
    Reset();
    if (!SetUp()) {
        base::LogWarning("level window: the open's arguments name no level: the window opens empty, with no fight");
        // Clearing the row makes StartFight return early for check point modes. No map was
        // requested on this path either, so the button below is switched off.
        checkPointDefine = nullptr;
    }
    // A fight needs the level's map and the line-up drawn from it: until the map has loaded the
    // button takes no press (a press would do nothing), so a finger waits for it as for any other.
    const bool ready = Is(battleType, BattleType::Dungen) || (mapInfo && editTeam && editTeam->Inited());
    // A daily zone delivers its map inside SetUp, so it is ready by now. For a map that comes
    // later the button goes off here and OnLoadedMap turns it on. The dungeon needs no map and is
    // ready at once.
    if (FightButton) FightButton->SetInteractable(ready);
}

void PveController::Close() {
    UIModelController::Close();
    if (ModelTouch_Rotate) ModelTouch_Rotate->SetEnabled(false);
}

void PveController::OnPopUp() {
    UIModelController::OnPopUp();
    // Levels may have changed in a window opened above this one. Before the map has arrived the
    // editor has no line-up to redraw, hence the test.
    if (editTeam && editTeam->Inited()) {
        editTeam->RefreshTowerLv();
        editTeam->Refresh();
    }
}

void PveController::Reset() {
    // The mode is copied from the arguments once per open, and the mode checks in this class read
    // the copy.
    battleType = static_cast<int32_t>(args.type);
    // Hides whatever belongs to single modes, while the second group below is shown as the common
    // ground. A set-up then only states how its mode differs, so a new mode-specific part must be
    // added to one of these lists or it will linger into the next open.
    for (engine::GameObject* go : {BigLimitNode.get(), VideoNode.get(), BranchRankGo.get(), DifficultGo.get(),
                                   Obj_SuggestLadder.get(), Obj_NeedLv.get(), EndlessSuggestGo.get(),
                                   SmallLimitGo.get(), TeamDungenGo.get(), DungenRewardGo.get(), DungenRankGo.get()})
        SetShown(go, false);
    for (engine::Component* c :
         std::initializer_list<engine::Component*>{VideoButton.get(), VideoReport.get(), EndlessRankButton.get(),
                                                   PrepareDungen.get(), DungenRankButton.get()})
        SetShown(c, false);
    for (engine::GameObject* go :
         {Obj_Info.get(), Obj_ButtonMap.get(), Obj_Loading.get(), TeamGo.get(), MonsterGo.get(), WaveGo.get()})
        SetShown(go, true);
    // Both lists are built at the first press and then kept. They belong to one level, so the
    // flags have to fall with each open, or the next level would show the limits and replays of
    // the last.
    initBigLimit = false;
    initVideo = false;
    // The line-up editor still holds the last open's team and map until this open's map has come.
    if (editTeam) editTeam->Clear();
    // Dropped after the editor is cleared, because OnLoadedMap handed the editor a plain pointer
    // into this map. The other way round the editor would for a moment point at freed memory.
    mapInfo = nullptr;
    checkPointDefine = nullptr;
    climbingTowerId = 0;
    if (ModelTouch_Rotate) ModelTouch_Rotate->SetEnabled(false);
}

// True means that the arguments named a level, not that its map is there: most set-ups return
// while the map is still loading. Each false return comes before a map is requested.
bool PveController::SetUp() {
    switch (static_cast<BattleType>(battleType)) {
        case BattleType::Pve: return SetUpPve();
        case BattleType::Endless: return SetUpEndless();
        case BattleType::DailyZone: return SetUpDailyZone();
        case BattleType::EndlessLadder: return SetUpLadder();
        case BattleType::Dungen: SetUpDungen(); return true;
        case BattleType::ClimbingTower: return SetUpClimbingTower();
        default: return true;  // Invade, Pvp and Museum have no set-up of their own
    }
}

void PveController::ShowRequirements(int32_t hero, int32_t rune, int32_t tower, int32_t weapon, bool all) {
    // All four needs are stored even when all is false, because Update compares against these
    // fields. The flag only decides whether the rune and weapon texts are written as well.
    NeedHeroLv = hero;
    NeedRuneLv = rune;
    NeedTowerLv = tower;
    NeedWeaponValue = weapon;
    SetText(Text_NeedHeroLv.get(), std::to_string(hero));
    SetText(Text_NeedTowerLv.get(), std::to_string(tower));
    if (!all) return;
    SetText(NeedRuneLvText.get(), std::to_string(rune));
    SetText(NeedWeaponValueText.get(), std::to_string(weapon) + "%");
}

namespace {

// An open without a check point returns null silently, while an id missing from the table is
// logged, since that points to data that does not match. The row belongs to the loaded tables and
// is not copied.
const table::CheckPointDefine* CheckPointOf(std::optional<int32_t> checkPoint) {
    const table::Config* config = Tables();
    if (!checkPoint || !config) return nullptr;
    const int32_t id = *checkPoint;
    const table::CheckPointDefine* row = config->GetCheckPointByid(id);
    if (!row) base::LogWarning(base::Format("level window: check point {0} has no row", id));
    return row;
}

// Reset leaves the star and the cup alone, so a mode without them has to call this, or the marks
// of an earlier campaign level would still be showing.
void HideMarks(PveController& w) {
    for (engine::GameObject* go : {w.StarGo.get(), w.CupGo.get(), w.StarDoneGo.get(), w.CupDoneGo.get()})
        SetShown(go, false);
}

}  // namespace

bool PveController::SetUpPve() {
    SetShown(MiniMapBorn.get(), true);
    checkPointDefine = CheckPointOf(args.checkPoint);
    if (!checkPointDefine) return false;
    const table::CheckPointDefine& row = *checkPointDefine;
    const PlayerModel* player = LoadedPlayer();
    // Player values are appended with "&" alone, so the table's address is expected to have begun
    // its query already. Player 42 adds "&uid=42" and so on; with no player loaded only the
    // language is added. OnClickVideo opens the result.
    videoUrl = row.Video;
    if (player) {
        videoUrl += "&uid=" + UrlQueryValue(std::to_string(player->m_player_id));
        videoUrl += "&nickname=" + UrlQueryValue(player->m_name);
        videoUrl += "&icon=" + UrlQueryValue(std::to_string(player->m_headId));
        videoUrl += "&iconframe=" + UrlQueryValue(std::to_string(player->m_frameId));
    }
    videoUrl += "&language=" + UrlQueryValue(LanguageName(Setting::Language));
    const bool cup = row.is_cup_pve();
    SetShown(VideoButton.get(), !cup);
    SetShown(CupGo.get(), cup);
    SetShown(StarGo.get(), !cup);
    const bool passed = PveSystem::Instance && PveSystem::Instance->IsPassedPve(row.id);
    // Both done marks get the same state. Only one is seen, since either StarGo or CupGo around it
    // has just been hidden.
    SetShown(CupDoneGo.get(), passed);
    SetShown(StarDoneGo.get(), passed);
    SetText(NameText.get(), Corvane::UILocalize::Get(row.Name));
    SetShown(Obj_NeedLv.get(), true);
    ShowRequirements(row.NeedHeroLv, row.NeedRuneLv, row.NeedTowerLv, row.NeedWeaponValue, true);
    SetShown(DifficultGo.get(), true);
    // Sprite numbers run four ahead of the difficulty: a row with Difficult 2 shows "diftg6".
    if (DifficultIcon) DifficultIcon->SetSpriteName("diftg" + std::to_string(row.Difficult + 4));
    LoadLevelMap(row.MapInfo);
    return true;
}

bool PveController::SetUpEndless() {
    SetShown(EndlessRankButton.get(), true);
    SetShown(MiniMapBorn.get(), true);
    SetShown(EndlessSuggestGo.get(), true);
    checkPointDefine = CheckPointOf(args.checkPoint);
    if (!checkPointDefine) return false;
    const table::CheckPointDefine& row = *checkPointDefine;
    HideMarks(*this);
    SetText(NameText.get(), Corvane::UILocalize::Get(row.Name));
    LoadLevelMap(row.MapInfo);
    PveSystem* pve = PveSystem::Instance;
    // The rank is asked for once the row is known, as the request goes by the row's Level, while
    // the rank section below is opened by its id. The two numbers are not interchangeable.
    if (pve) pve->CSGetPveBranchRank(row.Level, 1);
    if (PveBranch) PveBranch->Init(row.id);
    if (pve) {
        // The main screen's branch-top markers follow the season's top. The season section above
        // may have taken the single slot for its own list; it keeps it, the markers follow.
        const int32_t level = row.Level;
        PveSystem::RankLoaded section = std::move(pve->m_action_on_rank_branch_load);
        // The new handler wraps the one moved out of the slot and calls it first, whatever level
        // was loaded; only the marker refresh is limited to this level. It captures the level by
        // value and no window pointer, and looks the main map view up at the time of the call,
        // because that view may be gone by then.
        pve->m_action_on_rank_branch_load = [level, section](int32_t loaded) {
            if (section) section(loaded);
            PveMainMapView* main = PveSystem::Instance ? PveSystem::Instance->MainMapView() : nullptr;
            if (loaded == level && main) main->RefreshBranchIcon();
        };
    }
    return true;
}

bool PveController::SetUpDailyZone() {
    SetShown(MiniMapBorn.get(), true);
    const auto* data = &args.dailyData;
    // A daily zone has no check point: the arguments must bring both the zone data and a map that
    // is already loaded, otherwise the open fails here.
    if (!*data || !(*data)->MapInfo) return false;
    HideMarks(*this);
    const table::Config* config = Tables();
    const table::DailyModeADefine* row =
        config ? config->GetDailyDefine((*data)->DailyZoneId, (*data)->Grade) : nullptr;
    // A missing table row costs only the title. The zone stays playable, since the map comes from
    // the arguments and not from this row.
    SetText(NameText.get(), row ? Corvane::UILocalize::Get(row->Title) : std::string());
    // Normally LoadLevelMap passes the parent along. This path skips it, so the parent is set by
    // hand, and before OnLoadedMap, which builds the mini map at once.
    if (MapFactory) MapFactory->Parent = MiniMapBorn ? MiniMapBorn->transform() : nullptr;
    // The zone's map is already loaded and shared: the window shows it as it is.
    mapInfo = (*data)->MapInfo;
    OnLoadedMap(mapInfo.get());
    return true;
}

bool PveController::SetUpLadder() {
    // The ladder shows no mini map: the place for it is hidden here and OnLoadedMap leaves the
    // drawing out. The map is loaded all the same, because the line-up editor and the fight depend
    // on it.
    SetShown(MiniMapBorn.get(), false);
    SetShown(Obj_Loading.get(), false);
    SetShown(Obj_Info.get(), true);
    SetShown(Obj_ButtonMap.get(), false);
    SetShown(Obj_SuggestLadder.get(), true);
    checkPointDefine = CheckPointOf(args.checkPoint);
    if (!checkPointDefine) return false;
    const table::CheckPointDefine& row = *checkPointDefine;
    HideMarks(*this);
    ShowRequirements(row.NeedHeroLv, row.NeedRuneLv, row.NeedTowerLv, row.NeedWeaponValue, false);
    SetText(NameText.get(), Corvane::UILocalize::Get(row.Name));
    LoadLevelMap(row.MapInfo);
    return true;
}

void PveController::SetUpDungen() {
    SetShown(TeamGo.get(), false);
    SetShown(TeamDungenGo.get(), true);
    SetShown(Obj_ButtonMap.get(), false);
    SetShown(DungenRankButton.get(), true);
    SetShown(WaveGo.get(), true);
    SetText(WaveCount.get(), kEndlessWaves);
    if (MonsterIcon) {
        // The list may still hold several icons from the level shown before. It is cut back to
        // one, which stands for enemies in general, as the dungeon has no map to read monsters
        // from.
        UIManager::ClonePrefab(MonsterIcon->gameObject(), 1);
        MonsterIcon->SetSpriteName("enemy");
    }
    if (PrepareDungen) {
        PrepareDungen->Init();
        SetShown(PrepareDungen.get(), true);
    }
    SetShown(DungenRewardGo.get(), true);
    mainHeroId = 0;
    heroList.clear();
    towerList.clear();
    if (const PlayerModel* player = LoadedPlayer()) {
        std::vector<std::pair<int32_t, int32_t>> byLevel;  // hero id, level, in hero-map order
        // A hero entry without a model counts as level 0 and so sorts to the end. The sort is
        // stable: with heroes 1, 2 and 3 at levels 10, 30 and 30 the order becomes 2, 3, 1.
        for (const auto& [id, hero] : player->m_heroes) byLevel.emplace_back(id, hero ? hero->m_level : 0);
        std::stable_sort(byLevel.begin(), byLevel.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        for (const auto& [id, level] : byLevel) {
            // The first of the sorted heroes becomes the main hero and the others fill the bench;
            // in the example above hero 2 leads and the bench is 3, 1. Id 0 means that nobody is
            // chosen, so it cannot serve as a hero id.
            if (mainHeroId == 0)
                mainHeroId = id;
            else
                heroList.push_back(id);
        }
        for (const auto& [type, tower] : player->m_tower.m_towers) towerList.push_back(type);
    }
    DrawDungen();
    SetText(NameText.get(), Corvane::UILocalize::Get("UI_Dungeons"));
    // The source, its subscription and the list are made at the first dungeon open and then
    // reused; making them again would subscribe a second time. InitRank below runs at each open.
    if (!rankDungenSourceMgr) {
        rankDungenSourceMgr = std::make_shared<RankDungenSourceMgr>();
        m_dungenChanged = rankDungenSourceMgr->onDataChanged.Subscribe([this] { OnDungenDataChanged(); });
        loopListView.view.Init(loopListView2.get(), rankDungenSourceMgr.get());
    }
    loopListView.view.InitRank();
}

bool PveController::SetUpClimbingTower() {
    SetShown(MiniMapBorn.get(), true);
    const table::Config* config = Tables();
    if (!args.climbLevel || !config) return false;
    // The id is stored before the row is looked up and set back to 0 if there is none, so that
    // later steps do not work with a level that does not exist.
    climbingTowerId = *args.climbLevel;
    const table::ClimbingTowerDefine* row = config->GetClimbingTowerByid(climbingTowerId);
    if (!row) {
        base::LogWarning(base::Format("level window: climbing level {0} has no row", climbingTowerId));
        climbingTowerId = 0;
        return false;
    }
    SetShown(VideoButton.get(), true);
    HideMarks(*this);
    SetText(NameText.get(), std::to_string(climbingTowerId));
    SetShown(Obj_NeedLv.get(), true);
    ShowRequirements(row->NeedHeroLv, row->NeedRuneLv, row->NeedTowerLv, row->NeedWeaponValue, true);
    if (MapFactory) MapFactory->Parent = MiniMapBorn ? MiniMapBorn->transform() : nullptr;
    if (!UIManager::Instance) return true;
    // The map can arrive after the window is gone. The reference is checked when the call comes,
    // and a late map is then ignored.
    engine::Ref<PveController> self(this);
    // The merged map lives only for the call: the window keeps its own copy.
    UIManager::Instance->LoadMapInfo(row->MapMap, row->MapMonster, 1, row->MapLimitId, 1, [self](const MapInfo* map) {
        if (PveController* w = self.Get()) w->OnLoadedMap(map);
    });
    return true;
}

void PveController::LoadLevelMap(const std::string& mapName) {
    // Without a map factory nothing is requested: mapInfo stays empty and the fight button stays
    // off.
    if (!MapFactory) return;
    engine::Ref<PveController> self(this);
    MapFactory->InitData(
        mapName,
        [self](const std::shared_ptr<MapInfo>& map) {
            if (PveController* w = self.Get()) w->OnLoadedMap(map.get());
        },
        MiniMapBorn ? MiniMapBorn->transform() : nullptr);
}

// Serves as the key of the endless line-up saved on the device, so loading and saving must both go
// through it; it is 0 when no check point is set.
int32_t PveController::CheckPointId() const { return checkPointDefine ? checkPointDefine->id : 0; }

// ---- the map -----------------------------------------------------------------------------------

void PveController::OnLoadedMap(const MapInfo* map) {
    if (!map) return;
    // A cached or merged map is not the window's to keep: it keeps its own copy.
    if (mapInfo.get() != map) mapInfo = std::shared_ptr<const MapInfo>(map->Clone());
    const MapInfo& shown = *mapInfo;
    ShowMap();
    // Comes after mapInfo is set, since GetCardSet asks that map whether it replaces the hero. The
    // editor receives the window's own copy and not the pointer passed in, which may not outlive
    // this call.
    if (editTeam) editTeam->Init(battleType, &shown, GetCardSet());
    if (!Is(battleType, BattleType::EndlessLadder) && MapFactory)
        MapFactory->InitMiniMap(shown, ModelTouch_Rotate.get());
    SetShown(Obj_Loading.get(), false);
    // From here mapInfo is set and the editor has been started, the two things OnClickFight asks
    // for.
    if (FightButton) FightButton->SetInteractable(true);
}

void PveController::ShowMap() {
    const table::Config* config = Tables();
    const MapInfo* map = mapInfo.get();
    if (!config || !map) return;
    // Monsters: the first of each picture, encyclopedia monsters only.
    std::vector<const table::MonsterDefine*> listed;
    if (map->MapEnemyInfos)
        for (const SheetInfo& sheet : map->MapEnemyInfos->EnemyInfoList)
            for (int32_t id : sheet.MonsterID) {
                const table::MonsterDefine* row = config->GetMonsterByid(id);
                if (!row || row->PokexdexId == 0) continue;
                // The picture decides and not the id: three monsters with pictures A, B and A give
                // two cells. The cell for A opens the encyclopedia entry of the first of the two,
                // because that row was kept.
                const bool seen = std::any_of(listed.begin(), listed.end(),
                                              [row](const table::MonsterDefine* m) { return m->Icon == row->Icon; });
                if (!seen) listed.push_back(row);
            }
    if (MonsterIcon) {
        UIManager::ClonePrefab(MonsterIcon->gameObject(), static_cast<int32_t>(listed.size()));
        const PlayerSystem* players = PlayerSystem::Instance;
        for (size_t i = 0; i < listed.size(); ++i) {
            engine::Image* icon = Item(MonsterIcon.get(), static_cast<int32_t>(i));
            if (!icon) continue;
            const int64_t id = listed[i]->PokexdexId;
            auto met = players ? players->PokedexDic.find(id) : decltype(players->PokedexDic.end()){};
            // The system is tested first, so the empty iterator made for a missing system is not
            // compared. A monster not yet met, or stored with 0, shows the general "enemy"
            // picture.
            const bool known = players && met != players->PokedexDic.end() && met->second != 0;
            icon->SetSpriteName(known ? listed[i]->Icon : std::string("enemy"));
            if (auto* button = icon->gameObject()->GetComponent<PokedexInfoButton>())
                button->Init(listed[i]->PokexdexId, true, UIPanel::Pve);
        }
    }
    // Small limits: cup levels of the campaign and the side modes other than the seasons.
    const LimitInfo* limits = TableLimit(*map);
    // True for any mode but the campaign, and inside the campaign for cup levels. The next
    // condition takes the season modes out again, so a daily zone with limits shows the small
    // icons and an ordinary campaign level does not.
    const bool cupOrSide = !Is(battleType, BattleType::Pve) || (checkPointDefine && checkPointDefine->is_cup_pve());
    const bool small = limits && cupOrSide && !Is(battleType, BattleType::Endless) &&
                       !Is(battleType, BattleType::EndlessLadder) && !Is(battleType, BattleType::Dungen);
    SetShown(SmallLimitGo.get(), small);
    if (small && LimitGo) {
        std::vector<const table::MapLimitDefine*> rows;
        for (Fix64 para : limits->LimitPara)
            if (const table::MapLimitDefine* row = LimitRow(para)) rows.push_back(row);
        // Rows are gathered before cloning, so the number of cells matches the limits that have a
        // table row.
        UIManager::ClonePrefab(LimitGo->gameObject(), static_cast<int32_t>(rows.size()));
        for (size_t i = 0; i < rows.size(); ++i)
            if (engine::Image* icon = Item(LimitGo.get(), static_cast<int32_t>(i))) icon->SetSpriteName(rows[i]->Icon);
    }
    // Waves.
    const size_t sheets = map->MapEnemyInfos ? map->MapEnemyInfos->EnemyInfoList.size() : 0;
    if (Is(battleType, BattleType::Endless) || Is(battleType, BattleType::EndlessLadder))
        SetText(WaveCount.get(), kEndlessWaves);
    else
        SetText(WaveCount.get(), std::to_string(sheets));
    // Stands last on purpose: the general branch has just written the number of enemy sheets, and
    // a climbing level shows 1 whatever that number is.
    if (Is(battleType, BattleType::ClimbingTower)) SetText(WaveCount.get(), "1");
}

void PveController::OnClickBigLimit() {
    if (!mapInfo) return;
    // The cells are built at the first press after an open. The flag is also set for a map without
    // limits, so an empty result is not worked out again; a press before the map has come returns
    // earlier and leaves it unset.
    if (!initBigLimit) {
        const LimitInfo* limits = TableLimit(*mapInfo);
        if (limits && BigLimitIcon) {
            std::vector<const table::MapLimitDefine*> rows;
            for (Fix64 para : limits->LimitPara)
                if (const table::MapLimitDefine* row = LimitRow(para)) rows.push_back(row);
            UIManager::ClonePrefab(BigLimitIcon->gameObject(), static_cast<int32_t>(rows.size()));
            for (size_t i = 0; i < rows.size(); ++i)
                if (CommonIcon* icon = Item(BigLimitIcon.get(), static_cast<int32_t>(i)))
                    icon->Init(rows[i]->Icon, Corvane::UILocalize::Get(rows[i]->Name),
                               Corvane::UILocalize::Get(rows[i]->Desc), {}, "");
        }
        initBigLimit = true;
    }
    // The limit panel and the replay panel take the same place on the right, so opening one closes
    // the other; OnClickVideo does the reverse.
    SetShown(VideoNode.get(), false);
    SetShown(BigLimitNode.get(), true);
}

// ---- requirement colours -----------------------------------------------------------------------

void PveController::Update() {
    // Runs each frame, so a change in the line-up shows at once without any event. It works only
    // while the requirement block is switched on, which the campaign and climbing set-ups do.
    if (!editTeam || !editTeam->Inited() || !Obj_NeedLv || !Obj_NeedLv->activeSelf()) return;
    static constexpr engine::Color kReached{0.6862745f, 1, 0, 1};
    static constexpr engine::Color kShort{1, 0, 0, 1};
    auto show = [](engine::Text* text, int32_t value, int32_t need, const std::string& suffix) {
        if (!text) return;
        text->SetText(std::to_string(value) + suffix);
        // Reaching the need exactly counts: 30 against 30 is green, 29 against 30 is red.
        text->color = value >= need ? kReached : kShort;
    };
    show(MyHeroLvText.get(), editTeam->GetHeroLv(), NeedHeroLv, "");
    show(MyRuneLvText.get(), EditTeam::GetRuneAverageLv(), NeedRuneLv, "");
    show(MyTowerLvText.get(), editTeam->GetTowerAverageLv(), NeedTowerLv, "");
    show(MyWeaponValueText.get(), editTeam->GetWeaponAverageValue(), NeedWeaponValue, "%");
}

// ---- line-ups ----------------------------------------------------------------------------------

std::shared_ptr<CardSetModel> PveController::GetCardSet() const {
    CardSetSystem* sets = CardSetSystem::Instance;
    if (Is(battleType, BattleType::Endless)) {
        // An endless level prefers the line-up saved on the device for that very check point.
        // Without one it starts from a copy of the branch line-up.
        if (SaveManager::Instance)
            if (std::optional<CardSetSave> saved = SaveManager::Instance->GetEndlessCardSet(CheckPointId()))
                return std::make_shared<CardSetModel>(1, saved->heros, saved->towers);
        return sets ? sets->CopyCardSetBranch() : nullptr;
    }
    if (!sets) return nullptr;
    const table::Config* config = Tables();
    // A map that replaces the hero uses the separate Assistant line-up, so playing such a level
    // leaves the player's Default one alone. With no map yet the answer is Default.
    const bool assistant = mapInfo && config && mapInfo->IsReplaceHero(*config);
    return sets->GetCardSet(assistant ? CardSetType::Assistant : CardSetType::Default);
}

void PveController::SaveCardSet() {
    if (!editTeam) return;
    std::shared_ptr<CardSetModel> set = editTeam->GetNowCardSet();
    CardSetSystem* sets = CardSetSystem::Instance;
    if (Is(battleType, BattleType::Endless)) {
        if (SaveManager::Instance)
            SaveManager::Instance->SetEndlessCardSet(CheckPointId(), CardSetSave{set->m_heros, set->m_towers});
        // An endless line-up is kept on the device and as the branch line-up, and the method
        // returns here: it does not reach the Default set, nor is it sent with CSRefreshCardSet.
        if (sets) sets->m_card_set_branch = set;
        return;
    }
    // When saving, the hero in the team decides the slot: a team led by the guide hero goes to
    // Assistant, any other to Default.
    const bool guideHero = editTeam->teamData && editTeam->teamData->HeroId == EditTeam::kGuideHero;
    const CardSetType number = guideHero ? CardSetType::Assistant : CardSetType::Default;
    if (!sets) return;
    sets->SetCardSet(set, number);
    // The set is shared and not copied, so its number has to be right before it is sent on the
    // next line.
    set->m_number = static_cast<int32_t>(number);
    sets->CSRefreshCardSet(*set);
}

// ---- fight -------------------------------------------------------------------------------------

void PveController::OnClickFight() {
    if (Is(battleType, BattleType::Dungen)) {
        OnClickDungenFight();
        return;
    }
    if (!editTeam || !mapInfo || !editTeam->Inited()) {
        base::LogWarning("level window: fight pressed before the level's map has loaded: nothing happens");
        return;
    }
    // The checks run from hard to soft. A missing main hero or a locked tower stops the fight,
    // while empty tower or hero slots lead to a question the player may confirm.
    if (editTeam->IsEmptyHeroSlot()) {
        screenparts::TipsRedText(Corvane::UILocalize::Get("Battle_NeedMainHero"));
        return;
    }
    if (editTeam->TowerLocked()) {
        screenparts::TipsRedText(Corvane::UILocalize::Get("ML_Tip_Disable_Tower"));
        return;
    }
    // When both kinds of slot are empty the tower text is shown. The dialog asks only once, and
    // confirming it accepts both gaps.
    const bool towers = editTeam->HasEmptyTowerSlot();
    if (towers || editTeam->HasEmptyGodTowerSlot()) {
        // The dialog may be answered after this window is gone, so its button goes through a
        // checked reference.
        engine::Ref<PveController> self(this);
        UIManager::Open<WinTwoButtonController>({.type = 1,
                                                 .info = towers ? "Battle_NeedTower" : "Battle_NeedOtherHero",
                                                 .ok =
                                                     [self] {
                                                         if (PveController* w = self.Get()) w->StartFight();
                                                     },
                                                 .ok_text = "Battle_Prepare2",
                                                 .cancel_text = "Battle_Prepare1"});
        return;
    }
    StartFight();
}

void PveController::StartFight() {
    // Tested again because the confirm dialog can call this later, when the window may have been
    // reset for another level.
    if (!editTeam || !editTeam->Inited()) return;
    // Saving comes before the start, so the battle and its request read the line-up the player
    // sees in the editor.
    SaveCardSet();
    const table::BattleConfig* config = editTeam->UseConfig();
    // With a fixed configuration the start request takes the branch line-up: it is the edited
    // one, so that the request and the battle agree.
    if (config && CardSetSystem::Instance) CardSetSystem::Instance->m_card_set_branch = editTeam->GetNowCardSet();
    BattleSystem* battles = BattleSystem::Instance;
    switch (static_cast<BattleType>(battleType)) {
        case BattleType::Pve:
        case BattleType::Endless:
        case BattleType::EndlessLadder: {
            if (!checkPointDefine) return;
            // The setting covers the three check point modes in this case. It returns before the
            // daily task points below, so a skipped battle does not count towards them.
            if (Setting::SkipPve) {
                SkipFight(config);
                return;
            }
            // A season level's edited line-up is kept apart from the Default one (on the device and
            // as the branch line-up): it is the one to play and to send.
            const std::shared_ptr<CardSetModel> branch =
                Is(battleType, BattleType::Endless) ? editTeam->GetNowCardSet() : nullptr;
            if (battles) battles->StartBattlePve(*checkPointDefine, config, branch.get());
            if (GuideManager::Instance) GuideManager::Instance->OnClickPveBattle(checkPointDefine->id);
            if (Is(battleType, BattleType::Pve)) {
                AddDailyTaskPoint(EnumDailyTaskType::JoinPveBattle);
                // The difficulty point comes on top of the general one: a campaign battle of
                // Difficult 3 counts for JoinPveBattle and for JoinDifPveBattle. Other
                // difficulties give the general point alone.
                switch (checkPointDefine->Difficult) {
                    case 2: AddDailyTaskPoint(EnumDailyTaskType::JoinNorPveBattle); break;
                    case 3: AddDailyTaskPoint(EnumDailyTaskType::JoinDifPveBattle); break;
                    case 4: AddDailyTaskPoint(EnumDailyTaskType::JoinHellPveBattle); break;
                    default: break;
                }
            } else if (Is(battleType, BattleType::EndlessLadder)) {
                AddDailyTaskPoint(EnumDailyTaskType::JoinEndlessLadderBattle);
            }
            return;
        }
        case BattleType::DailyZone:
            if (battles) battles->StartBattleDailyZone(editTeam->GetNowCardSet().get(), config);
            return;
        case BattleType::ClimbingTower:
            // A climbing level is known by its own id and not by a check point, so it leaves the
            // check point case above untouched.
            if (battles) battles->StartClimbingTower(climbingTowerId, editTeam->GetNowCardSet().get());
            return;
        default: return;
    }
}

void PveController::SkipFight(const table::BattleConfig* config) {
    // The row is used without a test: StartFight, the caller, has already returned if there is
    // none.
    const table::CheckPointDefine& row = *checkPointDefine;
    const int32_t id = row.id;
    // The row decides here and not the window's mode: a Difficult of 0 makes it a branch level.
    // The choice sets both the battle type of the local battle and which end request is sent.
    const bool branch = row.Difficult == 0;
    const std::shared_ptr<CardSetModel> lineUp =
        Is(battleType, BattleType::Endless) && editTeam ? editTeam->GetNowCardSet() : nullptr;
    // The start request goes out first, so the end request at the bottom has a battle to close.
    if (PveSystem::Instance)
        PveSystem::Instance->CSPveBattleStart(id, static_cast<int32_t>(GameTime::GameSystemTime()),
                                              static_cast<BattleType>(battleType), config, "", lineUp.get());
    BattleSystem* battles = BattleSystem::Instance;
    const table::Config* tables = Tables();
    if (battles) {
        battles->m_check_point_battle = &row;
        std::shared_ptr<::BattleInfo> info = battles->GetPlayerBattleInfo(lineUp.get());
        if (info && tables && mapInfo) {
            info->Mode = BattleFunc::GetMode(static_cast<BattleType>(battleType), id);
            info->BattleType = branch ? BattleType::Endless : BattleType::Pve;
            // Cleared before the new run is made. Storing the new run releases the previous
            // skipped one, and m_battle may still point into it; if the run cannot be made, it
            // stays null.
            battles->m_battle = nullptr;
            auto run = BattleRun::Make(
                *tables, BattleRun::SideSetup{.Info = info, .Map = mapInfo, .Inputs = {}, .AI = {}, .Shown = {}});
            if (run) {
                // The window owns the run, and m_battle is only a pointer to a side inside it. The
                // run must therefore be stored in the member, as a local one would be gone when
                // this block ends.
                m_skip_run = std::shared_ptr<BattleRun>(std::move(run).Value());
                battles->m_battle = &m_skip_run->Side();
            } else {
                base::LogError("level window: the skipped battle's side was not made: " + run.Error());
            }
        }
    }
    // The steps after the close use id and branch, taken at the top, and no members of the window.
    UIManager::Close(this);
    if (!PveSystem::Instance) return;
    if (branch)
        PveSystem::Instance->CSPveBranchBattleEnd(id, 2, 100, "");
    else
        PveSystem::Instance->CSPveBattleEnd(id, true, 100, "", 1, true, false);
}

// ---- the dungeon -------------------------------------------------------------------------------

void PveController::DrawDungen() {
    // Draws all three parts anew from mainHeroId, heroList and towerList. The click handlers below
    // change those fields and call this again, so the cells hold no state of their own.
    const PlayerModel* player = LoadedPlayer();
    auto model = [player](int32_t id) -> const HeroModel* {
        if (!player) return nullptr;
        auto it = player->m_heroes.find(id);
        return it == player->m_heroes.end() ? nullptr : it->second.get();
    };
    auto info = [](EditTeamHero* cell) {
        UIManager::Open<InfoHeroController>(
            {.heroId = cell->m_hero_id, .config = nullptr, .locked = false, .onlyClose = true});
    };
    if (DungenMainHeroGo) {
        const HeroModel* main = mainHeroId != 0 ? model(mainHeroId) : nullptr;
        // The main cell is hidden when no hero is chosen and also when the chosen id is no longer
        // among the player's heroes.
        SetShown(DungenMainHeroGo.get(), main != nullptr);
        if (main)
            DungenMainHeroGo->Init(
                *main, [this](EditTeamHero*) { PutBackDungenHero(); }, info, true, true);
    }
    if (DungenHeroCell) {
        UIManager::ClonePrefab(DungenHeroCell->gameObject(), static_cast<int32_t>(heroList.size()));
        for (size_t j = 0; j < heroList.size(); ++j) {
            EditTeamHero* cell = Item(DungenHeroCell.get(), static_cast<int32_t>(j));
            const HeroModel* hero = model(heroList[j]);
            if (cell && hero)
                cell->Init(
                    *hero, [this](EditTeamHero* c) { ChooseDungenHero(c->m_hero_id); }, info, true, false);
        }
    }
    if (DungenTowerCell) {
        UIManager::ClonePrefab(DungenTowerCell->gameObject(), static_cast<int32_t>(towerList.size()));
        for (size_t j = 0; j < towerList.size(); ++j) {
            EditTeamTower* cell = Item(DungenTowerCell.get(), static_cast<int32_t>(j));
            if (!cell) continue;
            auto tower =
                player ? player->m_tower.m_towers.find(towerList[j]) : decltype(player->m_tower.m_towers.end()){};
            // A tower that the player data does not hold is drawn at level 0.
            const int32_t level = player && tower != player->m_tower.m_towers.end() ? tower->second.m_tower_level : 0;
            cell->Init(
                towerList[j], level, [](EditTeamTower*) { TipsNormalText(Corvane::UILocalize::Get("UI_GodCard_Tip")); },
                [](EditTeamTower* c) { UIManager::Open<InfoTowerController>({.towerType = c->m_tower_type}); },
                nullptr);
        }
    }
}

void PveController::ChooseDungenHero(int32_t heroId) {
    // The old main hero goes to the end of the bench before the new one is taken out. With main 5
    // and bench 7, 9, choosing 9 gives main 9 and bench 7, 5. With no main hero nothing is added,
    // so 0 does not get onto the bench.
    if (mainHeroId != 0) heroList.push_back(mainHeroId);
    mainHeroId = heroId;
    auto it = std::find(heroList.begin(), heroList.end(), heroId);
    if (it != heroList.end()) heroList.erase(it);
    DrawDungen();
}

void PveController::PutBackDungenHero() {
    if (mainHeroId != 0) heroList.push_back(mainHeroId);
    // Leaves the place empty with 0, which OnClickDungenFight refuses until another hero is
    // chosen.
    mainHeroId = 0;
    DrawDungen();
}

void PveController::OnDungenDataChanged() {
    const int32_t rows = rankDungenSourceMgr ? rankDungenSourceMgr->GetTotalItemCount() : 0;
    SetShown(DungenNoVideoGo.get(), rows == 0);
    const PveSystem* pve = PveSystem::Instance;
    // Without a loaded rank the footer gets 0 as the player's own rank.
    const int32_t own = pve && pve->DungenRank ? static_cast<int32_t>(pve->DungenRank->my_rank()) : 0;
    if (DungenSeasonRewards) DungenSeasonRewards->Init(kDungenSeason, own, -1);
}

void PveController::OnClickDungenFight() {
    engine::Ref<PveController> self(this);
    // The conditions are tested inside the action, so they use the values at the moment it runs
    // and not at the press. With a battle system present, TryReconnectBattle receives it; the
    // window may be gone by then, hence the reference.
    auto action = [self] {
        PveController* w = self.Get();
        if (!w) return;
        const table::Config* config = Tables();
        const table::CommonDefine* common = config ? config->GetCommon() : nullptr;
        const int64_t energy = accessors::Held(ItemId::Energy);
        // If the common row is missing the cost counts as 0, and the energy test lets the player
        // through.
        if (energy < (common ? common->DungenUsePower : 0)) {
            screenparts::TipsRedText(Corvane::UILocalize::Get("UI_LiverNotEnough"));
            return;
        }
        if (!PveSystem::Instance || PveSystem::Instance->DungenAttackRemain < 1) {
            screenparts::TipsRedText(Corvane::UILocalize::Get("Dungeons_Max"));
            return;
        }
        if (w->mainHeroId == 0) {
            screenparts::TipsRedText(Corvane::UILocalize::Get("Battle_NeedMainHero"));
            return;
        }
        // The id is copied so that the dialog's confirm button can start the battle without the
        // window.
        const int32_t hero = w->mainHeroId;
        auto start = [hero] {
            if (BattleSystem::Instance) BattleSystem::Instance->StartDungenBattle(hero);
        };
        const int64_t left = DungenSeasonEnd() - GameTime::GameSystemTime();
        // Exactly 120 seconds left still starts at once. With 119 left the question names 1
        // minute, as 119 / 60 is rounded down, and with 45 left it names 0.
        if (left >= kSeasonEndWarning) {
            start();
            return;
        }
        // Past the season's end no time is left: the warning says 0 minutes, never a negative
        // count.
        const auto minutes = std::max(0, static_cast<int32_t>(std::floor(static_cast<float>(left) / 60.0f)));
        UIManager::Open<WinTwoButtonController>(
            {.type = 1, .info = Corvane::UILocalize::Get("UI_EndTime", minutes), .ok = start});
    };
    if (BattleSystem::Instance)
        BattleSystem::Instance->TryReconnectBattle(action);
    else
        action();
}

// ---- replays -----------------------------------------------------------------------------------

void PveController::OnClickVideo() {
    SetShown(BigLimitNode.get(), false);
    // The player for the video address lives outside this window in the scene. It is searched for
    // by path at the first press and then remembered; if it is not found, the rank list still
    // opens.
    if (!replayVideoController) {
        engine::GameObject* canvas = engine::GameObject::Find("ReplayVideoObj/ReplayVideoCanvas");
        engine::Transform* root = canvas ? canvas->transform()->Find("VideoRoot") : nullptr;
        replayVideoController = root ? root->gameObject()->GetComponent<ReplayVideoController>() : nullptr;
    }
    if (replayVideoController) {
        replayVideoController->openUrl(videoUrl);
        replayVideoController->Open();
    }
    // The flag is set when the ranks arrive and not here, so a request that got no answer is sent
    // again at the next press.
    if (!initVideo) {
        engine::Ref<PveController> self(this);
        const bool climbing = Is(battleType, BattleType::ClimbingTower);
        const int32_t stage = climbing ? climbingTowerId : checkPointDefine ? checkPointDefine->id : 0;
        if (climbing || checkPointDefine)
            rankrow::FetchStageRanks(climbing, stage, [self](const rankrow::StageRanks* rows) {
                if (PveController* w = self.Get()) w->BuildVideoList(rows);
            });
    }
    SetShown(VideoNode.get(), true);
}

void PveController::BuildVideoList(const std::vector<std::shared_ptr<SprotoType::pvp::PveRank>>* rows) {
    initVideo = true;
    // Rows are shown newest first, so the first row, selected at the end, is the latest replay.
    const rankrow::StageRanks sorted = rankrow::NewestFirst(rows);
    if (sorted.empty()) {
        SetShown(NoVideoGo.get(), true);
        for (engine::Component* c :
             std::initializer_list<engine::Component*>{VideoReport.get(), ReplayButton.get(), ReportButton.get()})
            SetShown(c, false);
        SetShown(VideoRows.get(), false);
        return;
    }
    // Stays hidden until a row is selected: ShowDetail shows it again once it has a battle log to
    // play.
    SetShown(ReplayButton.get(), false);
    SetShown(NoVideoGo.get(), false);
    SetShown(VideoRows.get(), true);
    if (!VideoRow) return;
    UIManager::ClonePrefab(VideoRow->gameObject(), static_cast<int32_t>(sorted.size()));
    // The copies are reused between levels, so the collected pointers are gathered afresh to match
    // the new list.
    m_video_rows.clear();
    for (size_t i = 0; i < sorted.size(); ++i) {
        PveRank* row = Item(VideoRow.get(), static_cast<int32_t>(i));
        if (!row) continue;
        row->InitIcon(sorted[i], battleType, [this](PveRank* r) { ShowDetail(r); });
        m_video_rows.push_back(row);
    }
    if (!m_video_rows.empty())
        StartCoroutine(rankrow::SelectFirstRank(m_video_rows, engine::Ref<PveRank>(m_video_rows.front())));
}

void PveController::ShowDetail(PveRank* row) {
    // A rank without a battle log has nothing to show or replay, and the detail of the row
    // selected before stays as it is.
    if (!row || !row->m_rank || !row->m_rank->battle_log()) return;
    const table::Config* config = Tables();
    SprotoType::battle::BattleLog log = *row->m_rank->battle_log();
    std::shared_ptr<const ::BattleInfo> info;
    // Without loaded tables the info stays null and the report is initialised with that.
    if (config) info = BattleConvert::ConvertToBattleInfo(log, *config);
    if (VideoReport) {
        VideoReport->Init(info);
        SetShown(VideoReport.get(), true);
    }
    const SprotoType::player::BasicPlayer* player = row->m_rank->player().get();
    if (ReportButton)
        if (auto* mail = ReportButton->gameObject()->GetComponent<MailTo>()) {
            mail->Type = MailType::ReportVideo;
            mail->SetAttribute({player ? player->name() : "", player ? player->uid() : int64_t{0},
                                row->m_rank->battle_log()->log_id()});
        }
    if (!ReplayButton) return;
    SetShown(ReplayButton.get(), true);
    // One button serves all rows. Without removing the old listeners, a press would also run the
    // replay of each row selected earlier.
    ReplayButton->onClick.RemoveAllListeners();
    auto* image = ReplayButton->gameObject()->GetComponent<engine::Image>();
    // A log recorded under a replay version that does not match cannot be played. The button turns
    // grey and explains this when pressed, and reporting is hidden too.
    if (!rankrow::SameReplayVersion(row->m_rank->battle_log().get())) {
        SetShown(ReportButton.get(), false);
        if (image && UIManager::Instance) UIManager::Instance->GrayTo(image);
        ReplayButton->onClick.AddListener(
            [] { screenparts::TipsRedText(Corvane::UILocalize::Get("Battle_Error_Version_Video")); }, Life());
        return;
    }
    SetShown(ReportButton.get(), true);
    // Undoes the grey that an earlier row may have left on the shared button.
    if (image && UIManager::Instance) UIManager::Instance->GrayBack(image);
    // The row is held by a checked reference, because the listener stays on the button and the row
    // may be gone before the press.
    engine::Ref<PveRank> target(row);
    ReplayButton->onClick.AddListener(
        [target] {
            if (PveRank* r = target.Get()) r->ReplayVideo();
        },
        Life());
}
