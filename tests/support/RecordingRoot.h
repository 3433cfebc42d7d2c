#pragma once
// The application root as the libraries below it reach it (core/ClientRoot.h), for tests without
// the client program: while it lives it is the root; each restart is counted and runs
// `onRestart` (the client's own restart drops the connection, e.g. from inside its error event).
#include <functional>

#include "core/ClientRoot.h"

namespace testsupport {

class RecordingRoot : public ClientRoot {
public:
    RecordingRoot() { Instance = this; }
    ~RecordingRoot() override {
        if (Instance == this) Instance = nullptr;
    }
    RecordingRoot(const RecordingRoot&) = delete;
    RecordingRoot& operator=(const RecordingRoot&) = delete;
    void AddAdsController() override {}
    void RemoveAdsController() override {}
    engine::GameObject* RootObject() override { return nullptr; }
    int restarts = 0;
    std::function<void()> onRestart;

protected:
    void Restart() override {
        ++restarts;
        if (onRestart) onRestart();
    }
};

}  // namespace testsupport
