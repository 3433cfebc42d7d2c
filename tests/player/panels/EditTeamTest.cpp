// The line-up editor on the sample tables and the sample player among the real managers: the map's
// limits, the line-up it loads, the grid and reserve cells it draws and the presses on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "battle/sim/map/MapInfo.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "engine/ui/UIBuilder.h"
#include "museum/panels/UpgradeMuseumTech.h"
#include "player/HeroModel.h"
#include "player/TowerModel.h"
#include "player/panels/EditTeam.h"
#include "screens/heroes/HeroScreensFixture.h"

namespace {

using screenstest::kRanger;
using screenstest::kStorm;

// Used on a line-up holding 101 and 301, where only 301 is expected to carry the lock mark.
constexpr int32_t kBanMachines = 1003;  // BanTower: style 3 (machine), towers 301 and 302
constexpr int32_t kUseConfig = 1005;    // hero 1001 at level 5, towers 101, 201, 401
constexpr int32_t kSlotCount = 1009;    // SlotCountLimit 4
constexpr int32_t kReplaceHero = 1014;  // ReplaceHero (the test sets the hero)
// The case table expects this row to leave no god-tower slot at all, which sends the second hero
// of the line-up to the reserve.
constexpr int32_t kBanGodTower = 1018;
// An id the sample tables have no row for. It serves both as a map limit id and as the hero that
// the ReplaceHero row names.
constexpr int32_t kNoRow = 999999;
// Has a hero row in the tables. PlaceThirdHero gives it to the player, while the ReplaceHero limit
// brings it in without that.
constexpr int32_t kGuideHero = 99;

// Each test prepares player, museum or tables first, then calls Init to load a line-up under
// chosen limits. It then reads the outcome from the data through Team() or from the drawn cells
// through Grid(), and presses cells by their path in the scene.
class EditTeamTest : public screenstest::HeroScreensFixture {
protected:
    // The host must be called Host under UIpanel, because every path used below starts with
    // UIRoot/UIpanel/Host. The component is fetched from the object it was built on.
    EditTeamTest() {
        Setting::CloseGuide = true;
        engine::UINode layer(kit.Find("UIRoot/UIpanel"));
        engine::UINode host = layer.Child("Host").Size(1280, 720);
        EditTeam::Build(host);
        kit.Step();
        editor = host.gameObject()->GetComponent<EditTeam>();
    }
    // The flag is static and outlives the fixture, so it is put back to false here. Otherwise
    // tests run later in the same process would start with it set.
    ~EditTeamTest() override { Setting::CloseGuide = false; }

    // Gives write access to the loaded tables so that a test can alter rows in place. The tests
    // make such edits before Init, so that the line-up is loaded with them.
    table::Config& Tables() { return const_cast<table::Config&>(*ResManager::Config); }
    // Sets the first argument of the limit row with this id, for ReplaceHero the hero to put in.
    // An id without a row changes nothing.
    void SetLimitArg(int32_t id, int32_t value) {
        for (table::MapLimitDefine& row : Tables().MapLimit)
            if (row.ID == id) row.ActionArgs1 = Fix64::FromInt64(value);
    }

    // Loads a line-up into the editor under the given limit rows. It may be called again in one
    // test, as the case table does, and each call makes a new map. The editor gets a plain
    // pointer, so the fixture's member keeps the map alive.
    void Init(const std::vector<int32_t>& limits, std::shared_ptr<CardSetModel> lineUp,
              int32_t type = static_cast<int32_t>(table::BattleType::Pve)) {
        map = std::make_unique<MapInfo>();
        // Without ids the dictionary stays empty; there is no entry with an empty list.
        if (!limits.empty()) {
            LimitInfo info;
            info.LimitType = EnumLimitType::ConfigTableLimit;
            // The ids keep the order of the argument, which matters because a later row of a limit
            // type replaces an earlier one.
            for (int32_t id : limits) info.LimitPara.push_back(Fix64::FromInt64(id));
            map->MapLimitInfos.LimitDataDic.insert({EnumLimitType::ConfigTableLimit, info});
        }
        editor->Init(type, map.get(), std::move(lineUp));
        kit.Step();
    }
    // The order of the heroes carries meaning: the first becomes the main hero and the next ones
    // fill the god-tower slots. {kRanger, kStorm} loads as HeroId kRanger and GodTowers {kStorm}.
    static std::shared_ptr<CardSetModel> LineUp(std::vector<int32_t> heroes, std::vector<int32_t> towers) {
        return std::make_shared<CardSetModel>(1, std::move(heroes), std::move(towers));
    }
    // Looks at the editor's data afresh on each call and returns a reference. A test that compares
    // before and after a press has to copy the list it needs first.
    const EditTeam::TeamData& Team() const { return *editor->teamData; }

