// The level window on the panel kit among the real managers (the sample tables and player, the
// PvE mode manager, the line-up and battle managers), opened with each battle type's key, read
// and pressed as a finger would; requests are read as they reach the recording sink.
#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "battle/session/BattleSystem.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/map/MapInfo.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/Paths.h"
#include "engine/Web.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/PveMapViews.h"
#include "modes/PvePanelArgs.h"
#include "modes/PveSystem.h"
#include "modes/windows/LevelWindowParts.h"
#include "modes/windows/PveController.h"
#include "modes/windows/RankRows.h"
#include "player/CardSetSystem.h"
#include "player/ItemSystem.h"
#include "player/panels/EditTeam.h"
#include "protocol/battle/battle_log.h"
#include "protocol/battle/daily_zone.h"
#include "protocol/battle/pve_rank.h"
#include "protocol/player/mode_state.h"
#include "protocol/player/personal.h"
#include "protocol/player/social.h"
#include "screens/common/MailTo.h"
#include "screens/heroes/HeroScreensFixture.h"
#include "support/ClientParts.h"
#include "support/ConnectionPump.h"
#include "support/TempFolder.h"

namespace {

namespace S = SprotoType;
using screenstest::kRanger;
using screenstest::kStorm;
using table::BattleType;

constexpr int32_t kCampaign = 1011;  // Difficult 1, map1011
constexpr int32_t kCup = 1016;       // Difficult 4
constexpr int32_t kSeason = 11081;   // Difficult 0, map1021
// Ids that the tests pass to Map() as table limits. The window builds names from such an id: 1013
// shows as the sprite Icon_MapLimit_1013 and the text maplimit_1013_name.
constexpr int32_t kBanMachines = 1003;
constexpr int32_t kUseConfig = 1005;
constexpr int32_t kNoGold = 1013;
constexpr int32_t kSlotCount = 1009;

// A base and not a member, because bases are built in the order listed: the folder exists before
// HeroScreensFixture receives the setup function that reads saves.Path(). As a member it would be
// built after the fixture. It is also destroyed after the fixture.
struct Folders {
    testsupport::TempFolder saves;
};

// Holds one window for the length of a test. A test opens it with a mode's arguments, may swap in
// a map of its own through Arrive, presses by path, and then reads the shown objects or the tags
// in the kit's sink.
class LevelWindowTest : private Folders, public screenstest::HeroScreensFixture {
protected:
    LevelWindowTest()
        : HeroScreensFixture([this](testsupport::PanelKit& kit) {
              // Both paths are set before the managers are made, so whatever a manager reads or
              // writes while starting goes to the sample data and the temporary folder.
              engine::Paths::SetStreamingAssetsPath(SAMPLE_DATA_DIR);
              engine::Paths::SetPersistentDataPath(saves.Path());
              testsupport::MakeManagers<ResManager, SaveManager, PveSystem, DailyInstanceZoneSystem>(*kit.root());
              PanelTemplates::Register<PveController>();
              PanelTemplates::Register<WinTwoButtonController>();
          }) {
        Setting::CloseGuide = true;
        pve = PveSystem::Instance;
        // Taken once per test. Tests close and reopen the panel and go on using this pointer, so
        // it has to stay the same object across opens.
        window = Panel<PveController>();
    }
    // The settings and paths are static and would carry over into the next test, so they are put
    // back here, even after a failed assertion in the body. This runs before the base destructors,
    // so the persistent path has let go of the temporary folder by the time the folder goes.
    ~LevelWindowTest() override {
        Setting::CloseGuide = false;
        Setting::SkipPve = false;
        engine::Web::Shutdown();
        engine::Paths::SetStreamingAssetsPath("");
        engine::Paths::SetPersistentDataPath("");
    }

