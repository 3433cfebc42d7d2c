// The opening guides end to end: a fresh account of the new player's template enters the game on a
// whole client booted against the local test server, and a scripted player (GuidePlayer) answers
// each wait of guides 1 to 5 as a finger would, over the real museum, main screen, campaign map,
// level windows, battle and result screens. Restarts are a new client on the same saves, account
// and server.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/GuidePlayer.h"
#include "base/Format.h"
#include "battle/session/BattleSystem.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleEvent.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "battle/skills/ActiveSkill.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "modes/PveSystem.h"
#include "museum/MuseumRules.h"
#include "museum/MuseumSystem.h"
#include "museum/map/MuseumMap.h"
#include "net/login/AccountSystem.h"
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"
#include "player/TechSystem.h"
#include "protocol/meta/guide.h"
#include "protocol/player/mode_state.h"
#include "protocol/player/personal.h"
#include "protocol/player/player.h"
#include "services/DataAnalytics.h"
#include "support/screens/ScreenKit.h"
#include "tutorial/BattleGuide.h"
#include "tutorial/GuideManager.h"

namespace {

using clientapp::GuidePlayer;
using testsupport::ScreenKit;

constexpr const char* kNewPlayer = "data/sample/player/new.json";
constexpr int kGuideUpdate = 136;
constexpr int kEventPoint = 1560;
constexpr int kBattleStart = 150;
constexpr int kBattleEnd = 152;

bool Executed(int32_t id) { return GuideManager::Instance && GuideManager::Instance->Executed(id); }
int32_t Running() { return GuideManager::Instance ? GuideManager::Instance->excute_id : 0; }

// The step number the running guide stands on (0 when it is not `guide`).
int32_t StepOf(int32_t guide) {
    const GuideManager* m = GuideManager::Instance;
    if (!m || m->excute_id != guide) return 0;
    auto it = m->m_guides.find(guide);
    if (it == m->m_guides.end() || m->step < 0 || static_cast<size_t>(m->step) >= it->second.steps.size()) return 0;
    return it->second.steps[static_cast<size_t>(m->step)].s;
}

// A scene object by the path the guides name it with, through the guide's own lookup.
engine::GameObject* SceneObject(const std::string& path) {
    return GuideManager::Instance ? GuideManager::Instance->GetObj(path) : nullptr;
}

// The client's level of a museum facility (-1: none).
int64_t FacilityLevel(int32_t type) {
    const MuseumSystem* museum = MuseumSystem::Instance;
    if (!museum || !museum->museum) return -1;
    return museum::FacilityLevel(*museum->museum, type).value_or(-1);
}

// The client's stars of a campaign level (0: not passed).
int32_t StarsOf(int32_t level) {
    const PlayerModel* model = PlayerSystem::Instance ? PlayerSystem::Instance->m_player.get() : nullptr;
    if (!model) return 0;
    auto it = model->m_check_points.find(level);
    return it == model->m_check_points.end() ? 0 : it->second.m_star;
}

bool HasStep(const std::vector<int32_t>& steps, int32_t step) {
    return std::find(steps.begin(), steps.end(), step) != steps.end();
}

// "{type:g1001;}" -> "g1001".
std::string PointOf(const std::string& text) {
    const size_t at = text.find("type:");
    if (at == std::string::npos) return text;
    const size_t end = text.find(';', at);
    return text.substr(at + 5, end == std::string::npos ? std::string::npos : end - at - 5);
}

class OpeningGuidesTest : public ::testing::Test {
protected:
    explicit OpeningGuidesTest(const char* playerTemplate = kNewPlayer)
        : kit(ScreenKit::Guides::Run, 1, playerTemplate) {}

    // The event points the server received, in order, those of one guide ("g1") when given.
    std::vector<std::string> EventPoints(const std::string& prefix = "") const {
        std::vector<std::string> out;
        for (const auto& r : kit.RequestsOf(kEventPoint))
            if (PointOf(r.text).rfind(prefix, 0) == 0) out.push_back(PointOf(r.text));
        return out;
    }
    std::vector<std::string> ProgressSent() const {
        std::vector<std::string> out;
        for (const auto& r : kit.RequestsOf(kGuideUpdate)) out.push_back(r.text);
        return out;
    }
    // The guides executed in the server's stored record of the account.
    std::vector<int64_t> StoredProgress() {
        std::vector<int64_t> out;
        const int64_t uid = std::atoll(AccountSystem::s_uid().c_str());
        kit.game().EditPlayer(uid, [&](SprotoType::player::Player& p) {
            if (p.personal() && p.personal()->guide_progress()) out = p.personal()->guide_progress()->excuted_ids();
        });
        return out;
    }
    // Frames until the server holds what the client sent last (a restart follows): the server
    // handles the messages on its own thread, later on a busy machine.
    bool SettleUntil(const std::function<bool()>& held) { return kit.StepUntil(held, std::chrono::seconds(10)); }
    bool StoredStartsWith(const std::vector<int64_t>& ids) {
        const std::vector<int64_t> stored = StoredProgress();
        return stored.size() >= ids.size() && std::equal(ids.begin(), ids.end(), stored.begin());
    }
    void Restart() {
        kit.Restart();
        ASSERT_TRUE(kit.Boot()) << kit.BootError();
    }

