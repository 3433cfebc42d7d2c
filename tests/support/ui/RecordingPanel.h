#pragma once
// A panel that stands in for a window a screen opens: it keeps the arguments of each open, in order,
// so a test can read what the screen asked for.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ui/PanelArgs.h"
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

// The struct of a typed open, taken back from the loose values a stand-in recorded (its fields in
// order); a failure of the test when they are not that struct's.
template <class A>
A OpenedArgs(const UIObjects& loose) {
    if (loose.size() == 1)
        if (const auto* whole = std::any_cast<A>(&loose[0])) return *whole;  // the whole struct as one value
    A args{};
    std::string why;
    if (!panelargs::FromPositions(loose, args, why)) ADD_FAILURE() << "not the open's arguments: " << why;
    return args;
}

}  // namespace testsupport
