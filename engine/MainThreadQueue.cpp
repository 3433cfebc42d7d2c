/*
 * One mutex guards one process-wide vector: posting appends under the lock, and the frame loop
 * takes the whole batch at once and runs it unlocked.
 */
#include "engine/MainThreadQueue.h"

#include <exception>
#include <mutex>
#include <vector>

#include "base/Log.h"

namespace engine {
namespace {

std::mutex& queueMutex() {
    static std::mutex m;
    return m;
}

std::vector<std::function<void()>>& queue() {
    static std::vector<std::function<void()>> q;
    return q;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(queueMutex());
    queue().push_back(std::move(work));
}

int MainThreadQueue::RunPending() {
    std::vector<std::function<void()>> items;
    {
        std::lock_guard lock(queueMutex());
        // The swap empties the shared vector and lets the lock go before the first item runs. The
        // mutex is not recursive, so an item that posts more work would otherwise block on it.
        items.swap(queue());
    }
    for (auto& item : items) {
        try {
            item();
        } catch (const std::exception& e) {
            base::LogError(std::string("main-thread work failed: ") + e.what());
        } catch (...) {
            base::LogError("main-thread work failed");
        }
    }
    return static_cast<int>(items.size());
}

size_t MainThreadQueue::PendingCount() {
    std::lock_guard lock(queueMutex());
    return queue().size();
}

}  // namespace engine
