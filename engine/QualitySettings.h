#pragma once
// The engine's graphics quality levels: named levels, the current one, v-sync. Headless they are
// plain values of the running engine (the engine's six default levels to start with).
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class QualitySettings {
public:
    static const std::vector<std::string>& names();
    static int32_t GetQualityLevel();
    // Held to the defined levels.
    static void SetQualityLevel(int32_t index, bool applyExpensiveChanges = true);
    static int32_t vSyncCount();
    static void SetVSyncCount(int32_t count);
};

}  // namespace engine
