#pragma once
// Two fixed pages of the events panel: the gift-code exchange (EventExchange) and the
// cumulative-purchase score event (CumulativeController with one CumulativeIcon per score tier).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/OrderedMap.h"
#include "core/ItemModel.h"
#include "core/ui/ItemIcon.h"
#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "protocol/SprotoTypeFwd.h"

namespace engine {
class GameObject;
class UINode;
}  // namespace engine

// The gift-code page: an empty code never reaches the server; the reply's tips are the player
// manager's (PlayerSystem::SCExchangeCode).
class EventExchange : public engine::MonoBehaviour {
public:
    EventExchange() = default;
    EventExchange(const EventExchange&) = default;

    engine::Slot<engine::InputField> KeyInputField{this, "KeyInput"};
    engine::Slot<engine::Button> ExchangeButton{this, "ButtonExchange"};

    void OnClickExchange();

    static void Build(engine::UINode& page);

protected:
    void Awake() override;
};

// One score tier: its title, the progress, the claimed mark and its reward icons.
class CumulativeIcon : public engine::MonoBehaviour {
public:
    CumulativeIcon() = default;
    CumulativeIcon(const CumulativeIcon&) = default;

    engine::Slot<engine::Text> Text_Title{this, "Title"};
    engine::Slot<engine::Text> Text_Progress{this, "Progress"};
    engine::Slot<engine::GameObject> Obj_Status{this, "Status"};
    engine::Slot<ItemIcon> ModelIcon{this, "Items/ItemIcon"};
    std::vector<ItemIcon*> IconList;

    void UpdateIcon(const std::string& title, const std::string& process, bool status,
                    const std::vector<ItemModel>& list);

    static void Build(engine::UINode& cell);
};

// The score event's page. The tiers reuse their icons by index; a reply with fewer tiers leaves
// the surplus icons as they were. A clock of 1 s refreshes the time left and hides the events
// panel's score tab once none is left.
class CumulativeController : public engine::MonoBehaviour {
public:
    CumulativeController() = default;
    CumulativeController(const CumulativeController&) = default;

    int32_t EndTime = 0;
    int32_t Score = 0;
    engine::Slot<CumulativeIcon> ModelCumulativeIcon{this, "List/CumulativeIcon"};
    base::OrderedMap<int32_t, CumulativeIcon*> CumulativeDic;
    engine::Slot<engine::Text> Text_Time{this, "Time"};
    engine::Slot<engine::Text> Text_Score{this, "Score"};
    float Second = 1;

    void UpdateInfo(int32_t endtime, int32_t score,
                    const std::vector<std::shared_ptr<SprotoType::notice::CumulativePayInfo>>& infoList);

    static void Build(engine::UINode& page);

protected:
    void Start() override;
    void Update() override;

private:
    void ShowTime();
};
