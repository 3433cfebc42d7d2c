/*
 * Cuts the engine's time to whole seconds, so sources made within the same second draw alike.
 */
#include "museum/map/TouristRandom.h"

#include "engine/Time.h"

namespace museum {

uint32_t TouristRandom::TimeSeed() { return static_cast<uint32_t>(static_cast<int64_t>(engine::Time::time())); }

}  // namespace museum
