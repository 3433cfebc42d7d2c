/*
 * Runs web requests and file reads on a small set of threads and sends their outcomes back through
 * the main-thread queue. A request enters at Pool::Enqueue; a worker in Run takes it, and Perform
 * either reads a file or drives a curl transfer whose callbacks fill the outcome through a
 * Transfer. Post then queues a call of WebWorkers::Finish with the request and its outcome. The
 * queue, the worker list and the idle count are guarded by m_mutex, while the settings are
 * atomics. The Web functions at the end wrap requests, those settings and the pool.
 */
#include "engine/Web.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/Files.h"
#include "engine/MainThreadQueue.h"
#include "engine/Paths.h"
#include "engine/WebWorkers.h"

namespace engine {
namespace {

constexpr const char* kAborted = "Request aborted";

// Atomics, because callers may change a setting while workers read it. The time limits are loaded
// once as a transfer is set up, so a change reaches later transfers and not one already under way.
std::atomic<int64_t> g_defaultTimeoutMs{Web::kDefaultTimeout.count()};
std::atomic<uint64_t> g_defaultMaxBytes{Web::kDefaultMaxBytes};
std::atomic<int64_t> g_connectTimeoutMs{30000};
std::atomic<int64_t> g_stallTimeoutMs{60000};
std::atomic<int> g_maxWorkers{4};

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

enum class AddressKind { Http, File, Unsupported };

// Sorts an address into what reads it; for a file, gives its path. File addresses are taken as
// they are, without percent-decoding: the client builds them from its own folder names.
AddressKind classify(std::string_view address, std::string& path, std::string& problem) {
    if (startsWithIgnoringCase(address, "http://") || startsWithIgnoringCase(address, "https://"))
        return AddressKind::Http;
    if (startsWithIgnoringCase(address, "file://")) {
        std::string_view rest = address.substr(7);
        if (rest.starts_with("localhost/")) rest.remove_prefix(9);
        if (!rest.starts_with("/")) {
            problem = "Malformed file address " + QuotePath(address) + ": the path must be absolute";
            return AddressKind::Unsupported;
        }
        path = std::string(rest);
        return AddressKind::File;
    }
    size_t scheme = address.find("://");
    if (scheme != std::string_view::npos && scheme > 0 &&
        address.substr(0, scheme).find('/') == std::string_view::npos) {
        problem = "Unsupported address " + QuotePath(address);
        return AddressKind::Unsupported;
    }
    path = std::string(address);
    return AddressKind::File;
}

// Zero in the request means the default, which SetDefaultMaxBytes keeps above zero, so there is a
// limit in either case.
uint64_t maxBytesOf(const WebWorkers::Access& access) {
    return access.maxBytes ? access.maxBytes : g_defaultMaxBytes.load();
}

// State of one HTTP transfer as curl's callbacks see it.
struct Transfer {
    // The outcome and the stop flag are held by reference, so a Transfer must not outlive the
    // PerformHttp call that made it. The reset at the end of that call takes its address out of
    // the curl handle.
    WebRequest::Outcome& outcome;
    WebWorkers::Access request;
    const std::atomic<bool>& stopping;
    uint64_t maxBytes;
    std::string statusLine;
    // Set by a callback that refuses data. curl itself then reports no more than a failed write,
    // so PerformHttp tests this flag first to give the real cause.
    bool overLimit = false;
};

// Compares the piece with the room left instead of adding sizes, so no sum can overflow; the inner
// minimum keeps the subtraction from going below zero. With a limit of 100 and 90 bytes held, a
// piece of 10 is taken and one of 11 is refused.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // Counted after decoding: a small compressed body that unpacks to gigabytes stops here too.
    if (n > t->maxBytes - std::min<uint64_t>(t->outcome.bytes.size(), t->maxBytes)) {
        t->overLimit = true;
        return 0;  // curl ends the transfer
    }
    t->outcome.bytes.insert(t->outcome.bytes.end(), data, data + n);
    return n;
}

// curl hands over one whole header line per call, with its line end and without a closing zero,
// hence the view by length and the trimming. The blank line that ends the headers matches neither
// branch and is just acknowledged.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        // A new response (after a redirect or a 100 Continue): the earlier headers do not count.
        t->statusLine = std::string(line);
        t->outcome.headers.clear();
    } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        // Repeated names stay as separate entries in the order they came.
        t->outcome.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
        if (startsWithIgnoringCase(line, "content-length:")) {
            // A length past the limit is refused before its body comes (a compressed body only
            // grows when it is unpacked).
            uint64_t length = 0;
            // An empty value, or one with anything but digits, is not taken as a length; the count
            // in onBody still limits the body then.
            bool digits = !value.empty();
            for (char c : value) {
                if (c < '0' || c > '9') {
                    digits = false;
                    break;
                }
                length = length > UINT64_MAX / 10 ? UINT64_MAX : length * 10 + static_cast<uint64_t>(c - '0');
            }
            if (digits && length > t->maxBytes) {
                t->overLimit = true;
                return 0;
            }
        }
    }
    return n;
}