    ScreenKit kit;
};

std::vector<std::string> Points(const char* prefix, int32_t first, int32_t last) {
    std::vector<std::string> out;
    for (int32_t i = first; i <= last; ++i)
        out.push_back(prefix + std::string(i < 10 ? "00" : "0") + std::to_string(i));
    return out;
}

// ---- guide 1 --------------------------------------------------------------------------------

TEST_F(OpeningGuidesTest, AFreshAccountsFirstEntryRunsGuideOneInTheMuseumThenGuideTwo) {
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    GuidePlayer player(kit);
    std::optional<engine::Vector3> tourist1, tourist3;
    std::optional<bool> listOpenAfterItsClose;
    bool scenePathsHidden = false;
    // The museum map's camera and taps, locked by steps 3 and 10 for the story.
    std::optional<bool> lockedInTheStory;
    auto watch = [&](int32_t guide, int32_t step) {
        if (auto* map = dynamic_cast<MuseumMap*>(GuideManager::MuseumView())) {
            if (guide == 1 && step > 10 && step < 127 && !lockedInTheStory)
                lockedInTheStory = map->lockCamera_ && map->lockClick_;
        }
        if (guide == 1 && step >= 61 && !tourist1) {
            engine::GameObject* one = SceneObject("MuseumRoot/TouristRoot/1");
            engine::GameObject* three = SceneObject("MuseumRoot/TouristRoot/3");
            if (one) tourist1 = one->transform()->localPosition();
            if (three) tourist3 = three->transform()->localPosition();
        }
        if (guide == 1 && step > 113 && !listOpenAfterItsClose)
            listOpenAfterItsClose = kit.IsActive("UIRoot/UIpanel/Museum/WinUpList");
        if (guide == 1 && step == 131) {
            engine::GameObject* statues = SceneObject("MuseumRoot/statueRoot");
            engine::GameObject* tourists = SceneObject("MuseumRoot/TouristRoot");
            scenePathsHidden = statues && tourists && !statues->activeSelf() && !tourists->activeSelf();
        }
        return false;
    };
    ASSERT_TRUE(player.PlayUntil([] { return Running() == 2; }, watch)) << player.Failure();

    EXPECT_TRUE(Executed(1));
    // The server records what the client sent a moment later, with no answer to wait on.
    EXPECT_TRUE(kit.StepUntil([&] { return EventPoints("g1").size() >= 6 && ProgressSent().size() >= 4; }));
    EXPECT_EQ(EventPoints("g1"), Points("g1", 1, 6));
    const std::vector<std::string> progress = ProgressSent();
    ASSERT_GE(progress.size(), 4u);
    EXPECT_EQ(progress[0], "{guide_progress:{current_id:1;};}") << "the start";
    EXPECT_EQ(progress[1], "{guide_progress:{current_id:1;1;};}") << "the save point";
    EXPECT_EQ(progress[2], "{guide_progress:{current_id:0;1;};}") << "the end";
    EXPECT_EQ(progress[3], "{guide_progress:{current_id:2;1;};}") << "guide 2's start";

    // Option 1 of the choice: the leader's second line (steps 48 to 50, answered at 49, then the
    // pause of 51).
    EXPECT_TRUE(HasStep(player.ran[1], 49));
    EXPECT_TRUE(HasStep(player.ran[1], 51));
    // Tourists 1 and 3 were made on one cell.
    ASSERT_TRUE(tourist1 && tourist3);
    EXPECT_EQ(tourist1->x, 13);
    EXPECT_EQ(tourist1->z, 10);
    EXPECT_EQ(tourist3->x, tourist1->x);
    EXPECT_EQ(tourist3->z, tourist1->z);
    // One touch each for the three guided drops; step 89 took five more pickups, not counting them.
    for (int32_t step : {66, 74, 81}) EXPECT_EQ(player.TouchesAt(1, step), 1u) << step;
    EXPECT_EQ(player.TouchesAt(1, 89), 5u);
    // The upgrade list's close button was fired by the guide: the player never touched it.
    for (const auto& t : player.touches) EXPECT_EQ(t.what.find("WinUpList/Window/ButtonClose"), std::string::npos);
    EXPECT_EQ(player.TouchesAt(1, 112), 1u);
    EXPECT_EQ(FacilityLevel(5), 1) << "item 5 of the upgrade list, upgraded";
    EXPECT_EQ(listOpenAfterItsClose, std::optional<bool>(false));
    EXPECT_TRUE(scenePathsHidden) << "MuseumRoot/statueRoot and MuseumRoot/TouristRoot, hidden at step 130";
    EXPECT_EQ(lockedInTheStory, std::optional<bool>(true));
    // The main panel hidden at step 7 stays hidden.
    EXPECT_FALSE(kit.IsActive("UIRoot/UIpanel/Main"));
}

TEST_F(OpeningGuidesTest, OptionTwoOfGuideOnesChoicePassesOverTheLeadersSecondLine) {
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    GuidePlayer player(kit);
    player.choices[1] = 2;
    ASSERT_TRUE(player.PlayUntil([] { return StepOf(1) >= 57; })) << player.Failure();
    EXPECT_FALSE(HasStep(player.ran[1], 49));
    EXPECT_FALSE(HasStep(player.ran[1], 51));
    EXPECT_EQ(player.TouchesAt(1, 54), 1u) << "the choice";
    EXPECT_FALSE(kit.IsActive("UIRoot/Guide/Dialogue_Choose"));
    // The event points have no answer: frames until the server has read them.
    EXPECT_TRUE(kit.StepUntil([&] { return EventPoints().size() >= 2; }));
    EXPECT_EQ(EventPoints(), Points("g1", 1, 2)) << "g1002 follows the tourists";
}

TEST_F(OpeningGuidesTest, ARestartBeforeGuideOnesSavePointRunsItAgainFromItsFirstStep) {
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    {
        GuidePlayer player(kit);
        ASSERT_TRUE(player.PlayUntil([] { return StepOf(1) >= 106; })) << player.Failure();
    }
    EXPECT_TRUE(SettleUntil([&] { return EventPoints() == Points("g1", 1, 4); }));
    EXPECT_EQ(EventPoints(), Points("g1", 1, 4));
    Restart();
    GuidePlayer again(kit);
    ASSERT_TRUE(again.PlayUntil([] { return StepOf(1) >= 66; })) << again.Failure();
    ASSERT_FALSE(again.ran[1].empty());
    EXPECT_LT(again.ran[1].front(), 10);
    // The tourists and the first drop again. The event point has no answer: frames until the
    // server has read it.
    EXPECT_TRUE(kit.StepUntil([&] { return EventPoints().size() >= 6; }));
    EXPECT_EQ(EventPoints(), (std::vector<std::string>{"g1001", "g1002", "g1003", "g1004", "g1001", "g1002"}));
    EXPECT_NE(SceneObject("MuseumRoot/TouristRoot/4"), nullptr);
    EXPECT_TRUE(kit.IsActive("UIRoot/UIpanel/Museum/TouristDrop/Cache/1"));
    EXPECT_TRUE(StoredProgress().empty());
}

TEST_F(OpeningGuidesTest, ARestartAfterGuideOnesSavePointStartsGuideTwoInstead) {
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    {
        GuidePlayer player(kit);
        ASSERT_TRUE(player.PlayUntil([] { return StepOf(1) >= 112; })) << player.Failure();
    }
    EXPECT_TRUE(SettleUntil([&] { return StoredProgress() == std::vector<int64_t>{1}; }));
    EXPECT_EQ(StoredProgress(), std::vector<int64_t>{1});
    Restart();
    GuidePlayer again(kit);
    ASSERT_TRUE(again.PlayUntil([] { return Running() == 2; })) << again.Failure();
    EXPECT_TRUE(again.ran[1].empty()) << "steps 111 to 139 are not run";
    EXPECT_EQ(EventPoints("g1"), Points("g1", 1, 5));
}

}  // namespace

