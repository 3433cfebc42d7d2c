#pragma once
// A routine's wait for a web request: "co_await engine::WaitForRequest(*request);" ends in the
// first frame in which the request is done. The caller keeps the request alive; the wait itself
// holds only a pointer, so it is safe as a temporary of the co_await (engine/Waits.h).
#include "engine/Waits.h"
#include "engine/WebRequest.h"

namespace engine {

struct WaitForRequest {
    explicit WaitForRequest(const WebRequest& r) : request(&r) {}
    const WebRequest* request;
    bool await_ready() const { return request->IsDone(); }
    void await_suspend(Routine::Handle h) const {
        detail::SuspendOn(h, WaitKind::Until, 0, [r = request] { return r->IsDone(); });
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