    // Each shown grid cell in order: "main:<id>", "god:<id>", "god:-", "tower:<type>[!]" (! the
    // lock mark), "tower:-", "unlock".
    std::vector<std::string> Grid() const {
        std::vector<std::string> out;
        engine::GameObject* grid = kit.Find("UIRoot/UIpanel/Host/Team/Grid");
        for (int32_t i = 0; i < grid->transform()->childCount(); ++i) {
            engine::GameObject* cell = grid->transform()->GetChild(i)->gameObject();
            // Hidden cells add nothing to the result. A position in it can be handed to GridPath,
            // which counts all children, only while no hidden cell stands before the shown one.
            if (!cell->activeSelf()) continue;
            auto* g = cell->GetComponent<EditTeamGrid>();
            // The unlock mark is asked first, then the tower base; a cell with neither is taken
            // for a hero cell.
            if (g->LockedGodTower->activeSelf()) {
                out.push_back("unlock");
            } else if (g->BaseTower->activeSelf()) {
                // An empty slot still draws its base and hides only the tower part, so it reads
                // "tower:-" and counts as a slot.
                const bool shown = g->EditTeamTower->gameObject()->activeSelf();
                out.push_back(!shown ? "tower:-"
                                     : "tower:" + std::to_string(g->EditTeamTower->m_tower_type) +
                                           (g->EditTeamTower->m_locked ? "!" : ""));
            } else {
                // Main and god-tower cells use the same hero part and differ by the active base.
                // An emptied main slot therefore reads "main:-".
                const bool shown = g->EditTeamHero->gameObject()->activeSelf();
                out.push_back(std::string(g->BaseHero->activeSelf() ? "main:" : "god:") +
                              (shown ? std::to_string(g->EditTeamHero->m_hero_id) : "-"));
            }
        }
        return out;
    }
    // Takes the child index in the grid and finds the cell's name, so tests do not depend on how
    // the cells are named.
    std::string GridPath(int32_t i) const { return "UIRoot/UIpanel/Host/Team/Grid/" + CellName(i, "Grid"); }
    // The index must be that of an existing child of the named list under Team.
    std::string CellName(int32_t i, const std::string& list) const {
        engine::GameObject* parent = kit.Find("UIRoot/UIpanel/Host/Team/" + list);
        return parent->transform()->GetChild(i)->gameObject()->name();
    }
    // The shown reserve cell of a hero.
    std::string ReserveHeroPath(int32_t heroId) const {
        // The cell is found by the hero it holds, not by its name. Hidden cells are passed over
        // even when their id matches, and the result is empty when no shown cell has the hero.
        engine::GameObject* list = kit.Find("UIRoot/UIpanel/Host/Team/Heroes");
        for (int32_t i = 0; i < list->transform()->childCount(); ++i) {
            engine::GameObject* cell = list->transform()->GetChild(i)->gameObject();
            if (cell->activeSelf() && cell->GetComponent<EditTeamHero>()->m_hero_id == heroId)
                return "UIRoot/UIpanel/Host/Team/Heroes/" + cell->name();
        }
        return "";
    }
    // Makes the guide hero the player's own. Tests call it before Init so that the hero is owned
    // when the line-up is loaded; insert leaves an existing entry as it is.
    void PlaceThirdHero() {
        Player().m_heroes.insert({kGuideHero, std::make_shared<HeroModel>(Tables(), kGuideHero, 3, 0, 1, 0)});
    }
    // Counts map entries, that is tower types, whatever level each has.
    int32_t OwnTowerCount() { return static_cast<int32_t>(Player().m_tower.m_towers.size()); }