// curl calls this during a transfer even while no data arrives. The total is 0 as long as the size
// is unknown. A result other than 0 makes curl end with CURLE_ABORTED_BY_CALLBACK, which
// PerformHttp reports as kAborted.
int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    t->request.downloaded.store(static_cast<uint64_t>(std::max<curl_off_t>(now, 0)));
    t->request.expected.store(static_cast<uint64_t>(std::max<curl_off_t>(total, 0)));
    return (t->request.abort.load() || t->stopping.load()) ? 1 : 0;
}

// The pool holds its workers by unique_ptr, so a Worker keeps its address while the vector grows
// or is swapped; its thread relies on that. The pool reads and writes current under m_mutex, and
// frees multi only when the thread has been joined or could not be started.
struct Worker {
    std::thread thread;
    CURLM* multi = nullptr;
    const WebRequest* current = nullptr;
};

// At most MaxWorkers threads, each with one curl easy handle (kept between requests, so that
// connections are reused) inside its own multi handle, which an abort or a shutdown can wake.
class Pool {
public:
    // Built by whichever call comes first, even a Shutdown; the language runs the initialisation
    // of a local static once, also when several threads arrive together.
    static Pool& Instance() {
        static Pool pool;
        return pool;
    }

    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // The threads must be joined and their handles freed before curl's global state goes.
    ~Pool() {
        Shutdown();
        curl_global_cleanup();
    }

    void Enqueue(std::shared_ptr<WebRequest> request) {
        std::lock_guard lock(m_mutex);
        // A request that arrives during a shutdown still completes, through the main-thread queue
        // like the others, instead of waiting for a worker that has already been told to stop.
        if (m_stopping) {
            Post(request, Aborted());
            return;
        }
        m_queue.push_back(std::move(request));
        // A thread is added only when more requests wait than threads are idle. With one idle
        // thread, the first queued request starts nothing, and a second one queued behind it
        // starts a thread if the limit allows.
        if (m_queue.size() > static_cast<size_t>(m_idle) &&
            static_cast<int>(m_workers.size()) < std::clamp(g_maxWorkers.load(), 1, 16)) {
            auto worker = std::make_unique<Worker>();
            worker->multi = curl_multi_init();
            Worker* w = worker.get();
            try {
                w->thread = std::thread([this, w] { Run(*w); });
                m_workers.push_back(std::move(worker));
            } catch (const std::system_error&) {
                // The failed worker was not yet listed in m_workers, so its multi handle has to be
                // freed here.
                if (w->multi) curl_multi_cleanup(w->multi);
                // While other workers exist, the request stays queued and one of them takes it
                // later.
                if (m_workers.empty()) {
                    // Nobody could ever serve the queue: fail it rather than leave it waiting.
                    WebRequest::Outcome o;
                    o.error = "Cannot start a web worker thread";
                    for (auto& queued : m_queue) Post(queued, o);
                    m_queue.clear();
                }
            }
        }
        // A thread started just now needs no signal: its wait tests the queue before sleeping, so
        // the request is seen either way.
        m_wake.notify_one();
    }