namespace {

// An account whose record has level 101 passed at difficulty 1 and no guide progress.
class OpeningGuidesPassedTest : public OpeningGuidesTest {
protected:
    OpeningGuidesPassedTest() : OpeningGuidesTest("data/sample/player/passed-101.json") {}
};

TEST_F(OpeningGuidesPassedTest, GuidesOneToFiveAreSkippedOneAfterAnotherReportingEveryStepAndRunningNone) {
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    ASSERT_TRUE(kit.StepUntil([] { return Executed(5); }, std::chrono::seconds(20)));
    const GuideManager& guides = *GuideManager::Instance;
    ASSERT_NE(DataAnalytics::Instance, nullptr);
    const std::vector<std::string>& events = DataAnalytics::Instance->events;
    for (int32_t id = 1; id <= 5; ++id) {
        EXPECT_TRUE(Executed(id)) << id;
        const auto& steps = guides.m_guides.at(id).steps;
        for (const GuideEvent& e : steps) {
            const std::string line = base::Format("GuideStep:{0:00}_{1:000}", id, e.s);
            EXPECT_NE(std::find(events.begin(), events.end(), line), events.end()) << line;
        }
    }
    // No step ran: no event point, no museum, no battle.
    for (const char* guide : {"g1", "g2", "g3", "g4", "g5"}) EXPECT_TRUE(EventPoints(guide).empty()) << guide;
    EXPECT_TRUE(kit.RequestsOf(kBattleStart).empty());
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Museum));
    // Guide 6 starts after guide 5.
    EXPECT_TRUE(Running() == 6 || Executed(6));
    // The progress reaches the server on the network's threads, later on a loaded machine.
    EXPECT_TRUE(SettleUntil([&] { return StoredProgress().size() >= 5; }));
    const std::vector<int64_t> stored = StoredProgress();
    ASSERT_GE(stored.size(), 5u);
    EXPECT_EQ(std::vector<int64_t>(stored.begin(), stored.begin() + 5), (std::vector<int64_t>{1, 2, 3, 4, 5}));
}

}  // namespace

