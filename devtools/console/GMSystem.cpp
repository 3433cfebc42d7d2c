/*
 * Turns a typed line into a call of a member function: DoString splits it at spaces, looks the
 * first word up in the table from Commands(), converts the rest to the parameter types and hands
 * both to Run. Run tells the onCommand watcher, calls the member and turns a standard exception
 * into a failed status. Only after a successful run does the line enter m_GMRecord, which is
 * loaded from the history file at ConsoleAwake and written back at ConsoleDestroy. Output and
 * BattleScreen wake a panel before reading the view it offers, so other commands can reach the
 * screen through them.
 */
#include "devtools/console/GMSystem.h"

#include <exception>
#include <optional>
#include <span>

#include "base/Format.h"
#include "base/Log.h"
#include "base/TextSplit.h"
#include "core/ResManager.h"
#include "core/XFile.h"
#include "core/ui/PanelWake.h"
#include "core/ui/UIManager.h"
#include "devtools/console/ConfigCheck.h"

using console::Text;
using console::Value;

const console::CommandTable<GMSystem>& GMSystem::Commands() {
    // Built once, on the first call, and constant afterwards, so the command pointers DoString
    // takes from Find stay valid while it runs.
    static const console::CommandTable<GMSystem> table = [] {
        console::CommandTable<GMSystem> t;
        using G = GMSystem;
        t.Add("DoString", &G::DoString, {"str"});
        t.Add("InitBattle", &G::InitBattle, {"battle", "opponentBattle"});
        // AddLife has two overloads; the cast picks the one that takes only an amount, since the
        // bare name would be ambiguous here.
        t.Add("AddLife", static_cast<void (G::*)(int32_t)>(&G::AddLife), {"life"});
        t.Add("AddGold", &G::AddGold, {"gold"});
        t.Add("AddMP", &G::AddMP, {"movePoint"});
        t.Add("SetSpd", &G::SetSpd, {"spd"});
        t.Add("SetWave", &G::SetWave, {"wave"});
        t.Add("PrintWeaponDesc", &G::PrintWeaponDesc, {"level"});
        t.Add("PrintWeaponUpgradeDesc", &G::PrintWeaponUpgradeDesc, {"level"});
        // The cast picks the pointer overload, which can report a missing reply as a failure; the
        // network's overload takes a reference and returns nothing.
        t.Add("SCGetPveabnormalLog",
              static_cast<base::Status (G::*)(const SprotoType::GetPveabnormalLog::response*)>(&G::SCGetPveabnormalLog),
              {"body"});
        t.Add("PrintPropUpgradeDesc", &G::PrintPropUpgradeDesc, {"level"});
        t.Add("PrintActiveSkillDesc", &G::PrintActiveSkillDesc, {"level"});
        t.Add("PrintHeroSkinDesc", &G::PrintHeroSkinDesc, {"mainHero"});
        t.Add("PrintPassiveSkillDesc", &G::PrintPassiveSkillDesc, {"level"});
        t.Add("PrintHeroFeatureDesc", &G::PrintHeroFeatureDesc, {"level"});
        t.Add("ReplayCheat", &G::ReplayCheat, {"uid", "logId"});
        t.Add("Replay", &G::Replay, {"pvp", "logID"});
        // Names in inner braces carry a default. A line with only the first argument runs with
        // base64 false and the file name "battleSave".
        t.Add("ReplayBattleSave", &G::ReplayBattleSave, {"pvp", {"base64", false}, {"fileName", Text("battleSave")}});
        t.Add("SpawnMonster", &G::SpawnMonster, {"monsterId"});
        t.Add("Pvp", &G::Pvp, {{"mapName", Text("mappvp_a1_1.Text")}});
        t.Add("AutoTestClimb", &G::AutoTestClimb, {{"id", int32_t{0}}});
        t.Add("AutoTest", &G::AutoTest, {{"id", int32_t{0}}});
        t.Add("ResetSkillCD", &G::ResetSkillCD);
        t.Add("Pve", &G::Pve, {"pve_id"});
        t.Add("Test", &G::Test, {"heroID", {"mapName", Text("test.Text")}});
        t.Add("SpawnOneMonster", &G::SpawnOneMonster, {"monsterID"});
        t.Add("KillUnit", &G::KillUnit, {"unitID"});
        t.Add("AddActiveSkill", &G::AddActiveSkill, {"unitID", "skillID"});
        t.Add("AddPassiveSkill", &G::AddPassiveSkill, {"unitID", "skillID"});
        t.Add("ShowFps", &G::ShowFps, {"show"});
        t.Add("AddItem", &G::AddItem, {"item_id", "count"});
        t.Add("SkipPve", &G::SkipPve, {"skip"});
        t.Add("StartAI", &G::StartAI, {"isStart"});
        t.Add("AIRandomBuild", &G::AIRandomBuild, {"isRandom"});
        t.Add("AppointTowerId", &G::AppointTowerId, {"Towerid"});
        t.Add("AddStatue", &G::AddStatue, {"statueId"});
        t.Add("DrawCard", &G::DrawCard);
        t.Add("DrawTech", &G::DrawTech);
        t.Add("CheckConfig", &G::CheckConfig);
        t.Add("TestClimb", &G::TestClimb, {"climbId"});
        t.Add("DebugOn", &G::DebugOn, {"on"});
        // The component's life-cycle steps, under the engine's names; typed, each runs only the
        // console's own part (no second binding on the network manager).
        t.Add("Awake", &G::ConsoleAwake);
        t.Add("OnDestroy", &G::ConsoleDestroy);
        t.Add("Update", &G::ConsoleUpdate);
        return t;
    }();
    return table;
}