    // The window's arguments for a level named by its check point (or by nothing).
    static PveArgs Args(BattleType type, std::optional<int32_t> checkPoint = {}) {
        return {.type = type, .checkPoint = checkPoint};
    }
    // Opens and waits for the map (the dungeon loads none).
    void Open(PveArgs args, bool waitMap = true) {
        kit.Open(std::move(args));
        kit.Step();
        // The level's map is read on a pool thread: on a loaded machine it can take longer than
        // any fixed number of frames, so the wait is for the map, within a deadline.
        if (waitMap && !window->mapInfo)
            testsupport::StepUntil([&] { kit.Step(); }, [&] { return window->mapInfo != nullptr; },
                                   std::chrono::seconds(30));
        // This frame runs whether or not there was a wait, so what a test reads next is the window
        // at least one frame after the map's arrival.
        kit.Step();
    }
    // A map of its own: enemy sheets of monster ids and the table limits.
    static std::shared_ptr<MapInfo> Map(const std::vector<std::vector<int32_t>>& sheets,
                                        const std::vector<int32_t>& limits) {
        // Each inner list becomes one enemy sheet, and the sheets are what the wave count goes by:
        // {{5003, 5001}, {5002, 5004}} is two waves.
        auto map = std::make_shared<MapInfo>();
        for (const auto& ids : sheets) {
            SheetInfo sheet;
            sheet.MonsterID = ids;
            map->MapEnemyInfos->EnemyInfoList.push_back(sheet);
        }
        // An empty list adds no ConfigTableLimit entry, so the map has no such key, which differs
        // from a key with an empty list.
        if (!limits.empty()) {
            LimitInfo info;
            info.LimitType = EnumLimitType::ConfigTableLimit;
            for (int32_t id : limits) info.LimitPara.push_back(Fix64::FromInt64(id));
            map->MapLimitInfos.LimitDataDic.insert({EnumLimitType::ConfigTableLimit, info});
        }
        return map;
    }
    // The window's map replaced by one of the test's, as the map's arrival would give it.
    void Arrive(const std::shared_ptr<MapInfo>& map) {
        // The window is handed a raw pointer. A temporary passed by the caller lives until Arrive
        // returns, which covers this call and the frame after it; a test that needs its map later
        // must hold the shared pointer itself.
        window->OnLoadedMap(map.get());
        kit.Step();
    }
    // Gives write access to the table rows that the window itself reads, so a change here shows at
    // the window's next read. A row stays changed until the test puts it back.
    table::Config& Tables() { return const_cast<table::Config&>(*ResManager::Config); }
    bool Shown(std::string_view path) const {
        return kit.IsActive(std::string("UIRoot/UIpanel/Pve/Window/") + std::string(path));
    }
    std::string Text(std::string_view path) const {
        return kit.TextOf(std::string("UIRoot/UIpanel/Pve/Window/") + std::string(path));
    }
    bool Press(std::string_view path) {
        return kit.Click(std::string("UIRoot/UIpanel/Pve/Window/") + std::string(path));
    }
    // Tags in the order of sending, from the start of the test or the last clearing of the sink.
    // Loops clear the sink before each case, or a request of the case before would count again.
    std::vector<int32_t> SentTags() {
        std::vector<int32_t> tags;
        for (const auto& s : kit.sink().sent) tags.push_back(s.tag);
        return tags;
    }
    bool SentTag(int32_t tag) {
        const auto tags = SentTags();
        return std::find(tags.begin(), tags.end(), tag) != tags.end();
    }
    // Asks whether the panel is open first, so nullptr means that no dialog is showing, which
    // tests rely on to prove that nothing was asked.
    WinTwoButtonController* Dialog() {
        return UIManager::IsOpened(UIPanel::WinTwoButton) ? Panel<WinTwoButtonController>() : nullptr;
    }
    // Goes by each child's own active flag, in child order. A list inside a hidden parent still
    // reports its active children, and a path that finds nothing gives an empty result. An active
    // child must carry an Image.
    std::vector<std::string> ShownSprites(std::string_view list) const {
        std::vector<std::string> out;
        engine::GameObject* parent = kit.Find(std::string("UIRoot/UIpanel/Pve/Window/") + std::string(list));
        for (int32_t i = 0; parent && i < parent->transform()->childCount(); ++i) {
            engine::GameObject* go = parent->transform()->GetChild(i)->gameObject();
            if (go->activeSelf()) out.push_back(go->GetComponent<engine::Image>()->spriteName());
        }
        return out;
    }
    void SetDungenSeasonEnd(int64_t end) {
        auto personal = Player().playerData->personal();
        auto season = std::make_shared<S::player::Season>();
        season->type(7);
        season->end_time(end);
        // The key equals the season's type. Assigning replaces the entry, so a loop can move the
        // end again and again and leave one season of this type.
        personal->mutable_seasons()[7] = season;
    }

