#include "battle/sim/core/BattleLog.h"

#include "base/Format.h"
#include "base/Log.h"

BattleLog::BattleLog(FrameSource frame) : m_frame(std::move(frame)) {}

void BattleLog::LogFile(std::string_view text) const {
    if (!m_file) return;
    const int32_t frame = m_frame ? m_frame() : 0;
    m_file(base::Format("{0} :{1}", frame, text));
}

void BattleLog::WriteUnitLine(int32_t unitID, std::string_view text) const {
    const int32_t frame = m_frame ? m_frame() : 0;
    m_file(base::Format("{0} : u{1} {2}", frame, unitID, text));
}

void BattleLog::Log(std::string_view message) { base::LogDebug(message); }

void BattleLog::Info(std::string_view message) { base::LogInfo(message); }

void BattleLog::LogError(std::string_view message) { base::LogError(message); }
