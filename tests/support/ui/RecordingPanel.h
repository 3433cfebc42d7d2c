#pragma once
// A panel that stands in for a window a screen opens: it keeps the arguments of each open, in order,
// so a test can read what the screen asked for.
#include <vector>

#include "core/ui/UIController.h"

namespace testsupport {

class RecordingPanel : public UIController {
public:
    bool TakeArgs(const UIObjects& objs, std::string&) override {
        pending = objs;
        return true;
    }
    void Open() override {
        opens.push_back(pending);
        UIController::Open();
    }
    UIObjects pending;
    std::vector<UIObjects> opens;
};

}  // namespace testsupport
