#pragma once
// Whether a HUD test's object or widget shows, declared once for the HUD tests: a test program
// compiles its files together, where two files' own copies would meet
// (scripts/check-unity-names.pl). A file brings in the one it means with a using-declaration.
#include "engine/GameObject.h"

namespace hudtest {

// Set to show, whatever its parents are.
inline bool Shown(const engine::GameObject* go) { return go && go->activeSelf(); }
template <class W>
bool Shown(const W* widget) {
    return widget && widget->gameObject()->activeSelf();
}

// On the screen: it and every parent active.
inline bool Visible(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
template <class W>
bool Visible(const W* widget) {
    return widget && widget->gameObject()->activeInHierarchy();
}

}  // namespace hudtest
