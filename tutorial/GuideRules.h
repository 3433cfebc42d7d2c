#pragma once
// The guide engine's rules over plain values: how the progress reads and writes in the device's
// settings, whether a guide's triggers match a happening, and whether a hint object shows.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/player/mode_state.h"

class GuideModel;

namespace tutorial {

inline constexpr int64_t kFirstGuideId = 2;
// Whether the first guide counts as finished when entering the game (guides on and kept on the
// server): no guide_progress counts as finished; otherwise finished when excuted_ids holds 2 (an
// absent list reads as empty, so not finished).
bool FirstGuideFinished(const std::shared_ptr<SprotoType::player::GuideProgress>& progress);

// The progress: the running guide (0: none) and the executed guides in the order they were added
// (an id may come more than once).
struct GuideProgressState {
    int32_t excute_id = 0;
    std::vector<int64_t> excuted;
    bool operator==(const GuideProgressState&) const = default;
};

// The device's progress text "running,executed,executed...": "" is no progress; "5" is guide 5
// running, nothing executed. A piece that is not a 32-bit number is left out and named in
// `refused` (when given), so that a damaged save loses only that piece.
GuideProgressState ReadLocalProgress(std::string_view text, std::vector<std::string>* refused = nullptr);
// The running guide, then each executed one, separated by ','.
std::string WriteLocalProgress(const GuideProgressState& progress);

// A trigger parameter compared as a number: the number, or nothing when the text is not one.
std::optional<int32_t> TriggerNumber(std::string_view parameter);

// Whether the guide's triggers hold for a happening. `happened` says whether one trigger (its
// kind and parameter text) is the happening. A guide with one trigger matches when that trigger
// is it; one with two when either is it and the other is FinishGuide of an executed guide; none
// or more than two never match.
bool TriggersMatch(const GuideModel& guide, const std::vector<int64_t>& excuted,
                   const std::function<bool(int32_t kind, std::string_view parameter)>& happened);

// A hint's window "a,b,path": the two guides and the path of its object; nothing when a or b is
// not a number or the path is missing.
struct HintWindow {
    int32_t after = 0;   // shown once this guide is executed
    int32_t before = 0;  // ... while this one is not
    std::string path;
};
std::optional<HintWindow> ReadHintWindow(std::string_view tips_p);

}  // namespace tutorial
