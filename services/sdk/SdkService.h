#pragma once
// How the client reaches an outside service (services/README.md, "Outside services"): one small
// interface of ours per service, holding only the operations the client calls, and the one
// implementation in use, SdkService<I>::Get(). A test installs its own implementation for a scope
// (SdkService<I>::Install); otherwise the service's recording default answers: it writes each call
// as one SdkTrace line (SdkCall) and answers as the service's failure path does.
#include <atomic>
#include <initializer_list>
#include <string>
#include <string_view>

#include "services/sdk/SdkTrace.h"

// `I` declares `static I& Recording();`, its recording default (a function-local static, so it
// lives for the process).
template <class I>
class SdkService {
public:
    // The implementation installed last, else the recording default. Safe from any thread.
    static I& Get() {
        I* installed = Slot().load(std::memory_order_acquire);
        return installed ? *installed : I::Recording();
    }

    // Installs an implementation for this object's life. Installations nest: the one made last is
    // used, and its end puts the one before it back.
    class Install {
    public:
        explicit Install(I& impl) : m_impl(&impl), m_previous(Slot().exchange(&impl, std::memory_order_acq_rel)) {}
        ~Install() {
            I* self = m_impl;
            Slot().compare_exchange_strong(self, m_previous, std::memory_order_acq_rel);
        }
        Install(const Install&) = delete;
        Install& operator=(const Install&) = delete;

    private:
        I* m_impl;
        I* m_previous;
    };

private:
    static std::atomic<I*>& Slot() {
        static std::atomic<I*> slot{nullptr};
        return slot;
    }
};

namespace sdk {

// A key, app key or id that is a secret, as a trace line writes it.
inline std::string KeyGiven(std::string_view key) { return key.empty() ? "no key" : "key given"; }
// A password or token, as a trace line writes it.
inline constexpr std::string_view kHidden = "***";

// Writes "Service.Call(a, b)" to the trace; secrets are passed through KeyGiven or as kHidden.
inline void SdkCall(std::string_view call, std::initializer_list<std::string_view> args = {}) {
    std::string line(call);
    line += '(';
    bool first = true;
    for (std::string_view a : args) {
        if (!first) line += ", ";
        line += a;
        first = false;
    }
    line += ')';
    SdkTrace::Add(std::move(line));
}

}  // namespace sdk
