/*
 * Draws from the side's single generator and reports each result to the debug log. Since all calls
 * advance the same sequence, adding, dropping or reordering a draw shifts the results that follow
 * it.
 */
#include "battle/sim/core/BattleRandom.h"

#include "base/Format.h"
#include "battle/sim/core/BattleLog.h"

namespace {

// The text is made only while the log file is open: no allocation otherwise.
template <class... Args>
void LogDraw(const BattleLog* log, std::string_view format, const Args&... args) {
    // The text is already finished here, so it goes out as a value line, with the frame followed
    // by " :".
    if (log && log->IsFileOpen()) log->LogFile(base::Format(format, args...));
}

}  // namespace

BattleRandom::BattleRandom(const BattleLog* log, uint32_t seed) : random(seed), m_log(log) {
    LogDraw(m_log, "battleRandom init {0}", seed);
}

int32_t BattleRandom::Next(int32_t maxValue) {
    const int32_t v = random.Next(maxValue);
    LogDraw(m_log, "battleRandom1 next {0} {1}", v, maxValue);
    return v;
}

int32_t BattleRandom::Next(int32_t minValue, int32_t maxValue) {
    const int32_t v = random.Range(minValue, maxValue);
    LogDraw(m_log, "battleRandom next2 {0}  {1}  {2}", v, minValue, maxValue);
    return v;
}

Fix64 BattleRandom::Next(Fix64 minValue, Fix64 maxValue) {
    const Fix64 v = random.Range(minValue, maxValue);
    // Raw integers keep the logged numbers exact: 1.5 appears as 6144.
    LogDraw(m_log, "battleRandom next3 {0} {1} {2}", v.RawValue(), minValue.RawValue(), maxValue.RawValue());
    return v;
}

bool BattleRandom::IsHit(int32_t rate) {
    const int32_t v = random.Next(100);
    LogDraw(m_log, "battleRandom next4 {0} {1}", v, rate);
    // Rate 30 hits on draws 0 to 29; 0 or less never hits, 100 or more always does.
    return v < rate;
}

bool BattleRandom::IsHit(Fix64 rate) {
    const int32_t v = random.Next(10000);
    LogDraw(m_log, "battleRandom next5 {0} {1}", v, rate.RawValue());
    // The Fix64 product rate * 100 as an integer, cut to 32 bits.
    const auto c = static_cast<int32_t>(static_cast<int64_t>(rate * 100));
    // With rate 12.5, c is 1250, so draws 0 to 1249 hit.
    return v < c;
}