    // Finds only a request that a worker is running. For one still queued the abort flag is
    // enough: Abort sets it before calling here, and Perform tests it first. Since current is set
    // under this same lock, a request cannot slip between the two cases. curl allows
    // curl_multi_wakeup to be called from another thread.
    void Wake(const WebRequest& request) {
        std::lock_guard lock(m_mutex);
        for (auto& w : m_workers)
            if (w->current == &request && w->multi) curl_multi_wakeup(w->multi);
    }

    // Aborts everything (each request still completes, with "Request aborted") and joins the
    // threads. Only one shutdown runs at a time.
    void Shutdown() {
        std::lock_guard shutdownLock(m_shutdownMutex);
        std::vector<std::unique_ptr<Worker>> workers;
        std::deque<std::shared_ptr<WebRequest>> queued;
        {
            // Both lists are taken out under the lock, which is released before the joins: a
            // worker needs m_mutex to clear current, and joining it with the lock held would never
            // end.
            std::lock_guard lock(m_mutex);
            m_stopping = true;
            queued.swap(m_queue);
            workers.swap(m_workers);
            for (auto& w : workers)
                if (w->multi) curl_multi_wakeup(w->multi);
            m_wake.notify_all();
        }
        // These never reached a worker, so their outcomes are posted here. A request that is
        // running is posted by its own thread before that thread ends.
        for (auto& request : queued) Post(request, Aborted());
        for (auto& w : workers) {
            if (w->thread.joinable()) w->thread.join();
            if (w->multi) curl_multi_cleanup(w->multi);
        }
        std::lock_guard lock(m_mutex);
        // Cleared only after the joins. Earlier, a worker still busy could miss the stop, go back
        // to waiting for requests and block its join. From here on Enqueue may start threads
        // again.
        m_stopping = false;
        m_idle = 0;
    }

    int WorkerCount() {
        std::lock_guard lock(m_mutex);
        return static_cast<int>(m_workers.size());
    }

    // The same work as a worker's, with handles of the caller's own (a shutdown still ends it).
    WebRequest::Outcome PerformHere(WebRequest& request) {
        // Not listed in m_workers, so WorkerCount leaves it out and Wake does not find it: an
        // abort is noticed without a wake-up, when the poll in PerformHttp returns after at most a
        // second.
        Worker here;
        here.multi = curl_multi_init();
        CURL* easy = curl_easy_init();
        WebRequest::Outcome outcome = Perform(here, easy, request);
        if (easy) curl_easy_cleanup(easy);
        if (here.multi) curl_multi_cleanup(here.multi);
        return outcome;
    }

private:
    Pool() {
        // A shutdown at exit posts the outcomes of aborted requests to the main-thread queue, so
        // the queue must outlive the pool: using it here constructs it first.
        MainThreadQueue::PendingCount();
        curl_global_init(CURL_GLOBAL_DEFAULT);
    }

    static WebRequest::Outcome Aborted() {
        WebRequest::Outcome o;
        o.error = kAborted;
        return o;
    }

    // The queued call shares ownership of the request, so the request lives until that call has
    // run, even if the sender has dropped its own pointer.
    static void Post(const std::shared_ptr<WebRequest>& request, WebRequest::Outcome outcome) {
        MainThreadQueue::Post(
            [request, outcome = std::move(outcome)]() mutable { WebWorkers::Finish(*request, std::move(outcome)); });
    }

