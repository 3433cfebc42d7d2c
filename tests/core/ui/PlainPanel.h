#pragma once
// A panel of no behaviour of its own, for the widget tests that only need a controller to hang
// their nodes on.
#include "core/ui/UIController.h"

namespace coreuitest {

class Plain : public UIController {};

}  // namespace coreuitest
