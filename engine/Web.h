#pragma once
// The web layer: shortcuts for the usual fetches, and the settings of the worker pool that runs
// every WebRequest.
//
// The pool has at most MaxWorkers threads (4 unless changed), started when requests arrive;
// requests beyond that wait in order. Shutdown (also run at process exit) aborts what is queued
// or running and joins the threads; a later Send starts them again.
#include <chrono>
#include <cstdint>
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

    // Whole-request limit of requests that set none (10 minutes unless changed; zero: none): a
    // body that never ends at a good speed is ended by it, a stalled one sooner by the stall
    // limit below. Past it the error names the address.
    static constexpr std::chrono::milliseconds kDefaultTimeout{600000};
    static void SetDefaultTimeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds DefaultTimeout();
    // Body limit of requests that set none (256 MiB unless changed), counted as decoded: past it
    // the transfer is ended and the error names the address. A file read refuses a larger file.
    static constexpr uint64_t kDefaultMaxBytes = uint64_t{256} << 20;
    static void SetDefaultMaxBytes(uint64_t bytes);
    static uint64_t DefaultMaxBytes();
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