    void Run(Worker& self) {
        CURL* easy = curl_easy_init();
        while (true) {
            std::shared_ptr<WebRequest> request;
            {
                std::unique_lock lock(m_mutex);
                // Counted under the lock that Enqueue holds when it compares the queue with
                // m_idle. The wait releases the lock while it sleeps.
                ++m_idle;
                m_wake.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
                --m_idle;
                // Leaves without looking at the queue, which Shutdown has already emptied.
                if (m_stopping) break;
                request = std::move(m_queue.front());
                m_queue.pop_front();
                // A plain pointer, valid because the local shared_ptr keeps the request alive
                // until current is cleared below. It is set in the same locked step that takes the
                // request off the queue.
                self.current = request.get();
            }
            WebRequest::Outcome outcome = Perform(self, easy, *request);
            {
                std::lock_guard lock(m_mutex);
                self.current = nullptr;
            }
            Post(request, std::move(outcome));
        }
        if (easy) curl_easy_cleanup(easy);
    }

    WebRequest::Outcome Perform(Worker& self, CURL* easy, WebRequest& request) {
        WebWorkers::Access access = WebWorkers::Of(request);
        // Catches an abort made while the request was still queued, before any file or connection
        // is opened.
        if (access.abort.load()) return Aborted();
        std::string path;
        std::string problem;
        switch (classify(access.url, path, problem)) {
            case AddressKind::Unsupported: {
                WebRequest::Outcome o;
                o.error = problem;
                return o;
            }
            case AddressKind::File: return ReadFile(access, path);
            case AddressKind::Http: break;
        }
        // Tested only for web addresses, so files can be read even when curl gave no handles.
        if (!easy || !self.multi) {
            WebRequest::Outcome o;
            o.error = "Cannot start a web transfer: curl could not be set up";
            return o;
        }
        return PerformHttp(self, easy, access);
    }

    static WebRequest::Outcome ReadFile(WebWorkers::Access& access, const std::string& path) {
        WebRequest::Outcome o;
        if (access.method != "GET") {
            o.error = "Cannot send " + access.method + " to a file: " + access.url;
            return o;
        }
        // Capped before the cast: with a 32-bit size_t, a limit of 5 GiB would otherwise be cut to
        // 1 GiB.
        auto bytes = Files::ReadBytes(path, static_cast<size_t>(std::min<uint64_t>(maxBytesOf(access), SIZE_MAX)));
        if (!bytes) {
            o.error = bytes.Error();
            return o;
        }
        o.bytes = std::move(bytes).Value();
        // Both figures get the final size at once, as a file read reports no steps in between. The
        // response code keeps its 0.
        access.downloaded.store(o.bytes.size());
        access.expected.store(o.bytes.size());
        o.finalUrl = access.url;
        return o;
    }

