#pragma once
// How the guide engine reads the guide progress record when entering the game.
#include <cstdint>
#include <memory>

#include "protocol/player/mode_state.h"

namespace tutorial {

inline constexpr int64_t kFirstGuideId = 2;
// Whether the first guide counts as finished when entering the game (guides on and kept on the
// server): no guide_progress counts as finished; otherwise finished when excuted_ids holds 2 (an
// absent list reads as empty, so not finished).
bool FirstGuideFinished(const std::shared_ptr<SprotoType::player::GuideProgress>& progress);

}  // namespace tutorial