    // Belongs to the scene object it was built on; the fixture only borrows it.
    EditTeam* editor = nullptr;
    // Owned here because the editor is given only the raw pointer.
    std::unique_ptr<MapInfo> map;
};

TEST_F(EditTeamTest, TheMapsLimitsDecideTheOfferAndTheSlots) {
    // The Default line-up of the sample player: the Ranger, towers 101, 201, 301, 401.
    auto lineUp = [] { return LineUp({kRanger, kStorm}, {101, 201, 301, 401}); };
    // A run without limits comes first to measure the sample museum's slots. The cases compare
    // with these numbers instead of fixed ones.
    Init({}, lineUp());
    const int32_t plainTowers = Team().TotalTowerCount;
    const int32_t plainGods = Team().TotalGodTowerCount;
    // With no god-tower slot to begin with, the 0 expected under BanGodTower would show nothing.
    ASSERT_GE(plainGods, 1);
    ASSERT_GE(plainTowers, 3);

    // Names the level's data may hold and the tables lack: a tower type the player holds, and a
    // hero and a tower type of the fixed configuration. None is ever on offer.
    constexpr int32_t kOwnRowless = 9998;
    constexpr int32_t kConfigRowless = 9999;
    constexpr int32_t kConfigHeroRowless = 7777;
    Player().m_tower.m_towers.insert({kOwnRowless, TowerModel(kOwnRowless, 2)});
    for (table::MapLimitDefine& row : Tables().MapLimit) {
        // Only the fixed configuration gets these names. Its case therefore expects two lines
        // about the configuration, while the other cases expect the line about the player's own
        // tower type.
        if (row.ID != kUseConfig) continue;
        row.BattleConfig.m_heroes.insert(
            {kConfigHeroRowless, std::make_shared<table::SetupHero>(kConfigHeroRowless, 3, 0, 1, 0)});
        row.BattleConfig.m_towers.push_back(kConfigRowless);
    }
    const std::string ownRowless = "tower type 9998 has no level-1 row: not offered";

    struct Case {
        const char* name;
        std::vector<int32_t> limits;
        int32_t heroId;
        std::vector<int32_t> godTowers;
        std::vector<int32_t> preHeros;
        int32_t totalGods;  // -1: as without limits
        int32_t totalTowers;
        std::vector<std::string> logged;  // each once, also after the levels are read again
        int32_t replacing = kGuideHero;   // the hero the ReplaceHero row names
    };
    // All cases load the same two heroes and four towers. Under BanGodTower the god-tower slots go
    // to 0, so the Storm moves from GodTowers to PreHeros. Under ReplaceHero neither hero of the
    // line-up remains, and the single slot is the guide hero's.
    const std::vector<Case> cases = {
        {"SlotCountLimit", {kSlotCount}, kRanger, {kStorm}, {}, -1, 4, {ownRowless}},
        {"BanGodTower", {kBanGodTower}, kRanger, {}, {kStorm}, 0, plainTowers, {ownRowless}},
        {"ReplaceHero", {kReplaceHero}, kGuideHero, {}, {}, 1, plainTowers, {ownRowless}},
        // A replacing hero without a hero row replaces nothing: the line-up is as without limits.
        {"ReplaceHero naming no hero row",
         {kReplaceHero},
         kRanger,
         {kStorm},
         {},
         -1,
         plainTowers,
         {"the replacing hero 999999 has no hero row: nothing is replaced", ownRowless},
         kNoRow},
        // A later row of a type replaces the earlier; a row id the table lacks is skipped.
        {"unknown row, then SlotCountLimit",
         {kNoRow, kSlotCount},
         kRanger,
         {kStorm},
         {},
         -1,
         4,
         {"map limit 999999 has no row: skipped", ownRowless}},
        // The configuration's line-up lacks the Storm, so the default filling: its first hero.
        {"UseConfig naming a hero and a tower type without rows",
         {kUseConfig},
         kRanger,
         {},
         {},
         1,
         3,
         {"hero 7777 of the battle configuration has no row: not offered",
          "tower type 9999 has no level-1 row: not offered"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tables stay changed from one case to the next, so the hero is written for every
        // case. Otherwise the unknown hero of one case would still be set in those after it.
        SetLimitArg(kReplaceHero, c.replacing);
        // Opened before Init and anew per case, so the counts below cover both the load and the
        // later refresh. The same line is expected in several cases, so each Init has to report it
        // again.
        base::LogCapture log;
        Init(c.limits, lineUp());
        EXPECT_EQ(Team().HeroId, c.heroId);
        EXPECT_EQ(Team().GodTowers, c.godTowers);
        EXPECT_EQ(Team().PreHeros, c.preHeros);
        // -1 in the table means the count measured without limits.
        EXPECT_EQ(Team().TotalGodTowerCount, c.totalGods < 0 ? plainGods : c.totalGods);
        EXPECT_EQ(Team().TotalTowerCount, c.totalTowers);
        const std::vector<std::string> grid = Grid();
        // Matches filled, locked and empty tower cells alike, but not "unlock", so the number
        // equals the slots drawn.
        const auto towerCells =
            std::count_if(grid.begin(), grid.end(), [](const std::string& s) { return s.rfind("tower", 0) == 0; });
        EXPECT_EQ(towerCells, c.totalTowers);
        // Checked in every case, though only the UseConfig case could bring this hero in.
        EXPECT_EQ(editor->Hero(kConfigHeroRowless), nullptr);
        for (int32_t type : {kOwnRowless, kConfigRowless}) {
            EXPECT_EQ(editor->towerLevelDict.count(type), 0u) << type;
            // Reserve cells are named after their tower type, so finding no object means no cell
            // was made for the type.
            EXPECT_EQ(kit.Find("UIRoot/UIpanel/Host/Team/Mask2/Grid/EditTeamTower" + std::to_string(type)), nullptr)
                << type;
        }
        // Back from a pop-up the levels are read again; nothing is told twice.
        editor->RefreshTowerLv();
        editor->Refresh();
        kit.Step();
        for (const std::string& line : c.logged) {
            const auto lines = log.Lines();
            // Exactly one match: none would mean the skipped row went unreported, two that the
            // refresh repeated it. The text is searched within each line, so anything around it
            // does not matter.
            EXPECT_EQ(
                std::count_if(lines.begin(), lines.end(),
                              [&](const base::LogCapture::Line& l) { return l.text.find(line) != std::string::npos; }),
                1)
                << line;
        }
    }
}

TEST_F(EditTeamTest, TheSlotCountLimitWinsOverTheMuseumAndDrawsNoTowerUnlockCell) {
    // Has to run before the facility map is read, since the test needs entry 7 to be there.
    museum->TryUnlockFacility();
    auto& facilities = museum->museum->mutable_facilities();
    ASSERT_TRUE(facilities.count(7) && facilities.at(7)) << "the sample museum has the tower-slot facility";
    facilities.at(7)->level(1);
    // The museum must really grant tower slots here, or the limit would have nothing to win over.
    ASSERT_GT(museum->GetBattleSoldierCount(), 0);
    // Five towers for four slots: 402 comes last in the line-up and is the one that finds no
    // place.
    Init({kSlotCount}, LineUp({kRanger}, {101, 201, 301, 401, 402}));
    EXPECT_EQ(Team().TotalTowerCount, 4);
    EXPECT_EQ(Team().Towers, (std::vector<int32_t>{101, 201, 301, 401}));
    const std::vector<std::string> grid = Grid();
    // The tower cells must be the very last ones. An unlock cell drawn after them would shift this
    // window and fail the comparison.
    EXPECT_EQ(std::vector<std::string>(grid.end() - 4, grid.end()),
              (std::vector<std::string>{"tower:101", "tower:201", "tower:301", "tower:401"}));
}

// The line-up's heroes are not the replacing one, so this also shows that the limit overrides a
// saved line-up.
TEST_F(EditTeamTest, AReplacingGuideHeroIsFixedAtLevelOneAndRefusesClicks) {
    SetLimitArg(kReplaceHero, kGuideHero);
    Init({kReplaceHero}, LineUp({kRanger, kStorm}, {101}));
    const HeroModel* hero = editor->Hero(kGuideHero);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->m_level, 1);
    EXPECT_EQ(hero->m_star, 1);
    // The Ranger and the Storm are not on offer either; the replacing hero is the only model the
    // editor keeps.
    EXPECT_EQ(editor->heroModels.size(), 1u);
    // No museum god-tower slots for the guide hero and no god-tower unlock cell: the first cells
    // are the main hero and its one god-tower slot from its row.
    const std::vector<std::string> grid = Grid();
    ASSERT_GE(grid.size(), 2u);
    EXPECT_EQ(grid[0], "main:99");
    EXPECT_EQ(grid[1], "god:-");
    EXPECT_NE(grid[2], "unlock");
    // The main hero's cell leaves the cost text blank, whereas a hero in a god-tower slot shows
    // one.
    EXPECT_EQ(kit.TextOf(GridPath(0) + "/Hero/GodTowerInfo/MovePoint"), "");
    // Click returning true does not mean that the editor accepted the press. The refusal shows in
    // the tip and in the unchanged main hero.
    EXPECT_TRUE(kit.Click(GridPath(0) + "/Hero/Use"));
    EXPECT_EQ(RedTips().back(), Corvane::UILocalize::Get("UI_Alice"));
    EXPECT_EQ(Team().HeroId, kGuideHero);
}

TEST_F(EditTeamTest, HeroesBeyondTheGodTowerSlotsStayOnOfferInTheReserve) {
    PlaceThirdHero();
    // Three heroes meet one god-tower slot: the first becomes main, the second takes the slot and
    // the third goes to the reserve.
    Init({}, LineUp({kRanger, kStorm, kGuideHero}, {101}));
    ASSERT_EQ(Team().TotalGodTowerCount, 1) << "one god-tower slot in the sample museum";
    EXPECT_EQ(Team().GodTowers, (std::vector<int32_t>{kStorm}));
    EXPECT_EQ(Team().PreHeros, (std::vector<int32_t>{kGuideHero}));
}

TEST_F(EditTeamTest, ChoosingAMainHeroWithFewerSlotsSendsTheSurplusToTheReserveEnds) {
    // The guide hero's tower slots are those of the slot limit only when the map has one; here the
    // Storm's three tower slots against the Ranger's row: the test makes the guide hero the
    // smaller one with no god-tower slot.
    PlaceThirdHero();
    // The guide hero's row is edited in place before Init, so that choosing the hero shrinks both
    // kinds of slots.
    auto* row = const_cast<table::HeroDefine*>(Tables().GetHeroByid(kGuideHero));
    row->GodTowerCount = 0;
    // With one tower slot, only the first of 101, 201 and 301 can stay.
    row->CardSlot = 1;
    Init({}, LineUp({kRanger, kStorm}, {101, 201, 301}));
    ASSERT_EQ(Team().Towers, (std::vector<int32_t>{101, 201, 301}));
    // A copy, because the press on the guide hero changes the list it is compared with.
    const std::vector<int32_t> reserveTowers = Team().PreTowers;
    EXPECT_TRUE(kit.Click(GridPath(0) + "/Hero/Use"));  // the Ranger leaves the main slot
    EXPECT_EQ(Team().HeroId, 0);
    // Stepping comes before the lookup of the reserve cell, which is found among the cells as
    // drawn.
    kit.Step();
    EXPECT_TRUE(kit.Click(ReserveHeroPath(kGuideHero) + "/Use"));
    EXPECT_EQ(Team().HeroId, kGuideHero);
    EXPECT_EQ(Team().GodTowers, (std::vector<int32_t>{}));
    // The order tells the two moves apart: the Ranger went to the reserve when it left the main
    // slot, the Storm only when its god-tower slot vanished.
    EXPECT_EQ(Team().PreHeros, (std::vector<int32_t>{kRanger, kStorm}));
    EXPECT_EQ(Team().Towers, (std::vector<int32_t>{101}));
    // The earlier reserve keeps its order, and the surplus is added behind it in line-up order:
    // 201, then 301.
    std::vector<int32_t> expected = reserveTowers;
    expected.push_back(201);
    expected.push_back(301);
    EXPECT_EQ(Team().PreTowers, expected);
}

TEST_F(EditTeamTest, ABannedTowerKeepsItsSlotWithTheLockMarkAndCannotComeBack) {
    Init({kBanMachines}, LineUp({kRanger}, {101, 301}));
    // Loading does not drop a banned tower; it stays in place so that the player sees it and takes
    // it out.
    EXPECT_EQ(Team().Towers, (std::vector<int32_t>{101, 301}));
    // True as long as a banned tower is in the line-up. It turns false below once 301 is removed,
    // with the ban itself still in force.
    EXPECT_TRUE(editor->TowerLocked());
    const std::vector<std::string> grid = Grid();
    EXPECT_NE(std::find(grid.begin(), grid.end(), "tower:301!"), grid.end());
    // Removed by a press on its cell; a press on it in the reserve does nothing, without a tip.
    const int32_t slot = static_cast<int32_t>(std::find(grid.begin(), grid.end(), "tower:301!") - grid.begin());
    // The tower part inside the grid cell takes the press. It carries the tower type in its name,
    // as the reserve cells do.
    EXPECT_TRUE(kit.Click(GridPath(slot) + "/EditTeamTower301"));
    EXPECT_EQ(Team().Towers, (std::vector<int32_t>{101}));
    EXPECT_FALSE(editor->TowerLocked());
    // The count is kept to prove silence: a refused press here must add no tip, unlike a press
    // with a full row.
    const size_t tips = RedTips().size();
    EXPECT_TRUE(kit.Click("UIRoot/UIpanel/Host/Team/Mask2/Grid/EditTeamTower301"));
    EXPECT_EQ(Team().Towers, (std::vector<int32_t>{101}));
    EXPECT_EQ(RedTips().size(), tips);
    EXPECT_TRUE(kit.IsActive("UIRoot/UIpanel/Host/Team/Mask2/Grid/EditTeamTower301/LevelLock"));
}

TEST_F(EditTeamTest, AReserveTowerFillsAnEmptySlotAndAFullRowSaysReplace) {
    Init({}, LineUp({kRanger}, {101}));
    // Tower 101 already holds one slot. With four slots in total, for example, three presses fill
    // the row.
    const int32_t free = Team().TotalTowerCount - 1;
    // The player must own more tower types than there are slots, or the reserve would be empty
    // after the loop with no tower left for the last press.
    ASSERT_GT(OwnTowerCount(), Team().TotalTowerCount);
    for (int32_t i = 0; i < free; ++i) {
        // Read again on each turn, because the tower pressed before has left the reserve and
        // another one is now in front.
        const int32_t type = Team().PreTowers.front();
        EXPECT_TRUE(kit.Click("UIRoot/UIpanel/Host/Team/Mask2/Grid/EditTeamTower" + std::to_string(type)));
        kit.Step();
    }
    EXPECT_EQ(static_cast<int32_t>(Team().Towers.size()), Team().TotalTowerCount);
    EXPECT_FALSE(editor->HasEmptyTowerSlot());
    // The row is full by now, so this press cannot place the tower and only brings the tip.
    const int32_t extra = Team().PreTowers.front();
    EXPECT_TRUE(kit.Click("UIRoot/UIpanel/Host/Team/Mask2/Grid/EditTeamTower" + std::to_string(extra)));
    EXPECT_EQ(RedTips().back(), Corvane::UILocalize::Get("UI_Replace"));
}

TEST_F(EditTeamTest, StartChecksAndAutoFill) {
    Init({}, LineUp({kRanger}, {101}));
    EXPECT_FALSE(editor->IsEmptyHeroSlot());
    EXPECT_TRUE(editor->HasEmptyTowerSlot());
    EXPECT_TRUE(editor->HasEmptyGodTowerSlot());  // the Storm waits in the reserve

    struct Case {
        std::vector<int32_t> preHeros;
        std::vector<int32_t> godTowers;
        int32_t main;
        std::vector<int32_t> leftPre;
    };
    // The reserve is asked before the god-tower slots, and the last entry is taken each time. From
    // reserve {4, 6} and god tower {7} the main hero becomes 6 and {4} is left. With an empty
    // reserve, {7, 8} gives 8. With neither, the id stays 0.
    for (const Case& c : std::vector<Case>{{{4, 6}, {7}, 6, {4}}, {{}, {7, 8}, 8, {}}, {{}, {}, 0, {}}}) {
        // A separate TeamData lets AutoFill be tried on chosen lists without touching the editor's
        // own.
        EditTeam::TeamData team;
        team.PreHeros = c.preHeros;
        team.GodTowers = c.godTowers;
        team.AutoFill();
        EXPECT_EQ(team.HeroId, c.main);
        EXPECT_EQ(team.PreHeros, c.leftPre);
    }
    // With no hero to take, the main slot stays empty and the start check refuses.
    editor->teamData->HeroId = 0;
    // Both sources of AutoFill have to be emptied, since a hero in either one would be made the
    // main hero.
    editor->teamData->PreHeros.clear();
    editor->teamData->GodTowers.clear();
    editor->AutoFillCardSet();
    EXPECT_TRUE(editor->IsEmptyHeroSlot());
}

TEST_F(EditTeamTest, RecommendationValuesRoundHalvesToEven) {
    Init({}, LineUp({kRanger}, {}));
    struct Case {
        std::vector<int32_t> levels;
        int32_t average;
    };
    // The means are 2.5, 3.5 and about 1.67, giving 2, 4 and 2: an exact half goes to the even
    // neighbour, anything else to the nearest. An empty line-up must give 0 and not divide by
    // zero.
    for (const Case& c : std::vector<Case>{{{2, 3}, 2}, {{3, 4}, 4}, {{1, 2, 2}, 2}, {{}, 0}}) {
        editor->towerLevelDict.clear();
        editor->teamData->Towers.clear();
        for (size_t i = 0; i < c.levels.size(); ++i) {
            // The ids only link the two containers: the mean looks up the level of each type
            // listed in Towers.
            editor->towerLevelDict.insert({static_cast<int32_t>(100 + i), c.levels[i]});
            editor->teamData->Towers.push_back(static_cast<int32_t>(100 + i));
        }
        EXPECT_EQ(editor->GetTowerAverageLv(), c.average);
    }
    EXPECT_EQ(editor->GetHeroLv(), Hero(kRanger).m_level);
    // A tower type without a weapon tech adds nothing but counts in the mean.
    editor->teamData->Towers = {101, 601};
    // With a single tower the mean is that tower's own value, which gives the base for the
    // comparison below.
    const int32_t one = [&] {
        editor->teamData->Towers = {101};
        return editor->GetWeaponAverageValue();
    }();
    editor->teamData->Towers = {101, 601};
    // Tower 601 adds 0 but doubles the divisor. If 101 alone gave 5, both would give 2.5 and so 2.
    EXPECT_EQ(editor->GetWeaponAverageValue(), RoundHalfEven(one, 2));
}

TEST_F(EditTeamTest, MovePointTextsAreTheCostInTenthsInTheShortestForm) {
    struct Case {
        int32_t cost;
        const char* text;
    };
    // A whole number loses its decimals, so 20 becomes "2" and not "2.0". The sign must survive a
    // whole part of zero, as in -5, which becomes "-0.5".
    for (const Case& c : std::vector<Case>{{15, "1.5"}, {20, "2"}, {6, "0.6"}, {0, "0"}, {-15, "-1.5"}, {-5, "-0.5"}})
        EXPECT_EQ(MovePointText(c.cost), c.text) << c.cost;
    Init({}, LineUp({kRanger, kStorm}, {}));
    // The Storm's god tower (cost 8) in its god-tower slot.
    EXPECT_EQ(kit.TextOf(GridPath(1) + "/Hero/GodTowerInfo/MovePoint"), "0.8");
}

TEST_F(EditTeamTest, AFixedConfigurationOffersItsHeroesAndTowersWithItsLevels) {
    Init({kUseConfig}, LineUp({kRanger}, {101, 301}));
    // Tower 301 is not in the configuration: the line-up is replaced by the default filling.
    EXPECT_EQ(editor->cardSetModel, nullptr);
    // The default filling takes only the main hero.
    EXPECT_EQ(Team().HeroId, kRanger);
    // The level is the configuration's, as this limit replaces the player's own values.
    EXPECT_EQ(editor->Hero(kRanger)->m_level, 5);
    // The default filling leaves all of the configuration's towers in the reserve, even 101, which
    // the given line-up had placed.
    EXPECT_EQ(Team().PreTowers, (std::vector<int32_t>{101, 201, 401}));
    EXPECT_EQ(editor->towerLevelDict.at(101), 3);
    const std::vector<std::string> grid = Grid();
    // Under a fixed configuration no cell invites the player to enlarge the museum.
    EXPECT_EQ(std::count(grid.begin(), grid.end(), "unlock"), 0);
}

TEST_F(EditTeamTest, AFacilityUpgradeRecountsTheSlotsUnlessTheMainSlotIsEmpty) {
    // Raised before Init, so that a facility can still grow and its locked cell is drawn.
    museum->museum->level(10);
    Init({}, LineUp({kRanger}, {101}));
    const std::vector<std::string> grid = Grid();
    // Takes the first locked cell, whichever facility it belongs to; the pop-up tells below which
    // one it was.
    const auto unlock = std::find(grid.begin(), grid.end(), "unlock");
    ASSERT_NE(unlock, grid.end()) << "a growable facility draws its locked cell";
    EXPECT_TRUE(kit.Click(GridPath(static_cast<int32_t>(unlock - grid.begin())) + "/Locked/Unlock"));
    auto* popup = kit.Find("UIRoot/UIpanel/Host/Team/UpgradeMuseumTech")->GetComponent<UpgradeMuseumTech>();
    engine::GameObject* shown = kit.Find("UIRoot/UIpanel/Host/Team/UpgradeMuseumTech/Window");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->activeSelf()) << "the pop-up opens for the facility of the locked cell";
    const int32_t type = popup->facilityUpgradeType_;
    // In this test 6 stands for the god-tower slots and 7 for the tower slots. The remaining
    // checks follow whichever it is.
    ASSERT_TRUE(type == 6 || type == 7) << type;
    auto& facility = museum->museum->mutable_facilities().at(type);
    const int32_t before = type == 6 ? Team().TotalGodTowerCount : Team().TotalTowerCount;
    // The level is raised directly in the museum's data, without a press in the pop-up, so only
    // the call below can make the editor notice it.
    facility->level(facility->level() + 1);
    editor->teamData->HeroId = 0;
    // With the main slot empty the call must leave the count alone, although the facility has
    // already grown.
    editor->OnFacilityUpgraded(type == 6);
    EXPECT_EQ(type == 6 ? Team().TotalGodTowerCount : Team().TotalTowerCount, before);
    editor->teamData->HeroId = kRanger;
    // The same call with the hero back in place picks up the raised level, so the earlier refusal
    // lost nothing.
    editor->OnFacilityUpgraded(type == 6);
    EXPECT_GT(type == 6 ? Team().TotalGodTowerCount : Team().TotalTowerCount, before);
}

}  // namespace
