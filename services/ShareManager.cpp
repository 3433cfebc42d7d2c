/*
 * Sends share texts out through the phone's share utility and brings a received replay id into the
 * settings panel. Outgoing calls build a localised text and end in Post. An incoming id starts a
 * coroutine that waits for the main panel, checks the guides and then opens the record window.
 */
#include "services/ShareManager.h"

#include <algorithm>
#include <string>

#include "core/LoadingStage.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/Debug.h"
#include "engine/Waits.h"
#include "net/login/LoadingStageMachine.h"
#include "services/android/AndroidJava.h"
#include "services/android/AndroidProxyUtils.h"
#include "tutorial/GuideManager.h"

namespace {

int32_t DeviceLanguage() {
    // The language saved for the device wins; the Setting default serves until a SaveManager
    // exists.
    const LanguageType language = SaveManager::Instance ? SaveManager::Instance->m_device.Language : Setting::Language;
    return static_cast<int32_t>(language);
}

bool Ready() {
    return LoadingStageMachine::CurrentStage() == LoadingStage::Finished && UIManager::IsOpened(UIPanel::Main);
}

bool GuidesAllowRecord() {
    const GuideManager* guides = GuideManager::Instance;
    if (!guides) return false;
    const auto& done = guides->excuted;
    // Both must hold: a done list of 3 and 9 with excute_id 0 passes, while the same list with
    // excute_id 4 does not.
    return std::find(done.begin(), done.end(), ShareManager::kRecordGuide) != done.end() && guides->excute_id == 0;
}

}  // namespace

void ShareManager::Post(const std::string& message) {
    AndroidProxyUtils::CallStatic(android::kShareUtilClass, "ShareText", {message});
}

void ShareManager::ShareText(const std::string& text) {
    Post(Corvane::UILocalize::Get("Activity_Recruit_Button_Share", text));
}

void ShareManager::ShareRecord(const std::string& rid, int32_t battleType) {
    if (rid.empty()) {
        engine::Debug::Log("录像id是空");
        return;
    }
    // The type is put in front without a separator: type 2 and id "15" give "215".
    const std::string record = std::to_string(battleType) + rid;
    engine::Debug::Log("ShareRecord : " + record);
    Post(Corvane::UILocalize::Get("Battle_Share_Info", record, DeviceLanguage(), record));
}

void ShareManager::OnReceiveRid(const std::string& rid) {
    engine::Debug::Log("OnReceiveRid : " + rid);
    StartCoroutine(ShowRecPanel(rid));
}

// Takes the id by value, because the coroutine outlives the string its caller passed by reference.
engine::Routine ShareManager::ShowRecPanel(std::string rid) {
    while (!Ready()) co_await engine::WaitForSeconds(kReadyPoll);
    // A record that arrives during a guide, or before the replay guide is done, is dropped.
    if (!GuidesAllowRecord()) co_return;
    UIManager::Open(UIPanel::Setting);
    // Tested only after Open, since the panel sets the view itself. If it is still empty, the id
    // is dropped.
    if (m_recordView) m_recordView->OpenRecord(rid);
}
