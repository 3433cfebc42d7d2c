/*
 * Follows a clipboard text from the return to the foreground to the share manager: RecordIdOf cuts
 * out the id, OnReplay starts a coroutine, and HandOver waits, drops a repeated id and passes a
 * new one on.
 */
#include "battle/session/ReceiveData.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "core/SaveManager.h"
#include "core/XCopyStr.h"
#include "engine/Debug.h"
#include "engine/Waits.h"
#include "services/ShareManager.h"
#include "tutorial/GuideManager.h"

std::optional<std::string> ReceiveData::RecordIdOf(const std::string& clip) {
    const size_t first = clip.find('#');
    if (first == std::string::npos) return std::nullopt;
    const size_t second = clip.find('#', first + 1);
    if (second == std::string::npos) return std::nullopt;
    // "ab#123#cd" has its marks at 2 and 6, so 3 characters are taken from position 3: "123". Two
    // adjacent marks give an empty id, not none.
    return clip.substr(first + 1, second - first - 1);
}

void ReceiveData::OnApplicationPause(bool paused) {
    if (paused) return;
    const std::string clip = XCopyStr::GetClipContent();
    const std::optional<std::string> rid = RecordIdOf(clip);
    if (!rid) return;
    engine::Debug::Log(*rid);
    OnReplay(*rid);
}

void ReceiveData::OnReplay(const std::string& rid) {
    engine::Debug::Log("OnReplay : " + rid);
    StartCoroutine(HandOver(rid));
}

// Takes the id by value, because the coroutine can outlive the caller's string.
engine::Routine ReceiveData::HandOver(std::string rid) {
    while (!ShareManager::Ins() || (GuideManager::Instance && GuideManager::Instance->IsRuning()))
        co_await engine::WaitForSeconds(kWait);
    if (SaveManager* saves = SaveManager::Instance) {
        // Compared after the wait, so of two coroutines waiting with the same id only the first
        // hands it over.
        if (saves->m_setting.ShareRepId == rid) co_return;
        saves->m_setting.ShareRepId = rid;
        saves->Save();
    }
    ShareManager::Ins()->OnReceiveRid(rid);
}
