#pragma once
// The developer console: runs a typed line as a call of one of its commands (the first word names
// the command, the other words become its arguments, converted to the parameter types), keeps the
// last lines run in the history file "gmrecord", and prints the lines a command has for the tester
// on the console panel through ConsoleOutput. It exists in every build, as one of the root's
// managers; only the scene's control (and the client program's --gm, a developer switch) reaches
// it with text.
//
//     base::Status s = GMSystem::Instance->DoString("AddGold 100");
//     if (!s) base::LogError(s.Error());   // the caller decides what a failed line means for it
//
// The commands are the operations of the table in Commands(), each with its typed parameters and
// defaults; a new command is an operation here and a line there.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/LifeToken.h"
#include "base/Result.h"
#include "core/ui/PanelViews.h"
#include "devtools/console/ConsoleCommands.h"
#include "devtools/console/GMRecord.h"
#include "engine/Routine.h"
#include "net/BoundManager.h"
#include "net/dispatch/GMSystemHandlers.h"

class Battle;
class BattleInfo;
class Unit;
namespace table {
class Config;
}

namespace console {
// Removes from the record every tower whose type has no row in the automatic player's attack
// table (AITowerAttack); the others keep their order.
void RemoveNoAITower(::BattleInfo& battleInfo, const table::Config& config);
}  // namespace console

// Where the console's printed lines go: the console panel's controller implements it and offers it
// (GMSystem::m_output). Print wakes the registered Gm panel for it; with none the line is dropped.
class ConsoleOutput {
public:
    virtual ~ConsoleOutput() = default;
    // Appends to the output text, also while the panel is closed.
    virtual void AppendOutput(std::string_view text) = 0;
};

// The battle screen as the console's SetSpd sees it: the battle screen's controller implements it
// and offers it (GMSystem::m_battleScreen). SetSpd wakes the registered Battle panel for it, open
// or not.
class ConsoleBattleScreen {
public:
    virtual ~ConsoleBattleScreen() = default;
    enum class SpeedSlot {
        Empty,     // the HUD hub holds no pause-and-speed widget: the caller sets the time scale
        NotSetUp,  // a widget that no battle has set up yet: nothing changes
        Applied,   // the widget's current step now has the speed, and the widget applied it
    };
    // Replaces the speed of the pause-and-speed widget's current step by `spd` and applies it.
    virtual SpeedSlot SetCurrentSpeed(float spd) = 0;
    // Tears down the screen's battle (the automatic test runs, between two tests); with
    // unloadResources also the loaded bundles and the assets nothing uses any more.
    virtual void CleanBattle(bool unloadResources) = 0;
};

class GMSystem : public BoundManager<GMSystem, netdispatch::GMSystemHandlers> {
public:
    static constexpr std::string_view kHistoryFile = "gmrecord";
    // Where a history file that cannot be read as one is kept, since the next write replaces it.
    static constexpr std::string_view kDamagedHistoryFile = "gmrecord.corrupt";

    // The history, oldest first; the console panel shows it as buttons.
    GMRecord m_GMRecord;

    // Called with each command and its converted arguments just before it runs (tools and tests
    // watch the console through it).
    std::function<void(const std::string& command, const std::vector<console::Value>& args)> onCommand;

    static const console::CommandTable<GMSystem>& Commands();

    // Runs one line. A word that does not convert, or a command that fails, is the error: the
    // line is then not recorded, and what the command did before it failed stays. An unknown
    // command word is only logged. A missing line (a typed "DoString" alone) fails.
    base::Status DoString(const console::Text& str);

    // Appends the line and a line break to the console panel's output text.
    void Print(std::string_view msg);
    // The console panel's output and the battle screen, offered by each while it lives.
    PanelView<ConsoleOutput> m_output;
    PanelView<ConsoleBattleScreen> m_battleScreen;
    // The registered panel woken, then its offered view (nullptr without one).
    ConsoleOutput* Output();
    ConsoleBattleScreen* BattleScreen();

    // ---- the commands ----
    // The battle the commands act on: the own side and, in a PvP match, the opponent's. Each is
    // kept with its run's life token, so a command whose battle has been freed does nothing;
    // neither is ever cleared otherwise (after its end a battle stays the commands' battle until
    // the next one loads). A side that no run steps has no token and counts as gone.
    void InitBattle(Battle* battle, Battle* opponentBattle);

    // The battle commands act only on a live side, between logic frames, and record no input: a
    // replay of the battle lacks their effects and a PvP peer never sees them.
    void AddLife(int32_t life);
    // The per-side step of AddLife (the automatic test runs call it for each side).
    void AddLife(Battle& side, int32_t life);
    void AddGold(int32_t gold);
    void AddMP(int32_t movePoint);
    // The battle screen's speed step; without a screen nothing happens.
    void SetSpd(float spd);
    void SetWave(int32_t wave);
    void ResetSkillCD();
    void SpawnMonster(int32_t monsterId);
    void SpawnOneMonster(int32_t monsterID);
    void KillUnit(int32_t unitID);
    void AddActiveSkill(int32_t unitID, int32_t skillID);
    void AddPassiveSkill(int32_t unitID, int32_t skillID);
    void DrawCard();
    void DrawTech();

