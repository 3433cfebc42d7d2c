// The console's description printers (to the engine log) and its replay commands: a replay file
// of the persistent folder, a stored log asked of the server, and the abnormal-log reply.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/Format.h"
#include "base/Log.h"
#include "battle/convert/BattleConvert.h"
#include "battle/session/BattleSystem.h"
#include "core/Base64.h"
#include "core/ResManager.h"
#include "core/XFile.h"
#include "devtools/console/GMSystem.h"
#include "net/NetManager.h"
#include "protocol/SprotoError.h"
#include "protocol/battle/battle_log.h"
#include "protocol/battle/battlefield.h"
#include "pvp/PvpSystem.h"

// ---- printers ----

namespace {

// Shared body of the two weapon printers; desc is the Config member that makes the text. Each
// matching Tech row gives two log entries, the skill id and then its description, so a skill named
// by two rows is printed twice.
void PrintWeaponRows(int32_t level, std::string (table::Config::*desc)(int32_t, int32_t) const) {
    const table::Config* config = ResManager::Config.get();
    if (!config) return;
    for (const table::TechDefine& row : config->Tech) {
        // The emptiness test must stay ahead of the read of TechArgs1[0] below; rows without
        // arguments are skipped.
        if (row.TechActionType != table::TechActionType::UpgradeTowerSkillLevel || row.TechArgs1.empty()) continue;
        const int32_t skill = row.TechArgs1[0];
        base::LogInfo("id " + std::to_string(skill));
        base::LogInfo((config->*desc)(skill, level));
    }
}

}  // namespace

void GMSystem::PrintWeaponDesc(int32_t level) { PrintWeaponRows(level, &table::Config::GetWeaponDesc); }

void GMSystem::PrintWeaponUpgradeDesc(int32_t level) { PrintWeaponRows(level, &table::Config::GetWeaponUpgradeDesc); }

// Logs two entries per row, the id and then the text, unlike the skill, feature and skin printers
// below, which log the text alone.
void GMSystem::PrintPropUpgradeDesc(int32_t level) {
    const table::Config* config = ResManager::Config.get();
    if (!config) return;
    for (const table::PropDefine& row : config->Prop) {
        base::LogInfo("id " + std::to_string(row.Id));
        base::LogInfo(config->GetPropUpgradeDesc(row.Id, level));
    }
}

void GMSystem::PrintActiveSkillDesc(int32_t level) {
    // Without a loaded configuration the printers log nothing and still count as run, because they
    // return no status.
    if (const table::Config* config = ResManager::Config.get())
        for (const table::ActiveSkillDefine& row : config->ActiveSkill)
            base::LogInfo(config->GetActiveSkillDesc(row.id, level));
}

void GMSystem::PrintPassiveSkillDesc(int32_t level) {
    if (const table::Config* config = ResManager::Config.get())
        for (const table::PassiveSkillDefine& row : config->PassiveSkill)
            base::LogInfo(config->GetPassiveSkillDesc(row.id, level));
}

void GMSystem::PrintHeroFeatureDesc(int32_t level) {
    if (const table::Config* config = ResManager::Config.get())
        for (const table::HeroFeatureDefine& row : config->HeroFeature)
            base::LogInfo(config->GetHeroFeatureDesc(row.id, level));
}

void GMSystem::PrintHeroSkinDesc(bool mainHero) {
    // Skins are looked up by ItemId, and the flag is passed on where the other printers pass a
    // level.
    if (const table::Config* config = ResManager::Config.get())
        for (const table::HeroSkinDefine& row : config->HeroSkin)
            base::LogInfo(config->GetHeroSkinDesc(row.ItemId, mainHero));
}

// ---- replays ----

void GMSystem::ReplayCheat(int32_t uid, const console::Text& logId) {
    // Without a network manager nothing is sent. The command returns no status, so the console
    // still treats the line as run and records it.
    if (!NetManager::Instance) return;
    SprotoType::GetPveabnormalLog::request request;
    // The request field is 64 bits wide but the typed parameter is 32, so the largest uid that can
    // be asked for is 2147483647.
    request.uid(static_cast<int64_t>(uid));
    request.log_id(logId.value_or(""));
    NetManager::Instance->Send(request);
}

void GMSystem::Replay(bool pvp, const console::Text& logID) {
    if (!NetManager::Instance) return;
    // The flag chooses the request type, and so which stored record is asked for; a missing logID
    // goes out as an empty text in both cases.
    if (pvp) {
        SprotoType::GetPvpBattleLog::request request;
        request.log_id(logID.value_or(""));
        NetManager::Instance->Send(request);
    } else {
        SprotoType::GetBattleLog::request request;
        request.log_id(logID.value_or(""));
        request.is_share(false);
        NetManager::Instance->Send(request);
    }
}

