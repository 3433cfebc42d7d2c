/*
 * Keeps the quality level and v-sync count as plain values in a service of the current engine.
 * Changing them has no further effect here.
 */
#include "engine/QualitySettings.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Service.h"

namespace engine {

namespace {

struct QualityState : EngineService {
    std::vector<std::string> names{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    int32_t level = 5;
    int32_t vSync = 1;
};

// Without an engine, calls share a fallback whose values are not carried over to an engine started
// later.
QualityState& State() {
    static QualityState fallback;
    Engine* e = Engine::Current();
    return e ? e->GetService<QualityState>() : fallback;
}

}  // namespace

const std::vector<std::string>& QualitySettings::names() { return State().names; }
int32_t QualitySettings::GetQualityLevel() { return State().level; }

void QualitySettings::SetQualityLevel(int32_t index, bool) {
    QualityState& s = State();
    // With the six default names, 9 becomes 5 and -1 becomes 0.
    s.level = std::clamp(index, 0, static_cast<int32_t>(s.names.size()) - 1);
}

int32_t QualitySettings::vSyncCount() { return State().vSync; }
void QualitySettings::SetVSyncCount(int32_t count) { State().vSync = std::clamp(count, 0, 4); }

}  // namespace engine
