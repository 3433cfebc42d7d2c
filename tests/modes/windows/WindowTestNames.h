#pragma once
// The names several level-window tests spell alike, declared once: a test program compiles its
// files together, where two files' own copies of a name would meet (scripts/check-unity-names.pl).
// A file brings in the ones it spells with a using-declaration.
#include "support/ui/RecordingPanel.h"

namespace windowtest {

// The level window in the whole client's panel tree.
inline constexpr const char* kWindow = "UIRoot/UIpanel/Pve/Window";
// The level window as a recorder of its opens.
using LevelWindow = testsupport::RecordingPanel;

}  // namespace windowtest
