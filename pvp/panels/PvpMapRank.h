#pragma once
// One row of a PvP rank list (the arena panel's country, friends' and last-season lists and its
// podium, the rank panel's PvP page): the place (a number up to 100, a bucket text above, the
// podium picture "top<rank>" for a place up to 3), head and frame, name, medals, and a button that
// visits the ranked player. A row filled before it ever woke (its list hidden, the panel closed)
// shows its entry as soon as it wakes.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "protocol/battle/pvp_result.h"

namespace engine {
class UINode;
}  // namespace engine

class PvpMapRank : public engine::MonoBehaviour {
public:
    PvpMapRank() = default;
    PvpMapRank(const PvpMapRank&) = default;

    engine::Slot<engine::Text> Text_Rank{this, "Rank", engine::SlotKind::Optional};
    engine::Slot<engine::Image> ImageHead{this, "Head"};
    engine::Slot<engine::Image> ImageFrame{this, "Frame"};
    engine::Slot<engine::Text> PlayerName{this, "Name"};
    engine::Slot<engine::Text> Medal{this, "Medal"};
    engine::Slot<engine::Button> ButtonPlayerInfo{this, "ButtonPlayerInfo", engine::SlotKind::Optional};
    engine::Slot<engine::Image> Image_Rank{this, "RankImage", engine::SlotKind::Optional};
    // The ranked player's uid, its low 32 bits.
    int32_t PlayerId = 0;

    void Init(const SprotoType::pvp::PvpCountryRank& entry, bool onlyShowSelf);
    // Visits the ranked player with the waiting overlay up until the visit's reply.
    void OnclickPlayerInfo();

    // The bucket text of a place: the number up to 100, then "100+", "200+", "500+", "1000+".
    static std::string RankText(int64_t rank);
    // The row's object name: "PvpMapRank" and the place, at least two digits.
    static std::string ObjectName(int64_t rank);

    // A row's layout; `withButton` adds the profile button, `withPodium` the rank picture.
    static void Build(engine::UINode& row, bool withButton = true, bool withPodium = true);

protected:
    void Awake() override;

private:
    void Show();
    bool m_woken = false;
    std::shared_ptr<SprotoType::pvp::PvpCountryRank> m_entry;
    bool m_onlySelf = false;
};
