// The two small end panels over real sides on the battle-screen kit: the invasion's continue panel
// opened by the screen when the hero of an invasion on map 1012 falls (no towers stop the
// monsters), and the PvP replay's end panel after a replay of the robot pair. Every step goes
// through the state-hash check: the panels change a battle only by the input they record.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/session/BattlePanelArgs.h"
#include "battle/session/panels/BattleEndInvadeContinueController.h"
#include "battle/session/panels/BattleEndPvpReplayController.h"
#include "battle/sim/battle/BattleMap.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/setup/BattleRecord.h"
#include "battle/sim/units/Hero.h"
#include "core/ItemModel.h"
#include "core/ui/PanelArgs.h"
#include "engine/Color.h"
#include "engine/Time.h"
#include "player/ItemSystem.h"
#include "player/PlayerModel.h"
#include "protocol/battle/invasion.h"
#include "services/ShareManager.h"
#include "tests/battle/view/BattleScreenKit.h"
#include "tests/battle/view/InputHashCheck.h"

namespace {

using table::BattleType;
using testsupport::BattleScreenKit;
using testsupport::InputHashCheck;
using Continue = BattleEndInvadeContinueController;

// Names the setup for both the loaded battle and the hash check, so the two cannot drift apart.
constexpr const char* kSetup = "campaign-1012";
// The sample's revival price: 20 crystals (item 1).
constexpr int32_t kCrystal = 1;
// The tests derive their balances from this: 19 is one short, 25 pays once and leaves 5, and 40
// pays exactly twice.
constexpr int32_t kPrice = 20;

// Handed to BattleScreenKit's constructor by both kits below. In each callback the controller is
// added to the root before Build runs on that same root.
void RegisterEndPanels(testsupport::PanelKit& panels) {
    panels.Register(UIPanel::BattleEndInvadeContinue, PanelRootKind::AutoSorted, [](engine::UINode& root) {
        root.Add<Continue>();
        Continue::Build(root);
    });
    panels.Register(UIPanel::BattleEndPvPReplay, PanelRootKind::AutoSorted, [](engine::UINode& root) {
        root.Add<BattleEndPvpReplayController>();
        BattleEndPvpReplayController::Build(root);
    });
}

// Changes the battle type alone; everything else stays as the campaign setup gave it.
void AsInvasion(::BattleInfo& info) { info.BattleType = BattleType::Invade; }

// An invasion one hit away from its end. Tests must assert PlayUntilTheHeroFalls before anything
// else: when the load failed, check stays null, and Press and the tests' own check->Run calls
// would dereference it.
class InvasionKit : public BattleScreenKit {
public:
    explicit InvasionKit(int32_t crystals) : BattleScreenKit(RegisterEndPanels) {
        items = panels.root()->AddComponent<ItemSystem>();
        players->m_player = std::make_unique<PlayerModel>();
        items->SetItemCount(kCrystal, crystals);
        panels.SetTexts({{"Common_Need_Crystal", "not enough crystals"}});
        // Loaded as the campaign battle of the same map, then fought as an invasion (the invasion's
        // own start merges its map through the campaign manager).
        auto info = Setup(kSetup);
        loaded = Load(info);
        // EXPECT rather than ASSERT, because gtest's fatal assertions cannot be used in a
        // constructor. The early return then leaves check null, which the destructor and
        // PlayUntilTheHeroFalls allow for.
        EXPECT_TRUE(loaded);
        if (!loaded) return;
        check = std::make_unique<InputHashCheck>(*this, kSetup);
        // A weak hero behind the first door cell, the first wave called at once; the hero's life on
        // both the side and its twin.
        for (Battle* side : {&Own(), &check->Twin().Side(0)}) {
            // These edits go straight into the state and not through the record, so replaying
            // inputs would never carry them to the twin. Changing only one side would make the
            // hashes differ.
            AsInvasion(*side->BattleInfo);
            side->Hero->Prop->Life = 1;
        }
        // The door and the wave go in as recorded inputs, unlike the direct edits above, and each
        // gets three steps before the next thing happens. A map without door cells skips the door
        // and still calls the wave.
        check->Run("the door", [&] {
            const auto doors = Own().Map->Logical()->GetAllPlaceDoorPos();
            if (!doors.empty()) Own().BattleInfo->BattleRecord->Record(InputType::PlaceDoor, {doors[0].x, doors[0].y});
            panels.Step(3);
            // Fight now: the first wave comes at once.
            Own().BattleInfo->BattleRecord->Record(InputType::SpawnWave, {});
            panels.Step(3);
        });
    }
    ~InvasionKit() {
        // Checked on destruction, so violations are reported even when an ASSERT ends the test
        // early.
        if (check) {
            EXPECT_TRUE(check->Violations.empty()) << check->Report();
        }
    }
    InvasionKit(const InvasionKit&) = delete;
    InvasionKit& operator=(const InvasionKit&) = delete;

