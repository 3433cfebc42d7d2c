#pragma once
// Work handed to the main thread from other threads (web fetch completions, socket callbacks).
// The frame loop runs everything posted so far once per frame, in the order posted.
#include <functional>

namespace engine {

class MainThreadQueue {
public:
    // Safe from any thread.
    static void Post(std::function<void()> work);
    // Runs the work posted before this call, on the calling (main) thread; work posted while it
    // runs waits for the next call. Returns how many items ran. An item that throws is logged and
    // the rest still run.
    static int RunPending();
    // Items waiting, for tests.
    static size_t PendingCount();
};

}  // namespace engine