    PveSystem* pve = nullptr;
    PveController* window = nullptr;
};

TEST_F(LevelWindowTest, EachTypeSetsItsWindowUp) {
    struct Case {
        const char* name;
        PveArgs args;
        bool video, cup, star, difficulty;
        const char* difficultySprite;
        const char* waves;  // nullptr: the number of the map's sheets
    };
    // The ladder case reuses the campaign's check point 1011, so what differs between those two
    // rows comes from the battle type and not from the level. In both rows with a difficulty the
    // sprite's number is the level's Difficult plus 4: 1 gives diftg5 and 4 gives diftg8.
    const std::vector<Case> cases = {
        {"campaign", Args(BattleType::Pve, kCampaign), true, false, true, true, "diftg5", nullptr},
        {"cup level", Args(BattleType::Pve, kCup), false, true, false, true, "diftg8", nullptr},
        {"season level", Args(BattleType::Endless, kSeason), false, false, false, false, "", "\xE2\x88\x9E"},
        {"ladder", Args(BattleType::EndlessLadder, kCampaign), false, false, false, false, "", "\xE2\x88\x9E"},
        {"climbing", PveArgs{.type = BattleType::ClimbingTower, .climbLevel = 1}, true, false, false, false, "", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.args);
        ASSERT_NE(window->mapInfo, nullptr);
        EXPECT_EQ(Shown("VideoButton"), c.video);
        EXPECT_EQ(Shown("Obj_Info/CupGo"), c.cup);
        EXPECT_EQ(Shown("Obj_Info/StarGo"), c.star);
        EXPECT_EQ(Shown("Obj_Info/DifficultGo"), c.difficulty);
        if (c.difficulty) {
            EXPECT_EQ(window->DifficultIcon->spriteName(), c.difficultySprite);
        }
        EXPECT_EQ(Text("WaveGo/Count"),
                  c.waves ? c.waves : std::to_string(window->mapInfo->MapEnemyInfos->EnemyInfoList.size()));
        // For the ladder either state of the loading object passes; for the other types it must be
        // hidden once the map is there.
        EXPECT_FALSE(Shown("Obj_Loading") && window->battleType != static_cast<int32_t>(BattleType::EndlessLadder));
        EXPECT_TRUE(window->editTeam->Inited());
        UIManager::Close(UIPanel::Pve);
        kit.Step();
    }
}

TEST_F(LevelWindowTest, MonstersAppearOncePerPictureAndOnlyWhenMet) {
    // Sample monsters get encyclopedia entries here: 5001 and 5002 share a picture; 5003 is not
    // in the encyclopedia; 5004's entry (9) the player has not met.
    auto monster = [&](int32_t id) { return const_cast<table::MonsterDefine*>(Tables().GetMonsterByid(id)); };
    // The rows are set by hand so that the expected list rests on these entries and not on what
    // the sample table holds. An entry of 0 means not in the encyclopedia.
    monster(5001)->PokexdexId = 1;
    monster(5002)->PokexdexId = 2;
    monster(5002)->Icon = monster(5001)->Icon;
    monster(5003)->PokexdexId = 0;
    monster(5004)->PokexdexId = 9;
    auto entry = std::make_shared<DailyInstanceZoneSystem::OneDailyData>();
    entry->DailyZoneId = 1;
    entry->Grade = 1;
    // Traced in order: 5003 has no entry and is skipped, 5001 gives its icon, 5002 has the same
    // icon and adds nothing though it stands in another sheet, and 5004 is unmet and gives
    // "enemy". Four monsters end as two pictures. The two limits keep the order given here.
    entry->MapInfo = Map({{5003, 5001}, {5002, 5004}}, {kNoGold, kSlotCount});
    Open({.type = BattleType::DailyZone, .dailyData = entry});
    EXPECT_EQ(ShownSprites("MonsterGo/List"), (std::vector<std::string>{monster(5001)->Icon, "enemy"}));
    // A daily zone shows its limits; its waves are its sheets.
    EXPECT_EQ(ShownSprites("SmallLimitGo"), (std::vector<std::string>{"Icon_MapLimit_1013", "Icon_MapLimit_1009"}));
    EXPECT_EQ(Text("WaveGo/Count"), "2");
    EXPECT_EQ(Text("Obj_Info/NameText"), Corvane::UILocalize::Get("dailymode_1_title"));
}

TEST_F(LevelWindowTest, SmallLimitsShowOnCupLevelsOfTheCampaignOnly) {
    struct Case {
        PveArgs args;
        bool shown;
    };
    // The small row appears for the cup level and for the climbing floor, and stays hidden for the
    // plain campaign level and the season level.
    for (const Case& c : std::vector<Case>{{Args(BattleType::Pve, kCampaign), false},
                                           {Args(BattleType::Pve, kCup), true},
                                           {Args(BattleType::Endless, kSeason), false},
                                           {PveArgs{.type = BattleType::ClimbingTower, .climbLevel = 1}, true}}) {
        Open(c.args);
        // The same map with one limit is given in each case, so the battle type and level alone
        // decide whether the small row shows.
        Arrive(Map({{5001}}, {kNoGold}));
        EXPECT_EQ(Shown("SmallLimitGo"), c.shown) << window->battleType;
        // The big list shows every limit whatever the type.
        EXPECT_TRUE(Press("LimitButton"));
        EXPECT_TRUE(Shown("BigLimitNode"));
        EXPECT_EQ(Text("BigLimitNode/List/Icon/Name"), Corvane::UILocalize::Get("maplimit_1013_name"));
        UIManager::Close(UIPanel::Pve);
        kit.Step();
    }
}

TEST_F(LevelWindowTest, FightChecksRefuseOrAskInTheirOrder) {
    Open(Args(BattleType::Pve, kCampaign));
    // A banned tower of the line-up: the Default line-up holds tower 301 (a machine).
    Arrive(Map({{5001}}, {kBanMachines}));
    // Makes sure the ban has taken hold in the editor; without it the tip below could come from
    // some other refusal.
    ASSERT_TRUE(window->editTeam->TowerLocked());
    EXPECT_TRUE(Press("Hor/ButtonFight"));
    EXPECT_EQ(RedTips().back(), Corvane::UILocalize::Get("ML_Tip_Disable_Tower"));
    // No main hero comes first.
    window->editTeam->teamData->HeroId = 0;
    // The banned tower is still in the line-up, so both refusals apply and the tip tells which
    // check runs first.
    EXPECT_TRUE(Press("Hor/ButtonFight"));
    EXPECT_EQ(RedTips().back(), Corvane::UILocalize::Get("Battle_NeedMainHero"));
    EXPECT_FALSE(SentTag(150));

    struct Case {
        const char* info;
        bool emptyTower;
    };
    // A god tower slot is empty in both cases. While a tower slot is empty as well, the question
    // about towers is the one asked; with the towers filled up the other question comes.
    for (const Case& c : std::vector<Case>{{"Battle_NeedTower", true}, {"Battle_NeedOtherHero", false}}) {
        SCOPED_TRACE(c.info);
        kit.sink().sent.clear();
        // The OK of the case before has started a battle, so the stage is put back for the next
        // case to begin outside one.
        BattleSystem::Instance->SetBattleStage(BattleSystem::BattleStage::UnBattle);
        // A start closes every panel.
        if (!UIManager::IsOpened(UIPanel::Pve)) Open(Args(BattleType::Pve, kCampaign));
        // A map without limits lifts the ban from above, which would otherwise refuse the fight
        // before any question is asked.
        Arrive(Map({{5001}}, {}));
        EditTeam::TeamData& team = *window->editTeam->teamData;
        team.HeroId = kRanger;
        // Frees a slot when the line-up is full by moving its last tower to the reserve. A line-up
        // that already has a free slot is left as it is.
        if (c.emptyTower && !team.Towers.empty() && static_cast<int32_t>(team.Towers.size()) >= team.TotalTowerCount) {
            team.PreTowers.push_back(team.Towers.back());
            team.Towers.pop_back();
        }
        // Fills up from the front of the reserve and stops when the count is reached or the
        // reserve runs out. The assertion below catches a reserve too small to fill it.
        if (!c.emptyTower)
            while (static_cast<int32_t>(team.Towers.size()) < team.TotalTowerCount && !team.PreTowers.empty()) {
                team.Towers.push_back(team.PreTowers.front());
                team.PreTowers.erase(team.PreTowers.begin());
            }
        ASSERT_EQ(window->editTeam->HasEmptyTowerSlot(), c.emptyTower);
        ASSERT_TRUE(window->editTeam->HasEmptyGodTowerSlot());
        EXPECT_TRUE(Press("Hor/ButtonFight"));
        WinTwoButtonController* dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->args.info, c.info);
        EXPECT_EQ(kit.TextOf("UIRoot/UIpanel/WinTwoButton/Type1/Info"), Corvane::UILocalize::Get(c.info));
        EXPECT_EQ(dialog->args.ok_text, "Battle_Prepare2");
        EXPECT_EQ(dialog->args.cancel_text, "Battle_Prepare1");
        EXPECT_FALSE(SentTag(150));
        // Its OK starts anyway: the line-up goes up (102), then the battle's start (150).
        dialog->args.ok();
        kit.Step();
        const auto tags = SentTags();
        const auto at102 = std::find(tags.begin(), tags.end(), 102);
        EXPECT_NE(at102, tags.end());
        // The search starts at the 102 found above, so a 150 sent before the line-up would not
        // count.
        EXPECT_NE(std::find(at102, tags.end(), 150), tags.end());
        // The OK action was called directly and not through the button, so the test closes the
        // dialog itself.
        UIManager::Close(UIPanel::WinTwoButton);
        kit.Step();
    }
}

