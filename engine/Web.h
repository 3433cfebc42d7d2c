#pragma once
// The web layer: shortcuts for the usual fetches, and the settings of the worker pool that runs
// every WebRequest.
//
// The pool has at most MaxWorkers threads (4 unless changed), started when requests arrive;
// requests beyond that wait in order. Shutdown (also run at process exit) aborts what is queued
// or running and joins the threads; a later Send starts them again.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/WebForm.h"
#include "engine/WebRequest.h"

namespace engine {

class Web {
public:
    using Callback = std::function<void(const WebRequest&)>;

    // Fetches an address or file path; on the main thread either onSuccess or onFailure runs,
    // never both, and onSuccess never after a failure.
    static std::shared_ptr<WebRequest> Fetch(std::string address, Callback onSuccess, Callback onFailure = {});
    // GET with query fields.
    static std::shared_ptr<WebRequest> Get(std::string address, const WebForm& query, Callback onSuccess,
                                           Callback onFailure = {});
    // POST of a form.
    static std::shared_ptr<WebRequest> PostForm(std::string address, const WebForm& form, Callback onSuccess,
                                                Callback onFailure = {});
    // Sends a prepared request with the two callbacks.
    static void Send(const std::shared_ptr<WebRequest>& request, Callback onSuccess, Callback onFailure);

    // Whole-request limit of requests that set none; zero (the default) means none. Stalled
    // transfers are still ended by the stall limit below.
    static void SetDefaultTimeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds DefaultTimeout();
    // Limit for opening a connection (30 s by default).
    static void SetConnectTimeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds ConnectTimeout();
    // A transfer that receives nothing for this long is ended (60 s by default; zero: never).
    static void SetStallTimeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds StallTimeout();

    // Between 1 and 16; takes effect for threads started later.
    static void SetMaxWorkers(int count);
    static int MaxWorkers();
    // Worker threads alive now.
    static int WorkerCount();

    static void Shutdown();
};

}  // namespace engine
