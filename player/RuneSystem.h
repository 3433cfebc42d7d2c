#pragma once
// The runes of the player. So far it holds its place in the application root's creation order
// (GameApp) and its incoming messages, as the empty defaults of its generated handler set; its
// feature fills them in here.
#include <cstdint>
#include <string>

#include "engine/Event.h"
#include "net/BoundManager.h"
#include "net/dispatch/RuneSystemHandlers.h"
#include "services/ChannelSdks.h"

class RuneSystem : public BoundManager<RuneSystem, netdispatch::RuneSystemHandlers> {
public:
    // ---- stand-ins the item manager calls for every rune piece received; the runes' feature
    // fills them ----
    // Raised after rune pieces arrive (and by the runes' own changes).
    engine::Event<> EventRuneChange;
    // Unlocks the rune by its pieces; one line of the stand-ins' trace,
    // "RuneSystem.UpdateRunes(<rune id>)".
    void UpdateRunes(int32_t runeId) { SdkTrace::Add("RuneSystem.UpdateRunes(" + std::to_string(runeId) + ")"); }
};