TEST_F(LevelWindowTest, AFightBeforeTheMapArrivesOrWithoutAKeyDoesNothing) {
    // One key names no check point and the other an id for which no map comes. Open must not wait
    // here, since the wait would run to its 30 second deadline.
    for (const auto& args : {Args(BattleType::Pve), Args(BattleType::Pve, 424242)}) {
        Open(args, false);
        EXPECT_EQ(window->mapInfo, nullptr);
        EXPECT_TRUE(Press("Hor/ButtonFight"));
        kit.Step();
        // Opening the window may send requests of its own; what is ruled out is the battle start,
        // 150.
        EXPECT_TRUE(kit.sink().sent.empty() || !SentTag(150));
        UIManager::Close(UIPanel::Pve);
        kit.Step();
    }
}

TEST_F(LevelWindowTest, AConfiguredStartMakesTheEditedLineUpTheBranchLineUp) {
    Open(Args(BattleType::Pve, kCampaign));
    Arrive(Map({{5001}}, {kUseConfig}));
    EditTeam::TeamData& team = *window->editTeam->teamData;
    // Moving the whole reserve into the line-up makes it differ from the one the editor started
    // with, so the match with the branch line-up below shows that the edit itself was taken over.
    while (!team.PreTowers.empty()) {
        team.Towers.push_back(team.PreTowers.front());
        team.PreTowers.erase(team.PreTowers.begin());
    }
    EXPECT_TRUE(Press("Hor/ButtonFight"));
    ASSERT_NE(CardSetSystem::Instance->m_card_set_branch, nullptr);
    EXPECT_EQ(CardSetSystem::Instance->m_card_set_branch->m_towers, team.Towers);
    EXPECT_EQ(CardSetSystem::Instance->m_card_set_branch->m_heros, window->editTeam->GetNowCardSet()->m_heros);
    // The start goes out within the press: no dialog is answered and no frame is stepped in
    // between.
    EXPECT_TRUE(SentTag(150));
}

