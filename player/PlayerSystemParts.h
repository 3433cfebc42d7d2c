#pragma once
// What the player manager's source files share (PlayerSystem.cpp and its families in
// PlayerSystemEnergy.cpp, PlayerSystemSocial.cpp and PlayerSystemPokedex.cpp): the send path, the
// tables, the red tips and a 32-bit value of a reply.
#include <cstdint>
#include <string_view>

#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "net/NetManager.h"
#include "player/ItemSystem.h"

namespace playersystem {

template <class R>
void Send(const R& request) {
    if (NetManager::Instance) NetManager::Instance->Send(request);
}

inline const table::Config* Config() { return ResManager::Config.get(); }

// A red tip of a text as it stands.
inline void TipsRedText(std::string_view text) {
    if (!UIManager::Instance || !UIManager::Instance->Tips) return;
    if (auto* tips = UIManager::Instance->Tips->GetComponent<TipsController>()) tips->TipsRed(text);
}

// A red tip of a localisation key.
inline void TipsRed(std::string_view key) { TipsRedText(Corvane::UILocalize::Get(key)); }

// A reply's 64-bit value for a 32-bit field: held at the range's ends (logged), never cut.
inline int32_t Held(int64_t value, std::string_view what) { return ItemSystem::HeldCount(value, what); }

}  // namespace playersystem