    WebRequest::Outcome PerformHttp(Worker& self, CURL* easy, WebWorkers::Access& access) {
        WebRequest::Outcome outcome;
        Transfer transfer{outcome, access, m_stopping, maxBytesOf(access), {}};
        char errorText[CURL_ERROR_SIZE] = {0};

        // Each transfer starts from curl's defaults, so a method, body or header of the previous
        // request cannot carry over.
        curl_easy_reset(easy);
        curl_easy_setopt(easy, CURLOPT_URL, access.url.c_str());
        // Keeps curl from using signals for its time-outs, which does not work with several
        // threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
        // curl calls the progress function only when this is 0; without it neither the figures nor
        // the abort test in onProgress would run.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
        // A time-out set on the request wins even when it is zero, which curl takes as no limit; a
        // negative one is raised to zero and so means the same.
        int64_t timeout = access.timeout ? access.timeout->count() : g_defaultTimeoutMs.load();
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<int64_t>(timeout, 0)));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(std::max<int64_t>(g_connectTimeoutMs.load(), 0)));
        // curl counts this limit in whole seconds, so it is rounded up: 1500 ms gives 2 and 1 ms
        // gives 1, where rounding down would turn the limit off. Zero leaves it unset.
        int64_t stallSeconds = (g_stallTimeoutMs.load() + 999) / 1000;
        if (stallSeconds > 0) {
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(stallSeconds));
        }

        curl_slist* headers = nullptr;
        for (auto& [name, value] : access.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());
        if (access.method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // The size is given because a body may hold zero bytes, which would otherwise end it
            // early. curl does not copy the body, so it must stay in place until the transfer is
            // over.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(access.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, access.body.c_str());
            // No "Expect: 100-continue" round trip before the body.
            headers = curl_slist_append(headers, "Expect:");
        } else if (access.method == "PUT") {
            // The body as for a post, under the method's own name.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(access.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, access.body.data());
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
            headers = curl_slist_append(headers, "Expect:");
        } else if (access.method != "GET") {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, access.method.c_str());
        }
        if (headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

        CURLcode result = CURLE_OK;
        std::string multiError;
        bool aborted = false;
        // Needed because result starts as CURLE_OK: a transfer that stopped without a final
        // message would otherwise pass for a success.
        bool finished = false;
        // If the handle cannot be added, the loop is skipped and the clean-up below still runs.
        if (CURLMcode added = curl_multi_add_handle(self.multi, easy); added != CURLM_OK)
            multiError = curl_multi_strerror(added);
        while (multiError.empty()) {
            int running = 0;
            CURLMcode mc = curl_multi_perform(self.multi, &running);
            if (mc != CURLM_OK) {
                multiError = curl_multi_strerror(mc);
                break;
            }
            if (running == 0) {
                int left = 0;
                while (CURLMsg* message = curl_multi_info_read(self.multi, &left))
                    if (message->msg == CURLMSG_DONE) {
                        result = message->data.result;
                        finished = true;
                    }
                if (!finished) multiError = "The transfer ended without a result";
                break;
            }
            if (access.abort.load() || m_stopping.load()) {
                aborted = true;
                break;
            }
            // Sleeps until there is network activity, a wake-up or one second has passed. A
            // wake-up sent just before the poll is not lost: it makes the poll return at once.
            mc = curl_multi_poll(self.multi, nullptr, 0, 1000, nullptr);
            if (mc != CURLM_OK) {
                multiError = curl_multi_strerror(mc);
                break;
            }
            // Tested again here so that an abort that ended the poll is not followed by another
            // round of transfer work.
            if (access.abort.load() || m_stopping.load()) {
                aborted = true;
                break;
            }
        }
        // The handle leaves the multi handle first, then lets go of the header list, and only then
        // is the list freed; curl does not copy the list and would be left with a dangling
        // pointer.
        curl_multi_remove_handle(self.multi, easy);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
        curl_slist_free_all(headers);

        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        outcome.responseCode = status;
        char* finalUrl = nullptr;
        // The address belongs to the curl handle, so it is copied into the outcome before the
        // reset.
        if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &finalUrl) == CURLE_OK && finalUrl)
            outcome.finalUrl = finalUrl;
        std::string curlError = errorText;
        // The handle stays with the worker (its connections are reused); it must not keep pointers
        // to this call's buffers.
        curl_easy_reset(easy);

        // The first cause that fits wins, from the most exact to the most general. The limit comes
        // first because curl reports it as a failed write. Both the whole-request and the stall
        // limit arrive as CURLE_OPERATION_TIMEDOUT. An HTTP status comes last, since curl counts a
        // 404 as a completed transfer; its body is kept, while a body over the limit is freed.
        if (transfer.overLimit) {
            outcome.error = access.url + ": the body is over its limit of " + std::to_string(transfer.maxBytes) +
                            " bytes; the transfer was ended";
            std::vector<uint8_t>().swap(outcome.bytes);
        } else if (aborted || result == CURLE_ABORTED_BY_CALLBACK) {
            outcome.error = kAborted;
        } else if (result == CURLE_OPERATION_TIMEDOUT) {
            outcome.error =
                access.url + ": " + (!curlError.empty() ? curlError : std::string(curl_easy_strerror(result)));
        } else if (!multiError.empty()) {
            outcome.error = multiError;
        } else if (result != CURLE_OK) {
            outcome.error = !curlError.empty() ? curlError : std::string(curl_easy_strerror(result));
        } else if (status >= 400) {
            outcome.error = transfer.statusLine.empty() ? "HTTP error " + std::to_string(status) : transfer.statusLine;
        }
        return outcome;
    }

    // Held for the whole of a shutdown, joins included, and taken before m_mutex; taking them the
    // other way round could deadlock.
    std::mutex m_shutdownMutex;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<WebRequest>> m_queue;
    std::vector<std::unique_ptr<Worker>> m_workers;
    int m_idle = 0;
    // Changed under m_mutex; read without it by the transfer loop.
    std::atomic<bool> m_stopping{false};
};

}  // namespace