TEST_F(LevelWindowTest, TheDeveloperSkipReportsAWonEndAtOnce) {
    Setting::SkipPve = true;
    struct Case {
        int32_t checkPoint;
        BattleType type;
        int32_t end;
    };
    for (const Case& c : std::vector<Case>{{kCampaign, BattleType::Pve, 152}, {kSeason, BattleType::Endless, 153}}) {
        SCOPED_TRACE(c.checkPoint);
        kit.sink().sent.clear();
        Open(Args(c.type, c.checkPoint));
        // With no god towers and nothing in reserve the press goes straight to the start. A
        // question about empty slots would hold back the 150 that the test waits for.
        window->editTeam->teamData->GodTowers = {};
        window->editTeam->teamData->PreHeros = {};
        window->editTeam->teamData->PreTowers = {};
        EXPECT_TRUE(Press("Hor/ButtonFight"));
        kit.Step();
        auto tags = SentTags();
        // Other requests, such as the line-up, are dropped, and the rest is compared whole. That
        // checks the order and that each is sent once: 150 then 152 for the campaign, 150 then 153
        // for the season level.
        std::erase_if(tags, [](int32_t tag) { return tag != 150 && tag != 152 && tag != 153; });
        EXPECT_EQ(tags, (std::vector<int32_t>{150, c.end}));
        EXPECT_FALSE(UIManager::IsOpened(UIPanel::Pve));
        EXPECT_FALSE(UIManager::IsOpened(UIPanel::BattleLoad));
        // The skip still goes through the creation of a battle for the pressed level, though no
        // loading screen is left open.
        ASSERT_NE(BattleSystem::Instance->m_battle, nullptr);
        EXPECT_EQ(BattleSystem::Instance->m_check_point_battle->id, c.checkPoint);
    }
}

