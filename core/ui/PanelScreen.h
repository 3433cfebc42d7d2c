#pragma once
// The open panels as text, top to bottom as they are drawn: the panel manager's window stack,
// then each shown panel of the guide layer and the panel layers with its widgets' lines
// (engine/ui/ScreenText.h), their paths as UIFinger finds them:
//
//     stack: Main Shop
//     panel Shop
//       button Shop/ButtonBuy "Buy" interactable
//     panel Main
//       ...
//
// A shown object of a layer that is no panel (an overlay, a guide box) is listed only when it
// shows something.
#include <string>
#include <vector>

std::vector<std::string> DescribeOpenPanels();
