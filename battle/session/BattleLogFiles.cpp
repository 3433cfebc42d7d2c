/*
 * Decides whether a battle side gets a debug log, then names, opens and writes it through a
 * TextFile that owns the stream.
 */
#include "battle/session/BattleLogFiles.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "battle/sim/battle/Battle.h"
#include "core/Debuger.h"
#include "core/GameTime.h"
#include "core/XUtility.h"
#include "engine/Debug.h"
#include "engine/Paths.h"

namespace {

class TextFile : public BattleLogFile {
public:
    explicit TextFile(std::ofstream out) : m_out(std::move(out)) {}
    void WriteLine(std::string_view line) override {
        // Lines after Close are dropped silently, and a second Close does nothing.
        if (!m_out.is_open()) return;
        m_out << line << '\n';
    }
    void Close() override {
        if (!m_out.is_open()) return;
        m_out.flush();
        m_out.close();
    }

private:
    std::ofstream m_out;
};

std::unique_ptr<BattleLogFile> Open(Battle& battle) {
    battle.BattleLog->DebugOn = Debuger::DebugOn;
    // Null means this side has no log file.
    if (!battle.BattleLog->DebugOn) return nullptr;
    BattleInfo& info = *battle.BattleInfo;
    if (info.IsPvp() && info.IsRobot) return nullptr;
    // Must come before FileName, which reads the id.
    if (info.LogID.empty()) info.LogID = std::to_string(GameTime::GameSystemTime());
    const std::string folder = engine::Paths::PersistentDataPath();
    const std::string path = engine::Paths::Join(folder, BattleLogFiles::FileName(info));
    XUtility::MakeDir(folder);
    std::error_code ignored;
    // The error is ignored because the file is often absent; a path that cannot be written shows
    // when the stream opens.
    std::filesystem::remove(path, ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        engine::Debug::LogError("battle log: cannot write " + path);
        return nullptr;
    }
    out << "\xEF\xBB\xBF";
    return std::make_unique<TextFile>(std::move(out));
}

}  // namespace

BattleMaker<BattleLogFile> BattleLogFiles::Maker() { return Open; }

// Works byte by byte and keeps the length: "../a b" becomes "___a_b".
std::string BattleLogFiles::PlainId(std::string_view id) {
    std::string plain(id);
    for (char& c : plain) {
        const bool keep =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!keep) c = '_';
    }
    return plain;
}

// LogID "17" with uid 5 gives "17_5", or "17_5_rep" for a replay.
std::string BattleLogFiles::FileName(const BattleInfo& info) {
    std::string name = PlainId(info.LogID) + "_" + std::to_string(info.Playerinfo.uid);
    if (info.IsReplay) name += "_rep";
    return name;
}