base::Status GMSystem::Run(const console::Command<GMSystem>& command, const std::vector<Value>& args) {
    try {
        // The watcher is called inside the try block: if it throws a standard exception, the
        // command does not run and the line fails under the command's name.
        if (onCommand) onCommand(command.name, args);
        return command.run(*this, args);
    } catch (const std::exception& e) {
        return base::Status::Fail(command.name + ": " + e.what());
    }
}

base::Status GMSystem::DoString(const Text& str) {
    if (!str) return base::Status::Fail("DoString: no line to run");
    const std::string& line = *str;
    const auto& commands = Commands();
    if (line == "1") {
        // The resources shortcut: no log line, not recorded.
        for (const auto& [name, amount] :
             {std::pair{"AddGold", 1000000000}, std::pair{"AddLife", 1000000}, std::pair{"AddMP", 100000}})
            if (base::Status s = Run(*commands.Find(name), {int32_t{amount}}); !s) return s;
        return {};
    }
    // The words are views into the text of str, which must therefore stay unchanged until the
    // arguments are converted.
    const std::vector<std::string_view> words = base::Split(line, ' ');
    const console::Command<GMSystem>* command = commands.Find(words[0]);
    if (!command) {
        base::LogError(base::Format("not match method {0}", words[0]));
        // An unknown command returns success to the caller, but leaves before the line can be
        // recorded.
        return {};
    }
    // The command word is not counted: "AddGold 100" gives two words, so given is 1 and parameter
    // 0 reads words[1]. The loop runs over the parameters, so words beyond the last one are never
    // read.
    const size_t given = words.size() - 1;
    std::vector<Value> args;
    args.reserve(command->params.size());
    for (size_t i = 0; i < command->params.size(); ++i) {
        const console::Param& param = command->params[i];
        if (i < given) {
            const std::string_view word = words[i + 1];
            base::LogInfo(base::Format(" para {0} {1}", i, word));
            base::Result<Value> value = console::ConvertWord(word, param.kind);
            if (!value)
                return base::Status::Fail(
                    base::Format("{0}: parameter {1} ({2}): {3}", command->name, i, param.name, value.Error()));
            args.push_back(std::move(value).Value());
        } else if (param.defaultValue) {
            base::LogInfo(
                base::Format(" para defaultValue {0} {1}  aaa", i, console::DefaultText(*param.defaultValue)));
            args.push_back(*param.defaultValue);
        } else {
            base::LogInfo(
                base::Format("unexpected method parameter lenth, need {0} para {1}", command->params.size(), given));
            // A missing word without a default does not stop the command. "AddItem 5" logs need 2
            // para 1 and runs with item_id 5 and a zero count.
            args.push_back(console::ZeroValue(param.kind));
        }
    }
    // Recording comes after the run, which matters for two commands: a typed "Awake" reloads
    // m_GMRecord and its line then joins the reloaded history, while a typed "OnDestroy" writes
    // the file before its own line is in it.
    if (base::Status s = Run(*command, args); !s) return s;
    m_GMRecord.Record(line);
    return {};
}

