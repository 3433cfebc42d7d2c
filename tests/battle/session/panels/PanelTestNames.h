#pragma once
// What several battle-session panel tests use alike, declared once: a test program compiles its
// files together, where two files' own copies would meet (scripts/check-unity-names.pl). A file
// brings in what it uses with a using-declaration.
#include <string>

#include "engine/GameObject.h"

namespace sessionpanels {

// The sample data set this build writes.
inline const std::string kSample = SAMPLE_DATA_DIR;

// Set to show, whatever its parents are.
inline bool Shown(engine::GameObject* go) { return go && go->activeSelf(); }

}  // namespace sessionpanels
