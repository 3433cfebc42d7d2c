/*
 * Delivers a test double's callbacks, either by posting them to the main thread's queue or by
 * running each on a thread of its own, kept until Join; the destructor joins too.
 */
#include "services/sdk/SdkScript.h"

#include <exception>

#include "base/Log.h"
#include "engine/MainThreadQueue.h"

SdkScript::~SdkScript() { Join(); }

void SdkScript::OnMainThread(std::function<void()> callback) { engine::MainThreadQueue::Post(std::move(callback)); }

void SdkScript::OnOtherThread(std::function<void()> callback) {
    std::lock_guard lock(m_threadsLock);
    // An answer that throws is the double's fault: logged, so that it cannot end the process.
    m_threads.emplace_back([callback = std::move(callback)] {
        try {
            callback();
        } catch (const std::exception& e) {
            base::LogError(std::string("SdkScript: an answer failed: ") + e.what());
        } catch (...) {
            base::LogError("SdkScript: an answer failed");
        }
    });
}

void SdkScript::Join() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_threadsLock);
        threads.swap(m_threads);
    }
    // Joined outside the lock, so a callback still running can call OnOtherThread without a
    // deadlock.
    for (std::thread& t : threads) t.join();
}