namespace {

// Guide 2 starts the battle of level 1 (check point 11 at difficulty 1) itself, and the guided
// opening of the battle runs up to the forbidden-build loop.
TEST_F(OpeningGuidesTest, GuideTwoStartsTheFirstBattleItselfAndLeadsToTheBuildLesson) {
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    GuidePlayer player(kit);
    ASSERT_TRUE(player.PlayUntil([] { return StepOf(2) >= 61; })) << player.Failure();
    const auto starts = kit.RequestsOf(kBattleStart);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_NE(starts[0].text.find("pve_id:11;"), std::string::npos) << starts[0].text;
    EXPECT_NE(starts[0].text.find("map_id:map0011.Text;"), std::string::npos) << starts[0].text;
    EXPECT_TRUE(kit.StepUntil([&] { return EventPoints("g2").size() >= 3; }));
    EXPECT_EQ(EventPoints("g2"), Points("g2", 1, 3));
    EXPECT_NE(SceneObject("UIRoot/SortedPanel/LoginNotice"), nullptr) << "step 2 hides it";
    // The CloseUI wait for the loading panel and the choice were answered; both options go on.
    EXPECT_EQ(player.TouchesAt(2, 48), 1u) << "the choice";
    BattleGuide* guide = BattleGuide::Of(BattleSystem::Instance ? BattleSystem::Instance->m_battle : nullptr);
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(guide->ForbidBuildPosition.has_value());
    EXPECT_EQ(guide->ForbidBuildPosition->size(), 1u);
}

TEST_F(OpeningGuidesTest, ARestartInsideGuideTwosBattleRunsGuideTwoAgainFromItsFirstStepAndItsBattleAgain) {
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    {
        GuidePlayer player(kit);
        ASSERT_TRUE(player.PlayUntil([] { return StepOf(2) >= 57; })) << player.Failure();
    }
    EXPECT_TRUE(SettleUntil([&] { return StoredProgress() == std::vector<int64_t>{1}; }));
    EXPECT_EQ(StoredProgress(), std::vector<int64_t>{1});
    Restart();
    GuidePlayer again(kit);
    ASSERT_TRUE(again.PlayUntil([] { return StepOf(2) >= 12; })) << again.Failure();
    EXPECT_TRUE(again.ran[1].empty());
    ASSERT_FALSE(again.ran[2].empty());
    EXPECT_LT(again.ran[2].front(), 12);
    EXPECT_EQ(kit.RequestsOf(kBattleStart).size(), 2u) << "the battle of level 1 again";
    // The event point has no answer: frames until the server has read it.
    EXPECT_TRUE(kit.StepUntil([&] { return EventPoints("g2").size() >= 4; }));
    EXPECT_EQ(EventPoints("g2"), (std::vector<std::string>{"g2001", "g2002", "g2003", "g2001"}));
}

}  // namespace
namespace {

// The build lesson on the whole client: the drop on the forbidden cell (1, 1) is refused and the
// loop goes on; the first tower built elsewhere through the card's drag ends the loop and is the
// guide's tower 0.
TEST_F(OpeningGuidesTest, TheBuildLessonRefusesTheForbiddenCellAndKeepsTheFirstTowerBuiltElsewhere) {
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    GuidePlayer player(kit);
    ASSERT_TRUE(player.PlayUntil([] { return StepOf(2) >= 62; })) << player.Failure();
    // The refusal runs the loop again from its start.
    const std::vector<int32_t>& ran = player.ran[2];
    EXPECT_EQ(std::count(ran.begin(), ran.end(), 61), 2) << "the loop's end, reached twice";
    EXPECT_NE(std::find(std::find(ran.begin(), ran.end(), 61), ran.end(), 57), ran.end()) << "step 57 after it";
    Battle* battle = BattleSystem::Instance ? BattleSystem::Instance->m_battle : nullptr;
    BattleGuide* guide = BattleGuide::Of(battle);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(player.TouchesAt(2, 61), 2u) << "the refused drop, then the built one";
    ASSERT_EQ(guide->towers.count(0), 1u);
    ASSERT_NE(guide->towers[0], nullptr);
    const FixVector3 at = guide->towers[0]->Prop->Pos();
    EXPECT_FALSE(at.x < Fix64(2) && at.z < Fix64(2)) << "not on the forbidden cell";
    EXPECT_FALSE(guide->ForbidBuildPosition.has_value()) << "the loop's end clears the forbidden cells";
}

}  // namespace
namespace {

// Past the first wave: the pointer over tower 0 waits for a tap on that tower, which selects it and
// opens its panel; only the upgrade button under the second guide point goes through and upgrades
// it; the hero comes back after the wave 2 ends, and the guide reaches its hero-skill loop.
TEST_F(OpeningGuidesTest, GuideTwoSelectsAndUpgradesTowerZeroAndBringsTheHeroBackBeforeTheSkillLesson) {
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    GuidePlayer player(kit);
    ASSERT_TRUE(player.PlayUntil([] { return StepOf(2) >= 144; })) << player.Failure();
    EXPECT_EQ(player.TouchesAt(2, 94), 1u) << "one tap on tower 0 selects it";
    EXPECT_EQ(player.TouchesAt(2, 99), 1u) << "one click on the upgrade button";
    EXPECT_TRUE(kit.StepUntil([&] { return EventPoints("g2").size() >= 7; }));
    EXPECT_EQ(EventPoints("g2"), Points("g2", 1, 7));
    Battle* battle = BattleSystem::Instance ? BattleSystem::Instance->m_battle : nullptr;
    ASSERT_NE(battle, nullptr);
    const auto upgraded = std::count_if(battle->Towers.begin(), battle->Towers.end(), [](const Unit* u) {
        const auto* t = dynamic_cast<const Tower*>(u);
        return t && t->Prop && t->Prop->TowerDefine && t->Prop->TowerDefine->id == 40102;
    });
    EXPECT_EQ(upgraded, 1) << "tower 0 upgraded from 40101";
    EXPECT_EQ(battle->SpawnManager->CurWave(), 3) << "the boss's wave has started";
}

}  // namespace
namespace {

// The skill lesson to the end of guide 2: the hero's skill dragged from its button onto boss 54
// ends the loop and goes ahead; the battle is won, the hero level-up panel that the win opens is
// closed by its OK button and the battle-end panel by its quit button, and guide 3 starts.
TEST_F(OpeningGuidesTest, GuideTwoEndsOnTheSkillCastOnTheBossAndLeavesTheBattleThroughTheHeroUpAndQuit) {
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    GuidePlayer player(kit);
    // Uses of the hero's skill during the loop: did the boss stand among its targets, was it
    // cancelled (read after the guide's own handler, which subscribed first).
    std::vector<std::pair<bool, bool>> casts;
    base::Subscription castWatch;
    std::optional<bool> heroUpOpenAtItsClick, secondSkillButton;
    bool heroUpSeen = false, heroUpClosedBeforeItsClick = false;
    auto watch = [&](int32_t guide, int32_t step) {
        Battle* battle = BattleSystem::Instance ? BattleSystem::Instance->m_battle : nullptr;
        if (guide == 2 && step >= 143 && step <= 152 && !castWatch.Active() && battle) {
            castWatch =
                battle->BattleEvent->HeroUseSkillEvent.Subscribe([&casts](ActiveSkillBase* skill, bool& cancel) {
                    const bool onBoss = std::any_of(skill->Targets.begin(), skill->Targets.end(), [](const Unit* u) {
                        const auto* m = dynamic_cast<const Monster*>(u);
                        return m && m->Prop && m->Prop->MonsterDefine &&
                               m->Prop->MonsterDefine->id == BattleGuide::kTeachBossId;
                    });
                    casts.emplace_back(onBoss, cancel);
                });
            // Step 143 hid the copies of the skill button's template: the first skill alone is taught.
            secondSkillButton =
                SceneObject("UIRoot/UIpanel/Battle/PvE/BottomRight/GridSkill/ToggleSkill(Clone)") != nullptr;
        }
        // From the battle's end to the OK click: was the level-up panel closed before step 165
        // (what the CloseUI wait of step 164 would have waited for)?
        if (guide == 2 && step >= 159 && step <= 165) {
            const bool open = UIManager::IsOpened(UIPanel::ShowHeroUp);
            if (step < 165 && heroUpSeen && !open) heroUpClosedBeforeItsClick = true;
            heroUpSeen = heroUpSeen || open;
            if (step == 165) heroUpOpenAtItsClick = heroUpOpenAtItsClick.value_or(false) || open;
        }
        return false;
    };
    ASSERT_TRUE(player.PlayUntil([] { return Running() == 3; }, watch)) << player.Failure();
    castWatch.Reset();

    EXPECT_EQ(player.TouchesAt(2, 152), 1u) << "one drag of the skill";
    ASSERT_EQ(casts.size(), 1u);
    EXPECT_TRUE(casts[0].first) << "the cast's targets hold the boss";
    EXPECT_FALSE(casts[0].second) << "the cast that ends the loop goes ahead";
    EXPECT_EQ(secondSkillButton, std::optional<bool>(false)) << "the sample hero has one skill at level 1";
    const std::vector<int32_t>& ran = player.ran[2];
    EXPECT_FALSE(HasStep(ran, 145)) << "the loop's body did not run";
    // The battle ended won: level 1 passed; its end panel was left by the player's quit.
    const PlayerModel* model = PlayerSystem::Instance ? PlayerSystem::Instance->m_player.get() : nullptr;
    ASSERT_NE(model, nullptr);
    auto level1 = model->m_check_points.find(1);
    ASSERT_NE(level1, model->m_check_points.end());
    EXPECT_GT(level1->second.m_star, 0);
    // The win levels the hero up: its panel opens after the battle-end panel's bars have run, so
    // step 164's wait passed at once and step 165 waited for the panel's OK.
    EXPECT_EQ(heroUpOpenAtItsClick, std::optional<bool>(true));
    EXPECT_FALSE(heroUpClosedBeforeItsClick) << "the CloseUI wait passed without the panel closing";
    EXPECT_EQ(player.TouchesAt(2, 164), 0u);
    EXPECT_EQ(player.TouchesAt(2, 165), 1u) << "the level-up panel's OK";
    EXPECT_EQ(player.TouchesAt(2, 168), 1u) << "the quit button";
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::BattleEnd));
    EXPECT_FALSE(kit.IsActive("UIRoot/Guide/TipsEffect/FollowTips"));
    EXPECT_TRUE(Executed(2));
    EXPECT_TRUE(kit.StepUntil([&] { return EventPoints("g2").size() >= 9 && ProgressSent().size() >= 7; }));
    EXPECT_EQ(EventPoints("g2"), Points("g2", 1, 9));
    const std::vector<std::string> progress = ProgressSent();
    ASSERT_GE(progress.size(), 7u);
    EXPECT_EQ(
        std::vector<std::string>(progress.begin() + 4, progress.begin() + 7),
        (std::vector<std::string>{"{guide_progress:{current_id:2;1;2;};}", "{guide_progress:{current_id:0;1;2;};}",
                                  "{guide_progress:{current_id:3;1;2;};}"}))
        << "guide 2's save point and end, guide 3's start";
    EXPECT_TRUE(SettleUntil([&] { return StoredProgress() == (std::vector<int64_t>{1, 2}); }));
    EXPECT_EQ(StoredProgress(), (std::vector<int64_t>{1, 2}));
}

}  // namespace
namespace {

// Guide 3 after the battle: on the main screen with its buttons hidden, option 1 of the choice plays
// the start movie and brings the main panel back; the pointer leads to the museum button, only
// which goes through; in the museum the guide waits for statue 3003, which the first battle's end
// unlocked, and the player's tap on it places it; guide 4 starts after it.
TEST_F(OpeningGuidesTest, GuideThreeLeadsFromTheMainScreenIntoTheMuseumToItsStatueAndPlacesIt) {
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    GuidePlayer player(kit);
    std::optional<bool> mainShownAfterTheMovie, pointerAtTheStatue, groupHiddenAtTheStatue, waitingStatue;
    auto watch = [&](int32_t guide, int32_t step) {
        if (guide == 3 && step > 43 && step < 66 && !mainShownAfterTheMovie)
            mainShownAfterTheMovie = kit.IsActive("UIRoot/UIpanel/Main");
        if (guide == 3 && step == 88 && !pointerAtTheStatue) {
            pointerAtTheStatue = kit.IsActive("UIRoot/Guide/TipsEffect/FollowTips");
            groupHiddenAtTheStatue = !kit.IsActive("UIRoot/UIpanel/Museum/BottomRight");
            const MuseumSystem* museum = MuseumSystem::Instance;
            waitingStatue = museum && museum->museum && museum->museum->unlock_statues().contains(3003);
        }
        return false;
    };
    ASSERT_TRUE(player.PlayUntil([] { return Running() == 4; }, watch)) << player.Failure();
    const std::vector<int32_t>& ran = player.ran[3];
    EXPECT_TRUE(HasStep(ran, 41)) << "option 1: the start movie";
    EXPECT_FALSE(HasStep(ran, 55)) << "option 2's line is passed over";
    EXPECT_EQ(mainShownAfterTheMovie, std::optional<bool>(true));
    EXPECT_EQ(player.TouchesAt(3, 59), 1u) << "the choice, answered at its end";
    EXPECT_EQ(player.TouchesAt(3, 66), 1u) << "the museum button";
    EXPECT_EQ(pointerAtTheStatue, std::optional<bool>(true));
    EXPECT_EQ(groupHiddenAtTheStatue, std::optional<bool>(true)) << "hidden at step 75";
    EXPECT_EQ(waitingStatue, std::optional<bool>(true)) << "unlocked by the first battle's end";
    EXPECT_EQ(player.TouchesAt(3, 88), 1u) << "one tap on statue 3003";
    EXPECT_TRUE(Executed(3));
    const MuseumSystem* museum = MuseumSystem::Instance;
    ASSERT_TRUE(museum && museum->museum);
    EXPECT_EQ(museum->museum->statues().count(3003), 1u) << "placed";
    EXPECT_EQ(museum->museum->unlock_statues().count(3003), 0u);
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::Museum));
    EXPECT_FALSE(kit.IsActive("UIRoot/UIpanel/Main/BottomLeft/ButtonRank")) << "hidden at step 1";
    EXPECT_FALSE(kit.IsActive("UIRoot/Guide/TipsEffect/FollowTips")) << "hidden at step 91";
    EXPECT_TRUE(kit.StepUntil([&] { return EventPoints("g3").size() >= 4; }));
    EXPECT_EQ(EventPoints("g3"), Points("g3", 1, 4));
    EXPECT_TRUE(SettleUntil([&] { return StoredProgress() == (std::vector<int64_t>{1, 2, 3}); }));
    EXPECT_EQ(StoredProgress(), (std::vector<int64_t>{1, 2, 3}));
}

}  // namespace
namespace {

// An account past guides 1 to 4 (level 1 passed): its entry starts guide 5, which leads from the
// campaign map's level 101, tapped through the map camera, over the prepare and level windows'
// fight buttons into the battle of check point 1011; the player fires its start button, monster
// 1006 brings the javelin thrower's lesson and its tip card, and the guide ends with the battle,
// won or lost; guide 6 starts after it.
class OpeningGuidesAfterTheMuseumTest : public OpeningGuidesTest {
protected:
    OpeningGuidesAfterTheMuseumTest() : OpeningGuidesTest("data/sample/player/after-guide-4.json") {}

