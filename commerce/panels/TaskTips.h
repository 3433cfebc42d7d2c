#pragma once
// A small rotating tip, wherever it is placed: the unfinished main tasks one after the other,
// a new one every 10 s of frame time, rebuilt whenever the task groups change and whenever it
// becomes visible. With no unfinished task the tip's body is hidden.
#include <cstdint>
#include <utility>
#include <vector>

#include "commerce/TaskSystem.h"
#include "core/ui/PanelLinks.h"
#include "core/ui/WidgetSupport.h"
#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
class UINode;
}  // namespace engine

class TaskTips : public engine::MonoBehaviour {
public:
    static constexpr float kRefresh = 10.0f;

    TaskTips() = default;
    TaskTips(const TaskTips&) = default;

    engine::Slot<engine::Text> NameText{this, "Body/Name"};
    engine::Slot<engine::Text> ProgressText{this, "Body/Progress"};
    engine::Slot<engine::GameObject> TipsGo{this, "Body"};
    int32_t index = 0;
    // The unfinished tasks as (group id, task id), in the groups' order.
    std::vector<std::pair<int32_t, int32_t>> taskModelList;
    float time = kRefresh;

    void UpdateTaskModelList();
    void SetContent();

    static void Build(engine::UINode& tip);

protected:
    void OnEnable() override;
    void Update() override;

private:
    Follows<&TaskSystem::TaskGroupChanged> m_followsGroups{this, &TaskTips::UpdateTaskModelList};
};
