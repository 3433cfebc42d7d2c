/*
 * Fills the worker list from the loaded player's data and keeps its icons in step with the worker
 * system. Build lays out one worker icon and one job icon as templates; Awake hides them, and Open
 * clones one for each worker id or job type not yet in the maps. An icon keeps its id or type, not
 * a pointer to the job, and looks the live state up at each redraw. The node names in Build must
 * match the slot paths in the header, or the widgets are not found.
 */
#include "player/panels/WorkerListController.h"

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "commerce/CommercePanelArgs.h"
#include "commerce/ShopToggle.h"
#include "config/Config.h"
#include "core/Common.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UIBuilder.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/WorkerSysten.h"
#include "player/WorkingModel.h"

namespace {

using accessors::Tables;

// Null stands both for a job that is no longer running and for an absent worker system. ShowTime
// then leaves the texts as they are, while Refresh removes the icon.
const WorkingModel* LiveJob(int32_t type) {
    return WorkerSysten::Instance ? std::as_const(*WorkerSysten::Instance).GetWorkingTech(type) : nullptr;
}

void OpenShop(ShopToggle page) { UIManager::Open(ShopArgs{.toggle = page}); }

// A null widget is skipped, so callers can pass their slots unchecked.
void Show(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

}  // namespace

// ---- the worker icon -----------------------------------------------------------------------

void WorkerListIdleIcon::Init(int32_t workerId) {
    // Must be set before UpdateStatus, which looks the work up by this id.
    m_worker_id = workerId;
    const table::Config* config = Tables();
    const table::WorkerDefine* row = config ? config->GetWorkerByid(workerId) : nullptr;
    if (m_image_icon && row) m_image_icon->SetSpriteName(row->Icon);
    UpdateStatus();
}

void WorkerListIdleIcon::UpdateStatus() {
    // A work id of 0 means the worker has no job; without a worker system the worker counts as
    // free.
    const bool busy = WorkerSysten::Instance && WorkerSysten::Instance->GetWorkForId(m_worker_id) != 0;
    Show(m_image_icon, !busy);
    if (m_text_status) m_text_status->SetText(Corvane::UILocalize::Get(busy ? "Worker_Working" : "Worker_Free"));
}

// ---- the job icon --------------------------------------------------------------------------

void WorkerListIcon::Awake() {
    if (m_button_finish) m_button_finish->onClick.AddListener([this] { OnClickFinish(); }, Life());
}

void WorkerListIcon::Init(const WorkingModel& job) {
    // Stored first, because ShowTime at the end finds the live job through it.
    m_type = job.m_tech_prop_type;
    m_is_tech = job.IsTech();
    // Both stay empty when the table or its row is missing, and are still handed to the widgets
    // below.
    std::string icon, name;
    if (const table::Config* config = Tables()) {
        if (m_is_tech) {
            if (const table::TechDefine* row = config->GetTechByTechType(m_type)) {
                icon = row->Icon;
                name = row->Name;
            }
        } else if (const table::PropDefine* row = config->GetPropById(m_type)) {
            icon = row->Icon;
            name = row->Name;
        }
        if (m_image_worker) {
            // Each call adds pictures and removes none, so Init should run once per icon, as it
            // does from Open.
            for (int32_t id : job.m_workers) {
                auto* picture = UIManager::CloneChildren(m_image_worker.get());
                const table::WorkerDefine* worker = config->GetWorkerByid(id);
                if (picture && worker) picture->SetSpriteName(worker->Icon);
            }
        }
    }
    if (m_image_icon) m_image_icon->SetSpriteName(icon);
    // Localised on its own first, since it is also the argument of the target text.
    const std::string shownName = Corvane::UILocalize::Get(name);
    if (m_text_name) m_text_name->SetText(shownName);
    if (m_text_target) m_text_target->SetText(Corvane::UILocalize::Get("Worker_Tech_Upgrading", shownName));
    Show(m_button_finish, m_is_tech);
    ShowTime();
}

// No redraw comes from Update while the icon is inactive, so it catches up at once when enabled.
void WorkerListIcon::OnEnable() { ShowTime(); }

void WorkerListIcon::Update() {
    // Unscaled time keeps the countdown going whatever the game's time scale. The remainder is
    // dropped at each redraw: with frames of 0.4 s the sum reaches 1.2 on the third frame and
    // restarts from 0.
    m_sinceShown += engine::Time::unscaledDeltaTime();
    if (m_sinceShown >= 1) ShowTime();
}

void WorkerListIcon::ShowTime() {
    // Reset before the early return, so that an icon whose job is gone retries once a second and
    // not on every frame.
    m_sinceShown = 0;
    const WorkingModel* job = LiveJob(m_type);
    if (!job) return;
    const int32_t left = job->LeftUpgradeTime();
    if (m_slider) m_slider->SetValue(job->LeftUpgradeTimePercent());
    if (m_text_time) m_text_time->SetText(Common::TimeShow(left, false));
    if (m_text_price) {
        // When no price can be given the text is emptied, not set to 0.
        const std::optional<int32_t> price = Common::TryTimeToCrystal(left, 1);
        m_text_price->SetText(price ? std::to_string(*price) : std::string());
    }
}

void WorkerListIcon::OnClickFinish() {
    // Repeats the condition that hides the button in Init, so a job that is not a tech never
    // reaches the tech-only call.
    if (!WorkerSysten::Instance || !m_is_tech) return;
    const int32_t paid = WorkerSysten::Instance->FinishTechNowByTime(m_type);
    // This result alone opens the dialog. Any other just redraws; removing the icon of a finished
    // job is left to Refresh.
    if (paid == WorkerSysten::kFinishTooFewCrystals) {
        UIManager::Open<WinTwoButtonController>(
            {.type = 1, .info = "Common_Need_GemStone", .ok = [] { OpenShop(ShopToggle::Crystal); }});
        return;
    }
    ShowTime();
}

// ---- the panel -----------------------------------------------------------------------------

void WorkerListController::Build(engine::UINode& root) {
    // A button rather than an image, because Awake makes a click on it close the panel.
    root.Button("Bg").Stretch().Tint({0, 0, 0, 0.6f});
    root.Image("Window").Size(1200, 700);
    root.Button("ButtonClose", "btn_close").Size(80, 80).Pos(560, 310);
    root.Button("ButtonHire", "btn_yellow", "Worker_Hire").Size(240, 90).Pos(-300, -300);
    root.Button("ButtonEvent", "btn_blue", "Worker_Event").Size(240, 90).Pos(300, -300);
    root.Text("UnlockTips").Size(800, 40).Pos(0, -240);

    // The chain ends in Child("IdleIcon"), so idle is the icon's node, not the Workers row. The
    // component added to it resolves its slot paths, "Icon" and "Status", from there.
    engine::UINode idle = root.Child("Workers").Size(1100, 140).Pos(0, 220).Child("IdleIcon");
    idle.Size(120, 140);
    idle.Add<WorkerListIdleIcon>();
    idle.Image("Icon").Size(100, 100).Pos(0, 20);
    idle.Text("Status").Size(120, 30).Pos(0, -55);

    engine::UINode job = root.Child("Jobs").Size(1100, 300).Pos(0, 0).Child("JobIcon");
    job.Size(1100, 120);
    job.Add<WorkerListIcon>();
    job.Image("Icon").Size(100, 100).Pos(-480, 0);
    job.Text("Name").Size(300, 36).Pos(-260, 30);
    job.Text("Target").Size(300, 36).Pos(-260, -20);
    job.Child("Workers").Size(200, 60).Pos(0, 30).Image("Worker").Size(50, 50).Active(false);
    job.Slider("Progress").Size(300, 20).Pos(120, -30);
    job.Text("Time").Size(200, 30).Pos(120, 10);
    job.Button("ButtonFinish", "btn_yellow").Size(160, 80).Pos(440, 0).Text("Price").Size(120, 40);
}

void WorkerListController::Awake() {
    auto close = [this] { UIManager::Close(this); };
    if (m_button_close) m_button_close->onClick.AddListener(close, Life());
    if (m_button_bg) m_button_bg->onClick.AddListener(close, Life());
    if (m_button_hire)
        m_button_hire->onClick.AddListener(
            [this] {
                UIManager::Close(this);
                OpenShop(ShopToggle::Other);
            },
            Life());
    // The event button leads nowhere of its own.
    Show(m_idle_template, false);
    Show(m_job_template, false);
    if (WorkerSysten::Instance)
        m_workerChange = WorkerSysten::Instance->on_worker_change.Subscribe([this] { Refresh(); }, Life());
}

void WorkerListController::Open() {
    UIController::Open();
    const PlayerModel* player = accessors::LoadedPlayer();
    // Also hidden when no player is loaded.
    Show(m_button_event, player && !player->payedFirstRecharge());
    if (m_text_unlock_tips) m_text_unlock_tips->SetText("");
    if (!player) return;
    for (int32_t id : player->m_worker_list) {
        // Makes reopening add only what is new: with icons for workers 1 and 2 and a list of 1, 2,
        // 3, only 3 is cloned. Existing icons are left as they are.
        if (m_idle_icons.contains(id) || !m_idle_template) continue;
        if (WorkerListIdleIcon* icon = UIManager::CloneChildren(m_idle_template.get())) {
            icon->Init(id);
            // Recorded only after a successful clone, so a failed one is tried again at the next
            // Open.
            m_idle_icons.insert({id, icon});
        }
    }
    for (const WorkingModel& job : player->m_wokers) {
        // The job type is the key, so two jobs of one type would share the first one's icon.
        if (m_job_icons.contains(job.m_tech_prop_type) || !m_job_template) continue;
        if (WorkerListIcon* icon = UIManager::CloneChildren(m_job_template.get())) {
            icon->Init(job);
            m_job_icons.insert({job.m_tech_prop_type, icon});
        }
    }
}

// Updates and removes, but never adds: a new worker or job gets its icon at the next Open.
void WorkerListController::Refresh() {
    for (auto& [id, icon] : m_idle_icons)
        if (icon) icon->UpdateStatus();
    // The iterator advances in the kept branch only, as erase already returns the next element.
    // With types 3, 5, 9 and 5 ended, erasing 5 leads straight to 9.
    for (auto it = m_job_icons.begin(); it != m_job_icons.end();) {
        if (LiveJob(it->first)) {
            ++it;
            continue;
        }
        // Destroys the whole cloned node, not just the component; the entry goes right after, so
        // the map keeps no pointer to it.
        if (it->second) engine::Object::Destroy(it->second->gameObject());
        it = m_job_icons.erase(it);
    }
}