    // Guide 5's event points reached the server, and its stored progress holds guides 1 to 5.
    void ExpectGuideFiveRecorded() {
        EXPECT_TRUE(kit.StepUntil([&] { return EventPoints("g5").size() >= 5; }));
        EXPECT_EQ(EventPoints("g5"), Points("g5", 1, 5));
        EXPECT_TRUE(SettleUntil([&] { return StoredStartsWith({1, 2, 3, 4, 5}); }));
        const std::vector<int64_t> stored = StoredProgress();
        ASSERT_GE(stored.size(), 5u);
        EXPECT_EQ(std::vector<int64_t>(stored.begin(), stored.begin() + 5), (std::vector<int64_t>{1, 2, 3, 4, 5}));
    }
};

TEST_F(OpeningGuidesAfterTheMuseumTest, GuideFiveLeadsIntoLevel101AndEndsWithItsBattle) {
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    GuidePlayer player(kit);
    // Step 157's wait lasts the battle.
    player.waitLimit = 6000;
    bool levelFound = false, cameraFound = false;
    std::optional<bool> wolfOnTheField, secondTowerShown, speedShown;
    std::optional<int64_t> goldBeforeTheGift, goldAfterTheGift;
    auto watch = [&](int32_t guide, int32_t step) {
        if (guide != 5) return false;
        if (step >= 59 && step <= 61) {
            levelFound = levelFound || SceneObject("PveMap(Clone)/Level1/101") != nullptr;
            cameraFound = cameraFound || SceneObject("PveMap(Clone)/Camera") != nullptr;
        }
        Battle* battle = BattleSystem::Instance ? BattleSystem::Instance->m_battle : nullptr;
        if (step >= 92 && step <= 99 && battle && !wolfOnTheField)
            wolfOnTheField = std::any_of(battle->Monsters.begin(), battle->Monsters.end(), [](const Unit* u) {
                const auto* m = dynamic_cast<const Monster*>(u);
                return m && m->Prop && m->Prop->MonsterDefine && m->Prop->MonsterDefine->id == 1006;
            });
        // The gold in the last frame before the gift of step 152 and in the first after it.
        if (step <= 150 && step >= 148 && battle) goldBeforeTheGift = static_cast<int64_t>(battle->Gold());
        if (step >= 152 && step <= 157 && battle && !goldAfterTheGift)
            goldAfterTheGift = static_cast<int64_t>(battle->Gold());
        if (step == 157 && !secondTowerShown) {
            secondTowerShown = kit.IsActive("UIRoot/UIpanel/Battle/PvE/BottomRight/GridUnit/BattleTowerIcon201");
            speedShown = kit.IsActive("UIRoot/UIpanel/Battle/PvE/BottomLeft/ButtonSpeed");
        }
        return false;
    };
    ASSERT_TRUE(player.PlayUntil([] { return Running() == 6; }, watch)) << player.Failure();
    // Started at the entry, the first progress sent.
    const std::vector<std::string> progress = ProgressSent();
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), "{guide_progress:{current_id:5;1;2;3;4;};}");
    EXPECT_TRUE(player.ran[4].empty());
    EXPECT_TRUE(levelFound) << "PveMap(Clone)/Level1/101";
    EXPECT_TRUE(cameraFound) << "PveMap(Clone)/Camera";
    EXPECT_EQ(player.TouchesAt(5, 61), 1u) << "level 101 on the map";
    EXPECT_EQ(player.TouchesAt(5, 69), 1u) << "the prepare window's fight";
    EXPECT_EQ(player.TouchesAt(5, 75), 1u) << "the level window's fight";
    EXPECT_EQ(player.TouchesAt(5, 88), 1u) << "the battle's start button";
    const auto starts = kit.RequestsOf(kBattleStart);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_NE(starts[0].text.find("pve_id:1011;"), std::string::npos) << starts[0].text;
    EXPECT_NE(starts[0].text.find("map_id:map1011b.Text;"), std::string::npos) << starts[0].text;
    EXPECT_EQ(wolfOnTheField, std::optional<bool>(true)) << "monster 1006 born";
    EXPECT_EQ(player.TouchesAt(5, 140), 1u) << "the monster tip card's button";
    ASSERT_TRUE(goldBeforeTheGift && goldAfterTheGift);
    EXPECT_GE(*goldAfterTheGift - *goldBeforeTheGift, 200) << "the gift, and what kills brought meanwhile";
    EXPECT_EQ(secondTowerShown, std::optional<bool>(true)) << "tower icon 201, shown at step 149";
    EXPECT_EQ(speedShown, std::optional<bool>(true)) << "hidden at step 4, shown at step 155";
    // The hero alone, with the guide's buffs, holds the road: the battle is won and level 101 passed.
    const auto ends = kit.RequestsOf(kBattleEnd);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NE(ends[0].text.find("pve_id:1011;star:1;"), std::string::npos) << ends[0].text;
    EXPECT_TRUE(Executed(5));
    EXPECT_GT(StarsOf(101), 0);
    ExpectGuideFiveRecorded();
}