TEST_F(LevelWindowTest, TheDungeonOffersTheHighestHeroAndWarnsNearTheSeasonsEnd) {
    Open(Args(BattleType::Dungen), false);
    EXPECT_EQ(Text("WaveGo/Count"), "\xE2\x88\x9E");
    EXPECT_EQ(ShownSprites("MonsterGo/List"), (std::vector<std::string>{"enemy"}));
    EXPECT_FALSE(Shown("Team"));
    EXPECT_TRUE(Shown("TeamDungenGo"));
    EXPECT_EQ(window->mainHeroId, kRanger);  // level 10 before the Storm's 5
    EXPECT_EQ(window->heroList, (std::vector<int32_t>{kStorm}));
    // Choosing swaps: the hero picked leaves the list and the former main hero takes its place, so
    // a hero is never in both.
    window->ChooseDungenHero(kStorm);
    EXPECT_EQ(window->mainHeroId, kStorm);
    EXPECT_EQ(window->heroList, (std::vector<int32_t>{kRanger}));
    window->ChooseDungenHero(kRanger);

    // With an attempt left and a main hero chosen, the fight gets as far as the check of the
    // season's end.
    pve->DungenAttackRemain = 1;
    // A start closes the window and a refusal leaves it open, so it is opened again just when
    // needed.
    auto reopen = [&] {
        if (!UIManager::IsOpened(UIPanel::Pve)) Open(Args(BattleType::Dungen), false);
    };
    auto lastTip = [&] {
        const auto tips = RedTips();
        return tips.empty() ? std::string() : tips.back();
    };
    struct Case {
        int64_t left;
        bool starts;
        int32_t minutes;
    };
    // A plain template for the text, so that the minutes can be read from the dialog whatever the
    // sample wording is.
    kit.SetTexts({{"UI_EndTime", "{0} min left"}});
    // The limit is two minutes, and 120 seconds left still starts. 119 is refused and shown as
    // whole minutes, 119 / 60 = 1. An end in the past shows 0: for -3600 plain division would give
    // -60, so the value must be held at zero.
    for (const Case& c : std::vector<Case>{{120, true, 0}, {119, false, 1}, {-30, false, 0}, {-3600, false, 0}}) {
        SCOPED_TRACE(c.left);
        kit.sink().sent.clear();
        SetDungenSeasonEnd(GameTime::GameSystemTime() + c.left);
        reopen();
        EXPECT_TRUE(Press("Hor/ButtonFight"));
        kit.Step();
        EXPECT_EQ(SentTag(179), c.starts);
        WinTwoButtonController* dialog = Dialog();
        EXPECT_EQ(dialog != nullptr, !c.starts);
        if (dialog) {
            EXPECT_EQ(dialog->args.info, std::to_string(c.minutes) + " min left");
            UIManager::Close(UIPanel::WinTwoButton);
            kit.Step();
        }
    }
    // The refusals before the season's check, in their order: the energy of one fight, an attempt
    // left, a main hero.
    auto& common = const_cast<table::CommonDefine&>(*Tables().GetCommon());
    // Kept so that the row can be put back at the end of the test.
    const int32_t usePower = common.DungenUsePower;
    const int32_t energy = Held(static_cast<int32_t>(ItemId::Energy));
    ASSERT_GE(energy, usePower);
    struct Refusal {
        bool energyShort;
        int32_t attempts;
        bool mainHero;
        const char* tip;
    };
    // The rows overlap to prove the order. The second lacks energy, attempts and hero and still
    // gets the energy tip; the third lacks attempts and hero and gets the attempts tip; the fourth
    // lacks just the hero.
    for (const Refusal& c : std::vector<Refusal>{{true, 1, true, "UI_LiverNotEnough"},
                                                 {true, 0, false, "UI_LiverNotEnough"},
                                                 {false, 0, false, "Dungeons_Max"},
                                                 {false, 1, false, "Battle_NeedMainHero"}}) {
        SCOPED_TRACE(std::string(c.tip) + (c.energyShort ? ", short of energy" : ""));
        kit.sink().sent.clear();
        reopen();
        // The shortage is made by raising the price to one above what the player holds, so the
        // player's energy stays untouched.
        common.DungenUsePower = c.energyShort ? energy + 1 : usePower;
        pve->DungenAttackRemain = c.attempts;
        if (c.mainHero && window->mainHeroId == 0) window->ChooseDungenHero(kRanger);
        if (!c.mainHero) window->PutBackDungenHero();
        // Counted before the press because the first two rows expect the same tip: the text alone
        // could be the one left from the row before.
        const size_t tips = RedTips().size();
        EXPECT_TRUE(Press("Hor/ButtonFight"));
        kit.Step();
        EXPECT_EQ(RedTips().size(), tips + 1);
        EXPECT_EQ(lastTip(), Corvane::UILocalize::Get(c.tip));
        EXPECT_FALSE(SentTag(179));
        // The last season case left an end one hour in the past, which would bring up the dialog.
        // That none opens shows these refusals come before the season's check.
        EXPECT_EQ(Dialog(), nullptr);
    }
    common.DungenUsePower = usePower;
}

