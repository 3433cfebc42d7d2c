#pragma once
// The icon of one campaign level on the world map (on the level's anchor): its state (passed, the
// one to play next, not reached), its lock, base and target marks, its road, and the tap that
// opens the level's window. So far only what the map's build, its sequences and its taps need:
// stars, reward marks, road materials and unlock marks are still to come.
#include <cstdint>

#include "engine/Component.h"
#include "engine/LifeToken.h"
#include "modes/PveMapViews.h"

namespace table {
struct CheckPointDefine;
}  // namespace table

class CheckPointIcon : public engine::MonoBehaviour, public PveCheckPointIconView {
public:
    CheckPointIcon() = default;
    CheckPointIcon(const CheckPointIcon&) = default;

    enum class CpState : int32_t { Passed = 1, Passing = 2, Unpass = 3 };

    int32_t m_level = 0;
    const table::CheckPointDefine* checkPointDefine = nullptr;
    CpState state = CpState::Unpass;
    engine::Ref<engine::GameObject> m_obj_icon;
    engine::Ref<engine::GameObject> m_road;
    // Counted for the screens that watch the map redraw.
    int32_t m_refreshes = 0;
    int32_t m_star_plays = 0;

    // PveCheckPointIconView
    void LoadIcon(int32_t level, engine::GameObject* road) override;
    void Refresh() override;
    engine::Routine GetStar() override;
    int32_t State() const override { return static_cast<int32_t>(state); }
    engine::Transform& Anchor() override { return *transform(); }

    void CalcState();
    // The level's chapter is open.
    bool IsOpened() const;
    // The tap: the tutorial's gate, the tap gate, then the window of the level's kind.
    void Onclick();

private:
    void SetChildActive(const char* name, bool shown);
};
