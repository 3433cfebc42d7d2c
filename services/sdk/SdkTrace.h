#pragma once
// The trace of the outside services' stand-ins: each call of a recording stand-in is one line,
// "Sdk.Call(arguments)", written to the recorder a test installs, so it can read what the client
// asked and in which order; without a recorder the lines are written nowhere. Secrets never reach
// it: keys are written "key given" / "no key", passwords and tokens "***" (SdkService.h).
#include <mutex>
#include <string>
#include <vector>

// A recorder of the stand-ins' calls: from its construction to its destruction it receives every
// line written (from any thread). Recorders nest: the one made last receives, and its end puts
// the one before it back.
class SdkTrace {
public:
    SdkTrace();
    ~SdkTrace();
    SdkTrace(const SdkTrace&) = delete;
    SdkTrace& operator=(const SdkTrace&) = delete;

    // Writes the line to the installed recorder; nothing without one.
    static void Add(std::string line);
    std::vector<std::string> Lines() const;
    void Clear();

private:
    SdkTrace* m_previous = nullptr;
    mutable std::mutex m_lock;
    std::vector<std::string> m_lines;
};