TEST_F(LevelWindowTest, AnUnfinishedBattleIsOfferedBeforeTheDungeonFightAndOnceDeclinedTheFightStarts) {
    // An unfinished daily zone battle of this replay version: the kind offered again so far.
    DailyInstanceZoneSystem& zones = *DailyInstanceZoneSystem::Instance;
    auto zone = std::make_shared<DailyInstanceZoneSystem::OneDailyData>();
    zone->DailyZoneId = 1;
    zone->Grade = 1;
    zones.CurDailyData(zone);
    auto log = std::make_shared<S::battle::BattleLog>();
    log->version(Setting::RepVersion());
    log->mode(BattleFunc::GetMode(BattleType::DailyZone, 1));
    Player().m_unfinish_log = log;
    zones.HasUnfinishBattle = true;
    pve->DungenAttackRemain = 1;
    // An hour is well over the two minute limit, so the dialog that opens cannot be the season's
    // warning.
    SetDungenSeasonEnd(GameTime::GameSystemTime() + 3600);
    Open(Args(BattleType::Dungen), false);
    // Cleared after opening, so that the requests checked below come from the press and the answer
    // to the dialog.
    kit.sink().sent.clear();

    EXPECT_TRUE(Press("Hor/ButtonFight"));
    kit.Step();
    ASSERT_NE(Dialog(), nullptr) << "the resume is offered first";
    EXPECT_FALSE(SentTag(179));
    ASSERT_TRUE(kit.Click("UIRoot/UIpanel/WinTwoButton/Buttons/ButtonCancel"));
    kit.Step();
    EXPECT_TRUE(SentTag(S::InstanceZoneBattleEnd::Tag)) << "the unfinished battle given up";
    EXPECT_TRUE(SentTag(179)) << "then the dungeon's own start";
}

TEST_F(LevelWindowTest, ReplayRowsComeNewestFirstWithTheFirstDetailShown) {
    // The timestamp also serves as the player's uid and in the log id, so row 9 has uid 9 and log
    // id "log9".
    auto row = [](int64_t ts, std::string version, std::string name) {
        auto log = std::make_shared<S::battle::BattleLog>();
        log->version(std::move(version));
        log->log_id("log" + std::to_string(ts));
        auto player = std::make_shared<S::player::BasicPlayer>();
        player->name(std::move(name));
        player->uid(ts);
        auto rank = std::make_shared<S::pvp::PveRank>();
        rank->ts(ts);
        rank->player(player);
        rank->battle_log(log);
        return rank;
    };
    auto reply = std::make_shared<S::GetPveRank::response>();
    reply->pve_id(kCampaign);
    const std::string current = Setting::RepVersion();
    // Given as 5, 9, 7, which is neither rising nor falling, so the expected 9, 7, 5 can come only
    // from sorting. Just the newest row has another version, which ties the refused replay below
    // to that row.
    reply->mutable_rank_player() = {row(5, current, "old"), row(9, "other-version", "new"), row(7, current, "mid")};
    // The list is cached before the window opens, which is why no 155 is sent.
    pve->m_ranks.insert({kCampaign, reply});
    Open(Args(BattleType::Pve, kCampaign));
    EXPECT_TRUE(Press("VideoButton"));
    EXPECT_TRUE(Shown("VideoNode"));
    std::vector<std::string> names;
    engine::GameObject* rows = kit.Find("UIRoot/UIpanel/Pve/Window/VideoNode/Rows");
    for (int32_t i = 0; i < rows->transform()->childCount(); ++i)
        if (auto* r = rows->transform()->GetChild(i)->gameObject()->GetComponent<PveRank>();
            r && r->gameObject()->activeSelf())
            names.push_back(r->m_rank->player()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"new", "mid", "old"}));
    kit.Step();
    // The newest row's detail, without a tap: another record version greys the replay.
    EXPECT_TRUE(Shown("VideoNode/VideoReport"));
    EXPECT_TRUE(Shown("VideoNode/ReplayButton"));
    EXPECT_FALSE(Shown("VideoNode/ReportButton"));
    auto* mail = kit.Find("UIRoot/UIpanel/Pve/Window/VideoNode/ReportButton")->GetComponent<MailTo>();
    EXPECT_EQ(mail->Type, MailType::ReportVideo);
    // Name, number and log id all belong to the newest row, so the mail was filled from the row
    // chosen without a tap.
    EXPECT_EQ(mail->m_args, (std::vector<MailValue>{"new", int64_t{9}, "log9"}));
    EXPECT_TRUE(Press("VideoNode/ReplayButton"));
    EXPECT_EQ(RedTips().back(), Corvane::UILocalize::Get("Battle_Error_Version_Video"));
    // Nothing was asked of the server: the list was cached.
    EXPECT_FALSE(SentTag(155));
}

