#pragma once
// The scripted side of a test double of an outside service (services/README.md): the answers a
// test gives for each call, failures included, and the delivery of callbacks as the service makes
// them: on the main thread at the next frame (engine::MainThreadQueue), or from a thread of the
// script's own where the service answers off the main thread. Safe from any thread.
#include <any>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

class SdkScript {
public:
    SdkScript() = default;
    // Waits for the callbacks it runs on threads of its own.
    ~SdkScript();
    SdkScript(const SdkScript&) = delete;
    SdkScript& operator=(const SdkScript&) = delete;

    // Queues the answer of the next call named `call`; the answers of one call are taken in order.
    template <class T>
    void Answer(std::string call, T value) {
        std::lock_guard lock(m_lock);
        m_answers[std::move(call)].emplace_back(std::move(value));
    }
    // Queues a failure: the next call named `call` throws `error`.
    template <class E>
    void Fail(std::string call, E error) {
        std::lock_guard lock(m_lock);
        m_answers[std::move(call)].emplace_back(std::make_exception_ptr(std::move(error)));
    }
    // The next queued answer of `call` (a queued failure is thrown), else `fallback`, which a
    // double passes as the service's failure path.
    template <class T>
    T Take(std::string_view call, T fallback) {
        std::any next;
        {
            std::lock_guard lock(m_lock);
            auto it = m_answers.find(call);
            if (it == m_answers.end() || it->second.empty()) return fallback;
            next = std::move(it->second.front());
            it->second.pop_front();
        }
        if (auto* failure = std::any_cast<std::exception_ptr>(&next)) std::rethrow_exception(*failure);
        return std::any_cast<T>(std::move(next));
    }

    // Runs the callback on the main thread at the next frame, as an answer of the service arrives.
    static void OnMainThread(std::function<void()> callback);
    // Runs the callback now on a thread of the script's own, for a service whose answers come off
    // the main thread.
    void OnOtherThread(std::function<void()> callback);
    // Waits until every callback started by OnOtherThread has run.
    void Join();

private:
    std::mutex m_lock;
    std::map<std::string, std::deque<std::any>, std::less<>> m_answers;
    std::mutex m_threadsLock;
    std::vector<std::thread> m_threads;
};
