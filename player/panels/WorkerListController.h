#pragma once
// The worker list (WorkerList): an icon per hired worker, busy or free, and an icon per running
// job with its pictures, its workers, the elapsed fraction, the time left and the crystal price of
// finishing it now. Hire opens the shop on its Other page. Opening adds the icons of workers and
// jobs that have none yet; each change of the workers refreshes the worker icons and drops the
// icons of jobs that ended.
#include <cstdint>
#include <vector>

#include "base/OrderedMap.h"
#include "core/ui/UIController.h"
#include "core/ui/WidgetSupport.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {
class UINode;
}  // namespace engine

struct WorkingModel;

// One hired worker: its picture, shown while it is free, and "Worker_Free" or "Worker_Working".
class WorkerListIdleIcon : public engine::MonoBehaviour {
public:
    WorkerListIdleIcon() = default;
    WorkerListIdleIcon(const WorkerListIdleIcon&) = default;

    engine::Slot<engine::Image> m_image_icon{this, "Icon"};
    engine::Slot<engine::Text> m_text_status{this, "Status"};
    int32_t m_worker_id = 0;

    void Init(int32_t workerId);
    void UpdateStatus();
};

// One running job: the tech's (or battle item's) picture and name, "Worker_Tech_Upgrading" with
// the name, a picture per assigned worker, and once a second the elapsed fraction, the time left
// and the finish-now price. Finish-now is offered for tech jobs only.
class WorkerListIcon : public engine::MonoBehaviour {
public:
    WorkerListIcon() = default;
    WorkerListIcon(const WorkerListIcon&) = default;

    engine::Slot<engine::Image> m_image_icon{this, "Icon"};
    engine::Slot<engine::Text> m_text_name{this, "Name"};
    engine::Slot<engine::Text> m_text_target{this, "Target"};
    engine::Slot<engine::Image> m_image_worker{this, "Workers/Worker"};
    engine::Slot<engine::Slider> m_slider{this, "Progress"};
    engine::Slot<engine::Text> m_text_time{this, "Time"};
    engine::Slot<engine::Button> m_button_finish{this, "ButtonFinish"};
    engine::Slot<engine::Text> m_text_price{this, "ButtonFinish/Price"};
    // The job's type: the icon reads the live job, which speed-ups shorten.
    int32_t m_type = 0;
    bool m_is_tech = false;

    void Init(const WorkingModel& job);
    // The slider, the time left and the price; nothing once the job is gone.
    void ShowTime();
    // Pays and finishes the job, or offers the crystal shop when the crystals are short.
    void OnClickFinish();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    float m_sinceShown = 0;
};

class WorkerListController : public UIController {
public:
    WorkerListController() = default;
    WorkerListController(const WorkerListController&) = default;

    engine::Slot<engine::Button> m_button_close{this, "ButtonClose"};
    engine::Slot<engine::Button> m_button_bg{this, "Bg"};
    engine::Slot<engine::Button> m_button_hire{this, "ButtonHire"};
    engine::Slot<engine::Button> m_button_event{this, "ButtonEvent"};
    engine::Slot<engine::Text> m_text_unlock_tips{this, "UnlockTips"};
    engine::Slot<WorkerListIdleIcon> m_idle_template{this, "Workers/IdleIcon"};
    engine::Slot<WorkerListIcon> m_job_template{this, "Jobs/JobIcon"};
    // By worker id, by job type.
    base::OrderedMap<int32_t, WorkerListIdleIcon*> m_idle_icons;
    base::OrderedMap<int32_t, WorkerListIcon*> m_job_icons;

    void Open() override;
    void Refresh();

    static void Build(engine::UINode& root);

protected:
    void Awake() override;

private:
    WidgetSubscription m_workerChange;
};