    Continue* ContinuePanel() const { return panels.ui().GetUI<Continue>(UIPanel::BattleEndInvadeContinue); }
    bool Open() const { return UIManager::IsOpened(UIPanel::BattleEndInvadeContinue); }
    // Plays on until the hero falls and the screen opens the panel.
    bool PlayUntilTheHeroFalls() {
        // Returns at once with true if the panel is already open, so a second fall can be awaited
        // only after the panel from the first has closed.
        if (!loaded) return false;
        check->Run("play until the hero falls", [&] {
            // The bound turns a battle in which the hero never falls into a false result instead
            // of an endless loop.
            for (int i = 0; i < 40000 && !Open(); ++i) panels.Step();
        });
        return Open();
    }
    void Press(const char* button) {
        // The button name serves both as the last part of the node path and as the step's label in
        // the check's report.
        check->Run(button, [&] { EXPECT_TRUE(panels.Click(std::string("BattleEndInvadeContinue/") + button)); });
    }
    // The revival and give-up inputs of the own log (filed or waiting for the next frame).
    std::vector<InputType> Ends() const {
        // Gathers over the whole battle, so a second fall adds to the first one's entries. Inputs
        // of other types, such as the door and the wave, are left out.
        std::vector<InputType> out;
        const BattleRecord& record = *Own().BattleInfo->BattleRecord;
        auto take = [&](const std::vector<BattleRecord::Input>& inputs) {
            for (const auto& input : inputs)
                if (input.type == InputType::Reborn || input.type == InputType::Quit) out.push_back(input.type);
        };
        for (const auto& [frame, inputs] : record.Inputs) take(inputs);
        // Taken last because these inputs are not filed under a frame yet; the tests compare the
        // list in order. CurInput may be null.
        if (record.CurInput) take(*record.CurInput);
        return out;
    }
    size_t Revivals() {
        size_t n = 0;
        // Adds 1 only for a message with the revival's tag and an empty body; one sent with any
        // payload would not count. The total runs from the kit's creation.
        for (const auto& s : panels.sink().sent) n += s.tag == SprotoType::InvadeReborn::Tag && s.bytes.empty();
        return n;
    }
    std::vector<std::string> RedTips() const { return testsupport::RedTipsOf(*tips, testsupport::TipLines::Made); }