base::Status GMSystem::ReplayBattleSave(bool pvp, bool base64, const console::Text& fileName) {
    // The table's default covers typed lines; value_or also covers a caller in code that passes no
    // name.
    const std::string name = fileName.value_or("battleSave");
    std::vector<uint8_t> bytes;
    if (base64) {
        const std::string text = XFile::LoadPersisitentFile(name);
        // The text loader returns a plain string, so this one test answers for any load that
        // yields no text. The raw branch below gets an optional and can tell no file from an empty
        // one.
        if (text.empty()) return base::Status::Fail("ReplayBattleSave: no replay text in " + name);
        base::Result<std::vector<uint8_t>> decoded = base64::Decode(text);
        if (!decoded) return base::Status::Fail("ReplayBattleSave: " + name + ": " + decoded.Error());
        bytes = std::move(decoded).Value();
    } else {
        std::optional<std::vector<uint8_t>> read = XFile::LoadPersisitentByteFile(name);
        if (!read) return base::Status::Fail("ReplayBattleSave: no replay file " + name);
        bytes = std::move(*read);
    }
    // Catches an empty raw file as well as a text that decodes to no bytes, before either decoder
    // sees it.
    if (bytes.empty()) return base::Status::Fail("ReplayBattleSave: the replay file " + name + " is empty");
    const table::Config* config = ResManager::Config.get();
    // Checked for both kinds of replay, though only the PvP conversion below takes the
    // configuration directly.
    if (!config) return base::Status::Fail("ReplayBattleSave: no configuration loaded");

    if (pvp) {
        SprotoType::pvp::BattleField field;
        // The constructor throws on bytes it cannot decode. Catching it here lets the error name
        // the file; from a typed line, Run would otherwise report only the command and the
        // exception text.
        try {
            field = SprotoType::pvp::BattleField(std::span<const uint8_t>(bytes));
        } catch (const sproto::DecodeError& e) {
            return base::Status::Fail("ReplayBattleSave: " + name + " is not a battle field: " + e.what());
        }
        if (BattleSystem::Instance) BattleSystem::Instance->m_battle_type = table::BattleType::Pvp;
        BattleConvert::PvpSetups sides = BattleConvert::ConverToBattleInfo(field, 0, *config);
        // Must come before the two lines below, which dereference both sides.
        if (!sides) return base::Status::Fail("ReplayBattleSave: the battle field of " + name + " makes no match");
        sides.self->IsReplay = true;
        sides.opponent->IsReplay = true;
        // Deliberately no version check on this path.
        if (!PvpSystem::Instance) return base::Status::Fail("ReplayBattleSave: no PvP manager; nothing starts");
        // From here to the end of the block, pvp means the manager and hides the bool parameter of
        // the same name.
        PvpSystem& pvp = *PvpSystem::Instance;
        // Ownership moves from sides to the manager as shared pointers, leaving sides empty, so
        // the start below has to use the manager's members.
        pvp.selfBattleInfo = std::shared_ptr<BattleInfo>(std::move(sides.self));
        pvp.opponentBattleInfo = std::shared_ptr<BattleInfo>(std::move(sides.opponent));
        pvp.StartPvp(pvp.selfBattleInfo, pvp.opponentBattleInfo);
        return {};
    }
    SprotoType::battle::BattleLog log;
    try {
        log = SprotoType::battle::BattleLog(std::span<const uint8_t>(bytes));
    } catch (const sproto::DecodeError& e) {
        return base::Status::Fail("ReplayBattleSave: " + name + " is not a battle log: " + e.what());
    }
    if (!BattleSystem::Instance) return base::Status::Fail("ReplayBattleSave: no battle starter");
    // The starter tells a log it cannot replay with its own red tip.
    if (!BattleSystem::Instance->ReplayBattle(log))
        return base::Status::Fail("ReplayBattleSave: the battle log " + log.log_id() + " of " + name +
                                  " cannot be replayed; nothing starts");
    return {};
}

// The log goes through the file on purpose of order: encode, write, then ReplayBattleSave reads it
// back, so a reply and a typed replay share one path. Failures are logged, as a network handler
// has no caller to return them to.
void GMSystem::SCGetPveabnormalLog(const SprotoType::GetPveabnormalLog::response& body) {
    if (!body.battle_log()) {
        base::LogError("GetPveabnormalLog: the reply carries no battle log; nothing replayed");
        return;
    }
    const std::vector<uint8_t> bytes = body.battle_log()->encode();
    if (base::Status s = XFile::CreatePersisitentFile("battleSave", std::span<const uint8_t>(bytes)); !s) {
        base::LogError("GetPveabnormalLog: battleSave not written: " + s.Error());
        // Stopping here matters: going on would replay whatever an earlier battleSave still holds.
        return;
    }
    // The two flags match what was just written: a battle log, not a PvP field, as raw bytes, not
    // base64. The file stays, so the command can play it again later.
    if (base::Status s = ReplayBattleSave(false, false, console::Text("battleSave")); !s) base::LogError(s.Error());
}