    // ---- battle starts, through the battle starter ----
    void Pve(int32_t pve_id);
    void Test(int32_t heroID, const console::Text& mapName);
    void Pvp(const console::Text& mapName);

    // ---- player data, switches, display ----
    void AddItem(int32_t item_id, int32_t count);
    void AddStatue(int32_t statueId);
    void SkipPve(bool skip);
    void StartAI(bool isStart);
    void AIRandomBuild(bool isRandom);
    void AppointTowerId(int32_t Towerid);
    void ShowFps(bool show);
    void DebugOn(bool on);

    // ---- description printers: to the engine log, one entry per line ----
    void PrintWeaponDesc(int32_t level);
    void PrintWeaponUpgradeDesc(int32_t level);
    void PrintPropUpgradeDesc(int32_t level);
    void PrintActiveSkillDesc(int32_t level);
    void PrintHeroSkinDesc(bool mainHero);
    void PrintPassiveSkillDesc(int32_t level);
    void PrintHeroFeatureDesc(int32_t level);

    // ---- replays ----
    // Asks for the abnormal PvE log `logId` of the player `uid` (1022); the reply replays it.
    void ReplayCheat(int32_t uid, const console::Text& logId);
    // Asks for the PvP battle field (212) or the battle log (117) stored under logID; the PvP
    // manager's handler of the reply replays it.
    void Replay(bool pvp, const console::Text& logID);
    // Replays the file of the persistent folder (default "battleSave"): a PvP battle field or a
    // battle log, raw sproto bytes or strict standard base64 of them. A file that is missing,
    // empty, outside the folder or that does not decode fails the command and starts nothing.
    base::Status ReplayBattleSave(bool pvp, bool base64, const console::Text& fileName);

    // ---- the automatic test runs (devtools/console/TestRuns.cpp) ----
    // Plays the climbing-tower levels one after another from level id + 1, by the automatic
    // player at speed 32, and starts again from level 1 after the last.
    void AutoTestClimb(int32_t id);
    // Plays the map files ("map*.Text" of the package folder, then of the persistent folder) one
    // after another from position `id`, by the automatic player at speed 32, and never stops at
    // the end of the list: the index grows on, so a later pass plays with new seeds.
    void AutoTest(int32_t id);
    // One climbing-tower level as a test battle with the default team, for play by hand.
    void TestClimb(int32_t climbId);

    // The map run's names in run order (empty until the first AutoTest) and the run index both
    // runs share: each step raises it after starting its test.
    std::vector<std::string> mapNameList;
    int32_t mapIdx = 0;

    // The own side while it lives, else none; the opponent's likewise.
    Battle* LiveBattle() const;
    Battle* LiveOpponentBattle() const;
    // A unit of the own side by its unit id: the hero, then the towers, monsters and dummies in
    // list order; none (printed "no unit with id:" + id) when no unit has it.
    Unit* GetUnitByID(int32_t unitID);

    // Reports every unit that a skill of a monster, tower, god tower or hero spawns or builds but
    // that the row does not declare in its SummonUnit list (devtools/console/ConfigCheck.h).
    base::Status CheckConfig();

    // The network's 1022 reply: its battle log becomes the file "battleSave" (replaced whole)
    // and is replayed from there; a reply without a log writes nothing and starts nothing.
    void SCGetPveabnormalLog(const SprotoType::GetPveabnormalLog::response& body) override;
    // Typed, there is no reply record and it fails.
    base::Status SCGetPveabnormalLog(const SprotoType::GetPveabnormalLog::response* body);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct SideRef {
        Battle* battle = nullptr;
        std::weak_ptr<const int> life;
        Battle* Live() const { return battle && !life.expired() ? battle : nullptr; }
    };
    SideRef m_battle;
    SideRef m_opponentBattle;

    // A test of an automatic run whose loading has begun: its battles do not exist until loading
    // makes them, so the run keeps the records and takes the battles when InitBattle hands over
    // the sides made from them.
    enum class RunKind { Map, Climb };
    struct PendingTest {
        std::shared_ptr<::BattleInfo> own;
        std::shared_ptr<::BattleInfo> opponent;
        RunKind kind = RunKind::Map;
    };
    std::optional<PendingTest> m_pendingTest;
    // The runs' handlers on a battle's event hub end with the console.
    base::LifeFlag m_runLife;

    // The steps of the runs; a failing one logs its error and nothing further of the run happens.
    base::Status GetAllMapName();
    void TestNextMap();
    void TestOneMap(const std::string& name);
    void TestNextClimb();
    void TestOneClimb();
    // What the run hangs on the battles it started, once loading has made them.
    void TakeTestBattles(const PendingTest& test);
    engine::Routine BattleStarted();
    engine::Routine WaitTestNextMap();
    engine::Routine WaitTestNextClimbMap();
    engine::Routine WaitTestNext(RunKind kind);

    // The console's own part of the creation step (typed "Awake" runs only this): Instance, then
    // the history from its file.
    void ConsoleAwake();
    // The console's own part of the destruction step: the history to its file.
    void ConsoleDestroy();
    // The per-frame step: nothing.
    void ConsoleUpdate() {}
    void LoadHistory();
    base::Status Run(const console::Command<GMSystem>& command, const std::vector<console::Value>& args);
};