    ItemSystem* items = nullptr;
    bool loaded = false;
    // Null until the battle has loaded. As a member of the derived class it is destroyed before
    // the base kit it was built on.
    std::unique_ptr<InputHashCheck> check;
};

TEST(InvasionContinue, TheFallenHeroFreezesTheBattleAndTenRealSecondsLaterItGivesUp) {
    InvasionKit kit(0);
    // A speed other than 1, so that restoring the saved value can be told from a plain reset to 1.
    engine::Time::SetTimeScale(2);
    ASSERT_TRUE(kit.PlayUntilTheHeroFalls());
    Continue& panel = *kit.ContinuePanel();
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(kit.Own().Pause());
    EXPECT_EQ(panel.CountdownText->text(), "10");
    EXPECT_EQ(panel.costItem->m_item_id, kCrystal);
    EXPECT_EQ(panel.costItem->m_text_count->color, engine::Color(1, 0, 0, 1)) << "the price is not held";
    const int32_t frame = kit.Own().Frame();
    // The time scale is 0 here, so the countdown has to run on unscaled time. After 9.5 of 10
    // seconds 0.5 is left, and the text shows "1": the remainder is rounded up.
    kit.check->Run("9.5 s", [&] { kit.panels.StepSeconds(9.5); });
    EXPECT_TRUE(kit.Open());
    EXPECT_EQ(panel.CountdownText->text(), "1");
    EXPECT_EQ(kit.Own().Frame(), frame) << "frozen";
    kit.check->Run("to 10 s", [&] {
        // Small steps find the closing without relying on an exact sum of fractions: 40 steps of
        // 0.05 give up to 2 more seconds, and the loop stops as soon as the panel closes.
        for (int i = 0; i < 40 && kit.Open(); ++i) kit.panels.StepSeconds(0.05);
    });
    EXPECT_FALSE(kit.Open());
    // Read through the reference taken while the panel was open, so this relies on the controller
    // outliving the closing.
    EXPECT_EQ(panel.CountdownText->text(), "0");
    EXPECT_EQ(kit.Ends(), std::vector<InputType>{InputType::Quit});
    EXPECT_EQ(engine::Time::timeScale(), 2) << "the speed saved at the opening";
    EXPECT_FALSE(kit.Own().Pause());
    EXPECT_EQ(kit.Revivals(), 0u);
    // Giving up only records an input; the battle has to run on before the hero's life shows it.
    kit.check->Run("the quit applies", [&] { kit.panels.Step(5); });
    EXPECT_EQ(kit.Own().Hero->Prop->Life, 0);
}

TEST(InvasionContinue, ReviveWithoutThePriceTipsAndGivesUpWithItPaysSendsAndTheHeroIsBackAtFullLife) {
    {
        SCOPED_TRACE("without the price");
        // 19 crystals, the largest balance that still fails. The press must leave it untouched and
        // send nothing.
        InvasionKit kit(kPrice - 1);
        ASSERT_TRUE(kit.PlayUntilTheHeroFalls());
        kit.Press("RebornButton");
        EXPECT_FALSE(kit.Open());
        EXPECT_EQ(kit.RedTips(), std::vector<std::string>{"not enough crystals"});
        EXPECT_EQ(kit.Ends(), std::vector<InputType>{InputType::Quit});
        EXPECT_EQ(kit.items->GetItemCount(kCrystal), kPrice - 1);
        EXPECT_EQ(kit.Revivals(), 0u);
    }
    {
        SCOPED_TRACE("with the price");
        // 25 crystals pay for one revival and leave 5, which is too few for the second press
        // further down.
        InvasionKit kit(kPrice + 5);
        ASSERT_TRUE(kit.PlayUntilTheHeroFalls());
        EXPECT_EQ(kit.ContinuePanel()->costItem->m_text_count->color, engine::Color::white());
        kit.Press("RebornButton");
        EXPECT_FALSE(kit.Open());
        EXPECT_TRUE(kit.RedTips().empty());
        EXPECT_EQ(kit.items->GetItemCount(kCrystal), 5);
        EXPECT_EQ(kit.Revivals(), 1u) << "the revival goes out as the frame header alone";
        EXPECT_EQ(kit.Ends(), std::vector<InputType>{InputType::Reborn});
        EXPECT_EQ(engine::Time::timeScale(), 1) << "a speed of 1 at the opening";
        const Hero& hero = *kit.Own().Hero;
        const int32_t frame = kit.Own().Frame();
        // The revival is an input too, so life is read only once the frame counter has moved. The
        // loop waits for the counter because one panel step need not be one battle frame.
        kit.check->Run("the next frame", [&] {
            while (kit.Own().Frame() == frame) kit.panels.Step();
        });
        EXPECT_EQ(hero.Prop->Life, hero.Prop->MaxLife);
        // The revived hero may fall again; each opening charges anew and records once.
        ASSERT_TRUE(kit.PlayUntilTheHeroFalls());
        kit.Press("RebornButton");
        EXPECT_EQ(kit.RedTips(), std::vector<std::string>{"not enough crystals"});
        // The list covers both falls: the paid revival first, then the give-up that the unpaid
        // press turned into.
        EXPECT_EQ(kit.Ends(), (std::vector<InputType>{InputType::Reborn, InputType::Quit}));
    }
}

// The revival's reply is read: a granted one (code 0) changes nothing; a refused one gives the
// price back and records the give-up that the revival replaced, so the hero falls for good.
TEST(InvasionContinue, ARefusedRevivalGivesThePriceBackAndTheHeroFallsAsAtAGiveUp) {
    // 40 crystals follow the path 40, 20 after the granted revival, 0 after the second press, and
    // 20 again after the refusal.
    InvasionKit kit(2 * kPrice);
    // Hands the answer straight to the battle system's handler, inside the hash check, so a reply
    // that altered the battle other than by an input would be caught.
    auto reply = [&](int64_t code, const char* name) {
        SprotoType::InvadeReborn::response answer;
        answer.code(code);
        kit.check->Run(name, [&] { kit.battles->SCInvadeReborn(answer); });
    };
    ASSERT_TRUE(kit.PlayUntilTheHeroFalls());
    kit.Press("RebornButton");
    reply(0, "granted");
    EXPECT_EQ(kit.items->GetItemCount(kCrystal), kPrice);
    EXPECT_EQ(kit.Ends(), std::vector<InputType>{InputType::Reborn});

    ASSERT_TRUE(kit.PlayUntilTheHeroFalls());
    kit.Press("RebornButton");
    EXPECT_EQ(kit.items->GetItemCount(kCrystal), 0);
    reply(1, "refused");
    EXPECT_EQ(kit.items->GetItemCount(kCrystal), kPrice) << "the price given back";
    // The refused revival stays in the log and the quit is added behind it; nothing already
    // recorded is taken back.
    EXPECT_EQ(kit.Ends(), (std::vector<InputType>{InputType::Reborn, InputType::Reborn, InputType::Quit}));
    kit.check->Run("the quit applies", [&] { kit.panels.Step(5); });
    EXPECT_EQ(kit.Own().Hero->Prop->Life, 0);
    // Both presses sent their request; the refusal neither removes one nor sends another.
    EXPECT_EQ(kit.Revivals(), 2u);
}

TEST(InvasionContinue, TheBackKeyGivesUpASavedSpeedOfZeroComesBackAsOneAndOneInputWhenCountdownAndButtonMeet) {
    InvasionKit kit(0);
    ASSERT_TRUE(kit.PlayUntilTheHeroFalls());
    kit.check->Run("back key", [&] { kit.panels.BackKey(); });
    EXPECT_FALSE(kit.Open());
    EXPECT_EQ(kit.Ends(), std::vector<InputType>{InputType::Quit});

    // Opened again while the battle stands still (as after a pause panel).
    engine::Time::SetTimeScale(0);
    // The scale is set to 0 before the opening because the panel saves the speed at that moment.
    // It gets the own side as its argument.
    kit.check->Run("open at 0", [&] { kit.panels.Open(UIPanel::BattleEndInvadeContinue, {&kit.Own()}); });
    ASSERT_TRUE(kit.Open());
    // Leaves 0.1 s on the countdown, so the button is pressed just before it would run out. The 2
    // s that follow would expose a countdown still alive after the closing, as a third Quit in the
    // list.
    kit.check->Run("9.9 s", [&] { kit.panels.StepSeconds(9.9); });
    kit.Press("DieButton");
    kit.check->Run("past the countdown", [&] { kit.panels.StepSeconds(2); });
    EXPECT_FALSE(kit.Open());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    // One quit from the back key and one from this second opening.
    EXPECT_EQ(kit.Ends(), (std::vector<InputType>{InputType::Quit, InputType::Quit}));
}

// ---- the PvP replay's end ---------------------------------------------------------------------------

class PvpReplayKit : public BattleScreenKit {
public:
    PvpReplayKit() : BattleScreenKit(RegisterEndPanels) {
        panels.root()->AddComponent<ShareManager>();
        // Two sides of one setup, picked by index. The replay flag and the shown player data are
        // filled in before Load.
        own = Setup("pvp-robot-pair", 0);
        robot = Setup("pvp-robot-pair", 1);
        own->IsReplay = robot->IsReplay = true;
        own->LogID = "PVP42";
        own->Playerinfo.name = "Ranger";
        own->Playerinfo.medalChange = -12;
        own->Playerinfo.headId = 987654;  // no such item
        robot->Playerinfo.name = "Robot";
        robot->Playerinfo.medalChange = 12;
        EXPECT_TRUE(Load(own, robot));
    }
    // The replay played to its end; the end flow opens the panel.
    bool PlayToTheEnd() {
        // Bounded like the invasion's loop: a replay that never reaches its end gives false.
        for (int i = 0; i < 40000 && !UIManager::IsOpened(UIPanel::BattleEndPvPReplay); ++i) panels.Step();
        return UIManager::IsOpened(UIPanel::BattleEndPvPReplay);
    }
    bool ReplayShown(const std::string& path) const { return panels.IsActive("BattleEndPvPReplay/" + path); }
    // Kept after loading because the tests read the outcomes from these objects, and the drawn and
    // won cases write them there.
    std::shared_ptr<BattleInfo> own, robot;
};

TEST(PvpReplayEnd, BothPlayersWithTheirOutcomeTheLogIdAndQuitOrTheBackKeyLeaveThroughTheSceneSwitch) {
    // Leaving ends the battle, so each way out gets its own kit and a full replay.
    for (bool back : {false, true}) {
        SCOPED_TRACE(back ? "the back key" : "the quit button");
        PvpReplayKit kit;
        // The kit sets the log id by hand, so the callback gives the twin the same one.
        InputHashCheck check(kit, "pvp-robot-pair", [](BattleInfo& info) { info.LogID = "PVP42"; });
        // A failing ASSERT inside the lambda leaves only the lambda, and the test goes on to the
        // lines below.
        check.Run("the replay", [&] { ASSERT_TRUE(kit.PlayToTheEnd()); });
        EXPECT_TRUE(check.Violations.empty()) << check.Report();
        EXPECT_FALSE(UIManager::IsOpened(UIPanel::Battle));
        EXPECT_EQ(kit.panels.TextOf("BattleEndPvPReplay/Player1/Name"), "Ranger");
        EXPECT_EQ(kit.panels.TextOf("BattleEndPvPReplay/Player1/MedalChange"), "-12");
        EXPECT_EQ(kit.panels.TextOf("BattleEndPvPReplay/Player2/Name"), "Robot");
        EXPECT_EQ(kit.panels.TextOf("BattleEndPvPReplay/Rid"), "PVP42");
        const GameState own = kit.own->GameState, other = kit.robot->GameState;
        // With an unfinished outcome every comparison in the loop would expect a hidden node, and
        // a panel showing no result at all would pass.
        ASSERT_NE(own, GameState::Unfinish);
        for (const auto& [row, state] : {std::pair{"Player1", own}, std::pair{"Player2", other}}) {
            SCOPED_TRACE(row);
            // All three marks are checked against the one state, so a row must show its own
            // outcome and hide the other two. For a win, Win is shown while Loss and Draw are
            // hidden.
            EXPECT_EQ(kit.ReplayShown(std::string(row) + "/Win"), state == GameState::Win);
            EXPECT_EQ(kit.ReplayShown(std::string(row) + "/Loss"), state == GameState::Lose);
            EXPECT_EQ(kit.ReplayShown(std::string(row) + "/Draw"), state == GameState::Draw);
        }
        auto* icon = kit.panels.Find("BattleEndPvPReplay/Player1/Icon")->GetComponent<engine::Image>();
        EXPECT_EQ(icon->sprite(), nullptr) << "an id without an item row";

        // The recorder is static and still holds earlier openings; clearing it makes the count of
        // one below stand for the leaving alone.
        testsupport::OpenRecorder::opened.clear();
        if (back)
            kit.panels.BackKey();
        else
            ASSERT_TRUE(kit.panels.Click("BattleEndPvPReplay/QuitButton"));
        EXPECT_FALSE(UIManager::IsOpened(UIPanel::BattleEndPvPReplay));
        const auto opens = BattleScreenKit::OpensOf(UIPanel::ScenesLoad);
        ASSERT_EQ(opens.size(), 1u);
        ScenesLoadArgs leave;
        std::string why;
        // Turns the recorded positional arguments back into the typed struct; on failure the
        // reason lands in why and is printed.
        ASSERT_TRUE(panelargs::FromPositions(opens[0], leave, why)) << why;
        EXPECT_EQ(leave.type, BattleType::Pvp);
        EXPECT_EQ(kit.battles->m_stage, BattleSystem::BattleStage::UnBattle);
    }
}

// Opens the panel directly without playing the replay, so outcomes the recorded pair need not
// produce can be tested.
TEST(PvpReplayEnd, ADrawnReplayShowsDrawOnBothRowsAndAWonOneWinAndLoss) {
    struct Case {
        const char* what;
        GameState own, other;
    };
    for (const Case& c :
         {Case{"drawn", GameState::Draw, GameState::Draw}, Case{"won", GameState::Win, GameState::Lose}}) {
        SCOPED_TRACE(c.what);
        PvpReplayKit kit;
        // Set before the opening, so that the panel finds these outcomes when it fills its rows.
        kit.own->GameState = c.own;
        kit.robot->GameState = c.other;
        kit.panels.Open(UIPanel::BattleEndPvPReplay, {&kit.Own()});
        EXPECT_EQ(kit.ReplayShown("Player1/Draw"), c.own == GameState::Draw);
        EXPECT_EQ(kit.ReplayShown("Player2/Draw"), c.other == GameState::Draw);
        EXPECT_EQ(kit.ReplayShown("Player1/Win"), c.own == GameState::Win);
        EXPECT_EQ(kit.ReplayShown("Player2/Loss"), c.other == GameState::Lose);
        // Holds in both cases, since the other side either draws or loses.
        EXPECT_FALSE(kit.ReplayShown("Player2/Win"));
    }
}

}  // namespace