TEST_F(LevelWindowTest, WithoutACachedListTheWindowAsksAndBuildsOnTheReply) {
    Open(Args(BattleType::Pve, kCampaign));
    EXPECT_TRUE(Press("VideoButton"));
    EXPECT_TRUE(SentTag(155));
    ASSERT_TRUE(pve->m_action_on_rank_load);
    // A reply for another level is not this window's.
    pve->m_action_on_rank_load(kCup);
    EXPECT_FALSE(window->initVideo);
    // A reply without rows still counts as a cached list.
    auto reply = std::make_shared<S::GetPveRank::response>();
    pve->m_ranks.insert({kCampaign, reply});
    // A second click now finds the list under the window's own check point and builds from it.
    // Being empty, it brings up the NoVideo object.
    window->OnClickVideo();
    EXPECT_TRUE(window->initVideo);
    EXPECT_TRUE(Shown("VideoNode/NoVideo"));
}

TEST_F(LevelWindowTest, ASeasonResetRebuildsAnOpenSeasonWindow) {
    Open(Args(BattleType::Endless, kSeason));
    // The wrong name is written straight into the label, so the right one can come back only if
    // the reset fills the window again.
    window->NameText->SetText("stale");
    pve->BranchSeasonReseted.Raise();
    EXPECT_EQ(Text("Obj_Info/NameText"), Corvane::UILocalize::Get(Tables().GetCheckPointByid(kSeason)->Name));
}

struct MainMarkers : PveMainMapView {
    int32_t refreshes = 0;
    void BlockBg(bool) override {}
    engine::Routine BigLevelUnlock(int32_t) override { co_return; }
    void RefreshBranchIcon() override { ++refreshes; }
};

TEST_F(LevelWindowTest, TheSeasonTopOfItsOwnLevelRedrawsTheMainScreensBranchMarkers) {
    MainMarkers main;
    pve->m_main_map_view.Set(&main);
    Open(Args(BattleType::Endless, kSeason));
    ASSERT_TRUE(SentTag(S::GetPveBranchRank::Tag));
    ASSERT_TRUE(pve->m_action_on_rank_branch_load);
    const int32_t level = Tables().GetCheckPointByid(kSeason)->Level;
    // The callback is keyed by the row's Level and not by its check point id; one level higher
    // must leave the markers alone.
    pve->m_action_on_rank_branch_load(level + 1);
    EXPECT_EQ(main.refreshes, 0) << "another level's top";
    pve->m_action_on_rank_branch_load(level);
    EXPECT_EQ(main.refreshes, 1);
    // The view points at a local of this test while the manager lives on in the fixture, so it is
    // taken out before the local goes. The callback then runs once more and has to cope with no
    // view being set.
    pve->m_main_map_view.Set(nullptr);
    pve->m_action_on_rank_branch_load(level);
}

TEST_F(LevelWindowTest, BackFromAPopUpTheEditorShowsTheTowerLevelsAsTheyAreNow) {
    Open(Args(BattleType::Pve, kCampaign));
    ASSERT_TRUE(window->editTeam->Inited());
    auto& towers = Player().m_tower.m_towers;
    ASSERT_FALSE(towers.empty());
    const int32_t type = towers.begin()->first;
    const int32_t before = towers.begin()->second.m_tower_level;
    // Shows that the editor starts from the player's level, so a difference later comes from the
    // upgrade.
    ASSERT_EQ(window->editTeam->towerLevelDict.at(type), before);
    // A tower upgraded in a window over this one (its screen, a reward).
    UIManager::Open<WinTwoButtonController>({.type = 1, .info = "UI_Tips"});
    kit.Step();
    ASSERT_TRUE(UIManager::IsOpened(UIPanel::WinTwoButton));
    // Just the player's data changes and the test raises no event, so the new level can reach the
    // editor only through the return to this window.
    towers.begin().value().m_tower_level = before + 1;
    UIManager::Close(UIPanel::WinTwoButton);
    kit.Step();
    EXPECT_EQ(window->editTeam->towerLevelDict.at(type), before + 1);
}

TEST_F(LevelWindowTest, TheVideoAddressEncodesEachValue) {
    // Set before opening, as the address is read right after it. The name holds characters with a
    // meaning in a query: unencoded, the & would end the value after "a". Encoded, & becomes %26,
    // = becomes %3D and the space %20.
    Player().m_name = "a&b=c d";
    Open(Args(BattleType::Pve, kCampaign));
    EXPECT_NE(window->videoUrl.find("&nickname=a%26b%3Dc%20d&"), std::string::npos) << window->videoUrl;
    EXPECT_NE(window->videoUrl.find("&language=en"), std::string::npos);
}

}  // namespace
