#pragma once
// The base of panels that show a 3D model over the whole screen: opening one hides every other
// open panel; closing it shows them again from the top down to the next model panel.
#include "core/ui/UIController.h"

class UIModelController : public UIController {
public:
    void Open() override;
    void Close() override;
};