ConsoleOutput* GMSystem::Output() {
    WakePanel(UIPanel::Gm);
    return m_output.get();
}

ConsoleBattleScreen* GMSystem::BattleScreen() {
    WakePanel(UIPanel::Battle);
    return m_battleScreen.get();
}

void GMSystem::Print(std::string_view msg) {
    if (ConsoleOutput* output = Output()) output->AppendOutput(std::string(msg) + "\n");
}

base::Status GMSystem::CheckConfig() {
    if (!ResManager::Config) return base::Status::Fail("CheckConfig: no configuration loaded");
    return console::CheckSummonDeclarations(*ResManager::Config);
}

base::Status GMSystem::SCGetPveabnormalLog(const SprotoType::GetPveabnormalLog::response* body) {
    if (!body) return base::Status::Fail("SCGetPveabnormalLog: no reply record");
    // The network handler logs its own errors and returns nothing, so a call with a record counts
    // as a success here even when no replay started.
    SCGetPveabnormalLog(*body);
    return {};
}

void GMSystem::Awake() {
    // The base class goes first here and last in OnDestroy, so the history is loaded and saved
    // while the base part is set up.
    BoundManager::Awake();
    ConsoleAwake();
}

void GMSystem::OnDestroy() {
    ConsoleDestroy();
    BoundManager::OnDestroy();
}

void GMSystem::ConsoleAwake() {
    Instance = this;
    LoadHistory();
}

void GMSystem::ConsoleDestroy() {
    if (base::Status s = XFile::CreatePersisitentFile(kHistoryFile, m_GMRecord.ToJson()); !s)
        base::LogError("the console history is not saved: " + s.Error());
}

void GMSystem::LoadHistory() {
    // Emptied first, so that each early return below leaves an empty history and not the lines of
    // an earlier load.
    m_GMRecord = GMRecord();
    base::Result<std::optional<std::string>> read = XFile::ReadPersisitentFile(kHistoryFile);
    if (!read) {
        base::LogError("the console history " + std::string(kHistoryFile) +
                       " cannot be read, starting empty: " + read.Error());
        return;
    }
    // The result holds an optional: a failed read was logged above, while no value or an empty
    // text simply means there is no history yet and is not reported.
    if (!*read || (*read)->empty()) return;
    base::Result<GMRecord> parsed = GMRecord::FromJson(**read);
    if (parsed) {
        m_GMRecord = std::move(parsed).Value();
        return;
    }
    // Kept aside byte for byte: the next write of the history replaces the file.
    std::string kept = " (not kept: no copy could be made)";
    // The file is read again as raw bytes for the copy. The message says it was kept only if both
    // this read and the write succeed; otherwise the text set above stands.
    if (std::optional<std::vector<uint8_t>> bytes = XFile::LoadPersisitentByteFile(kHistoryFile))
        if (XFile::CreatePersisitentFile(kDamagedHistoryFile, std::span<const uint8_t>(*bytes)))
            kept = ", kept as " + std::string(kDamagedHistoryFile);
    base::LogError("the console history " + std::string(kHistoryFile) + " is not a history (" + parsed.Error() + ")" +
                   kept + "; starting empty");
}