void WebWorkers::Enqueue(std::shared_ptr<WebRequest> request) { Pool::Instance().Enqueue(std::move(request)); }
void WebWorkers::Wake(const WebRequest& request) { Pool::Instance().Wake(request); }
void WebWorkers::Shutdown() { Pool::Instance().Shutdown(); }
int WebWorkers::WorkerCount() { return Pool::Instance().WorkerCount(); }
WebRequest::Outcome WebWorkers::PerformHere(WebRequest& request) { return Pool::Instance().PerformHere(request); }

std::shared_ptr<WebRequest> Web::Fetch(std::string address, Callback onSuccess, Callback onFailure) {
    auto request = WebRequest::Get(std::move(address));
    Send(request, std::move(onSuccess), std::move(onFailure));
    return request;
}

std::shared_ptr<WebRequest> Web::Get(std::string address, const WebForm& query, Callback onSuccess,
                                     Callback onFailure) {
    auto request = WebRequest::Get(std::move(address), query);
    Send(request, std::move(onSuccess), std::move(onFailure));
    return request;
}

std::shared_ptr<WebRequest> Web::PostForm(std::string address, const WebForm& form, Callback onSuccess,
                                          Callback onFailure) {
    auto request = WebRequest::Post(std::move(address), form);
    Send(request, std::move(onSuccess), std::move(onFailure));
    return request;
}

void Web::Send(const std::shared_ptr<WebRequest>& request, Callback onSuccess, Callback onFailure) {
    // At most one of the two callbacks runs, and an empty one is skipped. If the request was sent
    // before, WebRequest::Send only logs that, and neither of these callbacks is kept.
    request->Send([onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](WebRequest& done) {
        if (done.Succeeded()) {
            if (onSuccess) onSuccess(done);
        } else if (onFailure) {
            onFailure(done);
        }
    });
}

// A negative time is stored as it is; PerformHttp then treats it as zero, which means no
// whole-request limit.
void Web::SetDefaultTimeout(std::chrono::milliseconds timeout) { g_defaultTimeoutMs = timeout.count(); }
std::chrono::milliseconds Web::DefaultTimeout() { return std::chrono::milliseconds(g_defaultTimeoutMs.load()); }
// Zero restores the built-in limit instead of removing it; maxBytesOf relies on the default never
// being zero.
void Web::SetDefaultMaxBytes(uint64_t bytes) { g_defaultMaxBytes = bytes ? bytes : kDefaultMaxBytes; }
uint64_t Web::DefaultMaxBytes() { return g_defaultMaxBytes.load(); }
void Web::SetConnectTimeout(std::chrono::milliseconds timeout) { g_connectTimeoutMs = timeout.count(); }
std::chrono::milliseconds Web::ConnectTimeout() { return std::chrono::milliseconds(g_connectTimeoutMs.load()); }
void Web::SetStallTimeout(std::chrono::milliseconds timeout) { g_stallTimeoutMs = timeout.count(); }
std::chrono::milliseconds Web::StallTimeout() { return std::chrono::milliseconds(g_stallTimeoutMs.load()); }
// Clamped, so 0 becomes 1 and 40 becomes 16. Lowering it stops no running thread; Enqueue just
// adds none while there are that many or more.
void Web::SetMaxWorkers(int count) { g_maxWorkers = std::clamp(count, 1, 16); }
int Web::MaxWorkers() { return g_maxWorkers.load(); }
int Web::WorkerCount() { return WebWorkers::WorkerCount(); }
void Web::Shutdown() { WebWorkers::Shutdown(); }

}  // namespace engine