// A lost battle ends guide 5 too: step 157 waits for the battle-end panel, whatever the outcome,
// so the save point follows and guide 5 counts as executed although level 101 is not passed. The
// sample level is won by the hero alone, so the hero's last life is taken while step 157 waits,
// as the monsters that walk into its camp would.
TEST_F(OpeningGuidesAfterTheMuseumTest, ALostBattleStillEndsGuideFive) {
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    GuidePlayer player(kit);
    player.waitLimit = 6000;
    bool struck = false;
    auto strike = [&](int32_t guide, int32_t step) {
        Battle* battle = BattleSystem::Instance ? BattleSystem::Instance->m_battle : nullptr;
        if (guide == 5 && step == 157 && !struck && battle && battle->Hero && !battle->IsOver) {
            for (int32_t i = 0; i < 100 && battle->Hero->Prop->Life > 0; ++i)
                battle->Hero->ChangeLife(-battle->Hero->Prop->Life, true);
            struck = true;
        }
        return false;
    };
    ASSERT_TRUE(player.PlayUntil([] { return Running() == 6; }, strike)) << player.Failure();
    ASSERT_TRUE(struck);
    const auto ends = kit.RequestsOf(kBattleEnd);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NE(ends[0].text.find("pve_id:1011;star:0;"), std::string::npos) << ends[0].text;
    EXPECT_TRUE(Executed(5));
    EXPECT_EQ(StarsOf(101), 0) << "level 101 not passed";
    ExpectGuideFiveRecorded();
}

}  // namespace
namespace {

// An account past guides 1 to 3: its entry starts guide 4, which opens the museum itself, leads
// through the upgrade of item 1 of the upgrade list (facility 1) and out by the museum's back
// button; guide 5 starts after it.
class OpeningGuidesInTheMuseumTest : public OpeningGuidesTest {
protected:
    OpeningGuidesInTheMuseumTest() : OpeningGuidesTest("data/sample/player/after-guide-3.json") {}
};

TEST_F(OpeningGuidesInTheMuseumTest, GuideFourUpgradesItemOneOfTheListAndLeavesTheMuseumByItsBackButton) {
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    GuidePlayer player(kit);
    ASSERT_TRUE(player.PlayUntil([] { return Running() == 5; })) << player.Failure();
    EXPECT_TRUE(Executed(4));
    EXPECT_EQ(player.TouchesAt(4, 19), 1u) << "the choice, answered at its end";
    EXPECT_EQ(player.TouchesAt(4, 54), 1u) << "the museum's upgrade button";
    EXPECT_EQ(player.TouchesAt(4, 61), 1u) << "item 1 of the upgrade list";
    EXPECT_EQ(player.TouchesAt(4, 64), 1u) << "the upgrade";
    EXPECT_EQ(player.TouchesAt(4, 68), 1u) << "the back button";
    EXPECT_EQ(FacilityLevel(1), 1) << "item 1 of the upgrade list, upgraded";
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Museum));
    EXPECT_TRUE(kit.StepUntil([&] { return EventPoints("g4").size() >= 3; }));
    EXPECT_EQ(EventPoints("g4"), Points("g4", 1, 3));
    EXPECT_TRUE(SettleUntil([&] { return StoredProgress() == (std::vector<int64_t>{1, 2, 3, 4}); }));
    EXPECT_EQ(StoredProgress(), (std::vector<int64_t>{1, 2, 3, 4}));
}

}  // namespace
namespace {

// An account past every guide but 19, with level 202 passed and the pieces and gem stones of tower
// 101's next level: its entry starts guide 19, whose pointer leads through the tech screen to the
// tower screen's upgrade button; steps 27 and 28 wait for its press, which sends the upgrade.
class GuideNineteenTest : public OpeningGuidesTest {
protected:
    GuideNineteenTest() : OpeningGuidesTest("data/sample/player/before-guide-19.json") {}
};

TEST_F(GuideNineteenTest, StepTwentyEightWaitsForThePressOfTheTowerScreensUpgradeButtonWhichUpgradesTower101) {
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    // The sample's level 202 stands on the second difficulty; the upgrade's lock asks for the first.
    auto* level202 = const_cast<table::CheckPointDefine*>(ResManager::Config->GetCheckPointByid(2012));
    ASSERT_NE(level202, nullptr);
    level202->Difficult = 1;
    ASSERT_TRUE(PveSystem::Instance->IsPassPve(202, 1));
    ASSERT_EQ(Running(), 19);
    GuidePlayer player(kit);
    std::optional<bool> upgradeShown;
    auto watch = [&](int32_t guide, int32_t step) {
        if (guide == 19 && step == 28 && !upgradeShown)
            upgradeShown = kit.IsActive("UIRoot/UIpanel/InfoTower/Window/Info/ButtonUpgrade");
        return false;
    };
    ASSERT_TRUE(player.PlayUntil([] { return StepOf(19) >= 30; }, watch)) << player.Failure();
    EXPECT_EQ(upgradeShown, std::optional<bool>(true));
    EXPECT_EQ(player.TouchesAt(19, 28), 1u) << "the upgrade button";
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.RequestsOf(103).empty(); }));
    EXPECT_NE(kit.RequestsOf(103)[0].text.find("tech_type:101;"), std::string::npos) << kit.RequestsOf(103)[0].text;
    EXPECT_EQ(TechSystem::Instance->GetTechByType(101)->m_tech_level, 2);
}

}  // namespace
namespace {

// The whole opening on one client: a fresh account's first entry runs guides 1 to 5 to their ends,
// one after another, and guide 6 starts after guide 5. Each event point reaches the server once, in
// the guides' order; each guide's start, save point and end send its progress once.
TEST_F(OpeningGuidesTest, AFreshAccountsFirstEntryRunsGuidesOneToFiveToTheirEndsThenGuideSix) {
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    GuidePlayer player(kit);
    // Guide 5's last wait lasts its whole battle.
    player.waitLimit = 6000;
    ASSERT_TRUE(player.PlayUntil([] { return Running() == 6; })) << player.Failure();
    for (int32_t id = 1; id <= 5; ++id) EXPECT_TRUE(Executed(id)) << id;

    std::vector<std::string> points;
    for (const auto& [prefix, last] :
         {std::pair{"g1", 6}, std::pair{"g2", 9}, std::pair{"g3", 4}, std::pair{"g4", 3}, std::pair{"g5", 5}}) {
        const std::vector<std::string> guide = Points(prefix, 1, last);
        points.insert(points.end(), guide.begin(), guide.end());
    }
    std::vector<std::string> progress;
    std::string executed;
    const auto sent = [](int32_t running, const std::string& list) {
        return "{guide_progress:{current_id:" + std::to_string(running) + ";" + list + "};}";
    };
    for (int32_t id = 1; id <= 5; ++id) {
        progress.push_back(sent(id, executed));
        executed += std::to_string(id) + ";";
        progress.push_back(sent(id, executed));
        progress.push_back(sent(0, executed));
    }
    progress.push_back(sent(6, executed));
    // The server reads what the client sent a moment later, with no answer to wait on.
    EXPECT_TRUE(kit.StepUntil(
        [&] { return EventPoints().size() >= points.size() && ProgressSent().size() >= progress.size(); }));
    std::vector<std::string> opening;
    for (const std::string& p : EventPoints())
        if (p.size() == 5 && p[0] == 'g' && p[1] >= '1' && p[1] <= '5') opening.push_back(p);
    EXPECT_EQ(opening, points);
    std::vector<std::string> progressSent = ProgressSent();
    if (progressSent.size() > progress.size()) progressSent.resize(progress.size());
    EXPECT_EQ(progressSent, progress);
    EXPECT_TRUE(SettleUntil([&] { return StoredStartsWith({1, 2, 3, 4, 5}); }));
    const std::vector<int64_t> stored = StoredProgress();
    ASSERT_GE(stored.size(), 5u);
    EXPECT_EQ(std::vector<int64_t>(stored.begin(), stored.begin() + 5), (std::vector<int64_t>{1, 2, 3, 4, 5}));
}

}  // namespace
