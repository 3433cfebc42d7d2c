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
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "devtools/console/ConsoleCommands.h"
#include "devtools/console/GMRecord.h"
#include "net/BoundManager.h"
#include "net/dispatch/GMSystemHandlers.h"

class Battle;

// Where the console's printed lines go: the console panel's controller implements it. Print
// finds it as the registered Gm panel; with none registered the line is dropped.
class ConsoleOutput {
public:
    virtual ~ConsoleOutput() = default;
    // Appends to the output text, also while the panel is closed.
    virtual void AppendOutput(std::string_view text) = 0;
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

    // ---- the commands ----
    // Stand-ins until their features (the battle and resource commands, the printers, replays and
    // test runs): each is in the table with its parameters, and does nothing yet.
    void InitBattle(Battle* battle, Battle* opponentBattle) {
        (void)battle;
        (void)opponentBattle;
    }
    void AddLife(int32_t life) { (void)life; }
    void AddGold(int32_t gold) { (void)gold; }
    void AddMP(int32_t movePoint) { (void)movePoint; }
    void SetSpd(float spd) { (void)spd; }
    void SetWave(int32_t wave) { (void)wave; }
    void PrintWeaponDesc(int32_t level) { (void)level; }
    void PrintWeaponUpgradeDesc(int32_t level) { (void)level; }
    void PrintPropUpgradeDesc(int32_t level) { (void)level; }
    void PrintActiveSkillDesc(int32_t level) { (void)level; }
    void PrintHeroSkinDesc(bool mainHero) { (void)mainHero; }
    void PrintPassiveSkillDesc(int32_t level) { (void)level; }
    void PrintHeroFeatureDesc(int32_t level) { (void)level; }
    void ReplayCheat(int32_t uid, const console::Text& logId) {
        (void)uid;
        (void)logId;
    }
    void Replay(bool pvp, const console::Text& logID) {
        (void)pvp;
        (void)logID;
    }
    void ReplayBattleSave(bool pvp, bool base64, const console::Text& fileName) {
        (void)pvp;
        (void)base64;
        (void)fileName;
    }
    void SpawnMonster(int32_t monsterId) { (void)monsterId; }
    void Pvp(const console::Text& mapName) { (void)mapName; }
    void AutoTestClimb(int32_t id) { (void)id; }
    void AutoTest(int32_t id) { (void)id; }
    void ResetSkillCD() {}
    void Pve(int32_t pve_id) { (void)pve_id; }
    void Test(int32_t heroID, const console::Text& mapName) {
        (void)heroID;
        (void)mapName;
    }
    void SpawnOneMonster(int32_t monsterID) { (void)monsterID; }
    void KillUnit(int32_t unitID) { (void)unitID; }
    void AddActiveSkill(int32_t unitID, int32_t skillID) {
        (void)unitID;
        (void)skillID;
    }
    void AddPassiveSkill(int32_t unitID, int32_t skillID) {
        (void)unitID;
        (void)skillID;
    }
    void ShowFps(bool show) { (void)show; }
    void AddItem(int32_t item_id, int32_t count) {
        (void)item_id;
        (void)count;
    }
    void SkipPve(bool skip) { (void)skip; }
    void StartAI(bool isStart) { (void)isStart; }
    void AIRandomBuild(bool isRandom) { (void)isRandom; }
    void AppointTowerId(int32_t Towerid) { (void)Towerid; }
    void AddStatue(int32_t statueId) { (void)statueId; }
    void DrawCard() {}
    void DrawTech() {}
    void TestClimb(int32_t climbId) { (void)climbId; }
    void DebugOn(bool on) { (void)on; }

    // Reports every unit that a skill of a monster, tower, god tower or hero spawns or builds but
    // that the row does not declare in its SummonUnit list (devtools/console/ConfigCheck.h).
    base::Status CheckConfig();

    // The network's 1022 reply; typed, there is no reply record and it fails.
    using netdispatch::GMSystemHandlers::SCGetPveabnormalLog;
    base::Status SCGetPveabnormalLog(const SprotoType::GetPveabnormalLog::response* body);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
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
